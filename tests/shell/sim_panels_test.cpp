// The simulation panels in the real program window: F3 docks Inputs,
// Outputs and Simulation Control in the bottom row; the panel's buttons
// start, stop, suspend and step the program; inputs switch from the Inputs
// panel and outputs light on the Outputs panel; the Set Clock dialog sets the
// simulated time; the analog value slider sets an analog input.
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFactory.h"
#include "controls/SizingControlBar.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockTypes.h"
#include "blocks/Evaluation.h"
#include "comm/time/TimeUtils.h"
#include "editor/FenraView.h"
#include "controls/SizingControlBar.h"
#include "shell/SimQueries.h"
#include "shell_fixture.h"
#include "simulation/AnalogSliderDlg.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimBars.h"
#include "simulation/SimClockDlg.h"
#include "simulation/SimIcons.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// I0 -> AND -> Q0; I1 -> on-delay of 10 s -> Q1; a weekly timer on Mondays
// from 07:00 to 08:00 -> Q2; AI0 unwired.
void WritePanelProgram(const fs::path& file) {
  simtest::SimDoc doc;
  CBlockObj* in0 = doc.Add(BLOCK_TYPE_IN);
  CBlockObj* in1 = doc.Add(BLOCK_TYPE_IN);
  CBlockObj* ai = doc.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* gate = doc.Add(BLOCK_TYPE_AND);
  CBlockObj* delay = doc.Add(BLOCK_TYPE_DPR);
  auto* weekly = static_cast<CBlockTime*>(doc.Add(BLOCK_TYPE_WT));
  CBlockObj* q0 = doc.Add(BLOCK_TYPE_OUT);
  CBlockObj* q1 = doc.Add(BLOCK_TYPE_OUT);
  CBlockObj* q2 = doc.Add(BLOCK_TYPE_OUT);
  in0->m_ptPos = {60, 60};
  in1->m_ptPos = {60, 160};
  ai->m_ptPos = {60, 260};
  gate->m_ptPos = {220, 60};
  delay->m_ptPos = {220, 160};
  weekly->m_ptPos = {220, 260};
  q0->m_ptPos = {400, 60};
  q1->m_ptPos = {400, 160};
  q2->m_ptPos = {400, 260};
  delay->m_nTime1Low = 0, delay->m_nTime1High = 10, delay->m_nTime1Base = TIME_BASE_S;  // 10.00 s
  weekly->m_nCamDays[0][1] = 1;   // Monday
  weekly->m_nCamOn[0][0] = 7, weekly->m_nCamOn[0][1] = 0;
  weekly->m_nCamOff[0][0] = 8, weekly->m_nCamOff[0][1] = 0;
  weekly->m_bCamOnDisabled[0] = weekly->m_bCamOffDisabled[0] = 0;
  doc.Wire(in0, BLOCK_FIRST_OUTPUT, gate, 0);
  doc.Wire(gate, BLOCK_FIRST_OUTPUT, q0, 0);
  doc.Wire(in1, BLOCK_FIRST_OUTPUT, delay, 0);
  doc.Wire(delay, BLOCK_FIRST_OUTPUT, q1, 0);
  doc.Wire(weekly, BLOCK_FIRST_OUTPUT, q2, 0);
  simtest::RouteWires(doc.doc);
  ASSERT_TRUE(doc.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

// A ladder whose analog contact on AI000 feeds an analog amplifier.
void WriteAnalogLadder(const fs::path& file) {
  simtest::SimDoc sim(LANGUAGE_LAD);
  CBlockObj* contact = sim.Put(BLOCK_TYPE_ACONTACT, 18000, 4000);
  CBlockObj* amp = sim.Put(BLOCK_TYPE_AAMP, 9000);
  contact->m_ptPos = {80, 60};
  amp->m_ptPos = {300, 60};
  sim.Wire(contact, BLOCK_FIRST_OUTPUT, amp, 0);
  simtest::RouteWires(sim.doc);
  ASSERT_TRUE(sim.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
}

// Writes the ladder to $FENRA_SIM_PROGRAM, to try its Inputs panel by hand.
TEST(SimPanelPrograms, DISABLED_WriteAnalogLadder) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_SIM_PROGRAM");
  ASSERT_NE(path, nullptr);
  WriteAnalogLadder(path);
}

// Writes the program to $FENRA_SIM_PROGRAM, to try the panels by hand.
TEST(SimPanelPrograms, DISABLED_WritePanelProgram) {
  AfxEnsureToolkit();
  const char* path = std::getenv("FENRA_SIM_PROGRAM");
  ASSERT_NE(path, nullptr);
  WritePanelProgram(path);
}

class SimPanels : public Shell {
 protected:
  void Open() {
    const fs::path file = m_dir / "panels.fbd";
    WritePanelProgram(file);
    Start({CString::FromUtf8(file.c_str())});
    ASSERT_NE(View(), nullptr);
    CFenraDoc* doc = View()->GetDocument();
    for (CObject* p : doc->m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType == BLOCK_TYPE_IN) (b->m_nId == 100 ? m_in0 : m_in1) = b;
      if (b->m_nType == BLOCK_TYPE_AND) m_gate = b;
      if (b->m_nType == BLOCK_TYPE_DPR) m_delay = static_cast<CBlockTime*>(b);
      if (b->m_nType == BLOCK_TYPE_WT) m_weekly = b;
      if (b->m_nType == BLOCK_TYPE_ANALOGIN) m_ai = b;
      if (b->m_nType == BLOCK_TYPE_OUT) (b->m_nId == 600 ? m_q0 : b->m_nId == 601 ? m_q1 : m_q2) = b;
    }
    ASSERT_TRUE(m_in0 && m_in1 && m_gate && m_delay && m_weekly && m_ai && m_q0 && m_q1 && m_q2);
  }
  CChildFrame* Child() { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
  CFenraView* View() { return Child() ? dynamic_cast<CFenraView*>(Child()->GetActiveView()) : nullptr; }
  CSimControlDlg* Panel() { return Child()->GetSimControlPanel(); }
  CSimControlState& State() { return Panel()->m_state; }
  void EnterSimulation() {
    Command(ID_SIMULATION);
    ASSERT_TRUE(View()->IsSimulating());
    ASSERT_NE(Panel(), nullptr);
  }
  // The test drives the clock itself: the window timer stops, the clock goes on.
  void DriveClockByHand() {
    Child()->DetachSimulationTimer();
    // The periods due so far run now; from here on only Tick moves the clock.
    m_nNow = GetTickCount64();
    Child()->OnSimulationTick(m_nNow);
    // A whole second, not the wall clock's milliseconds: a period that
    // carries into the next second drops the excess, so where the clock
    // starts decides which tick counts a cycle or turns a second.
    const SYSTEMTIME whole = simtest::MakeTime(2024, 3, 1, 12, 0, 0);
    Child()->SetSimTime(&whole);
  }
  int Tick(int nMs) {
    m_nNow += static_cast<ULONGLONG>(nMs);
    return Child()->OnSimulationTick(m_nNow);
  }
  long long SimMs() {
    SYSTEMTIME t;
    Child()->GetSimTime(&t);
    return SystemTimeToMs(&t);
  }
  // A click as the user gives it: the buttons' enabled states are current.
  void ClickOn(CWnd* pWnd) {
    m_app->RunIdle();
    QWidget* w = pWnd->GetWidget();
    ASSERT_NE(w, nullptr);
    input::Click(w, w->rect().center());
    Pump();
  }
  // Simulation on a clock driven by hand, and the Set Clock dialog open.
  CSimClockDlg* OpenClockDialog() {
    Open();
    EnterSimulation();
    DriveClockByHand();
    ClickOn(&Panel()->m_btnClock);
    CSimClockDlg* dlg = Panel()->m_pClockDlg;
    return dlg && dlg->GetSafeHwnd() ? dlg : nullptr;
  }
  void SetSimTime(int y, int mo, int d, int h, int mi, int s) {
    const SYSTEMTIME t = simtest::MakeTime(y, mo, d, h, mi, s);
    Child()->SetSimTime(&t);
  }

  // Every control of every simulation panel shows whole within its bar, the
  // bar's dock and the main window; why says which does not.
  bool ControlsShowWhole(CControlBar* bar, std::string& why) {
    QWidget* host = bar->GetDockHost();
    QWidget* client = bar->GetClientWidget();
    const QRect shown = client->rect()
                            .intersected(QRect(client->mapFrom(host, QPoint(0, 0)), host->size()))
                            .intersected(QRect(client->mapFrom(Window(), QPoint(0, 0)), Window()->size()));
    for (QWidget* w : client->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(client) || w->parentWidget()->inherits("QAbstractSpinBox")) continue;
      const QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
      if (!shown.contains(r)) {
        why = bar->GetWindowText().ToUtf8() + ": a " + w->metaObject()->className() + " " + std::to_string(r.width()) +
              " wide at " + std::to_string(r.x()) + " in the " + std::to_string(shown.width()) + " shown";
        return false;
      }
    }
    return true;
  }
  bool PanelsShowWhole(std::string& why) {
    for (CControlBar* bar : Child()->SimulationBars())
      if (!bar->IsBarVisible() || !ControlsShowWhole(bar, why)) return false;
    return true;
  }

  CBlockObj *m_in0 = nullptr, *m_in1 = nullptr, *m_gate = nullptr, *m_weekly = nullptr, *m_ai = nullptr;
  CBlockObj *m_q0 = nullptr, *m_q1 = nullptr, *m_q2 = nullptr;
  CBlockTime* m_delay = nullptr;
  ULONGLONG m_nNow = 0;
};

TEST_F(SimPanels, F3DocksInputsOutputsAndControlInTheBottomRowAndLeavingRemovesThem) {
  Open();
  CFenraDoc* doc = View()->GetDocument();
  std::vector<std::pair<int, POINT>> before;
  for (CObject* p : doc->m_blockList) before.push_back({static_cast<CBlockObj*>(p)->m_nId, static_cast<CBlockObj*>(p)->m_ptPos});
  const int nLines = doc->m_lineList.GetCount();

  EnterSimulation();
  CChildFrame* child = Child();
  ASSERT_TRUE(child->m_pInputBar && child->m_pOutputBar && child->m_pSimControlBar);
  EXPECT_EQ(child->m_pSimControlBar->GetDlgCtrlID(), 59424);
  EXPECT_EQ(child->m_pOutputBar->GetDlgCtrlID(), 59425);
  EXPECT_EQ(child->m_pInputBar->GetDlgCtrlID(), 59426);
  // Inputs, Outputs, Simulation Control, in this order along the bottom
  // (a row too short for them all goes on in a row of its own).
  const std::vector<CControlBar*> order{child->m_pInputBar, child->m_pOutputBar, child->m_pSimControlBar};
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    std::vector<CControlBar*> along;
    for (const std::vector<CControlBar*>& row : child->GetDockRows(AFX_IDW_DOCKBAR_BOTTOM)) {
      int nLeft = -1;
      for (CControlBar* b : row) {
        const int x = b->GetDockHost()->mapToGlobal(QPoint(0, 0)).x();
        if (x <= nLeft) return false;
        nLeft = x;
        along.push_back(b);
      }
    }
    return child->m_pInputBar->IsBarVisible() && along == order;
  }));
  for (CControlBar* bar : {static_cast<CControlBar*>(child->m_pInputBar), static_cast<CControlBar*>(child->m_pOutputBar),
                           static_cast<CControlBar*>(child->m_pSimControlBar)})
    EXPECT_EQ(bar->GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
  // The Inputs panel holds a value column for AI0, then buttons I0 and I1;
  // the Outputs panel three lamps.
  CSimInputDlg* inputs = child->GetInputPanel();
  ASSERT_EQ(inputs->GetBlocks().size(), 3u);
  EXPECT_EQ(inputs->GetBlocks()[0], m_ai);
  EXPECT_EQ(inputs->GetBlocks()[1], m_in0);
  EXPECT_EQ(inputs->GetBlocks()[2], m_in1);
  EXPECT_EQ(inputs->FindControl(m_in0)->GetWindowText(), CString(u"I0"));
  EXPECT_EQ(child->GetOutputPanel()->GetBlocks().size(), 3u);
  // The panel starts running and shows the simulated time of day.
  EXPECT_EQ(State().m_nRunState, RUN_RUNNING);
  EXPECT_FALSE(Panel()->m_staticTime.GetWindowText().IsEmpty());

  Command(ID_SIMULATION);
  EXPECT_FALSE(View()->IsSimulating());
  EXPECT_EQ(child->m_pInputBar, nullptr);
  EXPECT_EQ(child->m_pOutputBar, nullptr);
  EXPECT_EQ(child->m_pSimControlBar, nullptr);
  EXPECT_TRUE(child->GetDockedBars(AFX_IDW_DOCKBAR_BOTTOM).empty());
  // The diagram is as it was, in evaluation order.
  EXPECT_EQ(doc->m_lineList.GetCount(), nLines);
  ASSERT_EQ(doc->m_blockList.GetCount(), static_cast<int>(before.size()));
  for (const auto& [nId, pt] : before) {
    CBlockObj* b = doc->FindBlockByNumber(nId);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_ptPos.x, pt.x);
    EXPECT_EQ(b->m_ptPos.y, pt.y);
    EXPECT_EQ(b->m_nOutput, 0);
  }
}

// A panel closed with its caption button comes back from the View menu,
// whose item is checked while its panel shows and disabled outside simulation.
TEST_F(SimPanels, TheViewMenuShowsAClosedPanelAgain) {
  Open();
  auto update = [&](UINT nID) {
    CCmdUI ui;
    ui.m_nID = nID;
    ui.DoUpdate(Frame(), TRUE);
    return std::pair<BOOL, int>(ui.m_bEnabled, ui.m_nCheck);
  };
  EXPECT_FALSE(update(59580).first);
  EnterSimulation();
  CChildFrame* child = Child();
  const std::pair<UINT, CControlBar*> items[] = {
      {59580, child->m_pSimControlBar}, {32812, child->m_pOutputBar}, {32813, child->m_pInputBar}};
  for (const auto& [nID, bar] : items) {
    SCOPED_TRACE(nID);
    ASSERT_TRUE(input::WaitFor([&] {
      Pump();
      return bar->IsBarVisible();
    }));
    EXPECT_EQ(update(nID), std::make_pair(TRUE, 1));
    child->ShowControlBar(bar, FALSE, FALSE);  // as the caption's close button does
    Pump();
    EXPECT_EQ(update(nID), std::make_pair(TRUE, 0));
    Command(nID);
    EXPECT_TRUE(bar->IsBarVisible());
    Command(nID);
    EXPECT_FALSE(bar->IsBarVisible());
    Command(nID);
    EXPECT_TRUE(bar->IsBarVisible());
  }
  Command(ID_SIMULATION);
  EXPECT_EQ(update(32813), std::make_pair(FALSE, 0));
}

// A panel floats in a floating frame of the sizing bars' own kind, which
// carries it; the size the user gives the floating window is the size the
// panel floats with again after it was docked in between.
TEST_F(SimPanels, AFloatedPanelKeepsTheSizeItWasGivenWhenFloatedAgain) {
  Open();
  EnterSimulation();
  CChildFrame* child = Child();
  auto* bar = static_cast<CSizingControlBar*>(child->m_pOutputBar);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return bar->IsBarVisible();
  }));
  const CRect view = child->GetViewRect();
  const CPoint at(view.left + 40, view.top + 40);
  child->FloatControlBar(bar, at);
  Pump();
  ASSERT_TRUE(bar->IsFloating());
  auto* frame = dynamic_cast<CSCBMiniDockFrameWnd*>(bar->GetFloatingFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSizingBar(), bar);
  // The user sizes the floating window.
  QWidget* window = bar->GetDockHost();
  const QSize given(window->width() + 57, window->height() + 23);
  window->resize(given);
  Pump();
  EXPECT_EQ(bar->m_szFloat, CSize(given.width(), given.height()));
  child->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
  Pump();
  ASSERT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->GetFloatingFrame(), nullptr);
  child->FloatControlBar(bar, at);
  Pump();
  ASSERT_TRUE(bar->IsFloating());
  EXPECT_EQ(window->size(), given);
  EXPECT_EQ(bar->GetFloatingFrame(), frame);
  Command(ID_SIMULATION);
}

// The panels show whole in a window of the usual sizes: where the row is too
// short for the panels' least lengths, the panels after the break start a
// new row. A panel floated and docked back (dragged to the bottom, or its
// floating window double-clicked) takes its place again and leaves every
// panel whole: each control of each panel lies inside the part of its bar
// that shows.
TEST_F(SimPanels, PanelsShowWholeAlsoAfterOneIsFloatedAndDockedBack) {
  Open();
  auto allWhole = [&](std::string& why) { return PanelsShowWhole(why); };
  for (const QSize size : {QSize(1280, 1024), QSize(1920, 1080)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    Window()->showNormal();
    Window()->setGeometry(QRect(QPoint(0, 0), size));
    EnterSimulation();
    CChildFrame* child = Child();
    std::string why;
    EXPECT_TRUE(input::WaitFor([&] {
      Pump();
      return allWhole(why);
    })) << why;
    const std::pair<const char*, std::function<void(CControlBar*)>> dockings[] = {
        {"dragged back", [&](CControlBar* bar) { child->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM); }},
        {"double-clicked", [&](CControlBar* bar) { bar->m_pDockContext->ToggleDocking(); }},
    };
    for (CControlBar* bar : {static_cast<CControlBar*>(child->m_pInputBar), static_cast<CControlBar*>(child->m_pOutputBar)}) {
      for (const auto& [how, dockBack] : dockings) {
        SCOPED_TRACE(bar->GetWindowText().ToUtf8() + " " + how);
        const std::vector<CControlBar*> row = child->GetDockRow(bar);
        const CRect view = child->GetViewRect();
        child->FloatControlBar(bar, CPoint(view.left + 40, view.top + 40));
        Pump();
        ASSERT_TRUE(bar->IsFloating());
        dockBack(bar);
        EXPECT_TRUE(input::WaitFor([&] {
          Pump();
          return !bar->IsFloating() && allWhole(why);
        })) << why;
        EXPECT_EQ(bar->GetDockBarID(), AFX_IDW_DOCKBAR_BOTTOM);
        EXPECT_EQ(child->GetDockRow(bar), row);
      }
    }
    Command(ID_SIMULATION);
  }
}

// The panels follow the program window's size: entered in a small window
// that is then maximized, they show whole as when entered in the maximized
// one (the Outputs panel's lamps and the clock and Set Clock no longer fall
// off the right edge until the simulation is entered again).
TEST_F(SimPanels, PanelsFollowTheProgramWindowWhenItIsMaximized) {
  Open();
  Window()->showNormal();
  Window()->setGeometry(QRect(0, 0, 1280, 1024));
  Pump();
  Child()->MDIRestore();
  Child()->MoveWindow(0, 0, 520, 400);
  Pump();
  EnterSimulation();
  Pump();
  Child()->MDIMaximize();
  std::string why;
  EXPECT_TRUE(input::WaitFor([&] {
    Pump();
    return PanelsShowWhole(why);
  })) << why;
  Child()->MDIRestore();
  Child()->MoveWindow(0, 0, 520, 400);
  Child()->MDIMaximize();
  EXPECT_TRUE(input::WaitFor([&] {
    Pump();
    return PanelsShowWhole(why);
  })) << "maximized again: " << why;
}

// Entered in a program window whose row of panels is shorter than the
// Inputs panel alone (a 1280 pixel wide screen with the WorkBox docked), the
// Outputs and Simulation panels go to rows of their own: the clock and Set
// Clock no longer fall off the right edge.
TEST_F(SimPanels, PanelsEnteredInANarrowWindowShowWhole) {
  Open();
  for (const int nWidth : {1280, 1100, 900}) {
    SCOPED_TRACE(std::to_string(nWidth) + " wide");
    Window()->showNormal();
    Window()->setGeometry(QRect(0, 0, nWidth, 1000));
    Pump();
    EnterSimulation();
    std::string why;
    EXPECT_TRUE(input::WaitFor([&] {
      Pump();
      return PanelsShowWhole(why);
    })) << why;
    Command(ID_SIMULATION);
  }
}

// What the panels say shows whole: each bar is tall enough for its caption
// up its side, the unit box is as wide as "Cycles" needs and stands clear of
// the time display, whose text sits at the buttons' middle.
TEST_F(SimPanels, PanelTextsShowWhole) {
  Open();
  EnterSimulation();
  CChildFrame* child = Child();
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return child->m_pSimControlBar->IsBarVisible();
  }));
  for (CSizingControlBarCF* bar : {static_cast<CSizingControlBarCF*>(child->m_pInputBar),
                                   static_cast<CSizingControlBarCF*>(child->m_pOutputBar),
                                   static_cast<CSizingControlBarCF*>(child->m_pSimControlBar)}) {
    CRect rc;
    bar->GetClientRect(&rc);
    EXPECT_GE(rc.Height(), bar->CaptionFitHeight()) << bar->GetWindowText().ToUtf8();
    EXPECT_GT(bar->CaptionFitHeight(), 30) << bar->GetWindowText().ToUtf8();
  }
  QWidget* combo = Panel()->m_comboStepUnit.GetWidget();
  QWidget* time = Panel()->m_staticTime.GetWidget();
  QWidget* clock = Panel()->m_btnClock.GetWidget();
  EXPECT_GE(combo->width(), combo->sizeHint().width());
  EXPECT_LT(combo->geometry().right(), time->geometry().left());
  EXPECT_LT(time->geometry().right(), clock->geometry().left());
  auto* label = qobject_cast<QLabel*>(time);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->alignment() & Qt::AlignVCenter);
  EXPECT_EQ(time->geometry().center().y(), Panel()->m_btnStep.GetWidget()->geometry().center().y());
}

TEST_F(SimPanels, StopPowerStartThenTheInputsPanelSwitchesI0AndQ0LightsWithinOneCycle) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  // Stop, then Power pressed and released, then Start.
  ClickOn(&Panel()->m_btnStop);
  EXPECT_EQ(State().m_nRunState, RUN_STOPPED);
  EXPECT_FALSE(State().m_bStarted);
  input::Mouse(Panel()->m_btnPower.GetWidget(), QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_TRUE(Panel()->IsPowerButtonDown());
  EXPECT_FALSE(State().m_bPowerOn);
  // Meanwhile the sizing bars' close buttons do not react.
  EXPECT_TRUE(IsSimPowerButtonDown());
  EXPECT_TRUE(BarPowerButtonHeld());
  input::Mouse(Panel()->m_btnPower.GetWidget(), QEvent::MouseButtonRelease, QPoint(3, 3));
  EXPECT_FALSE(Panel()->IsPowerButtonDown());
  EXPECT_FALSE(IsSimPowerButtonDown());
  // Pressed again and let go over the toolbox's frame: the press ends too.
  input::Mouse(Panel()->m_btnPower.GetWidget(), QEvent::MouseButtonPress, QPoint(3, 3));
  ASSERT_TRUE(Panel()->IsPowerButtonDown());
  ASSERT_NE(Frame()->m_pWorkBox, nullptr);
  Frame()->m_pWorkBox->SendMessage(WM_NCLBUTTONUP, HTCAPTION, 0);
  EXPECT_FALSE(Panel()->IsPowerButtonDown());
  EXPECT_FALSE(IsSimPowerButtonDown());
  ClickOn(&Panel()->m_btnStart);
  EXPECT_TRUE(State().m_bStarted);
  EXPECT_TRUE(State().m_bPowerOn);
  EXPECT_EQ(State().m_nRunState, RUN_RUNNING);
  Tick(25);
  EXPECT_EQ(m_q0->m_nOutput, 0);

  CSimInputDlg* inputs = Child()->GetInputPanel();
  CSimOutputDlg* outputs = Child()->GetOutputPanel();
  auto* lamp = static_cast<CSimImageButton*>(outputs->FindControl(m_q0));
  auto* button = static_cast<CSimImageButton*>(inputs->FindControl(m_in0));
  ASSERT_TRUE(lamp && button);
  EXPECT_EQ(lamp->GetUserValue(), IDI_LAMP_OFF);
  ClickOn(button);
  EXPECT_EQ(m_in0->m_nOutput, 1);
  EXPECT_EQ(button->GetUserValue(), IDI_LAMP_ON);
  // One period: the repaint evaluates the diagram.
  Tick(25);
  View()->UpdateWindow();
  EXPECT_EQ(m_gate->m_nOutput, 1);
  EXPECT_EQ(m_q0->m_nOutput, 1);
  EXPECT_EQ(lamp->GetUserValue(), IDI_LAMP_ON);
  ClickOn(button);
  Tick(25);
  View()->UpdateWindow();
  EXPECT_EQ(m_q0->m_nOutput, 0);
  EXPECT_EQ(lamp->GetUserValue(), IDI_LAMP_OFF);
}

TEST_F(SimPanels, SuspendFreezesTheProgramAndResumeKeepsTheTimersElapsedTime) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  m_in1->m_nOutput = 1;
  m_in1->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  for (int i = 0; i < 40; ++i) {
    Tick(25);
    View()->UpdateWindow();
  }
  ASSERT_TRUE(m_delay->m_bTiming);
  const double elapsed = m_delay->m_dValue;
  EXPECT_GT(elapsed, 500);
  ClickOn(&Panel()->m_btnSuspend);
  EXPECT_EQ(State().m_nRunState, RUN_SUSPENDED);
  EXPECT_EQ(Panel()->m_btnSuspend.GetUserValue(), IDI_SIM_RESUME);
  // Suspended: a click on I0 changes nothing, and the delay stands still.
  ClickOn(Child()->GetInputPanel()->FindControl(m_in0));
  for (int i = 0; i < 80; ++i) {
    Tick(25);
    View()->UpdateWindow();
  }
  EXPECT_EQ(m_in0->m_nOutput, 0);
  EXPECT_EQ(m_q0->m_nOutput, 0);
  EXPECT_NEAR(m_delay->m_dValue, elapsed, 25);
  ClickOn(&Panel()->m_btnSuspend);
  EXPECT_EQ(State().m_nRunState, RUN_RUNNING);
  Tick(25);
  View()->UpdateWindow();
  // Resumed from where it stood, not from the two suspended seconds later.
  EXPECT_NEAR(m_delay->m_dValue, elapsed + 25, 30);
  EXPECT_EQ(m_q1->m_nOutput, 0);
}

// Timer messages arrive late and bunched: the step still runs exactly its
// passes, one per cycle, and adds 10 ms per cycle to the running delay.
TEST_F(SimPanels, StepOfTenCyclesRunsExactlyTenPassesWhateverTheTimerJitter) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  m_in1->m_nOutput = 1;
  m_in1->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  for (int i = 0; i < 4; ++i) {
    Tick(25);
    View()->UpdateWindow();
  }
  ClickOn(&Panel()->m_btnSuspend);
  ASSERT_EQ(State().m_nStepMode, STEP_READY);
  Panel()->m_editCycles.SetWindowText(u"10");
  const double elapsed = m_delay->m_dValue;
  m_app->RunIdle();
  Pump();   // repaints asked for before the step are done
  const long long passes = View()->m_nSimPassCount;
  ClickOn(&Panel()->m_btnStep);
  ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
  EXPECT_TRUE(Panel()->IsCountdownShown());
  std::vector<CString> shown;
  const int jitter[] = {3, 70, 1, 0, 130, 26, 24, 75, 2, 51};
  for (int i = 0; i < 100 && State().m_nStepMode == STEP_ACTIVE; ++i) {
    Tick(jitter[i % 10]);
    const CString text = Panel()->m_staticCountdown.GetWindowText();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_EQ(State().m_nStepMode, STEP_READY);
  EXPECT_EQ(State().m_nRunState, RUN_SUSPENDED);
  EXPECT_EQ(View()->m_nSimPassCount - passes, 10);
  EXPECT_DOUBLE_EQ(m_delay->m_dValue - elapsed, 100.0);
  // The countdown went down to 1, and no number was skipped for long.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), CString(u"1"));
  EXPECT_EQ(Panel()->m_btnStep.GetUserValue(), IDI_SIM_STEP);
}

// A step by cycles runs the program: each cycle adds 10 ms to the running
// delay, whose time shows, and the delay switches its output when its time is
// reached during the step; the same from a stopped program.
TEST_F(SimPanels, StepByCyclesRunsTheProgramAndTheDelayReachesItsTime) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  m_in1->m_nOutput = 1;
  m_in1->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  for (int i = 0; i < 12; ++i) {
    Tick(25);
    View()->UpdateWindow();
  }
  ClickOn(&Panel()->m_btnSuspend);
  ASSERT_EQ(State().m_nRunState, RUN_SUSPENDED);
  const double before = m_delay->m_dValue;
  const CString textBefore = m_delay->m_strValueText;
  ASSERT_GT(before, 200);
  auto stepCycles = [&](const char16_t* count) {
    Panel()->m_editCycles.SetWindowText(count);
    ClickOn(&Panel()->m_btnStep);
    ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
    for (int i = 0; i < 3000 && State().m_nStepMode == STEP_ACTIVE; ++i) Tick(25);
    ASSERT_EQ(State().m_nStepMode, STEP_READY);
    EXPECT_EQ(State().m_nRunState, RUN_SUSPENDED);
  };
  stepCycles(u"200");
  EXPECT_DOUBLE_EQ(m_delay->m_dValue, before + 2000);
  EXPECT_NE(m_delay->m_strValueText, textBefore);
  EXPECT_EQ(m_q1->m_nOutput, 0);
  stepCycles(u"800");   // past the 10 s of the delay
  EXPECT_EQ(m_q1->m_nOutput, 1);

  ClickOn(&Panel()->m_btnStop);
  ASSERT_EQ(State().m_nRunState, RUN_STOPPED);
  EXPECT_EQ(m_q1->m_nOutput, 0);
  stepCycles(u"100");
  EXPECT_TRUE(m_delay->m_bTiming);
  EXPECT_NEAR(m_delay->m_dValue, 1000, 10);   // the first cycle may start the delay
  EXPECT_EQ(m_q1->m_nOutput, 0);
}

// A ladder program: the Inputs panel shows one lamp per operand, that of the
// first contact met, and a make contact clicked on the diagram, or the
// operand's button, lights the lamp of its operand as it closes (and opens
// the operand's break contacts); the lamp never contradicts the diagram,
// whichever kind of contact it stands for: pass by pass it is on exactly
// while the operand is, that is while its make contact's coil is on and its
// break contact's coil off. I0 has both kinds, I1 a break contact alone and
// I2 a make contact alone. No message box appears on the way.
TEST_F(SimPanels, LadderContactClickedOnTheDiagramLightsItsOperandsLamp) {
  const fs::path file = m_dir / "rung.qld";
  {
    simtest::SimDoc sim(LANGUAGE_LAD);
    CPowerBusObj* bus = sim.PowerBus();
    struct Rung {
      int nType, nId, nLink, nCoilId, nCoilLink, y;
    } rungs[] = {
        {BLOCK_TYPE_BREAK, 15000, 100, 21001, 601, 160},   // I0
        {BLOCK_TYPE_MAKE, 12000, 100, 21000, 600, 60},     // I0, whose lamp stands for it
        {BLOCK_TYPE_BREAK, 15001, 101, 21002, 602, 260},   // I1 alone
        {BLOCK_TYPE_MAKE, 12001, 102, 21003, 603, 360},    // I2 alone
    };
    for (const Rung& r : rungs) {
      CBlockObj* contact = sim.Put(r.nType, r.nId, r.nLink);
      CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, r.nCoilId, r.nCoilLink);
      contact->m_ptPos = {80, r.y};
      coil->m_ptPos = {300, r.y};
      sim.Wire(bus, BLOCK_FIRST_OUTPUT, contact, 0);
      sim.Wire(contact, BLOCK_FIRST_OUTPUT, coil, 0);
    }
    simtest::RouteWires(sim.doc);
    ASSERT_TRUE(sim.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
  }
  Start({CString::FromUtf8(file.c_str())});
  auto noMessageBox = [] {
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) ADD_FAILURE() << r.text.ToUtf8();
  };
  noMessageBox();
  ASSERT_NE(View(), nullptr);
  EnterSimulation();
  DriveClockByHand();
  CFenraDoc* doc = View()->GetDocument();
  // Each operand's contacts and the coils they feed.
  struct Operand {
    const char* name;
    CBlockObj *make = nullptr, *brk = nullptr, *makeCoil = nullptr, *breakCoil = nullptr;
  } ops[3] = {{"I0"}, {"I1"}, {"I2"}};
  std::map<int, CBlockObj*> coils;
  for (CObject* p : doc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nType == BLOCK_TYPE_RELAYCOIL) coils[b->m_nLinkId] = b;
  }
  for (CObject* p : doc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nType != BLOCK_TYPE_MAKE && b->m_nType != BLOCK_TYPE_BREAK) continue;
    Operand& op = ops[b->m_nLinkId - 100];
    CBlockObj* coil = coils[600 + (b->m_nId == 12000 ? 0 : b->m_nId == 15000 ? 1 : b->m_nId == 15001 ? 2 : 3)];
    (b->m_nType == BLOCK_TYPE_MAKE ? op.make : op.brk) = b;
    (b->m_nType == BLOCK_TYPE_MAKE ? op.makeCoil : op.breakCoil) = coil;
  }
  ASSERT_TRUE(ops[0].make && ops[0].brk && ops[1].brk && !ops[1].make && ops[2].make && !ops[2].brk);
  ASSERT_TRUE(ops[0].makeCoil && ops[0].breakCoil && ops[1].breakCoil && ops[2].makeCoil);
  CSimInputDlg* panel = Child()->GetInputPanel();
  auto control = [&](const Operand& op) {
    CWnd* c = op.brk ? panel->FindControl(op.brk) : nullptr;
    return c ? c : panel->FindControl(op.make);
  };
  for (const Operand& op : ops) ASSERT_NE(control(op), nullptr) << op.name;
  auto lamp = [&](const Operand& op) {
    auto* button = dynamic_cast<CSimImageButton*>(control(op));
    return button ? button->GetUserValue() : 0u;
  };
  // The operand is on while its make contact's coil is, its break contact's not.
  auto operandOn = [](const Operand& op) {
    return op.makeCoil ? op.makeCoil->m_nOutput == 1 : op.breakCoil->m_nOutput == 0;
  };
  // Three passes; after each every lamp and the coils agree with the contacts.
  auto run = [&] {
    for (int i = 0; i < 3; ++i) {
      const long long passes = View()->m_nSimPassCount;
      Tick(25);
      View()->UpdateWindow();
      ASSERT_GT(View()->m_nSimPassCount, passes) << "a period ran no pass";
      for (const Operand& op : ops)
        EXPECT_EQ(lamp(op), operandOn(op) ? IDI_LAMP_ON : IDI_LAMP_OFF) << op.name << ", pass " << View()->m_nSimPassCount;
      EXPECT_EQ(ops[0].breakCoil->m_nOutput, 1 - ops[0].makeCoil->m_nOutput) << "pass " << View()->m_nSimPassCount;
    }
  };
  auto click = [&](CBlockObj* b) {
    const POINT pt{b->m_ptPos.x + b->m_nWidth / 2, b->m_ptPos.y + b->m_nHeight / 2};
    ASSERT_TRUE(View()->SimulationButtonDown(pt));
    View()->SimulationButtonUp(pt);
    run();
  };
  auto press = [&](const Operand& op) {
    ClickOn(control(op));
    run();
  };
  run();
  // Every input off: the break contacts closed, the make contacts open.
  for (const Operand& op : ops) EXPECT_EQ(lamp(op), IDI_LAMP_OFF) << op.name;
  EXPECT_EQ(ops[0].breakCoil->m_nOutput, 1);
  EXPECT_EQ(ops[1].breakCoil->m_nOutput, 1);
  EXPECT_EQ(ops[2].makeCoil->m_nOutput, 0);
  click(ops[0].make);
  EXPECT_EQ(ops[0].make->m_nContactState, 1);
  EXPECT_EQ(ops[0].brk->m_nContactState, 0);
  EXPECT_EQ(ops[0].makeCoil->m_nOutput, 1);
  EXPECT_EQ(ops[0].breakCoil->m_nOutput, 0);
  EXPECT_EQ(lamp(ops[0]), IDI_LAMP_ON);
  click(ops[0].make);
  EXPECT_EQ(ops[0].makeCoil->m_nOutput, 0);
  EXPECT_EQ(ops[0].breakCoil->m_nOutput, 1);
  EXPECT_EQ(lamp(ops[0]), IDI_LAMP_OFF);
  // The operand's button on the panel switches its contacts the same way
  // (a break contact alone on an input is switched from there only).
  press(ops[0]);
  EXPECT_EQ(ops[0].make->m_nContactState, 1);
  EXPECT_EQ(ops[0].brk->m_nContactState, 0);
  EXPECT_EQ(lamp(ops[0]), IDI_LAMP_ON);
  press(ops[1]);
  EXPECT_EQ(ops[1].brk->m_nContactState, 0);
  EXPECT_EQ(ops[1].breakCoil->m_nOutput, 0);
  EXPECT_EQ(lamp(ops[1]), IDI_LAMP_ON);
  press(ops[1]);
  EXPECT_EQ(ops[1].breakCoil->m_nOutput, 1);
  EXPECT_EQ(lamp(ops[1]), IDI_LAMP_OFF);
  click(ops[2].make);
  EXPECT_EQ(ops[2].makeCoil->m_nOutput, 1);
  EXPECT_EQ(lamp(ops[2]), IDI_LAMP_ON);
  press(ops[2]);
  EXPECT_EQ(ops[2].makeCoil->m_nOutput, 0);
  EXPECT_EQ(lamp(ops[2]), IDI_LAMP_OFF);
  noMessageBox();
}

TEST_F(SimPanels, StepOfTwoSecondsRunsEightyCyclesOfSimulatedTime) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  SetSimTime(2024, 3, 4, 13, 7, 9);   // on the 25 ms grid
  ClickOn(&Panel()->m_btnSuspend);
  Panel()->m_comboStepUnit.SetCurSel(STEP_UNIT_SECONDS);
  Panel()->OnSelchangeStepUnit();
  EXPECT_TRUE(Panel()->m_editStepTime.IsWindowVisible());
  Panel()->m_editStepTime.SetWindowText(u"02:00");
  m_app->RunIdle();
  Pump();   // repaints asked for before the step are done
  const long long passes = View()->m_nSimPassCount;
  ClickOn(&Panel()->m_btnStep);
  ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
  const long long start = SystemTimeToMs(&State().m_stStepStart);
  EXPECT_EQ(State().m_nStepsLeft, 200);
  const int jitter[] = {40, 7, 100, 25, 0, 61, 13, 250};
  for (int i = 0; i < 400 && State().m_nStepMode == STEP_ACTIVE; ++i) Tick(jitter[i % 8]);
  ASSERT_EQ(State().m_nStepMode, STEP_READY);
  EXPECT_EQ(SystemTimeToMs(&State().m_stStepStart) - start, 2000);
  EXPECT_EQ(View()->m_nSimPassCount - passes, 80);
  EXPECT_EQ(Panel()->m_staticCountdown.GetWindowText(), CString(u"00:00s"));
}

// A step by time right after a step by cycles, with no Resume between: the
// running delay goes on from the time the cycles gave it (10 ms a cycle),
// not from the start it had before them (the clock's 25 ms a cycle).
TEST_F(SimPanels, AStepByTimeAfterAStepByCyclesGoesOnFromTheCyclesTime) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  m_in1->m_nOutput = 1;
  m_in1->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  for (int i = 0; i < 12; ++i) Tick(25);
  ClickOn(&Panel()->m_btnSuspend);
  ASSERT_EQ(State().m_nStepMode, STEP_READY);
  ASSERT_TRUE(m_delay->m_bTiming);
  const double before = m_delay->m_dValue;
  Panel()->m_editCycles.SetWindowText(u"10");
  ClickOn(&Panel()->m_btnStep);
  for (int i = 0; i < 100 && State().m_nStepMode == STEP_ACTIVE; ++i) Tick(25);
  ASSERT_EQ(State().m_nStepMode, STEP_READY);
  EXPECT_DOUBLE_EQ(m_delay->m_dValue, before + 100);
  for (int i = 0; i < 4; ++i) Tick(25);   // suspended a while
  Panel()->m_comboStepUnit.SetCurSel(STEP_UNIT_SECONDS);
  Panel()->OnSelchangeStepUnit();
  Panel()->m_editStepTime.SetWindowText(u"01:00");
  ClickOn(&Panel()->m_btnStep);
  ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
  for (int i = 0; i < 200 && State().m_nStepMode == STEP_ACTIVE; ++i) Tick(25);
  ASSERT_EQ(State().m_nStepMode, STEP_READY);
  // One second more, to within the cycle that ends the step.
  EXPECT_NEAR(m_delay->m_dValue, before + 100 + 1000, 25);
  EXPECT_LE(m_delay->m_dValue, before + 100 + 1000);
  EXPECT_EQ(m_q1->m_nOutput, 0);
}

// While the countdown stands at the step fields' place, the field of either
// unit stands beside it, never under it; once the program runs on (Resume)
// both fields are back where they began.
TEST_F(SimPanels, TheCountdownNeverCoversTheStepField) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  CSimControlDlg* panel = Panel();
  QWidget* countdown = panel->m_staticCountdown.GetWidget();
  QWidget* cycles = panel->m_editCycles.GetWidget();
  QWidget* time = panel->m_editStepTime.GetWidget();
  const QRect cyclesAtRest = cycles->geometry(), timeAtRest = time->geometry();
  ClickOn(&panel->m_btnSuspend);
  for (int nUnit : {STEP_UNIT_SECONDS, STEP_UNIT_CYCLES}) {
    panel->m_comboStepUnit.SetCurSel(nUnit);
    panel->OnSelchangeStepUnit();
    QWidget* field = nUnit == STEP_UNIT_CYCLES ? cycles : time;
    field == cycles ? panel->m_editCycles.SetWindowText(u"2") : panel->m_editStepTime.SetWindowText(u"00:10");
    ClickOn(&panel->m_btnStep);
    ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
    for (int i = 0; i < 40 && State().m_nStepMode == STEP_ACTIVE; ++i) Tick(25);
    ASSERT_EQ(State().m_nStepMode, STEP_READY) << "unit " << nUnit;
    // The step has ended: the countdown still shows, the field takes input again.
    EXPECT_TRUE(countdown->isVisibleTo(panel->GetWidget()));
    EXPECT_TRUE(field->isVisibleTo(panel->GetWidget())) << "unit " << nUnit;
    EXPECT_FALSE(countdown->geometry().intersects(field->geometry())) << "unit " << nUnit;
  }
  ClickOn(&panel->m_btnSuspend);
  ASSERT_EQ(State().m_nRunState, RUN_RUNNING);
  EXPECT_FALSE(countdown->isVisibleTo(panel->GetWidget()));
  EXPECT_EQ(cycles->geometry(), cyclesAtRest);
  EXPECT_EQ(time->geometry(), timeAtRest);
}

TEST_F(SimPanels, SetClockDialogSetsTheDateAndTheWeeklyTimerSwitchesOneSecondLater) {
  CSimClockDlg* dlg = OpenClockDialog();
  ASSERT_NE(dlg, nullptr);
  SYSTEMTIME t = simtest::MakeTime(2024, 3, 4, 6, 59, 59);   // a Monday
  dlg->m_date.SetTime(t);
  dlg->m_time.SetTime(t);
  // Not applied until Apply while "Apply values immediately" is off.
  SYSTEMTIME now;
  Child()->GetSimTime(&now);
  EXPECT_NE(now.wYear * 10000 + now.wMonth * 100 + now.wDay == 20240304 && now.wHour == 6, true);
  ClickOn(dlg->GetDlgItem(IDC_CLOCK_APPLY));
  Child()->GetSimTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wMonth, 3);
  EXPECT_EQ(now.wDay, 4);
  EXPECT_EQ(now.wDayOfWeek, 1);
  EXPECT_EQ(now.wHour, 6);
  EXPECT_EQ(now.wMinute, 59);
  EXPECT_EQ(now.wSecond, 59);
  EXPECT_EQ(now.wMilliseconds, 0);  // the date picker's, taken from the clock
  EXPECT_EQ(dlg->GetDlgItemText(IDC_CLOCK_TEXT), CString(u"Monday, March 4, 2024 6:59:59 AM"));
  Tick(25);
  View()->UpdateWindow();
  EXPECT_EQ(m_q2->m_nOutput, 0);
  for (int i = 0; i < 40; ++i) {
    Tick(25);
    View()->UpdateWindow();
  }
  EXPECT_EQ(m_weekly->m_nOutput, 1);
  EXPECT_EQ(m_q2->m_nOutput, 1);
  // OK closes the dialog and the clock button comes up.
  ClickOn(dlg->GetDlgItem(IDOK));
  EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(Panel()->m_btnClock.IsDown());
}

// The applied time takes its milliseconds from the date picker, as set into
// it; the time picker gives the hour, minute and second.
TEST_F(SimPanels, SetClockDialogAppliesTheDatePickersMilliseconds) {
  CSimClockDlg* dlg = OpenClockDialog();
  ASSERT_NE(dlg, nullptr);
  SYSTEMTIME date = simtest::MakeTime(2024, 3, 4, 0, 0, 0);
  date.wMilliseconds = 500;
  SYSTEMTIME time = simtest::MakeTime(2024, 3, 4, 10, 20, 30);
  time.wMilliseconds = 125;
  dlg->m_date.SetTime(date);
  dlg->m_time.SetTime(time);
  ClickOn(dlg->GetDlgItem(IDC_CLOCK_APPLY));
  SYSTEMTIME now;
  Child()->GetSimTime(&now);
  EXPECT_EQ(now.wHour * 10000 + now.wMinute * 100 + now.wSecond, 102030);
  EXPECT_EQ(now.wMilliseconds, 500);
  ClickOn(dlg->GetDlgItem(IDCANCEL));
}

// A mouse event given to the top-level window at a point of the widget: the
// toolkit routes it as the window system's would, presses keeping the mouse.
static void WindowMouse(QWidget* w, QEvent::Type type, QPoint pos) {
  QWidget* top = w->window();
  ASSERT_NE(top->windowHandle(), nullptr);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent e(type, QPointF(w->mapTo(top, pos)), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(top->windowHandle(), &e);
}

TEST_F(SimPanels, APowerHoldEndsWhereverTheButtonIsLetGo) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  ClickOn(&Panel()->m_btnStop);
  // Let go over the view's edge, over the main window's edge, over the panel.
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> places = {
      {"view", [&] { return View()->GetWidget(); }},
      {"main window", [&] { return Frame()->GetWidget(); }},
      {"panel", [&] { return Panel()->GetWidget(); }},
  };
  for (const auto& [name, where] : places) {
    SCOPED_TRACE(name);
    QWidget* power = Panel()->m_btnPower.GetWidget();
    WindowMouse(power, QEvent::MouseButtonPress, QPoint(3, 3));
    ASSERT_TRUE(Panel()->IsPowerButtonDown());
    WindowMouse(where(), QEvent::MouseButtonRelease, QPoint(1, 1));
    Pump();
    EXPECT_FALSE(Panel()->IsPowerButtonDown());
    EXPECT_FALSE(IsSimPowerButtonDown());
  }
}

// A click on empty diagram space during simulation ends with the button:
// the panels' buttons take the next click, as they did before it.
TEST_F(SimPanels, AClickOnEmptyDiagramSpaceLeavesThePanelsWorking) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  QWidget* client = View()->GetClientWidget();
  const QPoint empty(client->width() - 5, client->height() - 5);
  ASSERT_EQ(View()->GetDocument()->BlockAtPoint(View()->ClientToDiagram(CPoint(empty.x(), empty.y()))), nullptr);
  WindowMouse(client, QEvent::MouseButtonPress, empty);
  WindowMouse(client, QEvent::MouseButtonRelease, empty);
  Pump();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  m_app->RunIdle();
  QWidget* stop = Panel()->m_btnStop.GetWidget();
  WindowMouse(stop, QEvent::MouseButtonPress, stop->rect().center());
  WindowMouse(stop, QEvent::MouseButtonRelease, stop->rect().center());
  Pump();
  EXPECT_EQ(State().m_nRunState, RUN_STOPPED);
}

TEST_F(SimPanels, TheSliderClosesWhenTheAppLosesActivationOrTheMainWindowTakesItBack) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  CFenraView* view = View();
  const CPoint scroll = view->GetScrollPosition();
  const QPoint at(m_ai->m_ptPos.x + 5 - scroll.x, m_ai->m_ptPos.y + 5 - scroll.y);
  auto open = [&] {
    input::Click(view->GetClientWidget(), at);
    Pump();
    return view->m_pValueWnd != nullptr;
  };
  // The slider takes the activation from the main window and stays.
  ASSERT_TRUE(open());
  QWidget* slider = view->m_pValueWnd->GetWidget();
  ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == slider; }));
  EXPECT_NE(view->m_pValueWnd, nullptr);
  // The main window takes it back: the slider closes.
  Window()->activateWindow();
  EXPECT_TRUE(input::WaitFor([&] { return view->m_pValueWnd == nullptr; }));
  // Another application takes the activation from the main window.
  ASSERT_TRUE(open());
  Frame()->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(view->m_pValueWnd, nullptr);
  // Back from a property sheet.
  ASSERT_TRUE(open());
  CPropertySheet sheet(u"Sheet");
  Frame()->OnActivate(WA_ACTIVE, &sheet, FALSE);
  EXPECT_EQ(view->m_pValueWnd, nullptr);
  // Back from another application: the slider stays.
  ASSERT_TRUE(open());
  Frame()->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_NE(view->m_pValueWnd, nullptr);
}

TEST_F(SimPanels, AnalogInputClickOpensTheSliderWithinItsRangeAndEscOrF3CloseIt) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  CFenraView* view = View();
  QWidget* canvas = view->GetClientWidget();
  const CPoint scroll = view->GetScrollPosition();
  const QPoint at(m_ai->m_ptPos.x + 5 - scroll.x, m_ai->m_ptPos.y + 5 - scroll.y);
  input::Click(canvas, at);
  Pump();
  auto* slider = dynamic_cast<CAnalogSliderDlg*>(view->m_pValueWnd);
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->m_slider.IsAttached());
  EXPECT_EQ(slider->m_slider.GetRangeMin(), 0);
  EXPECT_EQ(slider->m_slider.GetRangeMax(), 1000);
  EXPECT_EQ(slider->m_slider.GetPageSize(), 100);
  EXPECT_EQ(slider->GetDlgItemText(IDC_SLIDER_MIN), CString(u"0"));
  EXPECT_EQ(slider->GetDlgItemText(IDC_SLIDER_MAX), CString(u"1000"));
  // A second click keeps the one window.
  input::Click(canvas, at);
  Pump();
  EXPECT_EQ(view->m_pValueWnd, slider);
  // Dragging: the program sees the value.
  slider->m_slider.GetSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  slider->m_slider.GetSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(m_ai->m_nSimValue, 200);
  Tick(25);
  view->UpdateWindow();
  EXPECT_EQ(m_ai->m_nAnalogValue, 200);
  // Esc closes it.
  input::Key(slider->m_slider.GetSlider(), Qt::Key_Escape);
  Pump();
  EXPECT_EQ(view->m_pValueWnd, nullptr);
  // Opened again; F3 leaves simulation and closes it with the panels.
  input::Click(canvas, at);
  Pump();
  ASSERT_NE(view->m_pValueWnd, nullptr);
  Command(ID_SIMULATION);
  EXPECT_EQ(view->m_pValueWnd, nullptr);
  EXPECT_EQ(Child()->m_pSimControlBar, nullptr);
  EXPECT_EQ(m_ai->m_nAnalogValue, 0);
}

TEST_F(SimPanels, StepFieldsRefuseLettersAndSignsAndAnEmptyCountStepsZeroCycles) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  ClickOn(&Panel()->m_btnSuspend);
  CNumberEdit& cycles = Panel()->m_editCycles;
  cycles.SetWindowText(u"");
  cycles.SetFocus();
  input::Type(&cycles, "-ab12345");
  EXPECT_EQ(cycles.GetWindowText(), CString(u"1234"));
  CMaskEdit& time = Panel()->m_editStepTime;
  time.SetWindowText(u"");
  time.SetFocus();
  input::Type(&time, "x9z");
  EXPECT_EQ(time.GetNumericText().Find(u'x'), -1);
  // An empty count steps zero cycles: the step ends at the first cycle.
  cycles.SetWindowText(u"");
  m_app->RunIdle();
  Pump();   // repaints asked for before the step are done
  const long long passes = View()->m_nSimPassCount;
  ClickOn(&Panel()->m_btnStep);
  EXPECT_EQ(cycles.GetWindowText(), CString(u"0"));
  ASSERT_EQ(State().m_nStepMode, STEP_ACTIVE);
  Tick(25);
  EXPECT_EQ(State().m_nStepMode, STEP_READY);
  EXPECT_EQ(State().m_nRunState, RUN_SUSPENDED);
  EXPECT_EQ(View()->m_nSimPassCount - passes, 1);
}

TEST_F(SimPanels, EscAndF3InThePanelLeaveSimulationOnce) {
  Open();
  EnterSimulation();
  Panel()->m_editCycles.SetFocus();
  input::Key(&Panel()->m_editCycles, Qt::Key_F3);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  }));
  Pump();
  EXPECT_FALSE(View()->IsSimulating());
  EnterSimulation();
  Panel()->m_editCycles.SetFocus();
  input::Key(&Panel()->m_editCycles, Qt::Key_Escape);
  ASSERT_TRUE(input::WaitFor([&] {
    Pump();
    return !View()->IsSimulating();
  }));
}

}  // namespace

namespace {

// A digital input switched to Frequency on its simulation page shows a value
// box once the block's parameters are applied; a value typed there is held
// in the input's range.
TEST_F(SimPanels, AppliedParametersRebuildTheInputsPanel) {
  Open();
  EnterSimulation();
  CSimInputDlg* inputs = Child()->GetInputPanel();
  ASSERT_NE(dynamic_cast<CSimImageButton*>(inputs->FindControl(m_in1)), nullptr);
  m_in1->m_nOptP = 3;
  m_in1->m_nOptR = 0;
  m_in1->m_nMinValue = 0;
  m_in1->m_nMaxValue = 1000;
  View()->RebuildPanelControls(m_in1);
  auto* box = dynamic_cast<CNumberEdit*>(inputs->FindControl(m_in1));
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  box->SetWindowText(u"5000");
  EXPECT_EQ(m_in1->m_nSimValue, 1000);
  EXPECT_EQ(inputs->GetBlocks().size(), 3u);
}

// A value typed into an analog input's box is held in the input's range:
// after the next pass the box shows the held value, also while it has the
// focus, once no further digit could bring the typed number into the range.
// Ctrl+A in the box selects its text (it no longer reached the box), so what
// is typed over it is the value.
TEST_F(SimPanels, ValueBoxShowsTheHeldValueAfterTheNextPass) {
  Open();
  EnterSimulation();
  DriveClockByHand();
  m_ai->m_nMinValue = 0;
  m_ai->m_nMaxValue = 1000;
  auto* box = qobject_cast<QLineEdit*>(Child()->GetInputPanel()->FindControl(m_ai)->GetWidget());
  ASSERT_NE(box, nullptr);
  box->window()->activateWindow();
  box->setFocus();
  ASSERT_TRUE(input::WaitFor([&] { return box->hasFocus(); }));
  // A pass of the program, and the drawing that shows its values.
  const auto Pass = [&] {
    Tick(25);
    View()->UpdateWindow();
  };
  const auto selectAll = [&] { input::Key(box, Qt::Key_A, Qt::ControlModifier, QString(QChar(1))); };
  selectAll();
  input::Type(box, "5000");
  EXPECT_EQ(box->text(), "5000");
  Pass();
  EXPECT_EQ(m_ai->m_nSimValue, 1000);
  EXPECT_EQ(box->text(), "1000") << "the held value, in the box being typed into";

  selectAll();
  EXPECT_EQ(box->selectedText(), "1000");
  input::Type(box, "800");
  Pass();
  EXPECT_EQ(box->text(), "800");
  EXPECT_EQ(m_ai->m_nSimValue, 800);
  EXPECT_TRUE(box->hasFocus());

  // Below the range a number that more digits may bring into it stays as typed.
  m_ai->m_nMinValue = 200;
  selectAll();
  input::Type(box, "5");
  Pass();
  EXPECT_EQ(box->text(), "5");
  input::Type(box, "00");
  Pass();
  EXPECT_EQ(box->text(), "500");
  EXPECT_EQ(m_ai->m_nSimValue, 500);
  View()->SetFocus();
  ASSERT_TRUE(input::WaitFor([&] { return !box->hasFocus(); }));
  Pass();
  EXPECT_EQ(box->text(), "500");
}

// In a ladder the Inputs panel's analog box drives the analog input as the
// contact's slider does: the amplifier fed from AI000 takes the typed value,
// and the box keeps it when the focus leaves.
TEST_F(SimPanels, LadderAnalogBoxDrivesTheAnalogInput) {
  const fs::path file = m_dir / "analog.qld";
  WriteAnalogLadder(file);
  Start({CString::FromUtf8(file.c_str())});
  ASSERT_NE(View(), nullptr);
  EnterSimulation();
  DriveClockByHand();
  CFenraDoc* doc = View()->GetDocument();
  CBlockObj* contact = doc->FindBlockByNumber(18000);
  auto* amp = static_cast<CBlockAnalog*>(doc->FindBlockByNumber(9000));
  ASSERT_TRUE(contact && amp);
  CWnd* control = Child()->GetInputPanel()->FindControl(contact);
  ASSERT_NE(control, nullptr);
  auto* box = qobject_cast<QLineEdit*>(control->GetWidget());
  ASSERT_NE(box, nullptr);
  box->window()->activateWindow();
  box->setFocus();
  ASSERT_TRUE(input::WaitFor([&] { return box->hasFocus(); }));
  input::Key(box, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  input::Type(box, "500");
  for (int i = 0; i < 3; ++i) {
    Tick(25);
    View()->UpdateWindow();  // the pass runs as the view paints
  }
  EXPECT_EQ(contact->m_nSimValue, 500);
  EXPECT_EQ(amp->m_nAQ, 500) << "the amplifier fed from AI000";
  LadInputSimulation rec;
  ASSERT_TRUE(doc->m_ladInputSim.Lookup(4000, rec));
  EXPECT_EQ(rec.nValue, 500);
  View()->SetFocus();
  ASSERT_TRUE(input::WaitFor([&] { return !box->hasFocus(); }));
  Tick(25);
  View()->UpdateWindow();
  EXPECT_EQ(box->text(), "500");
  // Past its range the box shows the held value.
  box->setFocus();
  ASSERT_TRUE(input::WaitFor([&] { return box->hasFocus(); }));
  input::Key(box, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  input::Type(box, "5000");
  Tick(25);
  View()->UpdateWindow();
  EXPECT_EQ(contact->m_nSimValue, 1000);
  EXPECT_EQ(box->text(), "1000");
}

// The Inputs panel's columns stand side by side from the right edge of its
// "<<" button: a wide value column per analog input (its right-aligned box
// above its centred label), then a narrow button per switch.
TEST_F(SimPanels, InputsPanelColumnsStandInARowRightOfTheCollapseButton) {
  Open();
  EnterSimulation();
  CSimInputDlg* inputs = Child()->GetInputPanel();
  const QRect button = inputs->m_btnCollapse.GetWidget()->geometry();
  QWidget* i0 = inputs->FindControl(m_in0)->GetWidget();
  QWidget* i1 = inputs->FindControl(m_in1)->GetWidget();
  auto* box = qobject_cast<QLineEdit*>(inputs->FindControl(m_ai)->GetWidget());
  ASSERT_NE(box, nullptr);
  QLabel* label = nullptr;
  for (QLabel* l : inputs->GetWidget()->findChildren<QLabel*>())
    if (l->text() == "AI0") label = l;
  ASSERT_NE(label, nullptr);
  const QRect row = i0->geometry();
  ASSERT_GT(row.height(), 1);
  const int left = button.x() + button.width(), half = row.height() / 2;
  EXPECT_EQ(box->geometry(), QRect(left, row.y(), SIM_INPUT_WIDE_WIDTH, half));
  EXPECT_EQ(label->geometry(), QRect(left, row.y() + half + 1, SIM_INPUT_WIDE_WIDTH, row.height() - half - 1));
  EXPECT_EQ(row, QRect(left + SIM_INPUT_WIDE_WIDTH, row.y(), SIM_NARROW_WIDTH, row.height()));
  EXPECT_EQ(i1->geometry(), row.translated(SIM_NARROW_WIDTH, 0));
  EXPECT_TRUE(box->isVisibleTo(inputs->GetWidget()));
  EXPECT_TRUE(label->isVisibleTo(inputs->GetWidget()));
  EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

}  // namespace

namespace {

// In Chinese the Set Clock dialog shows Chinese texts; the panels stay English.
TEST_F(SimPanels, SetClockDialogInChinese) {
  WriteSettings(u"language=zh_CN\n");
  Open();
  EnterSimulation();
  ClickOn(&Panel()->m_btnClock);
  CSimClockDlg* dlg = Panel()->m_pClockDlg;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), CString(u"设置时钟"));
  EXPECT_EQ(dlg->GetDlgItemText(IDC_CLOCK_APPLY_NOW), CString(u"立即应用设置值"));
  EXPECT_EQ(dlg->GetDlgItemText(IDC_CLOCK_APPLY), CString(u"应用"));
  // The long date line too, minutes and seconds in two digits.
  SYSTEMTIME now{};
  Child()->GetSimTime(&now);
  const std::string line = dlg->GetDlgItemText(IDC_CLOCK_TEXT).ToUtf8();
  EXPECT_EQ(line.rfind(std::to_string(now.wYear) + "年", 0), 0u) << line;
  EXPECT_NE(line.find("星期"), std::string::npos) << line;
  EXPECT_TRUE(std::regex_search(line, std::regex(" [0-9]+:[0-9]{2}:[0-9]{2}$"))) << line;
  EXPECT_EQ(Panel()->GetWindowText(), CString(u"Simulation Control"));
  ClickOn(&Panel()->m_btnClock);
  EXPECT_EQ(Panel()->m_pClockDlg, nullptr);
}

}  // namespace
