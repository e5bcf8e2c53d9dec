// The message text block's page, opened by a double click through the real
// block sheet: typing, inserting value elements, the two character sets, the
// refusals, the older series' page, and what OK, undo, saving and the
// program image keep of it.
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <QtWidgets/QListWidget>

#include "blocks/BlockComm.h"
#include "document/DocFile.h"
#include "drawing/DrawTools.h"
#include "document/MessageElements.h"
#include "image/FenraCoreRule.h"
#include "messagetext/CharacterPalette.h"
#include "messagetext/IoStatusNameDlg.h"
#include "messagetext/MsgTextDisplay.h"
#include "messagetext/WidgetDialogs.h"
#include "messagetext/core/ParamCatalogue.h"
#include "pages/MessageTextPage.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "sheet_fixture.h"
#include "tests/messagetext/ElementTexts.h"
#include "support/simulation/SimTestDoc.h"
#include "page_geometry.h"
#include "tests/image/ImageRoundTrip.h"
#include "tests/platform_ui/drag_script.h"
#include "support/table/Rows.h"

namespace {

using namespace sheettest;
using namespace blockfields;

void Click(CWnd* pWnd, int nID) {
  CWnd* p = pWnd->GetDlgItem(nID);
  ASSERT_NE(p, nullptr) << nID;
  auto* b = qobject_cast<QAbstractButton*>(p->GetWidget());
  ASSERT_NE(b, nullptr) << nID;
  b->setFocus();
  b->click();
}

template <class Page>
Page* PageOf(CDialog& d) {
  return dynamic_cast<Page*>(dynamic_cast<CAllPropertySheet&>(d).m_pFamilyPage);
}

// Types text into the grid at a cell, as the keyboard does.
void TypeAt(CMessageTextPageBase* page, int row, int col, const QString& text) {
  page->m_Grid.SetFocusCell(row, col);
  page->m_Grid.SetSelectedRange(row, col, row, col);
  page->m_Grid.SetFocus();
  input::Type(&page->m_Grid, text);
}

// Picks block entry i in an element dialog's block list, as the user does.
void PickBlock(CDialog& d, int i) {
  auto* pBlocks = static_cast<CComboBox*>(d.GetDlgItem(1331));
  pBlocks->SetCurSel(i);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1331, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pBlocks->m_hWnd));
}

// A bar, scope or pointer dialog that takes the first block, with a range.
std::function<int(CDialog&)> GraphicDialog(int nMin, int nMax) {
  return [nMin, nMax](CDialog& d) {
    PickBlock(d, 0);
    d.SetDlgItemText(1133, CString::Formatted(u"%d", nMin));
    d.SetDlgItemText(1135, CString::Formatted(u"%d", nMax));
    return IDOK;
  };
}

CString LastMessage() {
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  return shown.empty() ? CString() : shown.back().text;
}

int ElementCount(const CGridCtrl& grid) {
  int n = 0;
  for (const CObArray& l : grid.m_arLineWidgets) n += static_cast<int>(l.GetSize());
  return n;
}

// "Temp:" on line 1 followed by an analog input (the AI dialog answers),
// and a bar graph on line 3 (the bar dialog answers).
void WriteTemperatureLines(CMessageTextPageBase* page) {
  TypeAt(page, 1, 1, "Temp:");
  page->m_Grid.SetFocusCell(1, 6);
  Click(page, 1394);
  page->m_Grid.SetFocusCell(3, 1);
  Click(page, 1396);
}

std::vector<BYTE> MessageImage(CFenraDoc& d) {
  CFenraCoreRule rule;
  EXPECT_TRUE(rule.EncodeDocument(&d).IsOk());
  const BYTE* p = rule.GetMessages();
  return p ? std::vector<BYTE>(p, p + rule.GetMessageBytes()) : std::vector<BYTE>();
}

class MessagePage : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    msg = static_cast<CBlockMSGTEXT*>(Add(810, 300, 100));
    ai = Add(608, 100, 100);
    counter = Add(800, 100, 300);
    ASSERT_TRUE(msg && ai && counter);
    pView->RebuildPriorityUsed();
  }
  int WidgetCount(const CArray<CWidget*, CWidget*>* lists) const {
    int n = 0;
    for (int k = 0; k < 4; ++k)
      for (CWidget* w : lists[k]) n += w != nullptr;
    return n;
  }
  // The place and block number of each element in the page's grid lists
  // (the set on display, set 1, set 2), and how many are on display.
  struct GridElement {
    int nLine, nColumn, nBlockId;
  };
  struct GridElements {
    int nShown = -1;
    std::vector<GridElement> all;
  };
  // Opens the message's page and presses OK with nothing changed; what its
  // grid held.
  GridElements OkUntouched() {
    GridElements seen;
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* page = dynamic_cast<CMessageTextPageBase*>(FamilyPage(d));
      EXPECT_NE(page, nullptr);
      if (!page) return IDCANCEL;
      seen.nShown = 0;
      for (CObArray* lists :
           {page->m_Grid.m_arLineWidgets, page->m_Grid.m_arLineWidgetsCS1, page->m_Grid.m_arLineWidgetsCS2})
        for (int k = 0; k < 4; ++k)
          for (int i = 0; i < lists[k].GetSize(); ++i)
            if (const auto* w = static_cast<const CWidget*>(lists[k][i])) {
              seen.nShown += lists == page->m_Grid.m_arLineWidgets;
              seen.all.push_back({w->m_nLine, w->m_nColumn, w->m_nBlockId});
            }
      return IDOK;
    });
    DoubleClick(msg);
    return seen;
  }
  // Gives the message text the one element n at (nLine, 1), writes the
  // program's file and opens it again, as a damaged or hand-edited file
  // would be: msg, ai and counter are then the opened program's blocks.
  void ReopenWithElement(int nLine, int n, int nKind) {
    const int nMsg = msg->m_nId, nCounter = counter->m_nId, nAi = ai->m_nId;
    for (int k = 0; k < 4; ++k)
      for (auto* lists : {&msg->m_aWidgets[k], &msg->m_aWidgets2[k]}) {
        for (CWidget* w : *lists) delete w;
        lists->RemoveAll();
      }
    auto* w = new CWidget(0, 0, 0, 0, 0x808080);
    w->m_nLine = nLine, w->m_nColumn = 1, w->m_nWidth = nKind == WIDGET_TIME ? 11 : 6, w->m_nParamId = 16;
    w->m_nKind = nKind;
    w->m_nBlockId = n;
    w->m_pBlock = doc.FindBlockByNumber(n);
    msg->m_aWidgets[nLine - 1].Add(w);
    const std::vector<BYTE> bytes = Saved(doc);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    msg = static_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nMsg));
    counter = doc.FindBlockByNumber(nCounter);
    ai = doc.FindBlockByNumber(nAi);
    ASSERT_TRUE(msg && counter && ai);
  }
  CBlockMSGTEXT* msg = nullptr;
  CBlockObj* ai = nullptr;
  CBlockObj* counter = nullptr;
};

TEST_F(MessagePage, TextElementsAndSpecialCharacterAreKeptAndUndone) {
  doc.m_undo.SaveSnapshot(&doc);
  const int nSnapshots = doc.m_undo.GetCurrentIndex();
  const std::vector<BYTE> imageBefore = MessageImage(doc);
  CString palette;
  // The sheet, then the AI picker, then the bar graph dialog.
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    EXPECT_NE(page, nullptr);
    if (!page) return IDCANCEL;
    EXPECT_EQ(page->m_Grid.GetColumnCount(), 25);
    WriteTemperatureLines(page);
    page->m_Grid.SetFocusCell(1, 12);
    Click(page, 1395);  // special characters
    EXPECT_NE(page->m_pSpecialChars, nullptr);
    if (page->m_pSpecialChars) {
      palette = page->m_pSpecialChars->GetDlgItem(1398)->GetWindowText();
      Click(page->m_pSpecialChars, 1398);  // SC3, degree Celsius
    }
    EXPECT_TRUE(input::WaitFor([&] { return page->m_pSpecialChars == nullptr; }));
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });  // the first analog input
  CTestAnswers::PushDialog([](CDialog& d) {
    auto* blocks = Combo(&d, 1331);
    Choose(blocks, 0);
    TypeInto(Edit(&d, 1137), "6");
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(palette, CString(u"\u2103"));
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(msg->m_strCell[1][c], CString(QString("Temp:").mid(c - 1, 1).toStdU16String()));
  EXPECT_EQ(msg->m_strCell[1][12], CString(u"\u2103"));
  ASSERT_EQ(WidgetCount(msg->m_aWidgets), 2);
  const CWidget* analog = msg->m_aWidgets[0][0];
  EXPECT_EQ(analog->m_nColumn, 6);
  EXPECT_EQ(analog->m_nBlockId, ai->m_nId);
  EXPECT_EQ(analog->m_pBlock, ai);
  const CWidget* bar = msg->m_aWidgets[2][0];
  EXPECT_EQ(bar->m_nKind, WIDGET_BAR);
  EXPECT_EQ(bar->m_nWidth, 6);
  EXPECT_EQ(bar->m_nBlockId, counter->m_nId);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSnapshots + 1);
  EXPECT_NE(MessageImage(doc), imageBefore);

  // Reopened, the page shows what was kept.
  int shownElements = -1;
  CString shown;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    shownElements = 0;
    for (const CObArray& l : page->m_Grid.m_arLineWidgets) shownElements += static_cast<int>(l.GetSize());
    shown = page->m_Grid.GetItemText(1, 1) + page->m_Grid.GetItemText(1, 12);
    return IDCANCEL;
  });
  DoubleClick(msg);
  EXPECT_EQ(shownElements, 2);
  EXPECT_EQ(shown, CString(u"T\u2103"));

  // Saved and read again: byte-exact, and the same program image.
  const std::vector<BYTE> bytes = sheettest::Saved(doc);
  CFenraDoc again;
  again.m_bAutoDelete = FALSE;
  sheettest::Load(again, bytes);
  EXPECT_EQ(sheettest::Saved(again), bytes);
  EXPECT_EQ(MessageImage(again), MessageImage(doc));

  // Undo takes the whole edit back.
  const int nMsgId = msg->m_nId;
  pView->OnEditUndo();
  auto* restored = dynamic_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nMsgId));
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->m_strCell[1][1].IsEmpty());
  EXPECT_EQ(WidgetCount(restored->m_aWidgets), 0);
}

TEST_F(MessagePage, SecondSetKeepsItsOwnCellsTickerAndElements) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    TypeAt(page, 1, 1, "AB");
    Click(page, 1234);  // ticker line 1 of set 1
    Click(page, 1233);  // enable set 2
    Click(page, 1381);  // show set 2
    EXPECT_EQ(page->m_Grid.GetItemText(1, 1), CString());
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1234)->GetWidget())->isChecked());
    TypeAt(page, 2, 1, QString::fromUtf16(u"\u6E29\u5EA6"));
    EXPECT_TRUE(page->m_Grid.GetItemState(2, 2) & GCS_WIDE_RIGHT);
    Click(page, 1383);  // line by line, set 2
    Click(page, 1380);  // back to set 1
    EXPECT_EQ(page->m_Grid.GetItemText(1, 2), CString(u"B"));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1234)->GetWidget())->isChecked());
    Click(page, 1381);
    EXPECT_EQ(page->m_Grid.GetItemText(2, 3), CString(u"\u5EA6"));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(page->GetDlgItem(1383)->GetWidget())->isChecked());
    // A parameter may not start on the right half of the wide character.
    page->m_Grid.SetFocusCell(2, 2);
    EXPECT_EQ(page->InsertGraph(0), nullptr);
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(msg->m_strCell[1][1], CString(u"A"));
  EXPECT_EQ(msg->m_strCell2[2][1], CString(u"\u6E29"));
  EXPECT_TRUE(msg->m_strCell2[2][2].IsEmpty());
  EXPECT_EQ(msg->m_strCell2[2][3], CString(u"\u5EA6"));
  EXPECT_EQ(msg->m_nSetting[0], 1);  // set 2 on display
  EXPECT_EQ(msg->m_nSetting[2], 1);  // set 2 enabled
  EXPECT_EQ(msg->m_nSetting[4], 1);  // set 2 ticks line by line
  EXPECT_EQ(msg->m_nSetting[5], 1);  // line 1 of set 1 ticks
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, CString::Formatted(u"Can't insert the selected Object at this position B%d [Message Texts]", msg->m_nId - 9000));
}

TEST_F(MessagePage, RefusedElementChangesNothingAndPriorityOfOthersIsNotOffered) {
  auto* other = static_cast<CBlockMSGTEXT*>(Add(810, 500, 100));
  ParamArr(*other, 3) = 3;
  pView->RebuildPriorityUsed();
  QStringList priorities;
  int elements = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    for (int i = 0; i < Combo(page, 1118)->count(); ++i) priorities << Combo(page, 1118)->itemText(i);
    page->m_Grid.SetFocusCell(1, 20);  // 12 columns from 20 pass column 24
    EXPECT_EQ(page->InsertGraph(3), nullptr);
    page->m_Grid.SetFocusCell(1, 1);
    EXPECT_NE(page->InsertGraph(3), nullptr);
    EXPECT_EQ(page->InsertGraph(4), nullptr);  // over the first graph
    elements = 0;
    for (const CObArray& l : page->m_Grid.m_arLineWidgets) elements += static_cast<int>(l.GetSize());
    Choose(Combo(page, 1118), static_cast<int>(priorities.indexOf("5")));
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_FALSE(priorities.contains("3"));
  EXPECT_TRUE(priorities.contains("0"));
  EXPECT_EQ(elements, 1);
  EXPECT_EQ(ParamArr(*msg, 3), 5);
  EXPECT_EQ(pView->m_bPriorityUsed[5], 1);
  EXPECT_EQ(pView->m_bPriorityUsed[0], 0);
  EXPECT_EQ(msg->m_aWidgets[0][0]->m_nOption, 3);
}

TEST_F(MessagePage, OlderSeriesHasOneParameterPerLine) {
  doc.m_hardware.SetModel(0x4188);
  msg->m_strCell[1][20] = u"k";  // beyond the older page: kept
  CString refusal;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts>(d);
    EXPECT_NE(page, nullptr);
    if (!page) return IDCANCEL;
    EXPECT_EQ(page->m_Grid.GetColumnCount(), 13);
    auto* blocks = qobject_cast<QListWidget*>(page->GetDlgItem(1120)->GetWidget());
    auto* params = qobject_cast<QListWidget*>(page->GetDlgItem(1122)->GetWidget());
    if (!blocks || !params || blocks->count() == 0) return IDCANCEL;
    blocks->setCurrentRow(0);
    EXPECT_TRUE(input::WaitFor([&] { return params->count() > 0; }));
    params->setCurrentRow(0);
    page->m_Grid.SetFocusCell(1, 1);
    Click(page, 1121);
    page->m_Grid.SetFocusCell(1, 8);
    Click(page, 1121);  // a second element on line 1
    TypeAt(page, 2, 1, "Hi");
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_EQ(WidgetCount(msg->m_aWidgets), 1);
  EXPECT_EQ(msg->m_strCell[2][1], CString(u"H"));
  EXPECT_EQ(msg->m_strCell[1][20], CString(u"k"));
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, CString::Formatted(u"Can't insert the selected Object at this position B%d [Message Texts]", msg->m_nId - 9000));
}

}  // namespace

namespace {

// The status name, scale time and analog flag buttons through their dialogs:
// each element takes its block, its width, its colour and the dialog's choices.
TEST_F(MessagePage, StatusNameScaleTimeAndFlagTakeTheirDialogsChoices) {
  CBlockObj* am = Add(610, 100, 500);
  ASSERT_NE(am, nullptr);
  CString counterEntry;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    page->m_Grid.SetFocusCell(1, 1);
    Click(page, 1398);  // ON/OFF
    page->m_Grid.SetFocusCell(2, 3);
    Click(page, 1399);  // 00:00
    TypeAt(page, 3, 1, "abcdefghij");
    page->m_Grid.SetFocusCell(3, 2);
    Click(page, 1397);  // AM
    EXPECT_EQ(ElementCount(page->m_Grid), 3);
    EXPECT_TRUE(page->m_Grid.GetItemText(3, 2).IsEmpty());  // under the flag's value
    EXPECT_EQ(page->m_Grid.GetItemText(3, 1), CString(u"a"));
    return IDOK;
  });
  CTestAnswers::PushDialog([&](CDialog& d) {  // status names: the counter, "LO"/"HI"
    auto* pKinds = static_cast<CComboBox*>(d.GetDlgItem(1400));
    pKinds->SetCurSel(IO_NAME_FUNCTION_BLOCK);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1400, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pKinds->m_hWnd));
    auto* pList = static_cast<CComboBox*>(d.GetDlgItem(1401));
    counterEntry = FormatIoNameReference(IO_NAME_FUNCTION_BLOCK, counter->m_nId, counter->m_nType);
    pList->SetCurSel(pList->FindStringExact(-1, counterEntry));
    auto& names = dynamic_cast<CIOSN&>(d);
    EXPECT_EQ(names.m_grid.GetItemText(1, 1) + names.m_grid.GetItemText(1, 2) + names.m_grid.GetItemText(1, 3),
              CString(u"OFF"));
    names.m_grid.SetItemText(1, 1, u"L");
    names.m_grid.SetItemText(2, 3, u"!");
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog& d) {  // scale time: the counter, in minutes
    PickBlock(d, 0);
    static_cast<CComboBox*>(d.GetDlgItem(1277))->SetCurSel(TIME_UNIT_MINUTES);
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });  // the first analog flag
  DoubleClick(msg);
  ASSERT_EQ(WidgetCount(msg->m_aWidgets), 3);

  const CWidget* names = msg->m_aWidgets[0][0];
  EXPECT_EQ(names->m_nKind, WIDGET_ONOFF);
  EXPECT_EQ(names->m_nWidth, 8);  // a function block's names
  EXPECT_EQ(names->m_crFill, COLORREF(0xC0C0C0));
  EXPECT_EQ(names->m_pBlock, counter);
  EXPECT_EQ(names->m_strText, g_blockTypeTitles[counter->m_nType]);
  EXPECT_EQ(names->m_strStateText[1][1] + names->m_strStateText[1][2] + names->m_strStateText[1][3], CString(u"LFF"));
  EXPECT_EQ(names->m_strStateText[2][1] + names->m_strStateText[2][2] + names->m_strStateText[2][3], CString(u"ON!"));

  const CWidget* time = msg->m_aWidgets[1][0];
  EXPECT_EQ(time->m_nKind, WIDGET_TIME);
  EXPECT_EQ(time->m_nColumn, 3);
  EXPECT_EQ(time->m_nWidth, 11);
  EXPECT_EQ(time->m_crFill, COLORREF(0xC0C080));
  EXPECT_EQ(time->m_pBlock, counter);
  EXPECT_EQ(time->m_nOption, TIME_UNIT_MINUTES);
  EXPECT_EQ(time->m_nValueIndex, 0);
  EXPECT_EQ(time->m_nParamId, GetGraphicParams(counter->m_nType)[0]);

  const CWidget* flag = msg->m_aWidgets[2][0];
  EXPECT_EQ(flag->m_nKind, WIDGET_PARAM);  // the image carries its value alone, as the upload reads it
  EXPECT_EQ(flag->m_pBlock, am);
  EXPECT_EQ(flag->m_nBlockId, am->m_nId);
  EXPECT_EQ(flag->m_nParamId, 137);
  EXPECT_EQ(flag->m_nWidth, GetParameterWidth(137));
  EXPECT_EQ(msg->m_strCell[3][1], CString(u"a"));
  EXPECT_TRUE(msg->m_strCell[3][2].IsEmpty());
}

// Whatever two elements the page lets the user place on one line, the
// download sends as drawn: the page keeps the cells the device shows an
// element in and the bytes of its record, whichever reach further (a one-cell
// bar, as a file or an upload may hold, has a record of two bytes), and lets
// the next element start right after them.
TEST_F(MessagePage, TwoElementsThePageLetsOnALineAreSentAsDrawn) {
  CBlockObj* input = Add(600, 100, 200);
  ASSERT_NE(input, nullptr);
  struct First {
    const char* name;
    std::function<CWidget*(CMessageTexts_New*)> place;
  };
  const First firsts[] = {
      {"on/off text of an input", [&](CMessageTexts_New* p) { return p->InsertStatusName(input->m_nId); }},
      {"on/off text of the counter", [&](CMessageTexts_New* p) { return p->InsertStatusName(counter->m_nId); }},
      {"one-cell bar", [&](CMessageTexts_New* p) { return p->InsertGraphicElement(counter->m_nId, 0, 1, WIDGET_BAR); }},
      {"three-cell bar", [&](CMessageTexts_New* p) { return p->InsertGraphicElement(counter->m_nId, 0, 3, WIDGET_BAR); }},
      {"analog value", [&](CMessageTexts_New* p) { return p->InsertAnalogValue(ai->m_nId); }},
      {"scale time", [&](CMessageTexts_New* p) { return p->InsertScaleTime(counter->m_nId, 0); }},
  };
  const auto clear = [&] {
    for (int k = 0; k < 4; ++k)
      for (auto* lists : {&msg->m_aWidgets[k], &msg->m_aWidgets2[k]}) {
        for (CWidget* w : *lists) delete w;
        lists->RemoveAll();
      }
  };
  constexpr int kFirstColumn = 5;
  ForEachRow(firsts, [&](const First& first) {
    int nImageColumns = 0;
    for (int col = 1; col <= 24; ++col) {
      SCOPED_TRACE(::testing::Message() << "second element at column " << col);
      clear();
      bool bSecond = false;
      CTestAnswers::PushDialog([&](CDialog& d) {
        auto* page = PageOf<CMessageTexts_New>(d);
        if (!page) return IDCANCEL;
        page->m_Grid.SetFocusCell(2, kFirstColumn);
        const CWidget* a = first.place(page);
        EXPECT_NE(a, nullptr);
        if (a) nImageColumns = ElementImageColumns(*a, msg->m_nId);
        page->m_Grid.SetFocusCell(2, col);
        bSecond = page->InsertStatusName(counter->m_nId) != nullptr;
        return IDOK;
      });
      DoubleClick(msg);
      ASSERT_GT(nImageColumns, 0);
      EXPECT_EQ(WidgetCount(msg->m_aWidgets), 1 + bSecond);
      CFenraCoreRule rule;
      const ImageResult sent = rule.EncodeDocument(&doc);
      EXPECT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
      EXPECT_EQ(OverlappingWidget(doc, *msg, 0), nullptr);
      // Right after the first element's cells and bytes, and clear of it
      // before, the second one goes.
      const bool bClear = col >= kFirstColumn + nImageColumns || col + 8 <= kFirstColumn;
      EXPECT_EQ(bSecond, bClear && col + 8 - 1 <= 24);
    }
  });
  clear();
}

// Scopes and pointers cover three lines, end on line 4 at the latest, count
// against their limit in the set on display only, and keep the dialog's range.
TEST_F(MessagePage, ScopesAndPointersTakeThreeLinesAndTheirLimit) {
  doc.m_nScopeTime = 40;
  CString limitMessage, refusedAtLine3, refusedOverlap;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    page->m_Grid.SetFocusCell(3, 1);
    Click(page, 1400);  // a scope on line 3 would pass line 4
    refusedAtLine3 = LastMessage();
    EXPECT_EQ(ElementCount(page->m_Grid), 0);
    page->m_Grid.SetFocusCell(2, 1);
    Click(page, 1400);
    page->m_Grid.SetFocusCell(2, 13);
    Click(page, 1400);
    EXPECT_EQ(ElementCount(page->m_Grid), 2);
    Click(page, 1400);  // the third scope: no dialog
    limitMessage = LastMessage();
    page->m_Grid.SetFocusCell(1, 7);
    Click(page, 1401);  // a pointer over both scopes
    refusedOverlap = LastMessage();
    EXPECT_EQ(ElementCount(page->m_Grid), 2);
    // The second set has its own limit.
    Click(page, 1233);
    Click(page, 1381);
    page->m_Grid.SetFocusCell(1, 13);
    Click(page, 1401);
    page->m_Grid.SetFocusCell(2, 1);
    Click(page, 1400);
    EXPECT_EQ(ElementCount(page->m_Grid), 2);
    return IDOK;
  });
  CTestAnswers::PushDialog(GraphicDialog(0, 100));    // refused at line 3
  CTestAnswers::PushDialog(GraphicDialog(-5, 50));    // scope at (2, 1)
  CTestAnswers::PushDialog(GraphicDialog(0, 200));    // scope at (2, 13)
  CTestAnswers::PushDialog(GraphicDialog(0, 100));    // refused pointer
  CTestAnswers::PushDialog(GraphicDialog(10, 90));    // pointer of set 2
  CTestAnswers::PushDialog(GraphicDialog(0, 100));    // scope of set 2
  DoubleClick(msg);
  const CString refusal = CString::Formatted(u"Can't insert the selected Object at this position B%d [Message Texts]", msg->m_nId - 9000);
  EXPECT_EQ(refusedAtLine3, refusal);
  EXPECT_EQ(refusedOverlap, refusal);
  EXPECT_EQ(limitMessage, CString(u"Maximun 2 scopes can be used in one message text."));

  ASSERT_EQ(WidgetCount(msg->m_aWidgets), 2);
  ASSERT_EQ(msg->m_aWidgets[1].GetSize(), 2);
  const CWidget* scope = msg->m_aWidgets[1][0];
  EXPECT_EQ(scope->m_nKind, WIDGET_SCOPE);
  EXPECT_EQ(scope->m_nLine, 2);
  EXPECT_EQ(scope->m_nWidth, 12);
  EXPECT_EQ(scope->m_crFill, COLORREF(0xFF8080));
  EXPECT_EQ(scope->m_nOption, 40);  // the program's scope time
  EXPECT_EQ(scope->m_nMinValue, -5);
  EXPECT_EQ(scope->m_nMaxValue, 50);
  EXPECT_EQ(msg->m_aWidgets[1][1]->m_nColumn, 13);
  ASSERT_EQ(WidgetCount(msg->m_aWidgets2), 2);
  const CWidget* pointer = msg->m_aWidgets2[0][0];
  EXPECT_EQ(pointer->m_nKind, WIDGET_POINTER);
  EXPECT_EQ(pointer->m_nColumn, 13);
  EXPECT_EQ(pointer->m_nWidth, 12);
  EXPECT_EQ(pointer->m_pBlock, counter);
  EXPECT_EQ(pointer->m_nMinValue, 10);
  EXPECT_EQ(pointer->m_nMaxValue, 90);
  EXPECT_EQ(msg->m_aWidgets2[1][0]->m_nKind, WIDGET_SCOPE);
}

// Apply during simulation writes the page into the running message at once
// (cells, elements of both sets, flags and settings), one undo step each.
TEST_F(MessagePage, ApplyInSimulationChangesTheRunningMessage) {
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  msg->m_nOutput = 1;
  DoubleClick(msg);
  CAllPropertySheet* sheet = OpenSheet(msg->m_nId);
  ASSERT_NE(sheet, nullptr);
  auto* page = dynamic_cast<CMessageTexts_New*>(sheet->m_pFamilyPage);
  ASSERT_NE(page, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  TypeAt(page, 1, 1, "Hot");
  page->m_Grid.SetFocusCell(1, 13);
  ASSERT_NE(page->InsertGraph(5), nullptr);
  Click(page, 1068);  // acknowledge
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(msg->m_strCell[1][1] + msg->m_strCell[1][2] + msg->m_strCell[1][3], CString(u"Hot"));
  ASSERT_EQ(WidgetCount(msg->m_aWidgets), 1);
  EXPECT_EQ(msg->m_aWidgets[0][0]->m_nKind, WIDGET_GRAPH);
  EXPECT_EQ(msg->m_aWidgets[0][0]->m_nOption, 5);
  EXPECT_FALSE(msg->m_aWidgets[0][0]->m_bSelected);
  EXPECT_EQ(ParamArr(*msg, 4), 1);
  EXPECT_EQ(Param2(*msg), 1);  // acknowledged while the output is on
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);

  // The second set, applied: the first keeps its cells and its graph.
  Click(page, 1233);
  Click(page, 1381);
  TypeAt(page, 4, 24, "x");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(msg->m_strCell2[4][24], CString(u"x"));
  EXPECT_EQ(msg->m_strCell[1][1], CString(u"H"));
  EXPECT_EQ(WidgetCount(msg->m_aWidgets), 1);
  EXPECT_EQ(WidgetCount(msg->m_aWidgets2), 0);
  EXPECT_EQ(msg->m_nSetting[0], 1);
  EXPECT_EQ(msg->m_nSetting[2], 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 2);
}

// The page of a message opened in simulation shows the message's own time
// and date elements by the window's simulated clock, not the computer's, in
// a function block diagram and a ladder diagram, in English and in Chinese.
TEST_F(MessagePage, TimeAndDateElementsShowTheSimulatedClock) {
  const int params[] = {34, 1, 2, 3};  // Current Time and Date, Message Enable Time and Date
  for (int line = 0; line < 4; ++line) {
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = line + 1, w->m_nColumn = 1, w->m_nWidth = 10, w->m_nKind = WIDGET_PARAM;
    w->m_pBlock = msg, w->m_nBlockId = msg->m_nId, w->m_nParamId = params[line];
    msg->m_aWidgets[line].Add(w);
  }
  for (const int nLanguage : {LANGUAGE_FBD, LANGUAGE_LAD}) {
    doc.m_nLanguage = nLanguage;
    InBothLanguages([&](const std::string& lang) {
      const std::string what = (nLanguage == LANGUAGE_LAD ? "LAD" : "FBD") + lang;
      pView->EnterSimulation();
      // A Friday far from today; the message comes on.
      const SYSTEMTIME t = simtest::MakeTime(2019, 3, 8, 21, 59, 50);
      pView->GetSimClock()->SetSimTime(&t);
      msg->m_nOutput = 1;
      msg->m_bEnableTimePending = msg->m_bEnableDatePending = 1;
      DoubleClick(msg);
      CAllPropertySheet* sheet = OpenSheet(msg->m_nId);
      ASSERT_NE(sheet, nullptr) << what;
      auto* page = dynamic_cast<CMessageTextPageBase*>(sheet->m_pFamilyPage);
      ASSERT_NE(page, nullptr) << what;
      EXPECT_EQ(msgtexttest::ElementTexts(page->m_Grid, false),
                QString("PM 09:59:50|2019-03-08|PM 09:59:50|2019-03-08"))
          << what;
      pView->LeaveSimulation();
    });
  }
}

// A priority changed by Apply in simulation: the table of used priorities
// follows, and the open "Message texts" display is made again so that its
// pages stand in the new priority order with the new priorities on their tabs.
TEST_F(MessagePage, ApplyOfAPriorityReopensTheDisplayInTheNewOrder) {
  InstallMessageTextDisplay();
  auto* other = static_cast<CBlockMSGTEXT*>(Add(810, 500, 100));
  ParamArr(*msg, 3) = 1;
  ParamArr(*other, 3) = 3;
  pView->RebuildPriorityUsed();
  pView->EnterSimulation();
  ASSERT_TRUE(pView->CreateMessageTextSheet(u"Message texts"));
  ASSERT_TRUE(pView->ShowMessageTextSheet());
  auto pages = [&] {
    QStringList l;
    auto* display = dynamic_cast<CAllDisplayMsgTxts*>(pView->m_pMsgTextSheet);
    if (!display) return l;
    for (int i = 0; i < display->GetPageCount(); ++i)
      l << QString("%1:%2").arg(display->GetDisplayPage(i)->m_nBlockId).arg(
               QString::fromStdU16String(display->GetDisplayPage(i)->GetTabTitle().GetString()));
    return l;
  };
  const QString first = QString("%1:1").arg(msg->m_nId), second = QString("%1:3").arg(other->m_nId);
  ASSERT_EQ(pages(), QStringList({first, second}));
  QPointer<QWidget> oldWindow = pView->m_pMsgTextSheet->GetWidget();

  DoubleClick(msg);
  CAllPropertySheet* sheet = OpenSheet(msg->m_nId);
  ASSERT_NE(sheet, nullptr);
  QComboBox* priority = Combo(sheet->m_pFamilyPage, 1118);
  const int nFive = priority->findText("5");
  ASSERT_GE(nFive, 0);
  Choose(priority, nFive);
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*msg, 3), 5);
  EXPECT_EQ(pView->m_bPriorityUsed[1], 0);
  EXPECT_EQ(pView->m_bPriorityUsed[5], 1);
  QApplication::processEvents();
  EXPECT_TRUE(oldWindow.isNull() || !oldWindow->isVisible()) << "the old display went";
  ASSERT_NE(pView->m_pMsgTextSheet, nullptr);
  EXPECT_NE(pView->m_pMsgTextSheet->GetSafeHwnd(), nullptr);
  EXPECT_EQ(pages(), QStringList({second, QString("%1:5").arg(msg->m_nId)}));

  // An Apply that keeps the priority leaves the display as it is.
  QPointer<QWidget> window = pView->m_pMsgTextSheet->GetWidget();
  Click(sheet->m_pFamilyPage, 1068);
  Button(sheet, ID_APPLY_NOW)->click();
  QApplication::processEvents();
  EXPECT_FALSE(window.isNull());
  EXPECT_EQ(pView->m_pMsgTextSheet->GetWidget(), window.data());
}

// A message text's priority as the device holds it: its record byte read as
// the acknowledge (bit 7) and the priority (the rest). Uploaded, the sheet
// draws that priority, the page shows it and OK keeps it, the simulation's
// display names its tab with it, and the download sends it again with the
// acknowledge. A priority never set (-1, held by a block no view placed)
// reads as 0 everywhere.
TEST_F(MessagePage, APriorityIsUploadedDrawnShownSimulatedAndSentAlike) {
  InstallMessageTextDisplay();
  const struct Row {
    int nByte;  // on the device; -1: a program whose message holds a priority never set
    int nPriority, nAck;
  } kRows[] = {{0x00, 0, 0}, {0x05, 5, 0}, {0x8F, 15, 1}, {0x10, 16, 0}, {0x7F, 127, 0}, {0xFF, 127, 1}, {-1, 0, 0}};
  const int nMsg = msg->m_nId;
  // The download image of the program, read back into into (as an upload does).
  const auto sendAndReadBack = [&](CFenraDoc& into) {
    const imagetest::ImageBytes image = imagetest::EncodeImage(&doc);
    ASSERT_FALSE(image.program.empty());
    into.m_bAutoDelete = FALSE;
    CActiveDocumentScope up(&into);
    ASSERT_TRUE(imagetest::DecodeInto(image, &into).IsOk());
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(testing::Message() << "device byte " << r.nByte);
    CBlockMSGTEXT* m = msg;
    if (r.nByte >= 0) {
      // The device's image holds the byte; the upload reads it into a program.
      ParamArr(*msg, 4) = r.nByte >> 7, ParamArr(*msg, 3) = r.nByte & 0x7F;
      CFenraDoc uploaded;
      sendAndReadBack(uploaded);
      if (HasFatalFailure()) return;
      const std::vector<BYTE> bytes = Saved(uploaded);
      CString error;
      ASSERT_TRUE(ReadDocumentBytes(doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
      m = static_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nMsg));
      ASSERT_NE(m, nullptr);
    } else {
      ParamArr(*m, 4) = 0, ParamArr(*m, 3) = -1;
    }
    pView->RebuildPriorityUsed();
    const CString drawn = BlockParamText(m, pView->MeasureDC());
    EXPECT_NE(drawn.Find(CString::Formatted(u"Prio=%d", r.nPriority)), -1) << drawn.ToUtf8();

    QString shown;
    CTestAnswers::PushDialog([&](CDialog& d) {
      if (CWnd* page = FamilyPage(d)) shown = Combo(page, 1118)->currentText();
      return IDOK;
    });
    DoubleClick(m);
    EXPECT_EQ(shown.toStdString(), std::to_string(r.nPriority));
    EXPECT_EQ(ParamArr(*m, 3), r.nPriority) << "OK keeps the priority shown";

    pView->EnterSimulation();
    ASSERT_TRUE(pView->CreateMessageTextSheet(u"Message texts"));
    auto* display = dynamic_cast<CAllDisplayMsgTxts*>(pView->m_pMsgTextSheet);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->GetPageCount(), 1);
    EXPECT_EQ(display->GetDisplayPage(0)->GetTabTitle().ToUtf8(), std::to_string(r.nPriority));
    pView->LeaveSimulation();

    CFenraDoc again;
    sendAndReadBack(again);
    if (HasFatalFailure()) return;
    CBlockObj* back = again.FindBlockByNumber(nMsg);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ParamArr(*back, 3), r.nPriority);
    EXPECT_EQ(ParamArr(*back, 4), r.nAck);
    msg = m;
  }
}

// OK and Apply of the older page keep each element at its index in its
// line's list (an entry before it may be empty).
TEST_F(MessagePage, OlderPageKeepsElementIndexesAtOkAndApply) {
  doc.m_hardware.SetModel(0x4188);
  auto elementAtSecondIndex = [&] {
    for (int k = 0; k < 4; ++k) {
      for (CWidget* w : msg->m_aWidgets[k]) delete w;
      msg->m_aWidgets[k].RemoveAll();
    }
    auto* w = new CWidget(0, 0, 0, 0, 0x808080);
    w->m_nLine = 2;
    w->m_nColumn = 3;
    w->m_nWidth = 6;
    w->m_nKind = 0;
    w->m_nParamId = 16;
    w->m_pBlock = counter;
    w->m_nBlockId = counter->m_nId;
    msg->m_aWidgets[1].SetSize(2);
    msg->m_aWidgets[1][1] = w;
  };
  auto expectKept = [&](const char* what) {
    ASSERT_EQ(msg->m_aWidgets[1].GetSize(), 2) << what;
    EXPECT_EQ(msg->m_aWidgets[1][0], nullptr) << what;
    ASSERT_NE(msg->m_aWidgets[1][1], nullptr) << what;
    EXPECT_EQ(msg->m_aWidgets[1][1]->m_pBlock, counter) << what;
    EXPECT_EQ(msg->m_aWidgets[1][1]->m_nColumn, 3) << what;
  };
  elementAtSecondIndex();
  CTestAnswers::PushDialog([&](CDialog& d) {
    EXPECT_NE(PageOf<CMessageTexts>(d), nullptr);
    return IDOK;
  });
  DoubleClick(msg);
  expectKept("OK");

  elementAtSecondIndex();
  pView->EnterSimulation();
  DoubleClick(msg);
  CAllPropertySheet* sheet = OpenSheet(msg->m_nId);
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(dynamic_cast<CMessageTexts*>(sheet->m_pFamilyPage), nullptr);
  Click(sheet->m_pFamilyPage, 1068);  // acknowledge
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(ParamArr(*msg, 4), 1);
  expectKept("Apply");
}

// An element whose line or column is below 1 (a file may hold one) has no
// place on the LCD: both pages leave it out of the grid, so it is neither
// drawn nor picked, and an OK with nothing changed leaves it in the block,
// the program saving as before.
TEST_F(MessagePage, ElementsWithoutAPlaceAreNotShownAndOkKeepsThem) {
  for (const WORD nModel : {WORD(0x5188), WORD(0x4188)}) {
    SCOPED_TRACE(nModel == 0x4188 ? "older" : "newer");
    doc.m_hardware.SetModel(nModel);
    auto element = [&](int nLine, int nColumn) {
      auto* w = new CWidget(0, 0, 0, 0, 0x808080);
      w->m_nLine = nLine, w->m_nColumn = nColumn, w->m_nWidth = 6, w->m_nParamId = 16;
      w->m_pBlock = counter;
      w->m_nBlockId = counter->m_nId;
      return w;
    };
    for (int k = 0; k < 4; ++k) {
      for (CWidget* w : msg->m_aWidgets[k]) delete w;
      msg->m_aWidgets[k].RemoveAll();
    }
    // A message with an element in its place, once through the page.
    msg->m_aWidgets[0].Add(element(1, 8));
    CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
    DoubleClick(msg);
    msg->m_aWidgets[0].InsertAt(0, element(0, 1));  // line 0
    msg->m_aWidgets[1].Add(element(2, -3));         // column below 1
    const std::vector<BYTE> before = Saved(doc);
    const GridElements grid = OkUntouched();
    EXPECT_EQ(grid.nShown, 1);
    for (const GridElement& e : grid.all) EXPECT_TRUE(e.nLine >= 1 && e.nColumn >= 1);
    EXPECT_EQ(Saved(doc), before);
    ASSERT_EQ(msg->m_aWidgets[0].GetSize(), 2);
    ASSERT_NE(msg->m_aWidgets[0][0], nullptr);
    EXPECT_EQ(msg->m_aWidgets[0][0]->m_nLine, 0);
    ASSERT_EQ(msg->m_aWidgets[1].GetSize(), 1);
    ASSERT_NE(msg->m_aWidgets[1][0], nullptr);
    EXPECT_EQ(msg->m_aWidgets[1][0]->m_nColumn, -3);
  }
}

// Whatever number a file gives a value element, the page and the download
// agree on it: opening leaves it out with a line in the information window,
// or keeps it, and then the page shows it (to be picked and deleted) and the
// download sends it. Over the ends of every range of numbers and numbers
// between, for each kind of element, in both series.
TEST_F(MessagePage, AnOpenedElementIsLeftOutWithAWordOrShownAndSent) {
  ASSERT_TRUE(Add(600, 100, 200) && Add(607, 100, 250));  // I000 (100), M0 (1316)
  std::vector<CString> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line); });
  const int nMsg = msg->m_nId, nCounter = counter->m_nId, nAi = ai->m_nId;
  ASSERT_EQ(nAi, 4000);
  const int numbers[] = {-7,   -2,   -1,   0,    50,   99,   100,  101,  355,  356,  599,  600,  727,
                         728,  999,  1000, 1063, 1064, 1300, 1304, 1305, 1316, 1317, 1827, 1828, 2900,
                         3999, 4000, 4001, 4127, 4128, 4230, 4287, 4288, 4799, 4800, 5000, 8950, 8999,
                         nMsg, nCounter, nCounter + 1, 9719, 10999, 11000, 70000};
  const int kinds[] = {0, 5, WIDGET_ONOFF, WIDGET_BAR, WIDGET_TIME, WIDGET_GRAPH};
  for (const WORD nModel : {WORD(0x5188), WORD(0x4188)})
    for (const int n : numbers)
      for (const int nKind : kinds) {
        SCOPED_TRACE(::testing::Message() << (nModel == 0x4188 ? "older" : "newer") << ", number " << n << ", kind "
                                          << nKind);
        doc.m_hardware.SetModel(nModel);
        words.clear();
        ReopenWithElement(2, n, nKind);
        const int nKept = WidgetCount(msg->m_aWidgets) + WidgetCount(msg->m_aWidgets2);
        EXPECT_EQ(nKept + static_cast<int>(words.size()), 1) << "kept, or left out with a word";
        for (const CString& word : words)
          EXPECT_GE(word.Find(CString::Formatted(u"B%d (line 2, column 1)", nMsg - 9000)), 0) << word.ToUtf8();
        CFenraCoreRule rule;
        const ImageResult sent = rule.EncodeDocument(&doc);
        EXPECT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
        if (nKept) EXPECT_EQ(OkUntouched().nShown, 1) << "the page shows it";
      }
  SetWidgetLeftOutNotice(nullptr);
}

// A damaged file's element naming a block the program does not have (B719
// on line 3) is left out when the file opens, and the information window
// says so; the page then shows line 3 free, an element inserted there is the
// only one of its place in the file, and the download sends the message. So
// on both pages.
TEST_F(MessagePage, AnElementLeftOutOfADamagedFileLeavesItsPlaceFree) {
  std::vector<CString> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line); });
  for (const WORD nModel : {WORD(0x5188), WORD(0x4188)}) {
    SCOPED_TRACE(nModel == 0x4188 ? "older" : "newer");
    doc.m_hardware.SetModel(nModel);
    const int nMsg = msg->m_nId, nCounter = counter->m_nId;
    words.clear();
    ReopenWithElement(3, 9719, 0);
    EXPECT_EQ(words.size(), 1u);
    if (!words.empty())
      EXPECT_EQ(words[0], CString::Formatted(u"A value element of the message text B%d (line 3, column 1) shows a block "
                                             u"that the program does not have: it is left out.",
                                             nMsg - 9000));
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* page = dynamic_cast<CMessageTextPageBase*>(FamilyPage(d));
      EXPECT_NE(page, nullptr);
      if (!page) return IDCANCEL;
      auto* blocks = qobject_cast<QListWidget*>(page->GetDlgItem(1120)->GetWidget());
      auto* params = qobject_cast<QListWidget*>(page->GetDlgItem(1122)->GetWidget());
      if (!blocks || !params || blocks->count() == 0) return IDCANCEL;
      blocks->setCurrentRow(0);  // the counter
      EXPECT_TRUE(input::WaitFor([&] { return params->count() > 0; }));
      params->setCurrentRow(0);
      page->m_Grid.SetFocusCell(3, 1);
      Click(page, 1121);
      return IDOK;
    });
    DoubleClick(msg);
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    EXPECT_EQ(WidgetCount(msg->m_aWidgets), 1) << "one element in the place";
    ASSERT_GE(msg->m_aWidgets[2].GetSize(), 1);
    EXPECT_EQ(msg->m_aWidgets[2][msg->m_aWidgets[2].GetSize() - 1]->m_nBlockId, nCounter);
    CFenraCoreRule rule;
    const ImageResult sent = rule.EncodeDocument(&doc);
    EXPECT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
  }
  SetWidgetLeftOutNotice(nullptr);
}

// A parameter picked on the page for an analog watchdog (whose newer list
// starts past its first entry) becomes an element showing that parameter and
// naming it by its position, so that the download sends it as drawn: each
// row of the list, in turn.
TEST_F(MessagePage, AParameterPickedForAWatchdogIsTheOneItsElementSends) {
  CBlockObj* dog = Add(BLOCK_TYPE_AWDOG, 100, 400);
  ASSERT_NE(dog, nullptr);
  const CArray<int, int> params = GetMessageTextParams(BLOCK_TYPE_AWDOG, TRUE);
  ASSERT_GE(params.GetSize(), 3);
  for (int row = 0; row + 1 < params.GetSize(); ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    for (auto& line : msg->m_aWidgets) {
      for (CWidget* w : line) delete w;
      line.RemoveAll();
    }
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* page = dynamic_cast<CMessageTextPageBase*>(FamilyPage(d));
      if (!page) return IDCANCEL;
      auto* blocks = qobject_cast<QListWidget*>(page->GetDlgItem(1120)->GetWidget());
      auto* list = qobject_cast<QListWidget*>(page->GetDlgItem(1122)->GetWidget());
      if (!blocks || !list) return IDCANCEL;
      for (int b = 0; b < blocks->count(); ++b)
        if (blocks->item(b)->text().startsWith(QString("B%1").arg(dog->m_nId - 9000))) blocks->setCurrentRow(b);
      EXPECT_TRUE(input::WaitFor([&] { return list->count() > row; }));
      list->setCurrentRow(row);
      page->m_Grid.SetFocusCell(1, 1);
      Click(page, 1121);
      return IDOK;
    });
    DoubleClick(msg);
    ASSERT_EQ(msg->m_aWidgets[0].GetSize(), 1);
    const CWidget* w = msg->m_aWidgets[0][0];
    EXPECT_EQ(w->m_nBlockId, dog->m_nId);
    EXPECT_EQ(w->m_nParamId, params[row + 1]) << "the row's parameter";
    EXPECT_EQ(GetMessageTextParam(BLOCK_TYPE_AWDOG, TRUE, w->m_nKind), w->m_nParamId) << "kind " << w->m_nKind;
    EXPECT_EQ(WidgetFault(doc, *msg, *w, 1), 0u);
  }
}

// Clicks, double clicks and drags on the grid and the lists, as the mouse gives them.
QPoint CellCenter(const CGridCtrl& grid, int row, int col) {
  RECT rc{};
  grid.GetCellRect(row, col, &rc);
  return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}
QPoint ElementPoint(const CWidget* w) { return QPoint(w->m_rect.left + 4, w->m_rect.top + 4); }
void ClickCell(CGridCtrl& grid, int row, int col) { input::Click(grid.GetWidget(), CellCenter(grid, row, col)); }
void DoubleClickAt(QWidget* w, QPoint p) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease})
    input::Mouse(w, type, p);
}
void DoubleClickListEntry(CWnd* page, int nId, int row) {
  auto* list = qobject_cast<QListWidget*>(page->GetDlgItem(nId)->GetWidget());
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), row);
  DoubleClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}
// Drags the element with the mouse so that its first cell lands on (row, col).
void DragElement(CGridCtrl& grid, const CWidget* w, int row, int col) {
  const QPoint grab = ElementPoint(w);
  input::Click(grid.GetWidget(), grab);  // picks it
  const QPoint to = CellCenter(grid, row, col);
  dragtest::DragScript drag({{grid.GetClientWidget(), to + QPoint(5, 5)}, {grid.GetClientWidget(), to}});
  input::Mouse(grid.GetWidget(), QEvent::MouseButtonPress, grab);
  input::Mouse(grid.GetWidget(), QEvent::MouseMove, grab + QPoint(6, 3));
  input::Mouse(grid.GetWidget(), QEvent::MouseButtonRelease, grab + QPoint(6, 3));
  EXPECT_EQ(drag.nDrags, 1);
}
const CWidget* ShownElementOfLine(const CGridCtrl& grid, int nLine) {
  for (CObject* p : grid.m_arLineWidgets[nLine - 1])
    if (p) return static_cast<const CWidget*>(p);
  return nullptr;
}

using PageEdit = std::function<void(CMessageTextPageBase*)>;
using MessageCheck = std::function<void(const CBlockMSGTEXT&)>;

// A click on a cell, then a key (with the clipboard holding a text first).
PageEdit KeyAt(int row, int col, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
               const char* clipboard = nullptr) {
  return [=](CMessageTextPageBase* p) {
    if (clipboard) QGuiApplication::clipboard()->setText(clipboard);
    ClickCell(p->m_Grid, row, col);
    input::Key(&p->m_Grid, key, mods);
  };
}
// A click on the element of a line, then a key; or a drag of it to a cell.
PageEdit KeyOnElement(int nLine, Qt::Key key) {
  return [=](CMessageTextPageBase* p) {
    const CWidget* w = ShownElementOfLine(p->m_Grid, nLine);
    ASSERT_NE(w, nullptr);
    input::Click(p->m_Grid.GetWidget(), ElementPoint(w));
    input::Key(&p->m_Grid, key);
  };
}
PageEdit DragElementOfLine(int nLine, int row, int col) {
  return [=](CMessageTextPageBase* p) {
    const CWidget* w = ShownElementOfLine(p->m_Grid, nLine);
    ASSERT_NE(w, nullptr);
    DragElement(p->m_Grid, w, row, col);
  };
}
// The first cells of a line of the running message ('.' for an empty one).
MessageCheck LineStartsWith(int row, const QString& cells) {
  return [=](const CBlockMSGTEXT& m) {
    QString shown;
    for (int c = 1; c <= cells.size(); ++c)
      shown += m.m_strCell[row][c].IsEmpty() ? QString(".") : QString::fromStdU16String(m.m_strCell[row][c].str());
    EXPECT_EQ(shown, cells) << "line " << row;
  };
}
// The column of each line's element in the running message (0: none), and
// the picture of the graph on line 1 (-1: no graph).
MessageCheck ElementColumns(std::array<int, 4> columns, int nGraphPicture = -1) {
  return [=](const CBlockMSGTEXT& m) {
    for (int k = 0; k < 4; ++k) {
      std::vector<const CWidget*> found;
      for (const CWidget* w : m.m_aWidgets[k])
        if (w) found.push_back(w);
      ASSERT_EQ(found.size(), columns[k] ? 1u : 0u) << "line " << k + 1;
      if (found.empty()) continue;
      EXPECT_EQ(found[0]->m_nColumn, columns[k]) << "line " << k + 1;
      if (k == 0 && nGraphPicture >= 0) {
        EXPECT_EQ(found[0]->m_nKind, WIDGET_GRAPH);
        EXPECT_EQ(found[0]->m_nOption, nGraphPicture);
      }
    }
  };
}

// During simulation the message's sheet is modeless: every edit of the grid
// (typing, Backspace, Delete, paste, cut, inserting, removing, moving or
// setting an element) lights Apply at once, as a check box does; Apply then
// writes the edit into the running message and greys again. Moving about the
// grid, typing refused under an element and a cancelled setting dialog change
// nothing and leave it grey.
TEST_F(MessagePage, EveryEditOfTheGridLightsApplyInSimulation) {
  struct Case {
    const char* name;
    bool bNewerOnly;
    PageEdit edit;
    MessageCheck expect;  // the running message after Apply
  };
  const Case cases[] = {
      {"typing", false, [](CMessageTextPageBase* p) { TypeAt(p, 1, 1, "Hi"); }, LineStartsWith(1, "Hi.")},
      {"Backspace", false, KeyAt(1, 3, Qt::Key_Backspace), LineStartsWith(1, "H..")},
      {"Delete", false, KeyAt(1, 1, Qt::Key_Delete), LineStartsWith(1, "...")},
      {"paste with Ctrl+V", false, KeyAt(2, 1, Qt::Key_V, Qt::ControlModifier, "ab"), LineStartsWith(2, "ab.")},
      {"cut with Ctrl+X", false, KeyAt(2, 2, Qt::Key_X, Qt::ControlModifier), LineStartsWith(2, "a..")},
      {"\"Insert Parameter\"", false,
       [](CMessageTextPageBase* p) {
         qobject_cast<QListWidget*>(p->GetDlgItem(1124)->GetWidget())->setCurrentRow(0);
         ClickCell(p->m_Grid, 3, 1);
         Click(p, 1121);
       },
       ElementColumns({0, 0, 1, 0})},
      {"a double click in the parameter list", false,
       [](CMessageTextPageBase* p) {
         ClickCell(p->m_Grid, 4, 1);
         DoubleClickListEntry(p, 1124, 1);
       },
       ElementColumns({0, 0, 1, 1})},
      {"removing an element with Delete", false, KeyOnElement(4, Qt::Key_Delete), ElementColumns({0, 0, 1, 0})},
      {"moving an element", false, DragElementOfLine(3, 4, 2), ElementColumns({0, 0, 0, 2})},
      {"the \"Graph\" button", true,
       [](CMessageTextPageBase* p) {
         ClickCell(p->m_Grid, 1, 13);
         CTestAnswers::PushDialog([](CDialog&) { return IDOK; });
         Click(p, 1402);
       },
       ElementColumns({13, 0, 0, 2}, 0)},
      {"an element's settings", true,
       [](CMessageTextPageBase* p) {
         const CWidget* w = ShownElementOfLine(p->m_Grid, 1);
         ASSERT_NE(w, nullptr);
         input::Click(p->m_Grid.GetWidget(), ElementPoint(w));
         CTestAnswers::PushDialog([](CDialog& d) {
           Click(&d, CGraphDlg::FIRST_PICTURE_BUTTON + 7);
           return IDOK;
         });
         DoubleClickAt(p->m_Grid.GetWidget(), ElementPoint(w));
       },
       ElementColumns({13, 0, 0, 2}, 7)},
  };
  for (const WORD nModel : {WORD(0x5188), WORD(0x4188)}) {
    SCOPED_TRACE(nModel == 0x4188 ? "older series" : "newer series");
    doc.m_hardware.SetModel(nModel);
    for (auto& row : msg->m_strCell)
      for (CString& c : row) c.Empty();
    for (auto& line : msg->m_aWidgets) {
      for (CWidget* w : line) delete w;
      line.RemoveAll();
    }
    pView->EnterSimulation();
    DoubleClick(msg);
    CAllPropertySheet* sheet = OpenSheet(msg->m_nId);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CMessageTextPageBase*>(sheet->m_pFamilyPage);
    ASSERT_NE(page, nullptr);
    QPushButton* apply = Button(sheet, ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->isEnabled()) << "at opening";
    ClickCell(page->m_Grid, 2, 3);
    input::Key(&page->m_Grid, Qt::Key_Right);
    EXPECT_FALSE(apply->isEnabled()) << "a click and a move change nothing";

    for (const Case& c : cases) {
      if (c.bNewerOnly && nModel == 0x4188) continue;
      SCOPED_TRACE(c.name);
      c.edit(page);
      EXPECT_TRUE(apply->isEnabled()) << "Apply lights at once";
      apply->click();
      c.expect(*msg);
      EXPECT_FALSE(apply->isEnabled()) << "Apply greys after it";
    }

    // Typing into a cell under an element is refused: nothing to apply.
    const CWidget* w = ShownElementOfLine(page->m_Grid, 4);
    ASSERT_NE(w, nullptr);
    TypeAt(page, 4, w->m_nColumn, "z");
    EXPECT_EQ(page->m_Grid.GetItemText(4, w->m_nColumn), CString());
    EXPECT_FALSE(apply->isEnabled()) << "typing refused under an element";
    if (nModel == 0x5188) {
      // An element's setting dialog cancelled.
      const CWidget* graph = ShownElementOfLine(page->m_Grid, 1);
      ASSERT_NE(graph, nullptr);
      input::Click(page->m_Grid.GetWidget(), ElementPoint(graph));
      CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
      DoubleClickAt(page->m_Grid.GetWidget(), ElementPoint(graph));
      EXPECT_FALSE(apply->isEnabled()) << "a cancelled setting dialog";
    }
    pView->LeaveSimulation();
  }
}

// A wider and taller page: the controls keep their sizes and follow the
// right edge, the size grip its corner; the older page's grid grows with the
// page instead.
TEST_F(MessagePage, ResizingMovesControlsRightAndGrowsTheOlderGrid) {
  for (const WORD nModel : {WORD(0x5188), WORD(0x4188)}) {
    doc.m_hardware.SetModel(nModel);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      const bool bOlder = nModel == 0x4188;
      auto rectOf = [&](int nId) {
        CRect rc;
        page->GetDlgItem(nId)->GetWindowRect(&rc);
        page->ScreenToClient(&rc);
        return rc;
      };
      const CRect name = rectOf(1266), grid = rectOf(1123), list = rectOf(1120), grip = rectOf(1126);
      CRect rcPage;
      page->GetClientRect(&rcPage);
      // The size grip sits in the bottom right corner, hidden: a page has none.
      EXPECT_FALSE(Shown(page, 1126)) << nModel;
      EXPECT_GT(grip.left, grid.right - 10);
      page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcPage.Width() + 40, rcPage.Height() + 30));
      EXPECT_EQ(rectOf(1266).left, name.left + 40) << nModel;
      EXPECT_EQ(rectOf(1266).Size(), name.Size());
      EXPECT_EQ(rectOf(1120), CRect(list.left + 40, list.top, list.right + 40, list.bottom));
      if (bOlder) EXPECT_EQ(rectOf(1123), CRect(grid.left, grid.top, grid.right + 40, grid.bottom + 30));
      else EXPECT_EQ(rectOf(1123), CRect(grid.left + 40, grid.top, grid.right + 40, grid.bottom));
      EXPECT_EQ(rectOf(1126), CRect(grip.left + 40, grip.top + 30, grip.right + 40, grip.bottom + 30));
      EXPECT_FALSE(Shown(page, 1126)) << "a size grip inside the page";
      // Maximised, the grip goes; a size below 2 pixels changes nothing.
      page->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(rcPage.Width() + 40, rcPage.Height() + 30));
      EXPECT_FALSE(Shown(page, 1126));
      page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 1));
      EXPECT_FALSE(Shown(page, 1126));
      EXPECT_EQ(rectOf(1126).TopLeft(), CPoint(grip.left + 40, grip.top + 30));
      return IDCANCEL;
    });
    DoubleClick(msg);
  }
}

// The page shows no size grip, sized or not, and its group boxes hold their
// controls well inside their frames: no frame runs under or along another
// control, and no two frames cross.
TEST_F(MessagePage, NoSizeGripAndGroupFramesClearOfTheirControls) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    d.GetWidget()->show();
    QApplication::processEvents();
    CRect rcPage;
    page->GetClientRect(&rcPage);
    page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcPage.Width(), rcPage.Height()));
    EXPECT_FALSE(Shown(page, 1126));
    const QList<QWidget*> children = page->GetWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* g : children) {
      auto* group = qobject_cast<QGroupBox*>(g);
      if (!group || !group->isVisible()) continue;
      const QRect frame = group->geometry();
      const QRect inside = frame.adjusted(3, QFontMetrics(group->font()).height(), -3, -3);
      for (QWidget* w : children) {
        if (w == g || !w->isVisible()) continue;
        const QRect r = w->geometry();
        EXPECT_TRUE(!r.intersects(frame) || inside.contains(r))
            << group->title().toStdString() << " and " << w->metaObject()->className() << " "
            << (qobject_cast<QGroupBox*>(w) ? qobject_cast<QGroupBox*>(w)->title().toStdString() : std::string())
            << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      }
    }
    return IDCANCEL;
  });
  DoubleClick(msg);
}

}  // namespace

namespace {

// What the program image keeps of a message: the character cells of both
// sets (a blank and an empty cell alike), the ticker and enable settings and
// every element with its place and value (the image tells parameter elements
// by their parameter and holds a bar's length as its width only).
struct MessageContent {
  std::vector<std::u16string> cells;
  std::vector<int> settings;
  std::vector<std::string> elements;
  bool operator==(const MessageContent&) const = default;
};

MessageContent ContentOf(const CBlockMSGTEXT& m) {
  MessageContent c;
  for (int r = 1; r <= 4; ++r) {
    std::u16string line1, line2;
    for (int col = 1; col <= 24; ++col) {
      line1 += m.m_strCell[r][col].IsEmpty() ? u" " : m.m_strCell[r][col].GetString();
      line2 += m.m_strCell2[r][col].IsEmpty() ? u" " : m.m_strCell2[r][col].GetString();
    }
    c.cells.push_back(line1);
    c.cells.push_back(line2);
  }
  c.settings.assign(m.m_nSetting + 1, m.m_nSetting + 13);
  for (int nSet = 0; nSet < 2; ++nSet)
    for (int k = 0; k < 4; ++k)
      for (const CWidget* w : (nSet == 0 ? m.m_aWidgets : m.m_aWidgets2)[k]) {
        if (!w) continue;
        std::string e = std::to_string(nSet) + " line " + std::to_string(w->m_nLine) + " col " +
                        std::to_string(w->m_nColumn) + " kind " + (w->m_nKind >= WIDGET_PARAM ? std::string("parameter") : std::to_string(w->m_nKind)) +
                        " width " + std::to_string(w->m_nWidth) + " block " + std::to_string(w->m_nBlockId) +
                        " param " + std::to_string(w->m_nParamId) + " option " +
                        (w->m_nKind == WIDGET_BAR ? std::string("-") : std::to_string(w->m_nOption)) + " range " +
                        std::to_string(w->m_nMinValue) + ".." + std::to_string(w->m_nMaxValue);
        c.elements.push_back(e);
      }
  std::sort(c.elements.begin(), c.elements.end());
  return c;
}

CBlockMSGTEXT* FirstMessage(CFenraDoc& d) {
  for (CObject* o : d.m_blockList)
    if (auto* m = dynamic_cast<CBlockMSGTEXT*>(o)) return m;
  return nullptr;
}

// A message written on the page, saved and read again, encoded into the
// program image and decoded: the same cells, settings and elements.
TEST_F(MessagePage, EditedMessageSurvivesFileAndProgramImage) {
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    WriteTemperatureLines(page);
    page->m_Grid.SetFocusCell(4, 1);
    Click(page, 1399);  // scale time
    Click(page, 1236);  // line 2 of set 1 ticks
    Click(page, 1233);
    Click(page, 1381);
    TypeAt(page, 1, 1, QString::fromUtf16(u"\u6E29\u5EA6 OK"));
    page->m_Grid.SetFocusCell(1, 13);
    EXPECT_NE(page->InsertGraph(7), nullptr);
    Click(page, 1383);  // set 2 line by line
    Click(page, 1234);
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog&) { return IDOK; });  // the first analog input
  CTestAnswers::PushDialog([](CDialog& d) {
    PickBlock(d, 0);
    d.SetDlgItemText(1133, u"-20");
    d.SetDlgItemText(1135, u"300");
    d.SetDlgItemText(1137, u"6");
    return IDOK;
  });
  CTestAnswers::PushDialog([](CDialog& d) {
    PickBlock(d, 0);
    static_cast<CComboBox*>(d.GetDlgItem(1277))->SetCurSel(TIME_UNIT_SECONDS);
    return IDOK;
  });
  DoubleClick(msg);
  const MessageContent edited = ContentOf(*msg);
  ASSERT_EQ(edited.elements.size(), 4u);
  ASSERT_EQ(msg->m_strCell2[1][1], CString(u"\u6E29"));

  const std::vector<BYTE> bytes = sheettest::Saved(doc);
  CFenraDoc reopened;
  reopened.m_bAutoDelete = FALSE;
  sheettest::Load(reopened, bytes);
  ASSERT_NE(FirstMessage(reopened), nullptr);
  EXPECT_EQ(ContentOf(*FirstMessage(reopened)), edited);

  CString strError;
  const imagetest::ImageBytes image = imagetest::EncodeImage(&reopened, &strError);
  ASSERT_FALSE(image.messages.empty()) << strError.ToUtf8();
  CFenraDoc decoded;
  decoded.m_bAutoDelete = FALSE;
  CActiveDocumentScope decodedScope(&decoded);
  const ImageResult r = imagetest::DecodeInto(image, &decoded);
  ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
  ASSERT_NE(FirstMessage(decoded), nullptr);
  const MessageContent back = ContentOf(*FirstMessage(decoded));
  EXPECT_EQ(back.cells, edited.cells);
  EXPECT_EQ(back.settings, edited.settings);
  EXPECT_EQ(back.elements, edited.elements);
}

}  // namespace

namespace {

// Both pages in both languages: nothing cut, overlapped or outside, and the
// Chinese page names its own controls (its keys mean other things elsewhere).
TEST_F(MessagePage, PagesKeepTheirGeometryAndTextsInBothLanguages) {
  for (const int nCode : {0, 2}) {
    doc.m_nCharSet1 = nCode;
    doc.m_nCharSet2 = 0;
    for (const WORD nModel : {WORD(0x5188), WORD(0x4188)}) {
      doc.m_hardware.SetModel(nModel);
      InBothLanguages([&](const std::string& lang) {
        const std::string what = (nModel == 0x4188 ? "older" : "newer") + lang + " set code " + std::to_string(nCode);
        CTestAnswers::PushDialog([&](CDialog& d) {
          CWnd* page = FamilyPage(d);
          ExpectPageGeometry(page, what.c_str());
          if (lang == " zh") {
            EXPECT_EQ(Text(page, 1354), QString::fromUtf16(u"\u529F\u80FD\u5757")) << what;  // "Block"
            if (nModel == 0x5188) {
              EXPECT_TRUE(Text(page, 1380).startsWith(QString::fromUtf16(u"\u5B57\u7B26\u96C6" "1:"))) << what;
              EXPECT_TRUE(Text(page, 1381).endsWith("Simplfied Chinese")) << what;
            }
          } else if (nModel == 0x5188) {
            EXPECT_EQ(Text(page, 1381), QString("Character set2:Simplfied Chinese")) << what;
            EXPECT_EQ(Text(page, 1354), QString("Block")) << what;
          }
          return IDCANCEL;
        });
        DoubleClick(msg);
      });
    }
  }
}

}  // namespace

namespace {

// Pastes a text at a cell of a grid with Ctrl+V, as the user does.
void PasteAt(CGridCtrl& grid, int row, int col, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  grid.SetFocusCell(row, col);
  grid.SetSelectedRange(row, col, row, col);
  grid.SetFocus();
  input::Key(&grid, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

// The grid takes only what the set on display carries to the device: 们,
// which the Traditional code page lacks, is refused where it is typed or
// pasted in the Traditional set and taken in the Simplified one; the on/off
// text dialog takes one byte a cell, so no Chinese character.
TEST_F(MessagePage, TheGridTakesOnlyWhatItsSetOrRecordCarries) {
  doc.m_nCharSet1 = 0;
  doc.m_nCharSet2 = 1;
  CBlockObj* input = Add(600, 100, 200);
  ASSERT_NE(input, nullptr);
  CString dialogCells;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* page = PageOf<CMessageTexts_New>(d);
    if (!page) return IDCANCEL;
    Click(page, 1233);  // enable set 2
    Click(page, 1381);  // show set 2
    PasteAt(page->m_Grid, 1, 1, QString::fromUtf16(u"\u4EEC"));
    PasteAt(page->m_Grid, 1, 5, QString::fromUtf16(u"\u5011"));
    TypeAt(page, 2, 1, QString::fromUtf16(u"\u4EEC"));
    Click(page, 1380);  // back to set 1: Simplified takes 们
    PasteAt(page->m_Grid, 1, 1, QString::fromUtf16(u"\u4EEC"));
    CTestAnswers::PushDialog([&](CDialog& names) {
      auto& dlg = dynamic_cast<CIOSN&>(names);
      PasteAt(dlg.m_grid, 1, 1, QString::fromUtf16(u"\u958B"));
      PasteAt(dlg.m_grid, 2, 4, "x");
      dialogCells = dlg.m_grid.GetItemText(1, 1) + dlg.m_grid.GetItemText(2, 4);
      return IDOK;
    });
    page->m_Grid.SetFocusCell(3, 1);
    Click(page, 1398);
    return IDOK;
  });
  DoubleClick(msg);
  EXPECT_TRUE(msg->m_strCell2[1][1].IsEmpty()) << msg->m_strCell2[1][1].ToUtf8();
  EXPECT_EQ(msg->m_strCell2[1][5], CString(u"\u5011"));
  EXPECT_TRUE(msg->m_strCell2[2][1].IsEmpty()) << msg->m_strCell2[2][1].ToUtf8();
  EXPECT_EQ(msg->m_strCell[1][1], CString(u"\u4EEC"));
  EXPECT_EQ(dialogCells, CString(u"Ox"));  // the dialog's "OFF" keeps its O
  ASSERT_EQ(msg->m_aWidgets[2].GetSize(), 1);
  EXPECT_EQ(msg->m_aWidgets[2][0]->m_strStateText[1][1], CString(u"O"));
  // What the page took is sent as drawn.
  CFenraCoreRule rule;
  const ImageResult sent = rule.EncodeDocument(&doc);
  ASSERT_TRUE(sent.IsOk()) << sent.strMessage.ToUtf8();
  EXPECT_TRUE(rule.ReadBackAsDrawn(nullptr, {}).IsOk());
}
