// Validating edits driven by synthetic keys in a real dialog: what typing,
// deleting, pasting and program-set texts leave in the field.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QApplication>

#include "controls/NumberEdit.h"
#include "support/input/SyntheticInput.h"

namespace {

// Drives number, integer and mask edits in a real dialog and checks the text and caret they are
// left with. Edits::Open creates a CEditsDlg, whose data exchange binds the members to the
// template's fields, and then sets flags, digit limits and mask. Tests usually place text and
// caret with Put, send keys through the input helpers and read the field back; pasted, program-set
// and input method text is held to the same rules. The decimal separator is a setting outside the
// dialog, so it is put back after each test. The range hint at the end needs only a string
// resource.
constexpr UINT IDD_EDITS = 9501;

class CEditsDlg : public CDialog {
 public:
  // The limits apply to m_number alone; the read-only field is built with its defaults.
  CEditsDlg(int whole, int decimals) : CDialog(IDD_EDITS), m_number(whole, decimals) {}
  CNumberEdit m_number;
  CIntNumberEdit m_int;
  CMaskEdit m_mask;
  CNumberEdit m_readOnly;
  void DoDataExchange(CDataExchange* pDX) override {
    // Binds the member to its control window while the dialog is being created, so the fields can
    // be used only after Create.
    DDX_Control(pDX, 1000, m_number);
    DDX_Control(pDX, 1001, m_int);
    DDX_Control(pDX, 1002, m_mask);
    DDX_Control(pDX, 1003, m_readOnly);
  }
};

class Edits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    ASSERT_TRUE(AfxGetResources().LoadScript(R"(
      9501 DIALOGEX 0, 0, 160, 80 CAPTION "Edits" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 5, 5, 60, 12  EDITTEXT 1001, 5, 20, 60, 12  EDITTEXT 1002, 5, 35, 60, 12
        EDITTEXT 1003, 5, 50, 60, 12, ES_READONLY  DEFPUSHBUTTON "OK", 1, 100, 5, 40, 14 END)"));
  }
  // The separator outlives the dialog, so one chosen by a test would otherwise change what the
  // next test's fields accept.
  void TearDown() override { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u""); }

  // A dialog whose number field has the given limits (4 whole digits and 2 decimals by default).
  std::unique_ptr<CEditsDlg> Open(int whole = 4, int decimals = 2, DWORD flags = 0) {
    auto dlg = std::make_unique<CEditsDlg>(whole, decimals);
    EXPECT_TRUE(dlg->Create(IDD_EDITS));
    // Flags to add come first and flags to remove second, the other way round from
    // CWnd::ModifyStyle.
    dlg->m_number.ModifyFlags(flags, 0);
    dlg->m_int.SetMaxWholeDigits(4);
    dlg->m_mask.SetMask(u"##:##");
    return dlg;
  }
  static void Put(CEdit& e, const char16_t* text, int caret) {
    // Program-set text is filtered too, so a start text must itself fit the field. The caret is
    // placed afterwards, as setting the text may move it.
    e.SetWindowText(text);
    e.SetSel(caret, caret);
  }
  static int Caret(CEdit& e) {
    int s, t;
    e.GetSel(s, t);
    // The end of the selection, which is the caret when nothing is selected.
    return t;
  }
};

struct TypingCase {
  const char* what;
  int whole, decimals;
  DWORD flags;
  const char16_t* start;
  int caret;
  const char* typed;
  const char16_t* expected;
  int expectedCaret;   // -1: not checked
};

TEST_F(Edits, NumberFieldFiltersEveryTypedCharacter) {
  // With a limit of 2, "9" typed at caret 1 of 12.34 replaces the 2 instead of making a third
  // whole digit. At caret 2 the whole part is full and the point is next, so "7" goes behind the
  // point and replaces the 3, leaving 12.74 with the caret at 4. Toggling the minus shifts the
  // caret by one, which keeps it beside the same digit.
  const TypingCase cases[] = {
      {"full whole part brings its own point", 4, 2, NF_AUTO_DECIMAL_POINT, u"1234", 4, "5", u"1234.5", 6},
      {"full whole part without the option", 4, 2, 0, u"1234", 4, "5", u"1234", 4},
      {"integer field ignores the option", 4, 0, NF_AUTO_DECIMAL_POINT, u"1234", 4, "5", u"1234", 4},
      {"overtype inside a full whole part", 2, 2, 0, u"12.34", 1, "9", u"19.34", 2},
      {"digit before the point overtypes the first decimal", 2, 2, NF_AUTO_DECIMAL_POINT, u"12.34", 2, "7", u"12.74", 4},
      {"point moves the caret behind the point", 4, 2, 0, u"12.34", 0, ".", u"12.34", 3},
      {"minus toggles on", 4, 2, 0, u"12", 2, "-", u"-12", 3},
      {"minus toggles off", 4, 2, 0, u"-12", 3, "-", u"12", 2},
      {"no second minus at the start", 4, 2, 0, u"-12", 0, "-", u"-12", 1},
      {"decimals fill up, then stop", 4, 2, 0, u"12.3", 4, "45", u"12.34", 5},
      {"letters and blanks are refused", 4, 2, 0, u"12", 2, "ab x", u"12", 2},
      {"typing into an empty field", 4, 2, 0, u"", 0, "-12.5", u"-12.5", 5},
      {"a second point only moves the caret behind the first", 4, 2, 0, u"1.5", 3, ".", u"1.5", 2},
      {"group separators are dropped", 4, 2, 0, u"1", 1, ",234", u"1234", 4},
      {"digits past the whole limit", 4, 2, 0, u"", 0, "123456", u"1234", 4},
  };
  for (const TypingCase& c : cases) {
    // A fresh dialog for each case, so flags and text do not carry over.
    auto dlg = Open(c.whole, c.decimals, c.flags);
    Put(dlg->m_number, c.start, c.caret);
    input::Type(&dlg->m_number, QString::fromUtf8(c.typed));
    EXPECT_EQ(dlg->m_number.GetWindowText(), CString(c.expected)) << c.what;
    if (c.expectedCaret >= 0) EXPECT_EQ(Caret(dlg->m_number), c.expectedCaret) << c.what;
  }
}

TEST_F(Edits, ForbiddenNegativesAndReadOnlyFieldsIgnoreTheKey) {
  auto dlg = Open();
  dlg->m_number.AllowNegative(FALSE);
  Put(dlg->m_number, u"12", 2);
  input::Type(&dlg->m_number, "-");
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"12"));
  // A negative whole-digit count forbids the sign; a positive one allows it again.
  dlg->m_number.SetMaxWholeDigits(-4);
  dlg->m_number.SetWindowText(u"-7");
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"7"));
  dlg->m_number.SetMaxWholeDigits(4);
  dlg->m_number.SetWindowText(u"-7");
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"-7"));

  // Read-only stops keys but not the program, so the text can still be set here.
  dlg->m_readOnly.SetWindowText(u"5");
  dlg->m_readOnly.SetSel(1, 1);
  input::Type(&dlg->m_readOnly, "12");
  input::Key(&dlg->m_readOnly, Qt::Key_Backspace);
  EXPECT_EQ(dlg->m_readOnly.GetWindowText(), CString(u"5"));
}

TEST_F(Edits, DeletingThePointKeepsOnlyTheAllowedWholeDigits) {
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    auto dlg = Open(2, 2);
    // Delete takes the character after the caret and Backspace the one before it, so 2 and 3 both
    // aim at the point. Without it the digits would read 1234, beyond the limit of two, and the
    // field keeps 12.
    Put(dlg->m_number, u"12.34", key == Qt::Key_Delete ? 2 : 3);
    input::Key(&dlg->m_number, key);
    EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"12")) << key;
  }
}

TEST_F(Edits, PastedAndProgramSetTextIsFilteredLikeTypedText) {
  auto dlg = Open();
  // The letters and the comma drop out, leaving -1234.5678, which is then cut to two decimals.
  QGuiApplication::clipboard()->setText("abc-1,234.5678");
  dlg->m_number.SetSel(0, 0);
  input::Key(&dlg->m_number, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"-1234.56"));
  EXPECT_EQ(Caret(dlg->m_number), 0);

  // In 12345.678 the fifth whole digit is dropped, but the point and two decimals still follow. A
  // second point is skipped while its digits stay. A minus in the middle sets the sign of the
  // whole number, so 1-2.5.3x becomes -12.53.
  struct {
    const char16_t* set;
    const char16_t* shown;
  } sets[] = {{u"12345.678", u"1234.67"}, {u"1.2.3", u"1.23"}, {u"x", u""}, {u"1-2.5.3x", u"-12.53"}};
  for (auto& s : sets) {
    dlg->m_number.SetWindowText(s.set);
    EXPECT_EQ(dlg->m_number.GetWindowText(), CString(s.shown)) << CString(s.set).ToUtf8();
  }
  dlg->m_int.SetWindowText(u"12.5");
  // The digits behind the point go with it; dropping the point alone would give 125.
  EXPECT_EQ(dlg->m_int.GetWindowText(), CString(u"12"));
  EXPECT_EQ(dlg->m_int.GetInt(), 12);
  // Too many whole digits lose the trailing ones rather than being refused.
  dlg->m_number.SetDouble(12345, TRUE);
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"1234"));
}

TEST_F(Edits, SetDoubleTrimsZerosAndGetDoubleReadsTheField) {
  // Four decimals cut 1.23456 to 1.2345, where rounding would give 1.2346. The trailing zeros of
  // whole values such as 10 are removed together with the point.
  auto dlg = Open(9, 4);
  struct {
    double v;
    const char16_t* shown;
  } cases[] = {{2.5, u"2.5"}, {10, u"10"}, {0, u"0"}, {-3.25, u"-3.25"}, {1.23456, u"1.2345"}};
  for (auto& c : cases) {
    dlg->m_number.SetDouble(c.v, TRUE);
    EXPECT_EQ(dlg->m_number.GetWindowText(), CString(c.shown)) << c.v;
  }
  auto narrow = Open(4, 2);
  narrow->m_number.SetDouble(1.23456, TRUE);
  EXPECT_EQ(narrow->m_number.GetWindowText(), CString(u"1.23"));
  EXPECT_DOUBLE_EQ(narrow->m_number.GetDouble(), 1.23);
  narrow->m_number.SetWindowText(u"");
  // An empty field reads as zero, and the next case shows that a number without a whole part is
  // read too.
  EXPECT_EQ(narrow->m_number.GetDouble(), 0.0);
  narrow->m_number.SetWindowText(u"-.5");
  EXPECT_DOUBLE_EQ(narrow->m_number.GetDouble(), -0.5);
}

TEST_F(Edits, LeavingTheFieldClampsToTheRangeOnlyWithTheOption) {
  struct {
    DWORD flags;
    const char16_t* text;
    const char16_t* after;
  } cases[] = {
      {NF_CLAMP_ON_KILLFOCUS, u"12.5", u"10"},
      {NF_CLAMP_ON_KILLFOCUS, u"-3", u"0"},
      {NF_CLAMP_ON_KILLFOCUS, u"", u""},
      {NF_CLAMP_ON_KILLFOCUS, u"7.5", u"7.5"},
      {0, u"12.5", u"12.5"},
  };
  for (auto& c : cases) {
    auto dlg = Open(4, 2, c.flags);
    dlg->m_number.SetRange(0, 10);
    // Text outside the range is accepted here; the range takes effect when the focus leaves, and
    // then only with the flag. An empty field stays empty rather than turning into the low end.
    dlg->m_number.SetWindowText(c.text);
    dlg->m_number.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(dlg->m_number.GetWindowText(), CString(c.after)) << CString(c.text).ToUtf8() << " flags " << c.flags;
  }
}

TEST_F(Edits, TheLocaleDecimalSeparatorIsTheOnlyPoint) {
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u",");
  auto dlg = Open();
  Put(dlg->m_number, u"", 0);
  input::Type(&dlg->m_number, "2.5");
  // With a comma as separator the typed point is refused like a letter, so the two digits close up
  // to 25.
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"25"));
  dlg->m_number.SetWindowText(u"");
  input::Type(&dlg->m_number, "2,5");
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"2,5"));
  EXPECT_DOUBLE_EQ(dlg->m_number.GetDouble(), 2.5);
  dlg->m_number.SetDouble(0.75, TRUE);
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"0,75"));
}

TEST_F(Edits, MaskFieldKeepsItsPattern) {
  auto dlg = Open();
  CMaskEdit& m = dlg->m_mask;
  Put(m, u"", 0);
  input::Type(&m, "1234");
  // The field puts in the colon itself, so four typed digits fill the five places.
  EXPECT_EQ(m.GetWindowText(), CString(u"12:34"));
  input::Type(&m, "5a");
  // The field is full and the letter fits no place, so neither key changes the text.
  EXPECT_EQ(m.GetWindowText(), CString(u"12:34"));
  // Backspace zeroes and steps left; over the colon it only moves.
  input::Key(&m, Qt::Key_Backspace);
  EXPECT_EQ(m.GetWindowText(), CString(u"12:30"));
  EXPECT_EQ(Caret(m), 4);
  m.SetSel(3, 3);
  input::Key(&m, Qt::Key_Backspace);
  EXPECT_EQ(m.GetWindowText(), CString(u"12:30"));
  // The caret stood behind the colon at 3 and moved to 2; the colon itself cannot be deleted.
  EXPECT_EQ(Caret(m), 2);
  // Delete works only on the last character.
  m.SetSel(1, 1);
  input::Key(&m, Qt::Key_Delete);
  EXPECT_EQ(m.GetWindowText(), CString(u"12:30"));
  m.SetSel(4, 4);
  input::Key(&m, Qt::Key_Delete);
  EXPECT_EQ(m.GetWindowText(), CString(u"12:3"));
  // Overtyping a digit in the middle.
  m.SetSel(0, 0);
  input::Type(&m, "0");
  // The digit is replaced, not pushed along, so the text keeps its length.
  EXPECT_EQ(m.GetWindowText(), CString(u"02:3"));

  // Typed over the whole text (selected as Ctrl+A selects it), with or
  // without the colon: what is typed, as in the clock's pickers.
  for (const char* typed : {"0130", "01:30"}) {
    m.SetWindowText(u"12:34");
    // Selects the whole text, so the first typed digit replaces it.
    m.SetSel(0, -1);
    input::Type(&m, typed);
    EXPECT_EQ(m.GetWindowText(), CString(u"01:30")) << typed;
  }

  QGuiApplication::clipboard()->setText("1234");
  m.SetWindowText(u"");
  input::Key(&m, Qt::Key_V, Qt::ControlModifier);
  // Unlike typing, a paste gets no colon put in: the 3 meets the colon's place and the text ends
  // there.
  EXPECT_EQ(m.GetWindowText(), CString(u"12"));
  m.SetWindowText(u"01:00");
  EXPECT_EQ(m.GetNumericText(), CString(u"0100"));
  m.SetWindowText(u"12:345");
  EXPECT_EQ(m.GetWindowText(), CString(u"12:34"));
  m.SetWindowText(u"a1");
  // The first character already breaks the pattern, so the digit after it is not taken either.
  EXPECT_EQ(m.GetWindowText(), CString(u""));
}

}  // namespace

namespace {

// Text committed by an input method (a dead key, a compose sequence, Chinese
// input) goes through the same filter as typed characters, and reaches a
// plain edit.
TEST_F(Edits, InputMethodTextIsFilteredLikeTypedText) {
  auto dlg = Open();
  auto commit = [](CWnd& w, const QString& text) {
    // The event carries committed text and no key press, so it reaches the field by another way
    // than input::Type.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w.GetWidget(), &e);
  };
  Put(dlg->m_number, u"1", 1);
  commit(dlg->m_number, QStringLiteral("2a3"));
  EXPECT_EQ(dlg->m_number.GetWindowText(), CString(u"123"));
  CEdit plain;
  // The qualified name picks CWnd's general Create, which takes a class name and a title before
  // the style.
  ASSERT_TRUE(plain.CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{5, 60, 100, 75}, dlg.get(), 1010));
  commit(plain, QString::fromUtf16(u"\u00e9\u4e2d"));
  // Without a filter both characters arrive unchanged, which shows that the refusals above belong
  // to the number field.
  EXPECT_EQ(plain.GetWindowText(), CString(u"\u00e9\u4e2d"));
  plain.DestroyWindow();
  CEdit lines;
  ASSERT_TRUE(lines.CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{5, 60, 100, 90}, dlg.get(), 1011));
  commit(lines, QString::fromUtf16(u"\u4e2d"));
  EXPECT_EQ(lines.GetWindowText(), CString(u"\u4e2d"));
  lines.DestroyWindow();
}

// Every edit's range tip comes from string 376 with the low end first, a
// negative end kept as typed.
TEST(RangeHint, FillsTheNumberBetweenStringLowEndFirst) {
  // The hint's wording comes from the resources, so string 376 has to be loaded before RangeHint
  // is called.
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    STRINGTABLE
    BEGIN
      376 "Number between %d and %d"
    END)"));
  EXPECT_EQ(RangeHint(1, 65535), CString(u"Number between 1 and 65535"));
  EXPECT_EQ(RangeHint(-32768, 32767), CString(u"Number between -32768 and 32767"));
}

}  // namespace
