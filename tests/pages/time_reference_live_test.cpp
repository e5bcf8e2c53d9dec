// A timer's time that takes another block's value, switched back to a
// constant on the sheet of a running program: the page alone changes until
// Apply. Cancel, Escape and the close box leave the running block and the
// program's bytes as they were; Apply switches the reference off and starts
// the time afresh.
#include <QtWidgets/QApplication>
#include <functional>
#include <string>

#include "blocks/BlockTime.h"
#include "pages/MultiSwitchPage.h"
#include "pages/StairwayPage.h"
#include "pages/Timer2Page.h"
#include "sheet_fixture.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::SheetTest;

namespace {

struct ReferencedTime {
  const char* name;
  int nType;
  UINT nButton;  // the time's "Reference"
  UINT nMajor;   // its major part's edit
  int nSlot;     // the block's reference slot of the time
  int& (*flag)(CBlockObj&);
  int& (*major)(CBlockObj&);
};

int& Arr1(CBlockObj& b) { return ParamArr(b, 1); }
int& Arr6(CBlockObj& b) { return ParamArr(b, 6); }
int& Arr8(CBlockObj& b) { return ParamArr(b, 8); }

const ReferencedTime kTimes[] = {
    {"pulse generator TH", 406, IDC_TIME_REFERENCE, IDC_TIME_MAJOR, 0, Param8, Param5},
    {"pulse generator TL", 406, IDC_TL_REFERENCE, IDC_TL_MAJOR, 1, Param12, Arr1},
    {"stairway T", 408, IDC_SLS_T_REFERENCE, IDC_SLS_T_MAJOR, 1, Param12, Arr1},
    {"stairway T!", 408, IDC_WARN_REFERENCE, IDC_WARN_MAJOR, 2, Param21, Arr6},
    {"stairway T!L", 408, IDC_PERIOD_REFERENCE, IDC_PERIOD_MAJOR, 3, Param22, Arr8},
    {"multiple function switch TL", 409, IDC_MFS_TL_REFERENCE, IDC_MFS_TL_MAJOR, 0, Param8, Param5},
    {"multiple function switch T", 409, IDC_SLS_T_REFERENCE, IDC_SLS_T_MAJOR, 1, Param12, Arr1},
};

struct Close {
  const char* name;
  std::function<void(CWnd*)> act;
};

const Close kCloses[] = {
    {"Cancel",
     [](CWnd* s) {
       auto* b = qobject_cast<QPushButton*>(s->GetDlgItem(IDCANCEL)->GetWidget());
       input::Click(b, b->rect().center());
     }},
    {"Escape",
     [](CWnd* s) {
       QWidget* f = QApplication::focusWidget();
       input::Key(f && s->GetWidget()->isAncestorOf(f) ? f : s->GetWidget(), Qt::Key_Escape);
     }},
    {"close box", [](CWnd* s) { s->GetWidget()->window()->close(); }},
};

class TimeReferenceLive : public SheetTest {
 protected:
  CBlockObj* pSource = nullptr;

  // B0, whose value the timer's time takes, and the timer with that time
  // referenced (minutes), the pre-warning's standard values off so that
  // T! and T!L keep theirs.
  CBlockObj* AddReferencedTimer(const ReferencedTime& t) {
    pSource = Add(800, 300, 100);
    CBlockObj* b = Add(t.nType, 100, 100);
    if (t.nType != 406) ParamArr(*b, 4) = 0;
    b->m_pRefBlock[t.nSlot] = pSource;
    b->m_nRefId[t.nSlot] = pSource->m_nId;
    t.flag(*b) = 1;
    pView->SaveUndoSnapshot();
    doc.SetModifiedFlag(FALSE);  // as saved
    return b;
  }
  // The sheet open beside the running program, the active window, with the
  // block timing: elapsed value and timing flag set.
  CAllPropertySheet* OpenRunning(CBlockObj* b) {
    DoubleClick(b);
    CAllPropertySheet* sheet = OpenSheet(b->m_nId);
    if (!sheet) return nullptr;
    QWidget* w = sheet->GetWidget()->window();
    w->show();
    w->activateWindow();
    input::WaitFor([&] { return QApplication::activeWindow() == w; }, 1000);
    SetTiming(b);
    return sheet;
  }
  static void SetTiming(CBlockObj* b) {
    b->m_dValue = 1234;
    dynamic_cast<CBlockTime*>(b)->m_bTiming = 1;
  }
  static bool Timing(CBlockObj* b) { return b->m_dValue == 1234 && dynamic_cast<CBlockTime*>(b)->m_bTiming == 1; }
};

TEST_F(TimeReferenceLive, CancelledSwitchOffLeavesTheRunningBlockAndTheProgram) {
  for (const ReferencedTime& t : kTimes) {
    ForEachRow(kCloses, [&](const Close& c) {
      const std::string what = std::string(t.name) + ", " + c.name;
      CBlockObj* b = AddReferencedTimer(t);
      pView->EnterSimulation();
      const std::vector<BYTE> before = sheettest::Saved(doc);
      const int nSteps = doc.m_undo.GetCurrentIndex();
      CAllPropertySheet* sheet = OpenRunning(b);
      ASSERT_NE(sheet, nullptr) << what;
      Button(sheet->m_pFamilyPage, t.nButton)->click();
      EXPECT_TRUE(Timing(b)) << what << ": the click alone reset the running time";
      c.act(sheet);
      ASSERT_TRUE(input::WaitFor([&] { return OpenSheet(b->m_nId) == nullptr; }, 1000)) << what;
      EXPECT_EQ(b->m_pRefBlock[t.nSlot], pSource) << what;
      EXPECT_EQ(b->m_nRefId[t.nSlot], pSource->m_nId) << what;
      EXPECT_EQ(t.flag(*b), 1) << what;
      EXPECT_TRUE(sheettest::Saved(doc) == before) << what << ": the saved program changed";
      EXPECT_FALSE(doc.IsModified()) << what;
      EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps) << what;
      pView->LeaveSimulation();
      doc.RemoveBlock(b);
      doc.RemoveBlock(pSource);
      delete b;
      delete pSource;
    });
  }
}

// Apply after the same click switches the reference off in the running
// block and starts the time afresh from the constant typed beside it; a
// reference switched off and on again is no switch-off.
TEST_F(TimeReferenceLive, AppliedSwitchOffStartsTheTimeAfresh) {
  ForEachRow(kTimes, [&](const ReferencedTime& t) {
    for (bool bOnAgain : {false, true}) {
      const std::string what = std::string(t.name) + (bOnAgain ? ", off and on again" : "");
      CBlockObj* b = AddReferencedTimer(t);
      pView->EnterSimulation();
      const int nSteps = doc.m_undo.GetCurrentIndex();
      CAllPropertySheet* sheet = OpenRunning(b);
      ASSERT_NE(sheet, nullptr) << what;
      CWnd* page = sheet->m_pFamilyPage;
      Button(page, t.nButton)->click();
      if (bOnAgain) Button(page, t.nButton)->click();
      else TypeInto(Edit(page, t.nMajor), "7");
      SetTiming(b);
      Button(sheet, ID_APPLY_NOW)->click();
      if (bOnAgain) {
        EXPECT_EQ(b->m_pRefBlock[t.nSlot], pSource) << what;
        EXPECT_EQ(t.flag(*b), 1) << what;
        EXPECT_TRUE(Timing(b)) << what;
      } else {
        EXPECT_EQ(b->m_pRefBlock[t.nSlot], nullptr) << what;
        EXPECT_EQ(b->m_nRefId[t.nSlot], -1) << what;
        EXPECT_EQ(t.flag(*b), 0) << what;
        EXPECT_EQ(t.major(*b), 7) << what;
        EXPECT_EQ(b->m_dValue, 0) << what;
        EXPECT_EQ(dynamic_cast<CBlockTime*>(b)->m_bTiming, 0) << what;
        EXPECT_TRUE(doc.IsModified()) << what;
      }
      // Switched off and on again, the pulse generator is as it was: no undo
      // step. The switches' pages write the standard pre-warning times.
      EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + (bOnAgain && t.nType == 406 ? 0 : 1)) << what;
      pView->LeaveSimulation();
      doc.RemoveBlock(b);
      doc.RemoveBlock(pSource);
      delete b;
      delete pSource;
    }
  });
}

}  // namespace
