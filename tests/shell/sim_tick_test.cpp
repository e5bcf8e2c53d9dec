// The simulated clock of a program window on the user-interface thread:
// entering simulation through the Simulation command starts a 25 ms window
// timer; each timer message runs the elapsed periods and repaints the view,
// whose repaint evaluates the blocks.
#include <QtWidgets/QApplication>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "blocks/ConnectLine.h"
#include "comm/time/TimeUtils.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"

namespace {
using shelltest::Shell;

class ShellSim : public Shell {
 protected:
  // A new program: input I1 wired to output Q1.
  void NewProgram() {
    Command(ID_FILE_NEW);
    CFenraDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    m_in = CreateBlockByType(BLOCK_TYPE_IN);
    m_out = CreateBlockByType(BLOCK_TYPE_OUT);
    ASSERT_TRUE(doc->AddBlock(m_in));
    ASSERT_TRUE(doc->AddBlock(m_out));
    auto* line = new CConnectLineObj;
    line->m_pSrcBlock = m_in;
    line->m_pDstBlock = m_out;
    line->m_nSrcId = m_in->m_nId;
    line->m_nDstId = m_out->m_nId;
    line->m_nSrcPin = BLOCK_FIRST_OUTPUT;
    line->m_nDstPin = 0;
    m_out->m_nSrcId[0] = m_in->m_nId;
    m_in->m_nSrcId[BLOCK_FIRST_OUTPUT] = m_out->m_nId;
    doc->AddLine(line);
  }
  CChildFrame* Child() { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
  CFenraView* View() { return Child() ? dynamic_cast<CFenraView*>(Child()->GetActiveView()) : nullptr; }
  long long SimMs() {
    SYSTEMTIME t;
    Child()->GetSimClock()->GetSimTime(&t);
    return SystemTimeToMs(&t);
  }
  // Runs the event loop for about nMs milliseconds; answers the time it took.
  static long long PumpFor(int nMs) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < static_cast<ULONGLONG>(nMs)) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return static_cast<long long>(GetTickCount64() - start);
  }

  CBlockObj* m_in = nullptr;
  CBlockObj* m_out = nullptr;
};

TEST_F(ShellSim, ClockAdvancesByWholePeriodsOnTheWindowTimerAndTheViewEvaluates) {
  Start();
  NewProgram();
  const ULONGLONG started = GetTickCount64();
  Command(ID_SIMULATION);
  ASSERT_NE(View(), nullptr);
  ASSERT_TRUE(View()->IsSimulating());
  EXPECT_EQ(g_pSimulatingView, View());
  EXPECT_TRUE(Child()->IsSimulationTimerRunning());
  // The simulated time begins at the computer's time; set it to a whole
  // second so that every period shows as 25 ms.
  SYSTEMTIME t0{};
  t0.wYear = 2024, t0.wMonth = 3, t0.wDay = 4, t0.wHour = 13, t0.wMinute = 7, t0.wSecond = 9;
  Child()->GetSimClock()->SetSimTime(&t0);
  const long long before = SimMs();
  m_in->m_nOutput = 1;   // the Inputs panel switches I1 on
  // The repaint evaluates the diagram: Q1 follows I1 while the clock runs.
  EXPECT_TRUE(PumpUntil([&] { return SimMs() - before >= 200 && m_out->m_nOutput == 1; }, 5000));
  const long long advanced = SimMs() - before;
  const long long real = static_cast<long long>(GetTickCount64() - started);
  EXPECT_EQ(advanced % SIM_CLOCK_PERIOD_MS, 0) << advanced;
  // Whole periods of real time only: never ahead of the computer's clock.
  EXPECT_LE(advanced, real + SIM_CLOCK_PERIOD_MS) << "real " << real;
  EXPECT_EQ(m_out->m_nOutput, 1);
  m_in->m_nOutput = 0;
  EXPECT_TRUE(PumpUntil([&] { return m_out->m_nOutput == 0; }, 5000));

  // Leaving stops the clock.
  Command(ID_SIMULATION);
  EXPECT_FALSE(View()->IsSimulating());
  EXPECT_EQ(g_pSimulatingView, nullptr);
  EXPECT_FALSE(Child()->IsSimulationTimerRunning());
  const long long stopped = SimMs();
  PumpFor(60);
  EXPECT_EQ(SimMs(), stopped);
}

// Periods missed while the thread was busy are run at the next message,
// each exactly once.
TEST_F(ShellSim, LateTimerMessageCatchesUpMissedPeriodsOnce) {
  Start();
  NewProgram();
  Command(ID_SIMULATION);
  ASSERT_TRUE(View()->IsSimulating());
  SYSTEMTIME t0{};
  t0.wYear = 2025, t0.wMonth = 12, t0.wDay = 31, t0.wHour = 23, t0.wMinute = 59, t0.wSecond = 59;
  Child()->GetSimClock()->SetSimTime(&t0);
  const long long before = SimMs();
  const ULONGLONG late = GetTickCount64() + 1000;
  const int nRun = Child()->OnSimulationTick(late);
  EXPECT_GE(nRun, 1000 / SIM_CLOCK_PERIOD_MS);
  EXPECT_EQ(SimMs() - before, static_cast<long long>(nRun) * SIM_CLOCK_PERIOD_MS);
  EXPECT_EQ(Child()->OnSimulationTick(late), 0);   // nothing counted twice
  SYSTEMTIME now;
  Child()->GetSimClock()->GetSimTime(&now);
  EXPECT_EQ(now.wYear, 2026);   // the periods carried into the next year
  // The frame answers for its clock.
  SYSTEMTIME fromFrame;
  Child()->GetSimTime(&fromFrame);
  EXPECT_EQ(SystemTimeToMs(&fromFrame), SystemTimeToMs(&now));
  Child()->SetSimTime(&t0);
  SYSTEMTIME prev;
  Child()->GetPrevSimTime(&prev);
  EXPECT_EQ(SystemTimeToMs(&prev), SystemTimeToMs(&now));
  CString text;
  Child()->FormatSimTime(text, TRUE, 1);
  EXPECT_EQ(std::u16string(text.GetString()), u"Dec 31, 2025");
  Command(ID_SIMULATION);
}

// The command needs something to simulate; only one window simulates at a
// time, and closing a simulating window ends its simulation.
TEST_F(ShellSim, OneSimulationAtATimeAndClosingTheWindowEndsIt) {
  Start();
  Command(ID_FILE_NEW);
  Command(ID_SIMULATION);   // an empty diagram cannot simulate
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(View()->IsSimulating());
  EXPECT_FALSE(Child()->IsSimulationTimerRunning());
  Command(ID_FILE_CLOSE);

  NewProgram();
  CFenraView* first = View();
  Command(ID_SIMULATION);
  ASSERT_TRUE(first->IsSimulating());
  NewProgram();
  Command(ID_SIMULATION);   // the other window simulates
  EXPECT_FALSE(View()->IsSimulating());
  EXPECT_EQ(g_pSimulatingView, first);
  GetActiveDocument()->SetModifiedFlag(FALSE);
  Command(ID_FILE_CLOSE);   // the second window
  ASSERT_EQ(View(), first);

  GetActiveDocument()->SetModifiedFlag(FALSE);
  Command(ID_FILE_CLOSE);   // closed while simulating
  EXPECT_EQ(Children(), 0);
  EXPECT_EQ(g_pSimulatingView, nullptr);
  PumpFor(60);   // no timer runs on the closed window

  NewProgram();
  Command(ID_SIMULATION);
  EXPECT_TRUE(View()->IsSimulating());
  Command(ID_SIMULATION);
}

// F3 in the program window reaches the view through the main frame and
// toggles simulation like the menu command.
TEST_F(ShellSim, F3EntersAndLeavesSimulation) {
  Start();
  NewProgram();
  MSG msg{};
  msg.hwnd = View()->m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F3;
  EXPECT_TRUE(Frame()->PreTranslateMessage(&msg));
  Pump();
  EXPECT_TRUE(View()->IsSimulating());
  EXPECT_TRUE(Child()->IsSimulationTimerRunning());
  EXPECT_TRUE(Frame()->PreTranslateMessage(&msg));
  Pump();
  EXPECT_FALSE(View()->IsSimulating());
  EXPECT_FALSE(Child()->IsSimulationTimerRunning());
}

}  // namespace
