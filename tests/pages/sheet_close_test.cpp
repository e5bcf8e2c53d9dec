// Closing the modeless sheets of a running program: OK, Cancel, Escape, the
// close box and Apply followed by Cancel, each through a real click or key on
// the sheet that has the focus as a user's sheet has it, for the sheet of
// every family that opens during simulation.
#include <QtWidgets/QApplication>
#include <functional>
#include <set>

#include "editor/BlockSheets.h"
#include "pages/core/SheetRules.h"
#include "sheet_fixture.h"
#include "support/table/Rows.h"

namespace {

using sheettest::SheetTest;

class SheetClose : public SheetTest {
 protected:
  // The window is the active one, as the sheet a user clicks on is.
  static void Activate(CWnd* sheet) {
    QWidget* w = sheet->GetWidget()->window();
    w->show();
    w->activateWindow();
    input::WaitFor([&] { return QApplication::activeWindow() == w; }, 1000);
  }
};

// A press and release of the left button in the middle of a sheet button:
// the button takes the focus as it does under the mouse.
void SheetCloseClick(CWnd* sheet, int nID) {
  CWnd* p = sheet->GetDlgItem(nID);
  auto* b = p ? qobject_cast<QPushButton*>(p->GetWidget()) : nullptr;
  ASSERT_NE(b, nullptr) << nID;
  ASSERT_TRUE(b->isEnabled()) << nID;
  input::Click(b, b->rect().center());
}

struct Close {
  const char* name;
  BOOL bApplies;  // the edited name reaches the block
  std::function<void(CWnd*)> act;
};

const Close kCloses[] = {
    {"OK", TRUE, [](CWnd* s) { SheetCloseClick(s, IDOK); }},
    {"Cancel", FALSE, [](CWnd* s) { SheetCloseClick(s, IDCANCEL); }},
    {"Escape", FALSE,
     [](CWnd* s) {
       QWidget* f = QApplication::focusWidget();
       input::Key(f && s->GetWidget()->isAncestorOf(f) ? f : s->GetWidget(), Qt::Key_Escape);
     }},
    {"Cancel after OK and Escape", FALSE, [](CWnd* s) { SheetCloseClick(s, IDCANCEL); }},
    {"close box", FALSE, [](CWnd* s) { s->GetWidget()->window()->close(); }},
    {"Apply then Cancel", TRUE,
     [](CWnd* s) {
       SheetCloseClick(s, ID_APPLY_NOW);
       SheetCloseClick(s, IDCANCEL);
     }},
};

TEST_F(SheetClose, EveryFamilysSheetClosesSafelyInEveryWay) {
  // One type of each family whose sheet opens during simulation (inputs
  // and function keys are switched by clicks and open none).
  std::set<int> families;
  std::vector<CBlockObj*> blocks;
  int n = 0;
  for (int nType = 300; nType <= 951; ++nType) {
    const sheetrules::FamilyPage family = sheetrules::FamilyPageOf(nType);
    if (family == sheetrules::FAMILY_NONE || families.count(family) || nType == 600 || nType == 601 ||
        nType == 608 || nType == 611)
      continue;
    CBlockObj* b = Add(nType, 40 + 110 * (n % 8), 40 + 110 * (n / 8));
    if (!b) continue;
    ++n;
    families.insert(family);
    blocks.push_back(b);
  }
  ASSERT_GE(blocks.size(), 30u);
  pView->EnterSimulation();

  for (CBlockObj* b : blocks) {
    int nRound = 0;
    ForEachRow(kCloses, [&](const Close& c) {
      const std::string what = std::to_string(b->m_nType) + " " + c.name;
      b->m_strName.Empty();
      DoubleClick(b);
      CAllPropertySheet* sheet = OpenSheet(b->m_nId);
      ASSERT_NE(sheet, nullptr) << what;
      Activate(sheet);
      // An edit, where the page has a name, so that Apply and OK have
      // something to send.
      const QString name = QString("N%1").arg(++nRound);
      CWnd* pName = sheet->m_pFamilyPage ? sheet->m_pFamilyPage->GetDlgItem(IDC_BLOCK_NAME) : nullptr;
      QLineEdit* edit = pName ? qobject_cast<QLineEdit*>(pName->GetWidget()) : nullptr;
      if (edit && edit->isVisible() && edit->isEnabled()) sheettest::SheetTest::TypeInto(edit, name);
      else edit = nullptr;
      if (!edit && sheet->m_pFamilyPage) sheet->m_pFamilyPage->SetModified(TRUE);

      c.act(sheet);
      EXPECT_TRUE(input::WaitFor([&] { return OpenSheet(b->m_nId) == nullptr; }, 1000)) << what;
      QApplication::processEvents();
      if (edit) EXPECT_EQ(b->m_strName == CString(name.toStdU16String().c_str()), c.bApplies) << what;
      // The program runs on.
      pView->RunSimulationPass();
      ASSERT_TRUE(pView->IsSimulating()) << what;
    });
  }
  EXPECT_TRUE(pView->m_blockSheets.IsEmpty());
}

// The sheet of a ladder coil opens modeless too.
TEST_F(SheetClose, LadderCoilSheetClosesSafelyInEveryWay) {
  doc.m_nLanguage = LANGUAGE_LAD;
  g_nToolboxMode = EDIT_MODE_PLACE;
  g_nToolboxBlockType = 703;
  pView->OnToolboxCommand();
  pView->OnLButtonDown(0, CPoint(300, 100));
  pView->OnLButtonUp(0, CPoint(300, 100));
  pView->m_nEditMode = EDIT_MODE_SELECT;
  ASSERT_EQ(doc.m_blockList.GetCount(), 1);
  auto* coil = static_cast<CBlockObj*>(doc.m_blockList.GetTail());
  pView->EnterSimulation();
  ForEachRow(kCloses, [&](const Close& c) {
    DoubleClick(coil);
    CModelessBlockSheet* open = pView->FindBlockSheet(coil->m_nId);
    ASSERT_NE(open, nullptr) << c.name;
    CWnd* sheet = open->GetSheetWnd();
    Activate(sheet);
    if (auto* ps = dynamic_cast<CPropertySheet*>(sheet); ps && ps->GetActivePage()) ps->GetActivePage()->SetModified(TRUE);
    c.act(sheet);
    EXPECT_TRUE(input::WaitFor([&] { return pView->FindBlockSheet(coil->m_nId) == nullptr; }, 1000)) << c.name;
    QApplication::processEvents();
    pView->RunSimulationPass();
  });
  EXPECT_TRUE(pView->m_ladSheets.IsEmpty());
}

}  // namespace
