// A change made on a block's sheet is a change of the program: OK on the
// sheet of every family, and Apply on a running program's sheet, mark it
// modified, so that closing it asks the save question; Cancel, and OK with
// nothing changed, do not.
#include "editor/BlockSheets.h"
#include "walk_fixture.h"

using walktest::ChangeOneField;
using walktest::OneTypePerFamily;

namespace {

class SheetChangeAsks : public walktest::Walk {
 protected:
  // A program holding one block of the type, as if just saved.
  CBlockObj* ProgramWith(UINT nNewCommand, int nType) {
    Command(nNewCommand);
    if (!Doc()) return nullptr;
    CBlockObj* b = Add(nType, 160, 120);
    if (!b) return nullptr;
    Doc()->SetModifiedFlag(FALSE);
    View()->InvalidateView();
    Pump();
    return b;
  }
  // A double click in the middle of the block, as the mouse gives it.
  void DoubleClick(CBlockObj* b) { Walk::DoubleClick(Centre(b)); }
  size_t CloseAnsweringNo() { return CloseAnswering(IDNO); }
};

TEST_F(SheetChangeAsks, OkOnTheSheetOfEveryFamilyMakesClosingAsk) {
  Start();
  const auto types = OneTypePerFamily();
  ASSERT_GT(types.size(), 30u);
  for (const auto& [nNew, nType] : types) {
    SCOPED_TRACE(nType);
    CTestAnswers::Reset();
    CBlockObj* b = ProgramWith(nNew, nType);
    ASSERT_NE(b, nullptr);
    std::string what;
    CTestAnswers::PushDialog([&](CDialog& d) {
      what = ChangeOneField(d);
      return IDOK;
    });
    DoubleClick(b);
    ASSERT_EQ(CTestAnswers::Pending(), 0u) << "the sheet opened";
    SCOPED_TRACE(what);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(CloseAnsweringNo(), 1u) << "closing asks the save question";
    EXPECT_EQ(View(), nullptr);
  }
}

// Cancel, and OK on a sheet where nothing was changed, leave the program
// unmodified: closing asks nothing.
TEST_F(SheetChangeAsks, CancelAndAnUnchangedOkAskNothing) {
  Start();
  for (int nAnswer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(nAnswer);
    CBlockObj* b = ProgramWith(ID_FILE_NEW, 808);  // latching relay
    ASSERT_NE(b, nullptr);
    CTestAnswers::PushDialog([&](CDialog& d) {
      if (nAnswer == IDCANCEL) ChangeOneField(d);
      return nAnswer;
    });
    DoubleClick(b);
    ASSERT_EQ(CTestAnswers::Pending(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(CloseAnsweringNo(), 0u);
  }
}

// During simulation Apply writes the running block and marks the program
// modified; leaving simulation keeps the mark.
TEST_F(SheetChangeAsks, ApplyInSimulationMakesClosingAsk) {
  Start();
  CBlockObj* b = ProgramWith(ID_FILE_NEW, 808);
  ASSERT_NE(b, nullptr);
  View()->EnterSimulation();
  DoubleClick(b);
  CModelessBlockSheet* pOpen = View()->FindBlockSheet(b->m_nId);
  ASSERT_NE(pOpen, nullptr);
  auto* sheet = dynamic_cast<CPropertySheet*>(pOpen->GetSheetWnd());
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(Doc()->IsModified());
  CDialog& d = *sheet;
  EXPECT_EQ(ChangeOneField(d), "retentivity");
  qobject_cast<QAbstractButton*>(sheet->GetDlgItem(ID_APPLY_NOW)->GetWidget())->click();
  Pump();
  EXPECT_EQ(b->m_nOptA, 1);
  EXPECT_TRUE(Doc()->IsModified());
  View()->LeaveSimulation();
  Pump();
  EXPECT_EQ(CloseAnsweringNo(), 1u);
}

}  // namespace
