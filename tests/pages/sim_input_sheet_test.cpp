// The sheet of an input during simulation, in the real program window: a
// click on the input switches it and makes nothing current, so Edit/Block
// Properties stays greyed; a right click makes the input the current block,
// and the Edit menu's command opens its sheet beside the running program,
// with its simulation page.
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "blocks/BlockFactory.h"
#include "editor/BlockSheets.h"
#include "editor/FenraView.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "shell/shell_fixture.h"
#include "simulation/ChildFrm.h"

namespace {

class SimInputSheet : public shelltest::Shell {
 protected:
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CBlockObj* Add(int nType, int x, int y) {
    CBlockObj* b = CreateBlockByType(nType);
    EXPECT_TRUE(View()->GetDocument()->AddBlock(b));
    b->m_ptPos = {x, y};
    SetNewBlockSize(b);
    return b;
  }
  // A press and release of a mouse button on the block's body, as the
  // viewport gets them (the view starts unscrolled at 100 %).
  void ClickOn(CBlockObj* b, Qt::MouseButton button) {
    QWidget* viewport = qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport();
    const CPoint scroll = View()->GetScrollPosition();
    const QPointF at(b->m_ptPos.x + 5 - scroll.x, b->m_ptPos.y + 5 - scroll.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    Pump();
  }
  // The Edit menu's "Block Properties..." as the menu shows it when it opens;
  // an enabled item is chosen.
  bool ChooseBlockProperties() {
    for (QAction* top : Window()->menuBar()->actions()) {
      QMenu* menu = top->menu();
      if (!menu) continue;
      emit menu->aboutToShow();
      for (QAction* a : menu->actions()) {
        if (a->data().toUInt() != ID_BLOCK_PROPERTIES) continue;
        const bool bEnabled = a->isEnabled();
        if (bEnabled) a->trigger();
        emit menu->aboutToHide();
        Pump();
        return bEnabled;
      }
      emit menu->aboutToHide();
    }
    ADD_FAILURE() << "no Block Properties item in the menus";
    return false;
  }
};

TEST_F(SimInputSheet, RightClickThenEditBlockPropertiesOpensTheInputsSheet) {
  InstallBlockSheets();
  Start();
  Command(ID_FILE_NEW);
  ASSERT_NE(View(), nullptr);
  CBlockObj* in = Add(600, 60, 60);
  CBlockObj* ai = Add(608, 60, 200);
  Command(ID_SIMULATION);
  ASSERT_TRUE(View()->IsSimulating());
  for (CBlockObj* b : {in, ai}) {
    SCOPED_TRACE(b->m_nType);
    View()->m_pCurBlock = nullptr;  // as on entering simulation
    ClickOn(b, Qt::LeftButton);
    View()->CloseAnalogValueWindow();
    EXPECT_FALSE(ChooseBlockProperties()) << "a click only switches the input";
    EXPECT_EQ(View()->FindBlockSheet(b->m_nId), nullptr);

    ClickOn(b, Qt::RightButton);
    EXPECT_TRUE(ChooseBlockProperties());
    auto* sheet = dynamic_cast<CAllPropertySheet*>(View()->FindBlockSheet(b->m_nId));
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->m_pSimulationPage, nullptr);
    EXPECT_NE(sheet->GetDlgItem(ID_APPLY_NOW), nullptr) << "the modeless sheet of a running program";
    sheet->DestroyWindow();
    Pump();
    EXPECT_TRUE(View()->IsSimulating());
  }
}

}  // namespace
