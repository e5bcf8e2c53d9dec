// The data log page (911): entries added and removed as a user does, the
// 32-item limit and its message, the operands stored with the items, the
// items kept by the file and encoded into the program image, the live Apply
// and the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>

#include "page_controls.h"
#include "page_geometry.h"
#include "page_image.h"
#include "pages/DataLogPage.h"

using namespace blockfields;
using sheettest::Enabled;
using sheettest::SheetTest;

namespace {

// The lists and the button are driven through their Qt widgets, so the page's own handlers react
// as they do to a user.
class DataLogPage : public SheetTest {
 protected:
  static QListWidget* List(CWnd* page, UINT nID) {
    return qobject_cast<QListWidget*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
  static QAbstractButton* Protection(CWnd* page) {
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(IDC_PROTECTION))->GetWidget());
  }
  static QTreeWidget* Items(CWnd* page) {
    return qobject_cast<QTreeWidget*>(page->GetDlgItem(static_cast<int>(IDC_DL_ITEMS))->GetWidget());
  }
  // Selects the entry whose text is the prefix, followed by no further digit
  // ("AM17" is not "AM170").
  static bool Select(QListWidget* list, const QString& prefix) {
    // Takes the first match and leaves the current row alone when there is none. The size is
    // compared before the next character is read, so a text equal to the prefix is never indexed
    // past its end.
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->item(i)->text();
      if (text.startsWith(prefix) && (text.size() == prefix.size() || !text[prefix.size()].isDigit())) {
        list->setCurrentRow(i);
        return true;
      }
    }
    return false;
  }
  static QStringList Column(CWnd* page, int col) {
    QStringList texts;
    QTreeWidget* t = Items(page);
    for (int i = 0; i < t->topLevelItemCount(); ++i) texts << t->topLevelItem(i)->text(col);
    return texts;
  }
  static QStringList Entries(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // Selects the entry and presses Add.
  static void AddEntry(CWnd* page, const QString& prefix) {
    // A failed assertion ends only this helper, not the test that called it, so the caller runs on
    // without the entry.
    ASSERT_TRUE(Select(List(page, IDC_DL_BLOCKS), prefix)) << prefix.toStdString();
    Button(page, IDC_DL_ADD)->click();
  }
  CBlockDataLog* AddLog() { return dynamic_cast<CBlockDataLog*>(Add(911, 400, 300)); }
  // The list names a block by its number less 9000, so block 9001 is B1. This holds for function
  // blocks such as the 818, not for the log itself, whose number is 8950.
  static QString BlockEntry(const CBlockObj* b) { return QString("B%1").arg(b->m_nId - 9000); }
};

TEST_F(DataLogPage, ItemsStoredWithTheirOperandsSurviveSaveReopenAndEncodeIntoTheImage) {
  CBlockObj* pi = Add(818, 100, 100);
  CBlockDataLog* log = AddLog();
  ASSERT_NE(log, nullptr);
  // Records the state with the log still empty, which the Undo at the end has to bring back.
  pView->SaveUndoSnapshot();
  QStringList params;
  // The handler is queued here and runs inside DoubleClick, while the sheet is open. What it
  // captures is therefore filled only after that call has returned.
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    EXPECT_FALSE(Enabled(page, IDC_DL_ADD));
    for (const char* entry : {"Q008-Q015", "I108-I115", "AQ102", "AM17"}) AddEntry(page, entry);
    EXPECT_TRUE(Select(List(page, IDC_DL_BLOCKS), BlockEntry(pi)));
    EXPECT_FALSE(Enabled(page, IDC_DL_ADD)) << "a block's parameter comes first";
    params = Entries(List(page, IDC_DL_PARAMS));
    // The second parameter is chosen so that the stored index is 1 and cannot be confused with a
    // default of 0.
    List(page, IDC_DL_PARAMS)->setCurrentRow(1);
    Button(page, IDC_DL_ADD)->click();
    Protection(page)->click();
    return IDOK;
  });
  DoubleClick(log);
  // The sizes are asserted before the reads by index below, among them params[1] and item 4.
  ASSERT_EQ(params.size(), 2);
  ASSERT_EQ(log->m_aItems.GetSize(), 5);
  // In the order of the Add presses: four fixed operand numbers, then the block's own number.
  // Q008-Q015 is stored as a single item, 608.
  const int operands[] = {608, 140, 4236, 4305, pi->m_nId};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(log->m_aItems[i].m_nBlockId, operands[i]) << i;
  EXPECT_EQ(log->m_aItems[0].m_strItemText, CString(u"Q008-Q015"));
  EXPECT_EQ(log->m_aItems[4].m_pBlock, pi);
  EXPECT_EQ(log->m_aItems[4].m_nParamIndex, 1);
  EXPECT_EQ(log->m_aItems[4].m_strParamText, CString::FromUtf8(params[1].toStdString()));
  EXPECT_EQ(log->m_aItems[3].m_pBlock, nullptr);
  EXPECT_EQ(Param5(*log), 5);
  EXPECT_EQ(Param3(*log), 1);

  // The file keeps the items.
  const std::vector<BYTE> bytes = sheettest::Saved(doc);
  {
    // The second document lives on the stack, so it must not delete itself. The scope makes it the
    // active document while it loads, and the braces end that before the first document is used
    // again.
    CFenraDoc again;
    again.m_bAutoDelete = FALSE;
    CActiveDocumentScope againScope(&again);
    sheettest::Load(again, bytes);
    auto* reopened = dynamic_cast<CBlockDataLog*>(again.FindBlockByNumber(log->m_nId));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->m_aItems.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(reopened->m_aItems[i].m_strItemText, log->m_aItems[i].m_strItemText) << i;
      EXPECT_EQ(reopened->m_aItems[i].m_strParamText, log->m_aItems[i].m_strParamText) << i;
      EXPECT_EQ(reopened->m_aItems[i].m_nBlockId, operands[i]) << i;
    }
    // The item must point at the block of the reopened document, found by its number, and not at
    // the one in the first document.
    EXPECT_EQ(reopened->m_aItems[4].m_pBlock, again.FindBlockByNumber(pi->m_nId));
  }

  // The program image's data log holds them.
  CFenraDoc rebuilt;
  auto* decoded = dynamic_cast<CBlockDataLog*>(sheettest::ThroughImage(doc, rebuilt, log->m_nId));
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->m_aItems.GetSize(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(decoded->m_aItems[i].m_nBlockId, operands[i]) << i;
  EXPECT_EQ(decoded->m_aItems[4].m_nParamIndex, 1);

  pView->OnEditUndo();
  // The log is looked up again by its number after the Undo, as the old pointer may no longer be
  // the document's block.
  log = dynamic_cast<CBlockDataLog*>(doc.FindBlockByNumber(8950));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->m_aItems.GetSize(), 0);
  EXPECT_EQ(Param3(*log), 0);
}

// 32 items: the 33rd Add shows the message and adds nothing; an entry
// already logged leaves Add disabled; Cancel keeps the block as it was.
TEST_F(DataLogPage, ThirtyThirdItemIsRefusedWithItsMessage) {
  CBlockDataLog* log = AddLog();
  int rowsAfter = 0;
  bool bAddAfterRepeat = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    AddEntry(page, "I008-I015");
    EXPECT_TRUE(Select(List(page, IDC_DL_BLOCKS), "I000-I007"));
    // Setting the row that is already current sends no signal in Qt, so another entry is selected
    // first to make the page judge the repeated one anew.
    EXPECT_TRUE(Select(List(page, IDC_DL_BLOCKS), "I008-I015"));
    bAddAfterRepeat = Enabled(page, IDC_DL_ADD);
    // AM0 to AM30 are 31 entries, which with I008-I015 make exactly 32.
    for (int n = 0; n < 31; ++n) AddEntry(page, QString("AM%1").arg(n));
    // The answer has to be waiting before the press, because the message box opens inside the
    // click.
    CTestAnswers::PushMessageBox(IDOK);
    AddEntry(page, "AM40");
    rowsAfter = Items(page)->topLevelItemCount();
    return IDCANCEL;
  });
  DoubleClick(log);
  EXPECT_FALSE(bAddAfterRepeat);
  EXPECT_EQ(rowsAfter, 32);
  const std::vector<CModalRecord> boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  // The text is compared letter for letter, so a change to the message has to be made here too.
  EXPECT_EQ(boxes[0].text,
            CString(u"The maximun number of items to be logged has reached. To add more items, you must remove some "
                    u"other items from this list."));
  EXPECT_EQ(log->m_aItems.GetSize(), 0) << "Cancel keeps the items";
}

// A block's parameters leave the list as they are logged and come back
// when their rows are removed; removing several rows keeps the others'
// order.
TEST_F(DataLogPage, ParametersLeaveAndComeBackAndRemovalKeepsTheOrder) {
  CBlockObj* pi = Add(818, 100, 100);
  CBlockDataLog* log = AddLog();
  QStringList before, afterAdd, afterRemove, rowsLeft;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    AddEntry(page, "AI000");
    Select(List(page, IDC_DL_BLOCKS), BlockEntry(pi));
    before = Entries(List(page, IDC_DL_PARAMS));
    // With row 0 logged, the list must be left with the second parameter alone.
    List(page, IDC_DL_PARAMS)->setCurrentRow(0);
    Button(page, IDC_DL_ADD)->click();
    afterAdd = Entries(List(page, IDC_DL_PARAMS));
    AddEntry(page, "M0-M7");
    AddEntry(page, "Q000-Q007");
    // Rows: AI000, B.. (first parameter), M0-M7, Q000-Q007; remove rows 1 and 3.
    QTreeWidget* t = Items(page);
    // Remove works on all selected rows, so whatever was selected before is cleared first.
    t->clearSelection();
    t->topLevelItem(1)->setSelected(true);
    t->topLevelItem(3)->setSelected(true);
    // Both rows go in one press. Taking out row 1 moves the old row 3 to 2, so a removal that kept
    // using the old indexes would miss Q000-Q007; AI000 and M0-M7 must remain.
    Button(page, IDC_DL_REMOVE)->click();
    rowsLeft = Column(page, 0);
    // Leaving the block and coming back makes the page fill its parameter list again, now with
    // both parameters.
    Select(List(page, IDC_DL_BLOCKS), "AM0");
    Select(List(page, IDC_DL_BLOCKS), BlockEntry(pi));
    afterRemove = Entries(List(page, IDC_DL_PARAMS));
    return IDOK;
  });
  DoubleClick(log);
  ASSERT_EQ(before.size(), 2);
  EXPECT_EQ(afterAdd, QStringList{before[1]});
  EXPECT_EQ(afterRemove, before);
  ASSERT_EQ(rowsLeft.size(), 2);
  EXPECT_TRUE(rowsLeft[0].startsWith("AI000"));
  EXPECT_EQ(rowsLeft[1], "M0-M7");
  ASSERT_EQ(log->m_aItems.GetSize(), 2);
  EXPECT_EQ(log->m_aItems[1].m_nBlockId, 1316);
}

TEST_F(DataLogPage, LiveApplyPutsTheItemsIntoTheRunningLogOneUndoStep) {
  CBlockDataLog* log = AddLog();
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(log);
  // No answer is queued here: the sheet of a running simulation stays open beside the editor and
  // is fetched by the block's number.
  CAllPropertySheet* sheet = OpenSheet(log->m_nId);
  ASSERT_NE(sheet, nullptr);
  // Counted after the sheet has opened, so the difference is what Apply adds: one step for the new
  // item and the protection together.
  const int nSteps = doc.m_undo.GetCurrentIndex();
  AddEntry(sheet->m_pFamilyPage, "AQ001");
  Protection(sheet->m_pFamilyPage)->click();
  Button(sheet, ID_APPLY_NOW)->click();
  ASSERT_EQ(log->m_aItems.GetSize(), 1);
  EXPECT_EQ(log->m_aItems[0].m_nBlockId, 4231);
  EXPECT_EQ(Param5(*log), 1);
  EXPECT_EQ(Param3(*log), 1);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(DataLogPage, PageKeepsItsGeometryInBothLanguages) {
  CBlockObj* pi = Add(818, 100, 100);
  CBlockDataLog* log = AddLog();
  // Both passes use the same log. Cancel leaves it empty, so AQ102 can be added again in the
  // second language.
  InBothLanguages([&](const std::string& lang) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      AddEntry(page, "AQ102");
      // Selecting the block fills the parameter list, so the geometry is measured with content in
      // the lists.
      Select(List(page, IDC_DL_BLOCKS), BlockEntry(pi));
      sheettest::ExpectPageGeometry(page, ("911" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(log);
  });
}

}  // namespace
