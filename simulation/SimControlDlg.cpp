/*
 * Turns button clicks, keys and mouse messages into operations on m_state and then shows the
 * resulting state. A button handler passes the document and the simulated time to m_state, after
 * which RefreshFromState updates the countdown, the enabled fields, the images and the time of
 * day. What is already on display is remembered, so that frequent refreshes rewrite only what
 * changed. View, clock and document are looked up anew on each use and may be missing. The panel
 * also owns the clock dialog object, whose window can come and go while the object remains.
 */
#include "simulation/SimControlDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "simulation/SimCommands.h"
#include "simulation/ChildFrm.h"
#include "simulation/SimClockDlg.h"
#include "simulation/SimIcons.h"

BEGIN_MESSAGE_MAP(CSimControlDlg, cdxCDynamicBarDlg)
  ON_BN_CLICKED(IDC_SIM_POWER, &CSimControlDlg::OnPower)
  ON_BN_CLICKED(IDC_SIM_START, &CSimControlDlg::OnStart)
  ON_BN_CLICKED(IDC_SIM_STOP, &CSimControlDlg::OnStop)
  ON_BN_CLICKED(IDC_SIM_SUSPEND, &CSimControlDlg::OnSuspendResume)
  ON_BN_CLICKED(IDC_SIM_STEP, &CSimControlDlg::OnStep)
  ON_BN_CLICKED(IDC_SIM_CLOCK, &CSimControlDlg::OnClock)
  ON_CBN_SELCHANGE(IDC_SIM_STEP_UNIT, &CSimControlDlg::OnSelchangeStepUnit)
  ON_UPDATE_COMMAND_UI(IDC_SIM_START, &CSimControlDlg::OnUpdateStart)
  ON_UPDATE_COMMAND_UI(IDC_SIM_STOP, &CSimControlDlg::OnUpdateStop)
  ON_UPDATE_COMMAND_UI(IDC_SIM_SUSPEND, &CSimControlDlg::OnUpdateSuspend)
  ON_UPDATE_COMMAND_UI(IDC_SIM_STEP, &CSimControlDlg::OnUpdateStep)
  ON_UPDATE_COMMAND_UI(IDC_SIM_POWER, &CSimControlDlg::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(IDC_SIM_CLOCK, &CSimControlDlg::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

CSimControlDlg::CSimControlDlg(CChildFrame* pFrame)
    : cdxCDynamicBarDlg(IDD_SIM_CONTROL, nullptr, 3, 2), m_pFrame(pFrame) {}

CSimControlDlg::~CSimControlDlg() {
  // The dialog's destructor destroys its window itself. It does not go through Close, so
  // OnClockDialogClosed is not called on a panel that is being destroyed.
  delete m_pClockDlg;
  m_pClockDlg = nullptr;
}

// The frame's view takes precedence; m_pView counts only for a panel without a frame.
CFenraView* CSimControlDlg::View() const { return m_pFrame ? m_pFrame->GetDiagramView() : m_pView; }
CSimClock* CSimControlDlg::Clock() const {
  CFenraView* pView = View();
  return pView ? pView->GetSimClock() : nullptr;
}
CFenraDoc* CSimControlDlg::Document() const {
  CFenraView* pView = View();
  return pView ? pView->GetDocument() : nullptr;
}
SYSTEMTIME CSimControlDlg::Now() const {
  // Without a clock the result is an all-zero time, which the callers pass on to the state as it
  // is.
  SYSTEMTIME t{};
  if (CSimClock* pClock = Clock()) pClock->GetSimTime(&t);
  return t;
}

BOOL CSimControlDlg::OnInitDialog() {
  cdxCDynamicBarDlg::OnInitDialog();
  SetWindowText(u"Simulation Control");
  RegisterSimulationIcons();
  m_btnPower.SubclassDlgItem(IDC_SIM_POWER, this);
  m_btnStart.SubclassDlgItem(IDC_SIM_START, this);
  m_btnStop.SubclassDlgItem(IDC_SIM_STOP, this);
  m_btnSuspend.SubclassDlgItem(IDC_SIM_SUSPEND, this);
  m_btnStep.SubclassDlgItem(IDC_SIM_STEP, this);
  m_btnClock.SubclassDlgItem(IDC_SIM_CLOCK, this);
  m_editCycles.SubclassDlgItem(IDC_SIM_CYCLES, this);
  m_editStepTime.SubclassDlgItem(IDC_SIM_STEP_TIME, this);
  m_staticCountdown.SubclassDlgItem(IDC_SIM_COUNTDOWN, this);
  m_staticTime.SubclassDlgItem(IDC_SIM_TIME, this);
  m_comboStepUnit.SubclassDlgItem(IDC_SIM_STEP_UNIT, this);

  m_btnPower.SetImage(IDI_SIM_POWER_DOWN, IDI_SIM_POWER);
  m_btnPower.SetTooltipText(u"Power");
  m_btnStart.SetImage(IDI_SIM_START);
  m_btnStart.SetTooltipText(u"Start Simulation");
  m_btnStop.SetImage(IDI_SIM_STOP);
  m_btnStop.SetTooltipText(u"Stop Simulation");
  m_btnSuspend.SetImage(IDI_SIM_SUSPEND);
  m_btnSuspend.SetTooltipText(u"Suspend/Resume simulation");
  m_btnStep.SetImage(IDI_SIM_STEP);
  m_btnStep.SetTooltipText(u"Perform Simulation in stepping mode");
  m_btnClock.SetImage(IDI_SIM_CLOCK_OPEN, IDI_SIM_CLOCK);
  m_btnClock.SetTooltipText(u"Set date/time-of-day for the simulation");
  for (CSimImageButton* pButton : {&m_btnStart, &m_btnStop, &m_btnSuspend, &m_btnStep, &m_btnClock})
    pButton->ShiftColor(CStyledButton::BTNST_COLOR_BK_IN, 30);
  // Only the starting look: OnUpdateStart sets the button from m_bStarted at the next update.
  m_btnStart.EnableWindow(FALSE);

  m_editCycles.SetMaxWholeDigits(4);
  m_editCycles.SetMaxDecimals(0);
  m_editCycles.AllowNegative(FALSE);
  m_editCycles.SetWindowText(u"1");
  // The order of the entries must match the STEP_UNIT values, because OnStep and
  // OnSelchangeStepUnit store the selected index as the unit.
  for (const char16_t* unit : {u"Cycles", u"s", u"m", u"h"}) m_comboStepUnit.AddString(unit);
  m_comboStepUnit.SetCurSel(STEP_UNIT_CYCLES);
  // Called after the entries are in, since the wanted width depends on them.
  FitStepUnitBox();
  UpdateStepControls();
  m_editStepTime.SetMask(u"##:##");
  m_editStepTime.SetWindowText(u"01:00");
  m_editCycles.ShowWindow(SW_SHOW);
  m_editStepTime.ShowWindow(SW_HIDE);

  // Day 0 occurs in no real date, so the next ShowSimTime sees a difference and writes the
  // display.
  m_stTimeShown = SYSTEMTIME{};
  m_state.m_stStepStart = m_state.m_stBlink = SYSTEMTIME{};
  CString text;
  if (CSimClock* pClock = Clock()) pClock->FormatSimTime(text, FALSE, 2);
  m_staticTime.SetWindowText(text);
  m_staticCountdown.ShowWindow(SW_HIDE);
  m_bCountdownShown = FALSE;
  // UpdateStepControls has already run for this mode, so the first refresh need not repeat it.
  m_nShownStepMode = m_state.m_nStepMode;
  SetTimer(SIM_CONTROL_TIMER_ID, 100);
  return TRUE;
}

// ---- keys and the Power button -----------------------------------------------------

BOOL CSimControlDlg::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  // Power acts for as long as the mouse button is held, which a click notification cannot tell.
  // Both messages are therefore taken here and kept from the button.
  if ((m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) && m_btnPower.GetSafeHwnd() && pMsg->hwnd == m_btnPower.m_hWnd) {
    if (m == WM_LBUTTONDOWN) PressPowerButton();
    else ReleasePowerButton();
    return TRUE;
  }
  // The mouse button was let go somewhere else while Power was down. The message still goes on to
  // its own window.
  if (m == WM_LBUTTONUP && m_state.m_bPowerPressed) ReleasePowerButton();

  CFenraView* pView = View();
  CWnd* pMain = AfxGetMainWnd();
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    const BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
    UINT nThen = 0;
    BOOL bLeave = FALSE;
    switch (pMsg->wParam) {
      // Outside simulation Escape is not consumed and goes on to the base class.
      case VK_ESCAPE: bLeave = pView && pView->IsSimulating(); break;
      case VK_F3: bLeave = TRUE; break;
      case VK_F5: bLeave = TRUE; nThen = ID_CONNECT_MODE; break;
      case VK_F9: bLeave = TRUE; nThen = ID_INSERT_COMMENTS; break;
      case VK_F11: bLeave = TRUE; nThen = ID_SIM_CUT_JOIN; break;
      case VK_F4:
        // F4 without Ctrl falls through to the base class. Closing is a command of the main
        // window, so it goes there and not to the view.
        if (bCtrl) {
          PostCommand(pView, ID_SIMULATION);
          PostCommand(pMain, ID_SIM_FILE_CLOSE);
          return TRUE;
        }
        break;
      default: break;
    }
    if (bLeave) {
      // Posted messages are handled in the order they were posted, so the mode command is
      // processed before the command that belongs to the key.
      PostCommand(pView, ID_SIMULATION);
      if (nThen) PostCommand(pView, nThen);
      // The main frame would hand the same key to the view once more.
      return TRUE;
    }
  } else if (m == WM_CHAR && GetKeyState(VK_CONTROL) < 0) {
    // Ctrl with a letter arrives as the letter's place in the alphabet: U is the 21st letter and
    // gives 21.
    switch (pMsg->wParam) {
      case 21: PostCommand(pView, ID_SIM_DEVICE_TO_PC); return TRUE;   // Ctrl+U
      case 4: PostCommand(pView, ID_SIM_PC_TO_DEVICE); return TRUE;    // Ctrl+D
      case 14: PostCommand(pMain, ID_SIM_FILE_NEW); return TRUE;   // Ctrl+N
      case 15: PostCommand(pMain, ID_SIM_FILE_OPEN); return TRUE;  // Ctrl+O
      default: break;
    }
  }
  return cdxCDynamicBarDlg::PreTranslateMessage(pMsg);
}

void CSimControlDlg::PressPowerButton() {
  // A second press would save the stopped state over the run state that the release has to bring
  // back.
  if (m_state.m_bPowerPressed) return;
  m_state.PressPower(Document());
  m_btnPower.SetDown(TRUE);
  RefreshFromState();
  if (CFenraView* pView = View()) pView->InvalidateView();
}

void CSimControlDlg::ReleasePowerButton() {
  // A release can be reported from several places; only the first one after a press acts.
  if (!m_state.m_bPowerPressed) return;
  m_btnPower.SetDown(FALSE);
  m_state.ReleasePower(Document(), Now());
  RefreshFromState();
  if (CFenraView* pView = View()) pView->InvalidateView();
}

// The click may have toggled the button's look; the state decides whether it is down.
void CSimControlDlg::OnPower() { m_btnPower.SetDown(m_state.m_bPowerPressed); }

// ---- Start, Stop, Suspend/Resume, Step -----------------------------------------------

void CSimControlDlg::OnStart() {
  m_state.Start(Document(), Now());
  if (m_bCountdownShown) ShowCountdown(SW_HIDE);
  RefreshFromState();
  if (CFenraView* pView = View()) pView->InvalidateView();
}

void CSimControlDlg::OnStop() {
  m_state.Stop(Document());
  RefreshFromState();
  if (CFenraView* pView = View()) pView->InvalidateView();
}

void CSimControlDlg::OnSuspendResume() {
  // SuspendResume returns the new run state. Only a resume takes the countdown away; after a
  // suspend it stays visible.
  if (m_state.SuspendResume(Document(), Now()) == RUN_RUNNING && m_bCountdownShown) ShowCountdown(SW_HIDE);
  RefreshFromState();
  if (CFenraView* pView = View()) pView->InvalidateView();
}

void CSimControlDlg::OnStep() {
  int nSteps = 0;
  // The fields count only when a step can begin. While one is active the same button ends it, and
  // Step then ignores nSteps.
  if (m_state.m_nStepMode == STEP_READY) {
    // Shown before the step begins, because RefreshFromState writes the countdown text only while
    // the display is up.
    if (!m_bCountdownShown) ShowCountdown(SW_SHOW);
    if (m_editCycles.GetWindowTextLength() == 0) m_editCycles.SetWindowText(u"0");
    // No selection gives a negative index, which is taken as the first unit.
    m_state.m_nStepUnit = std::max(m_comboStepUnit.GetCurSel(), 0);
    if (m_state.m_nStepUnit == STEP_UNIT_CYCLES) nSteps = std::max(m_editCycles.GetInt(), 0);
    else nSteps = CSimControlState::ParseStepTime(m_state.m_nStepUnit, m_editStepTime.GetNumericText());
  }
  // The step's passes come with the clock's periods, one each.
  m_state.Step(Document(), Clock(), nSteps, Now());
  RefreshFromState();
}

void CSimControlDlg::OnSelchangeStepUnit() {
  const int nSel = m_comboStepUnit.GetCurSel();
  // With nothing selected the unit stays as it was.
  if (nSel >= 0) m_state.m_nStepUnit = nSel;
  m_editCycles.ShowWindow(nSel == STEP_UNIT_CYCLES ? SW_SHOW : SW_HIDE);
  m_editStepTime.ShowWindow(nSel == STEP_UNIT_CYCLES ? SW_HIDE : SW_SHOW);
}

void CSimControlDlg::OnUpdateStart(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_state.m_bStarted); }
void CSimControlDlg::OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_state.m_bStarted); }
// Compares by order, so the numeric order of the run states matters here; OnUpdateStep does the
// same with the step modes.
void CSimControlDlg::OnUpdateSuspend(CCmdUI* pCmdUI) { pCmdUI->Enable(m_state.m_nRunState > RUN_STOPPED); }
void CSimControlDlg::OnUpdateStep(CCmdUI* pCmdUI) { pCmdUI->Enable(m_state.m_nStepMode > STEP_NONE); }

// ---- what the panel shows ------------------------------------------------------------

void CSimControlDlg::UpdateStepControls() {
  const BOOL bEnable = m_state.m_nStepMode == STEP_READY;
  m_editCycles.EnableWindow(bEnable);
  m_editStepTime.EnableWindow(bEnable);
  m_comboStepUnit.EnableWindow(bEnable);
}

void CSimControlDlg::MoveBy(CWnd& wnd, int dx) {
  // A hidden widget moves too, so the step field that is not showing stays lined up with the
  // visible one.
  if (QWidget* w = wnd.GetWidget()) w->move(w->x() + dx, w->y());
}

void CSimControlDlg::FitStepUnitBox() {
  auto* combo = qobject_cast<QComboBox*>(m_comboStepUnit.GetWidget());
  if (!combo) return;
  // The box only ever grows; when the entries already fit, nothing moves.
  const int nMore = combo->sizeHint().width() - combo->width();
  if (nMore <= 0) return;
  combo->resize(combo->width() + nMore, combo->height());
  MoveBy(m_staticTime, nMore);
  MoveBy(m_btnClock, nMore);
}

void CSimControlDlg::ShowCountdown(int nCmdShow) {
  QWidget* cycles = m_editCycles.GetWidget();
  // Measured on each call and used for the shift in both directions, so the cycles field must keep
  // its width while the countdown is shown, or the controls would not return to their places.
  const int w = cycles ? cycles->width() : 0;
  // The countdown takes the step fields' place: both fields (the cycles and
  // the time) stand aside with the controls after them, so that neither is
  // left under the countdown.
  if (nCmdShow == SW_SHOW) {
    // A second shift without a hide in between would push the controls too far right.
    if (m_bCountdownShown) return;
    for (CWnd* c : {static_cast<CWnd*>(&m_btnClock), static_cast<CWnd*>(&m_staticTime),
                    static_cast<CWnd*>(&m_comboStepUnit), static_cast<CWnd*>(&m_editCycles),
                    static_cast<CWnd*>(&m_editStepTime)})
      MoveBy(*c, w);
    m_staticCountdown.ShowWindow(SW_SHOW);
    m_bCountdownShown = TRUE;
    // Forgetting the old text makes the next refresh write the countdown even if the new text is
    // the same.
    m_strShownCountdown.Empty();
  } else {
    if (!m_bCountdownShown) return;
    m_staticCountdown.ShowWindow(SW_HIDE);
    m_editStepTime.ShowWindow(SW_HIDE);
    for (CWnd* c : {static_cast<CWnd*>(&m_editCycles), static_cast<CWnd*>(&m_editStepTime),
                    static_cast<CWnd*>(&m_comboStepUnit), static_cast<CWnd*>(&m_staticTime),
                    static_cast<CWnd*>(&m_btnClock)})
      MoveBy(*c, -w);
    m_bCountdownShown = FALSE;
  }
}

CString CSimControlDlg::FormatCountdown() const {
  // The unit decides what one step left is worth: a cycle, a hundredth of a second, a second or a
  // minute. So 1230 shows as 12:30s, and 90 shows as 01:30m under minutes and as 01:30h under
  // hours. Cycles never show less than 1.
  const int n = m_state.m_nStepsLeft;
  CString text;
  switch (m_state.m_nStepUnit) {
    case STEP_UNIT_CYCLES: text.Format(u"%d", n > 0 ? n : 1); break;
    case STEP_UNIT_SECONDS: text.Format(u"%02d:%02ds", n / 100, n % 100); break;
    case STEP_UNIT_MINUTES: text.Format(u"%02d:%02dm", n / 60, n % 60); break;
    default: text.Format(u"%02d:%02dh", n / 60, n % 60); break;
  }
  return text;
}

void CSimControlDlg::ShowRunImages() {
  const UINT nSuspend = m_state.m_nRunState == RUN_SUSPENDED ? IDI_SIM_RESUME : IDI_SIM_SUSPEND;
  // Compared first, so that an unchanged image is not set again on each refresh.
  if (m_btnSuspend.GetUserValue() != nSuspend) m_btnSuspend.SetImage(nSuspend);
  // Phase 0 lasts until the first blink interval is over, and the plain image stays up for that
  // time.
  const UINT nStep = m_state.m_nStepMode == STEP_ACTIVE && m_state.m_nBlinkPhase > 0
                         ? kSimStepPhaseImages[m_state.GetBlinkImagePhase()]
                         : IDI_SIM_STEP;
  if (m_btnStep.GetUserValue() != nStep) m_btnStep.SetImage(nStep);
}

void CSimControlDlg::RefreshFromState() {
  // The state can change while the panel has no window; then there is nothing to show.
  if (!GetSafeHwnd()) return;
  // An active step is looked at on each refresh, even without the flag. The text comparison below
  // keeps the display from being rewritten needlessly.
  if (m_state.m_bStepDisplayChanged || m_state.m_nStepMode == STEP_ACTIVE) {
    m_state.m_bStepDisplayChanged = FALSE;
    if (m_bCountdownShown) {
      const CString text = FormatCountdown();
      if (text != m_strShownCountdown) {
        m_staticCountdown.SetWindowText(text);
        m_strShownCountdown = text;
      }
    }
  }
  if (m_nShownStepMode != m_state.m_nStepMode) {
    m_nShownStepMode = m_state.m_nStepMode;
    UpdateStepControls();
  }
  ShowRunImages();
  ShowSimTime();
}

void CSimControlDlg::ShowSimTime() {
  CSimClock* pClock = Clock();
  // While Power is held the displayed time stands still.
  if (m_state.m_bPowerPressed || !pClock || !m_staticTime.GetSafeHwnd()) return;
  const SYSTEMTIME now = Now();
  // Milliseconds are left out on purpose of the test: at 25 ms a period, 40 periods make one
  // second and cause one rewrite. The day is included so that a jump to the same time on another
  // day counts as a change.
  if (now.wSecond == m_stTimeShown.wSecond && now.wMinute == m_stTimeShown.wMinute &&
      now.wHour == m_stTimeShown.wHour && now.wDay == m_stTimeShown.wDay)
    return;
  m_stTimeShown = now;
  CString text;
  pClock->FormatSimTime(text, FALSE, 2);
  m_staticTime.SetWindowText(text);
}

// ---- the Set Clock dialog ------------------------------------------------------------

void CSimControlDlg::OnClock() {
  // The click has toggled the push-like check box.
  if (m_btnClock.IsDown()) {
    if (!m_pFrame) return;
    // After the dialog was closed from its own buttons the object still exists without a window,
    // so object and window are tested separately.
    if (!m_pClockDlg) m_pClockDlg = new CSimClockDlg(m_pFrame);
    if (!m_pClockDlg->GetSafeHwnd()) m_pClockDlg->Create(this, &m_bApplyImmediately);
    return;
  }
  if (m_pClockDlg) {
    // Destroyed directly and not through Close, so no call comes back to raise a button that is
    // already up.
    m_pClockDlg->DestroyWindow();
    delete m_pClockDlg;
    m_pClockDlg = nullptr;
  }
}

// The dialog calls this from its own Close, so the object must not be deleted here; OnClock or the
// destructor does that later.
void CSimControlDlg::OnClockDialogClosed() { m_btnClock.SetDown(FALSE); }
