// Every time, date and angle of the block pages that is entered in edits of
// its own for each part: a whole value typed into the first part is what
// the parts show and what the page takes, whether typed with its separators
// or (two-digit parts) as digits alone; a character no part takes is refused
// with a note.
// Before, "12:34" typed into an on-delay's first part left 12 : 0 and
// "12.24" into a yearly timer's month left 12 . 1, without a sign.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QToolTip>

#include "page_controls.h"
#include "pages/PiPage.h"
#include "pages/StairwayPage.h"
#include "pages/WeeklyPage.h"
#include "sheet_fixture.h"
#include "support/table/Rows.h"

using sheettest::SheetTest;

namespace {

class TimeParts : public SheetTest {
 protected:
  static void Click(CWnd* page, UINT nID) {
    qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
  }
};

struct Field {
  int nType;
  const char* name;
  std::vector<int> ids;             // the parts, in order
  std::vector<const char*> values;  // what is typed into them, each within its part's range
  std::function<void(CBlockObj&)> prepare = nullptr;
};

TEST_F(TimeParts, AWholeValueTypedIntoTheFirstPartIsWhatIsSet) {
  const std::vector<Field> fields = {
      {400, "on-delay", {1550, 1549}, {"12", "34"}},
      {402, "pulse width", {1550, 1549}, {"12", "34"}},
      {402, "interpulse width", {1017, 1019}, {"21", "43"}},
      {408, "stairway off-delay", {1017, 1019}, {"12", "34"}},
      {408, "stairway T!", {1023, 1028}, {"5", "6"}},
      {408, "stairway T!L", {1033, 1035}, {"7", "8"}},
      {409, "multiple switch T", {1017, 1019}, {"12", "34"}},
      {409, "multiple switch TL", {1550, 1549}, {"12", "34"}},
      {410, "weekly on time", {1058, 1019}, {"22", "58"}},
      {410, "weekly off time", {1062, 1021}, {"7", "5"}},
      {411, "yearly on date", {1068, 1069}, {"12", "24"}},
      {411, "yearly off date", {1070, 1071}, {"3", "9"}},
      {412, "longitude", {1271, 1272, 1555}, {"123", "45", "6"}},
      {412, "latitude", {1558, 1560, 1562}, {"52", "31", "7"}},
      {801, "maintenance interval", {1076, 1243}, {"1234", "56"}},
      {801, "start time for OT", {1131, 1550}, {"99999", "59"}},
      {802, "gate time", {1131, 1550}, {"12", "34"}},
      {819, "periodic time", {1550, 1549}, {"12", "34"}},
      {818, "integration time", {1032, 1034}, {"12", "34"}},
  };
  // A way of typing a field's values: the keys, and what each part then
  // shows (empty keys: the field's limits give this way no sense).
  struct Typed {
    QString keys;
    std::vector<QString> shown;
  };
  struct Typing {
    const char* how;
    std::function<Typed(const Field&, const std::vector<int>&)> keys;
    bool refused;
  };
  const auto joined = [](const Field& f, QChar separator) {
    Typed t;
    for (const char* v : f.values) {
      t.keys += (t.keys.isEmpty() ? QString() : QString(separator)) + v;
      t.shown.push_back(v);
    }
    return t;
  };
  const Typing typings[] = {
      {"with colons", [&](const Field& f, const std::vector<int>&) { return joined(f, ':'); }, false},
      {"with dots", [&](const Field& f, const std::vector<int>&) { return joined(f, '.'); }, false},
      // Digits alone: each two-digit part but the last filled up with a zero.
      {"digits alone", [](const Field& f, const std::vector<int>& limits) {
         Typed t;
         for (size_t i = 0; i < f.values.size(); ++i) {
           QString v(f.values[i]);
           if (i + 1 < f.values.size()) {
             if (limits[i] > 2) return Typed{};  // only a two-digit part goes on when full
             v = v.rightJustified(limits[i], '0');
           }
           t.keys += v;
           t.shown.push_back(v);
         }
         return t;
       }, false},
      {"past the last part", [&](const Field& f, const std::vector<int>&) {
         Typed t = joined(f, ':');
         t.keys += ':';
         return t;
       }, true},
      // A letter stops the typing in the first part: the others keep theirs.
      {"a letter", [](const Field& f, const std::vector<int>&) {
         Typed t{QString(f.values[0]) + "x", {QString(f.values[0])}};
         t.shown.resize(f.values.size(), QString("1"));
         return t;
       }, true},
  };
  ForEachRow(fields, [&](const Field& f) {
    SCOPED_TRACE(f.name);
    CBlockObj* b = Add(f.nType, 100, 100);
    ASSERT_NE(b, nullptr);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = sheettest::FamilyPage(d);
      if (f.nType == 410) {
        auto& sheet = dynamic_cast<CAllPropertySheet&>(d);
        sheet.SetActivePage(1);
        page = sheet.m_pCamPage[0];
        for (UINT nID : {IDC_DISABLE_ON, IDC_DISABLE_OFF})  // the times are typed switched on
          if (static_cast<CButton*>(page->GetDlgItem(static_cast<int>(nID)))->GetCheck() == BST_CHECKED) Click(page, nID);
      }
      if (f.nType == 818) {
        // The integration time is typed with the user-defined parameter set.
        QComboBox* sets = Combo(page, IDC_PI_PARAM_SET);
        Choose(sets, sets->count() - 1);
        if (static_cast<CButton*>(page->GetDlgItem(IDC_PI_TI_CHECK))->GetCheck() != BST_CHECKED)
          Click(page, IDC_PI_TI_CHECK);
      }
      // The pre-warning times are typed without the standard values.
      if ((f.nType == 408 || f.nType == 409) &&
          static_cast<CButton*>(page->GetDlgItem(IDC_STD_WARNING))->GetCheck() == BST_CHECKED)
        Click(page, IDC_STD_WARNING);
      std::vector<int> limits;
      for (int nID : f.ids) limits.push_back(static_cast<int>(static_cast<CEdit*>(page->GetDlgItem(nID))->GetLimitText()));
      QWidget* first = page->GetDlgItem(f.ids[0])->GetWidget();
      for (const Typing& t : typings) {
        SCOPED_TRACE(t.how);
        const Typed typed = t.keys(f, limits);
        if (typed.keys.isEmpty()) continue;
        // The parts hold other values first; the first is selected whole.
        for (int nID : f.ids) page->SetDlgItemText(nID, u"1");
        sheettest::FocusField(first);
        static_cast<CEdit*>(page->GetDlgItem(f.ids[0]))->SetSel(0, -1);
        QToolTip::hideText();
        input::TypeAtFocus(typed.keys);
        std::vector<QString> shown;
        for (int nID : f.ids) shown.push_back(sheettest::Text(page, static_cast<UINT>(nID)));
        EXPECT_EQ(shown, typed.shown) << typed.keys.toStdString();
        EXPECT_EQ(QToolTip::isVisible(), t.refused) << typed.keys.toStdString();
        QToolTip::hideText();
        EXPECT_TRUE(static_cast<CDialog*>(page)->UpdateData(TRUE)) << typed.keys.toStdString();
      }
      return IDCANCEL;
    });
    DoubleClick(b);
    doc.RemoveBlock(b);
    delete b;
  });
}

}  // namespace
