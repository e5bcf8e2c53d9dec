// A change made on a block's sheet is a change of the program: OK on the
// sheet of every family, and Apply on a running program's sheet, mark it
// modified, so that closing it asks the save question; Cancel, and OK with
// nothing changed, do not.
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtGui/QMouseEvent>
#include <set>
#include <string>

#include "blocks/BlockFactory.h"
#include "editor/FenraView.h"
#include "controls/CommentPage.h"
#include "editor/BlockSheets.h"
#include "pages/BlockPage.h"
#include "pages/core/SheetRules.h"
#include "platform/ui/PropSheet.h"
#include "pages/BlockSheetFactory.h"
#include "shell/shell_fixture.h"
#include "support/input/SyntheticInput.h"

using namespace shelltest;

namespace {

class SheetChangeAsks : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    InstallBlockSheets();
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View() ? View()->GetDocument() : nullptr; }
  // A program holding one block of the type, as if just saved.
  CBlockObj* ProgramWith(UINT nNewCommand, int nType) {
    Command(nNewCommand);
    CFenraDoc* doc = Doc();
    if (!doc) return nullptr;
    CBlockObj* b = CreateBlockByType(nType);
    if (!b) return nullptr;
    if (!doc->AddBlock(b)) {
      delete b;
      return nullptr;
    }
    b->m_ptPos = {160, 120};
    SetNewBlockSize(b);
    doc->SetModifiedFlag(FALSE);
    View()->InvalidateView();
    Pump();
    return b;
  }
  // A double click in the middle of the block, as the mouse gives it.
  void DoubleClick(CBlockObj* b) {
    CRect rc;
    b->GetRect(&rc);
    const QPoint p(rc.CenterPoint().x, rc.CenterPoint().y);
    QWidget* vp = qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      const bool bDown = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
      QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    bDown ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(vp, &e);
    }
    Pump();
  }
  // Closes the program answering No to a save question; the number of questions asked.
  size_t CloseAnsweringNo() {
    const size_t nBefore = CTestAnswers::Shown(CModalRecord::MessageBox).size();
    CTestAnswers::PushMessageBox(IDNO);
    Command(ID_FILE_CLOSE);
    const size_t nAsked = CTestAnswers::Shown(CModalRecord::MessageBox).size() - nBefore;
    if (!nAsked) CTestAnswers::Reset();  // the unused answer goes
    return nAsked;
  }
  static bool Usable(CWnd* pPage, UINT nID) {
    CWnd* p = pPage ? pPage->GetDlgItem(static_cast<int>(nID)) : nullptr;
    return p && p->GetWidget()->isVisibleTo(pPage->GetWidget()) && p->GetWidget()->isEnabled();
  }
  // Changes one field of the sheet as a user does: the family page's
  // "Retentivity" or "Protection Active", else its block name, else the
  // comment (of a ladder element: its operand's name). Says which.
  static std::string ChangeOneField(CDialog& d) {
    auto* sheet = dynamic_cast<CPropertySheet*>(&d);
    if (!sheet || sheet->GetPageCount() == 0) return "no sheet";
    sheet->SetActivePage(0);
    CWnd* page = sheet->GetPage(0);
    for (UINT nID : {IDC_RETENTIVITY, IDC_PROTECTION})
      if (Usable(page, nID)) {
        qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget())->click();
        return nID == IDC_RETENTIVITY ? "retentivity" : "protection";
      }
    if (Usable(page, IDC_BLOCK_NAME)) {
      auto* name = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_BLOCK_NAME)->GetWidget());
      name->setFocus();
      name->selectAll();
      input::Type(name, "Pump7");
      return "name";
    }
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      sheet->SetActivePage(i);
      CWnd* pText = sheet->GetPage(i)->GetDlgItem(IDC_COMMENT_TEXT);
      if (auto* text = pText ? qobject_cast<QPlainTextEdit*>(pText->GetWidget()) : nullptr) {
        text->setPlainText("Pump");
        return "comment";
      }
    }
    return "nothing to change";
  }
};

// One block type of every family (the first type the family serves), the
// blocks with the comment page only, and a ladder coil.
std::vector<std::pair<UINT, int>> OneTypePerFamily() {
  std::vector<std::pair<UINT, int>> types;
  std::set<int> families;
  for (int nType = 300; nType <= 951; ++nType) {
    if (nType >= 700 && nType <= 705) continue;
    std::unique_ptr<CBlockObj> b(CreateBlockByType(nType));
    if (!b || b->GetRuntimeClass() == RUNTIME_CLASS(CBlockObj) || nType == 900 || nType == 901 || nType == 951)
      continue;
    if (families.insert(sheetrules::FamilyPageOf(nType)).second) types.emplace_back(ID_FILE_NEW, nType);
  }
  types.emplace_back(ID_FILE_NEW_LADDER, 703);
  return types;
}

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
