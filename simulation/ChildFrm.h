// CChildFrame: the frame of one program window inside the main window. It
// owns the program's simulated clock and, in simulation mode, drives it from
// a 25 ms window timer on the user-interface thread: every timer message runs
// each whole period that elapsed on the monotonic clock (late messages catch
// up, none is counted twice) and repaints the diagram view, whose repaint
// evaluates the blocks. In simulation mode it docks the Inputs, Outputs and
// Simulation Control panels in its bottom row; the Simulation Control
// panel's state is the run and step state of the simulation.
#pragma once

#include <array>

#include "platform/ui/Afx.h"
#include "simulation/SimClock.h"
#include "simulation/SimHost.h"

class CFenraView;
class CSimControlBar;
class CSimOutputBar;
class CSimInputBar;
class CSimControlDlg;
class CSimInputDlg;
class CSimOutputDlg;

// Window timer id of the simulation clock.
constexpr UINT_PTR SIM_TIMER_ID = 0x5100;

class CChildFrame : public CMDIChildWnd, public CSimulationHost {
  DECLARE_DYNCREATE(CChildFrame)

 public:
  CChildFrame();
  ~CChildFrame() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  // Creates the diagram view and makes this frame its simulation host.
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

  // CSimulationHost
  CSimClock* GetSimClock() override { return &m_simClock; }
  CSimControlState* GetSimControlState() override;
  void OnSimulationEntered(CFenraView* pView) override;
  void OnSimulationLeft(CFenraView* pView) override;
  void UpdateInputControl(CBlockObj* pBlock) override;
  void UpdateOutputControl(CBlockObj* pBlock) override;
  void RebuildPanelControls(CBlockObj* pBlock) override;
  CWnd* OpenAnalogValueWindow(CFenraView* pView, CBlockObj* pBlock, POINT ptScroll) override;
  void CloseAnalogValueWindow(CFenraView* pView, CWnd* pWnd) override;

  // The panels (NULL outside simulation mode).
  CSimControlBar* m_pSimControlBar = nullptr;
  CSimOutputBar* m_pOutputBar = nullptr;
  CSimInputBar* m_pInputBar = nullptr;
  CSimControlDlg* GetSimControlPanel() const;
  CSimInputDlg* GetInputPanel() const;
  CSimOutputDlg* GetOutputPanel() const;
  // Creates the three bars (constructed by the caller) and docks them in
  // the bottom row: Inputs, Outputs, Simulation Control. -1 when a bar's
  // window cannot be created, else 1.
  int CreateSimulationBars();
  // Docks pBar in the row of pBeside, directly after it.
  void DockBarBeside(CControlBar* pBar, CControlBar* pBeside);
  // Hides and deletes the three bars.
  void DeleteSimulationBars();
  // The three bars (each NULL outside simulation mode): Simulation Control,
  // Outputs, Inputs.
  std::array<CControlBar*, 3> SimulationBars() const;
  // The panels show what the clock, the drawing pass and the blocks changed.
  void RefreshPanels();
  CFenraView* GetDiagramView() const;

  // The frame's simulated clock, as the blocks, the panels and the drawing
  // pass read and set it.
  SYSTEMTIME* GetSimTime(SYSTEMTIME* pTime) const { return m_simClock.GetSimTime(pTime); }
  SYSTEMTIME* GetPrevSimTime(SYSTEMTIME* pTime) const { return m_simClock.GetPrevSimTime(pTime); }
  void SetSimTime(const SYSTEMTIME* pTime) { m_simClock.SetSimTime(pTime); }
  void ResetCycleStepTime() { m_simClock.ResetCycleStepTime(); }
  void FormatSimTime(CString& str, BOOL bShortMonth, int nMode) const {
    m_simClock.FormatSimTime(str, bShortMonth, nMode);
  }

  // The 25 ms clock: Start restarts the simulated time at the computer's
  // local time.
  void StartSimulationTimer();
  void StopSimulationTimer();
  BOOL IsSimulationTimerRunning() const { return m_nTimerId != 0; }
  // The clock goes on without its window timer: the caller drives
  // OnSimulationTick itself (a test with a time of its own).
  void DetachSimulationTimer() {
    if (m_nTimerId) KillTimer(m_nTimerId);
    m_nTimerId = 0;
  }
  // One timer message: runs the elapsed periods at the monotonic time nNowMs
  // and, when any ran, invalidates the active view once. Returns the number
  // of periods run.
  int OnSimulationTick(ULONGLONG nNowMs);

  // FALSE asks the next tick to repaint the simulation panels once.
  BOOL m_bPanelsRedrawn = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CSimClock m_simClock;
  UINT_PTR m_nTimerId = 0;
};
