// The frame's keys in the message text display of a simulation, in the real
// program window: with the "Message texts" window in front and its grid
// holding the focus, F3 ends the simulation (and closes the window) as it
// does in the diagram, once; the keys the grid copies with stay with it.
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include "blocks/BlockComm.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "messagetext/MsgTextDisplay.h"
#include "messagetext/ValuePopup.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimIODlg.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// I0 enables a message "HELLO"; with a timer, its second line shows the
// timer's time from column 9 on, past the display's twelfth column.
void WriteMessageProgram(const fs::path& file, bool bWithTimer = false) {
  simtest::SimDoc doc;
  CBlockObj* in = doc.Add(BLOCK_TYPE_IN);
  auto* msg = static_cast<CBlockMSGTEXT*>(doc.Add(BLOCK_TYPE_MSGTEXT));
  in->m_ptPos = {60, 60};
  msg->m_ptPos = {220, 60};
  msg->m_nPulseCount = 1;
  const char16_t* text = u"HELLO";
  for (int c = 0; text[c]; ++c) msg->m_strCell[1][c + 1] = CString(std::u16string(1, text[c]).c_str());
  doc.Wire(in, BLOCK_FIRST_OUTPUT, msg, 0);
  if (bWithTimer) {
    CBlockObj* timer = doc.Add(BLOCK_TYPE_DPR);
    timer->m_ptPos = {60, 160};
    timer->m_nTime1High = 5, timer->m_nTime1Low = 0, timer->m_nTime1Base = 2;
    auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
    w->m_nLine = 2, w->m_nColumn = 9, w->m_nWidth = 7, w->m_nKind = 1;
    w->m_pBlock = timer, w->m_nBlockId = timer->m_nId, w->m_nParamId = 4;
    msg->m_aWidgets[1].Add(w);
  }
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
  // F3 in the value popup of a timer's element, in its first field or in its
  // unit list dropped open.
  void F3InTheValuePopup(bool bListOpen);
  // The program in simulation with its message on: the display in front,
  // the focus in its grid.
  CGridCtrl* OpenDisplay(bool bWithTimer = false) {
    const fs::path file = m_dir / "message.qfb";
    WriteMessageProgram(file, bWithTimer);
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

// With the value popup in front holding the focus, F3 ends the simulation
// too: the popup closes without applying its entry. So it does with the
// popup's unit list dropped open, another unit chosen there: list and popup
// close, nothing applied.
TEST_F(MessageDisplayKeys, F3InTheValuePopupEndsTheSimulation) {
  F3InTheValuePopup(false);
}

TEST_F(MessageDisplayKeys, F3InTheValuePopupsOpenListEndsTheSimulation) {
  F3InTheValuePopup(true);
}

void MessageDisplayKeys::F3InTheValuePopup(bool bListOpen) {
  CGridCtrl* grid = OpenDisplay(true);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->m_arLineWidgets[1].GetSize(), 1);
  const auto* element = static_cast<CWidget*>(grid->m_arLineWidgets[1][0]);
  const QPoint at(element->m_rect.left + 3, element->m_rect.top + 3);
  input::Click(grid->GetWidget(), at);
  input::Mouse(grid->GetWidget(), QEvent::MouseButtonDblClick, at);
  input::Mouse(grid->GetWidget(), QEvent::MouseButtonRelease, at);
  Pump();
  CMsgTxtDetail* popup = grid->m_pValuePopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->m_pEditValue, nullptr);
  popup->GetWidget()->activateWindow();
  popup->m_pEditValue->SetFocus();
  popup->m_pEditValue->SetWindowText(u"7");
  Pump();
  QWidget* target = popup->m_pEditValue->GetWidget();
  QPointer<QWidget> list;
  if (bListOpen) {
    ASSERT_NE(popup->m_pCombo, nullptr);
    auto* combo = qobject_cast<QComboBox*>(popup->m_pCombo->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    combo->showPopup();
    list = combo->view()->window();
    ASSERT_TRUE(input::WaitFor([&] { return list->isVisible(); }));
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));  // "h" picked, not yet chosen
    target = combo->view();
  }
  input::Key(target, Qt::Key_F3);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  })) << "F3 in the popup did nothing";
  EXPECT_EQ(View()->m_pMsgTextSheet, nullptr);
  for (CObject* p : View()->GetDocument()->m_blockList)
    if (auto* b = static_cast<CBlockObj*>(p); b->m_nType == BLOCK_TYPE_DPR) {
      EXPECT_EQ(b->m_nTime1High, 5);
      EXPECT_EQ(b->m_nTime1Base, 2);
    }
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  if (bListOpen) EXPECT_TRUE(list.isNull() || !list->isVisible()) << "the list stays open";
}

}  // namespace
