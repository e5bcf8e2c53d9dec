// CChildFrame: the frame of one program window inside the main window. It
// owns the program's simulated clock and, in simulation mode, drives it from
// a 25 ms window timer on the user-interface thread: every timer message runs
// each whole period that elapsed on the monotonic clock (late messages catch
// up, none is counted twice) and repaints the diagram view, whose repaint
// evaluates the blocks. The Simulation Control, Outputs and Inputs panels are
// not built yet: until they are, the view runs on its own control state
// (running, no stepping).
#pragma once

#include "platform/ui/Afx.h"
#include "simulation/SimClock.h"
#include "simulation/SimHost.h"

class CFenraView;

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
  CSimControlState* GetSimControlState() override { return nullptr; }
  void OnSimulationEntered(CFenraView* pView) override;
  void OnSimulationLeft(CFenraView* pView) override;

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
  // One timer message: runs the elapsed periods at the monotonic time nNowMs
  // and, when any ran, invalidates the active view once. Returns the number
  // of periods run.
  int OnSimulationTick(ULONGLONG nNowMs);

  // FALSE asks the next tick to repaint the simulation panels once.
  BOOL m_bPanelsRedrawn = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CFenraView* GetDiagramView() const;

  CSimClock m_simClock;
  UINT_PTR m_nTimerId = 0;
};
