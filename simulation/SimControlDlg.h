// The Simulation Control panel: Power, Start, Stop, Suspend/Resume, Step by
// cycles or by a stretch of simulated time, the countdown of a step, the
// simulated time of day and the button of the Set Clock dialog. The run and
// step state it shows is a CSimControlState (window-free); the buttons call
// its operations and then show the result.
#pragma once

#include "controls/DynamicDialog.h"
#include "controls/NumberEdit.h"
#include "platform/ui/CommonCtrls.h"
#include "simulation/SimButton.h"
#include "simulation/SimControlState.h"

class CChildFrame;
class CFenraDoc;
class CFenraView;
class CSimClock;
class CSimClockDlg;

constexpr UINT IDD_SIM_CONTROL = 4569;
constexpr UINT IDC_SIM_POWER = 1147, IDC_SIM_START = 1148, IDC_SIM_STOP = 1149, IDC_SIM_SUSPEND = 1150,
               IDC_SIM_STEP = 1151, IDC_SIM_CYCLES = 1040, IDC_SIM_STEP_TIME = 1041, IDC_SIM_COUNTDOWN = 1155,
               IDC_SIM_STEP_UNIT = 1152, IDC_SIM_TIME = 1153, IDC_SIM_CLOCK = 1154;
// The panel's window timer: keeps the buttons' enabled states current.
constexpr UINT_PTR SIM_CONTROL_TIMER_ID = 4569;

class CSimControlDlg : public cdxCDynamicBarDlg {
 public:
  explicit CSimControlDlg(CChildFrame* pFrame);
  ~CSimControlDlg() override;
  BOOL OnInitDialog() override;
  // The panel answers the update of its own buttons; a control without an
  // update handler stays enabled.
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
    UpdateDialogControls(this, FALSE);
  }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The buttons.
  void OnPower();
  void OnStart();
  void OnStop();
  void OnSuspendResume();
  void OnStep();
  void OnClock();
  void OnSelchangeStepUnit();
  void OnUpdateStart(CCmdUI* pCmdUI);
  void OnUpdateStop(CCmdUI* pCmdUI);
  void OnUpdateSuspend(CCmdUI* pCmdUI);
  void OnUpdateStep(CCmdUI* pCmdUI);
  void OnUpdateAlwaysEnabled(CCmdUI*) {}

  // The Power button goes down and comes up (the press and release of the
  // mouse on it; the release also from the view and the main frame).
  void PressPowerButton();
  void ReleasePowerButton();
  BOOL IsPowerButtonDown() const { return m_state.m_bPowerPressed; }

  // Shows what the clock and the drawing pass changed: the countdown of a
  // step, the Step and Suspend/Resume images, the enabled step controls, and
  // the simulated time of day (a new second).
  void RefreshFromState();
  void ShowSimTime();
  // The cycles edit, the time edit and the unit box are enabled while a step
  // may be started.
  void UpdateStepControls();
  // The countdown display stands before the step controls (SW_SHOW) or goes
  // (SW_HIDE).
  void ShowCountdown(int nCmdShow);
  BOOL IsCountdownShown() const { return m_bCountdownShown; }
  // The text the countdown display shows for the state.
  CString FormatCountdown() const;

  // The Set Clock dialog was closed: the clock button comes up.
  void OnClockDialogClosed();

  CSimControlState m_state;
  // A panel outside a program window works on this view.
  CFenraView* m_pView = nullptr;
  BOOL m_bApplyImmediately = FALSE;
  CSimClockDlg* m_pClockDlg = nullptr;
  SYSTEMTIME m_stTimeShown = {};

  CSimImageButton m_btnPower, m_btnStart, m_btnStop, m_btnSuspend, m_btnStep, m_btnClock;
  CNumberEdit m_editCycles{4, 0};
  CMaskEdit m_editStepTime;
  CStatic m_staticCountdown, m_staticTime;
  CComboBox m_comboStepUnit;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CFenraDoc* Document() const;
  CFenraView* View() const;
  CSimClock* Clock() const;
  SYSTEMTIME Now() const;
  void ShowRunImages();
  void MoveBy(CWnd& wnd, int dx);
  // The unit box takes the width of its longest entry ("Cycles"); the time
  // display and the clock button after it move right by what it gained.
  void FitStepUnitBox();

  CChildFrame* m_pFrame;
  BOOL m_bCountdownShown = FALSE;
  int m_nShownStepMode = -1;
  CString m_strShownCountdown;
};
