// The Close All dialog with its check-box list, driven by clicks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeWidget>

#include "editor/CloseAll.h"
#include "support/input/SyntheticInput.h"

namespace {

class CloseAllDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    // The dialog's own resource script.
    std::ifstream in(std::string(FENRA_TESTS_DIR) + "/../res/closeall.rc");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CString error;
    ASSERT_TRUE(AfxGetResources().LoadScript(script, &error)) << error.ToUtf8();
  }
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override { CTestAnswers::Reset(); }
  // Clicks the middle of a cell of the list.
  static void ClickCell(CExtListCtrl& list, int row, int col) {
    CRect rc;
    ASSERT_TRUE(list.GetCellRect(row, col, LVIR_BOUNDS, rc));
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    input::Click(tree->viewport(), QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
  }
  static void ClickSelectAll(CDialog& d) { qobject_cast<QCheckBox*>(d.GetDlgItem(1129)->GetWidget())->click(); }
};

TEST_F(CloseAllDialog, ListsTheProgramsUntickedAndFollowsTheClicks) {
  CCloseAll dlg;
  ASSERT_TRUE(dlg.AddFile(u"A.qfb"));
  ASSERT_TRUE(dlg.AddFile(u"B.qfb"));
  ASSERT_TRUE(dlg.AddFile(u"C.qfb"));
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& c = static_cast<CCloseAll&>(d);
    EXPECT_EQ(c.m_list.GetItemCount(), 3);
    EXPECT_EQ(c.m_list.GetItemText(1, 1), CString(u"B.qfb"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.m_list.GetCheckbox(i, 0), 0);
    // The two columns fill the list.
    CRect rc;
    c.m_list.GetWindowRect(&rc);
    EXPECT_EQ(c.m_list.GetColumnWidth(0) + c.m_list.GetColumnWidth(1), rc.Width() - 4);
    // Rows are a full text line high (the check box fits).
    CRect cell;
    EXPECT_TRUE(c.m_list.GetCellRect(0, 0, LVIR_BOUNDS, cell));
    EXPECT_GE(cell.Height(), c.m_list.GetWidget()->fontMetrics().height());
    ClickCell(c.m_list, 1, 0);
    EXPECT_EQ(c.m_list.GetCheckbox(1, 0), 1);
    EXPECT_TRUE(c.GetSaveFlag(1));
    EXPECT_EQ(c.m_list.GetCurSel(), 1);   // the click selects the row as well
    // Clicking the name does not toggle.
    ClickCell(c.m_list, 2, 1);
    EXPECT_EQ(c.m_list.GetCheckbox(2, 0), 0);
    // "Select all" ticks every row; again unticks every row, the hand-ticked one too.
    ClickSelectAll(d);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.GetSaveFlag(i) && c.m_list.GetCheckbox(i, 0) == 1) << i;
    ClickSelectAll(d);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(!c.GetSaveFlag(i) && c.m_list.GetCheckbox(i, 0) == 0) << i;
    ClickCell(c.m_list, 0, 0);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.GetSaveFlag(0));
  EXPECT_FALSE(dlg.GetSaveFlag(1));
  EXPECT_FALSE(dlg.GetSaveFlag(2));
}

TEST_F(CloseAllDialog, TakesAtMostTwoHundredPrograms) {
  CCloseAll dlg;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(dlg.AddFile(CString::Formatted(u"P%d", i)));
  EXPECT_FALSE(dlg.AddFile(u"one more"));
  EXPECT_EQ(dlg.GetCount(), 200);
}

TEST_F(CloseAllDialog, ListCellsRefuseRowsAndColumnsOutsideTheList) {
  CCloseAll dlg;
  dlg.AddFile(u"A.qfb");
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& c = static_cast<CCloseAll&>(d);
    EXPECT_FALSE(c.m_list.SetItemText(0, 2, u"x"));
    EXPECT_FALSE(c.m_list.SetItemText(1, 0, u"x"));
    EXPECT_FALSE(c.m_list.SetCheckbox(1, 0, 1));
    EXPECT_EQ(c.m_list.InsertItem(-1, u""), -1);
    // Setting a box from code tells nobody.
    EXPECT_TRUE(c.m_list.SetCheckbox(0, 0, 1));
    EXPECT_FALSE(c.GetSaveFlag(0));
    // A state other than 0 or 1 becomes 0 on a click.
    c.m_list.SetCheckbox(0, 0, 2);
    ClickCell(c.m_list, 0, 0);
    EXPECT_EQ(c.m_list.GetCheckbox(0, 0), 0);
    EXPECT_TRUE(c.m_list.DeleteItem(0));
    EXPECT_FALSE(c.m_list.DeleteItem(0));
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
