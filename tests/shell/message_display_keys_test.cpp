// The frame's keys in the message text display of a simulation, in the real
// program window: with the "Message texts" window in front and its grid
// holding the focus, F3 ends the simulation (and closes the window) as it
// does in the diagram, once; the keys the grid copies with stay with it.
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "blocks/BlockComm.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTextDisplay.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimIODlg.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// I0 enables a message "HELLO".
void WriteMessageProgram(const fs::path& file) {
  simtest::SimDoc doc;
  CBlockObj* in = doc.Add(BLOCK_TYPE_IN);
  auto* msg = static_cast<CBlockMSGTEXT*>(doc.Add(BLOCK_TYPE_MSGTEXT));
  in->m_ptPos = {60, 60};
  msg->m_ptPos = {220, 60};
  msg->m_nPulseCount = 1;
  const char16_t* text = u"HELLO";
  for (int c = 0; text[c]; ++c) msg->m_strCell[1][c + 1] = CString(std::u16string(1, text[c]).c_str());
  doc.Wire(in, BLOCK_FIRST_OUTPUT, msg, 0);
  simtest::RouteWires(doc.doc);
  ASSERT_TRUE(doc.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

class MessageDisplayKeys : public Shell {
 protected:
  CFenraView* View() {
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CAllDisplayMsgTxts* Sheet() { return dynamic_cast<CAllDisplayMsgTxts*>(View()->m_pMsgTextSheet); }
  // The program in simulation with its message on: the display in front,
  // the focus in its grid.
  CGridCtrl* OpenDisplay() {
    const fs::path file = m_dir / "message.qfb";
    WriteMessageProgram(file);
    // (The program's main installs the display.)
    InstallMessageTextDisplay();
    Start({CString::FromUtf8(file.c_str())});
    if (!View()) return nullptr;
    Command(ID_SIMULATION);
    if (!View()->IsSimulating()) return nullptr;
    // I0 switched on from the Inputs panel.
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    for (CObject* p : View()->GetDocument()->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      CWnd* button = b->m_nType == BLOCK_TYPE_IN ? child->GetInputPanel()->FindControl(b) : nullptr;
      if (!button) continue;
      m_app->RunIdle();
      input::Click(button->GetWidget(), button->GetWidget()->rect().center());
    }
    if (!input::WaitFor([&] {
          View()->RunPassNow();
          Pump();
          return Sheet() && Sheet()->GetSafeHwnd() && Sheet()->GetActivePage();
        }))
      return nullptr;
    auto* page = static_cast<CMsgTxtDisplay*>(Sheet()->GetActivePage());
    QWidget* window = Sheet()->GetWidget();
    window->show();
    window->activateWindow();
    page->m_Grid.SetFocus();
    Pump();
    return &page->m_Grid;
  }
};

TEST_F(MessageDisplayKeys, F3InTheDisplayEndsTheSimulationOnce) {
  CGridCtrl* grid = OpenDisplay();
  ASSERT_NE(grid, nullptr);
  QPointer<QWidget> window = Sheet()->GetWidget();
  // Copying from the LCD stays with the grid.
  QGuiApplication::clipboard()->setText("before");
  grid->SetSelectedRange(1, 1, 1, 5);
  input::Key(grid->GetWidget(), Qt::Key_C, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("H\tE\tL\tL\tO"));
  EXPECT_TRUE(View()->IsSimulating());
  input::Key(grid->GetWidget(), Qt::Key_F3);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  }));
  Pump();
  EXPECT_FALSE(View()->IsSimulating()) << "F3 reached the frame twice";
  EXPECT_EQ(View()->m_pMsgTextSheet, nullptr);
  EXPECT_TRUE(window.isNull() || !window->isVisible());
}

}  // namespace
