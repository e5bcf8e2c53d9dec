/*
 * Edits the simulated value of an input, with its range and, for a digital input, its kind.
 * IsAnalog decides the limits, the layout and which controls exist for the user: an analog input
 * hides the kind buttons and counts as the frequency kind. The handlers for kind and automatic
 * range update the members at once, then enable or disable the controls that depend on them. The
 * numbers stay in the edits until a data exchange, so the code that needs them earlier reads the
 * window text.
 */
#include "pages/SimulationPage.h"

#include <algorithm>
#include <cstdlib>

#include "pages/BlockPage.h"
#include "pages/core/PageRules.h"
#include "platform/ui/CommCtrl.h"

IMPLEMENT_DYNAMIC(CSimulation, CPropertyPage)

namespace {
// The position in this array is the kind's number: UpdateKindControls compares it with m_nKind,
// and the radio exchange counts from the first button. The order must therefore not change.
const UINT kKindButtons[] = {IDC_SIM_SWITCH, IDC_SIM_MAKE, IDC_SIM_BREAK, IDC_SIM_FREQUENCY};
const UINT kRangeControls[] = {IDC_SIM_MIN_LABEL, IDC_SIM_MIN, IDC_SIM_MIN_SPIN,
                               IDC_SIM_MAX_LABEL, IDC_SIM_MAX, IDC_SIM_MAX_SPIN};
const UINT kMovedUp[] = {IDC_SIM_AUTORANGE, IDC_SIM_CURRENT_LABEL, IDC_SIM_MIN_LABEL, IDC_SIM_MAX_LABEL,
                         IDC_SIM_CURRENT, IDC_SIM_CURRENT_SPIN, IDC_SIM_MIN, IDC_SIM_MIN_SPIN,
                         IDC_SIM_MAX, IDC_SIM_MAX_SPIN, 1322, 1323, 1324};
}  // namespace

BEGIN_MESSAGE_MAP(CSimulation, CPropertyPage)
  ON_EN_CHANGE(IDC_SIM_CURRENT, &CSimulation::OnChangeCurrent)
  ON_EN_CHANGE(IDC_SIM_MIN, &CSimulation::OnChanged)
  ON_EN_CHANGE(IDC_SIM_MAX, &CSimulation::OnChanged)
  ON_BN_CLICKED(IDC_SIM_AUTORANGE, &CSimulation::OnAutoRange)
  ON_BN_CLICKED(IDC_SIM_SWITCH, &CSimulation::OnKindSwitch)
  ON_BN_CLICKED(IDC_SIM_MAKE, &CSimulation::OnKindMake)
  ON_BN_CLICKED(IDC_SIM_BREAK, &CSimulation::OnKindBreak)
  ON_BN_CLICKED(IDC_SIM_FREQUENCY, &CSimulation::OnKindFrequency)
  ON_CONTROL(EN_UPDATE, IDC_SIM_CURRENT, &CSimulation::OnUpdateCurrent)
  ON_CONTROL(EN_UPDATE, IDC_SIM_MIN, &CSimulation::OnUpdateMinimum)
  ON_CONTROL(EN_UPDATE, IDC_SIM_MAX, &CSimulation::OnUpdateMaximum)
END_MESSAGE_MAP()

CSimulation::CSimulation() : CPropertyPage(IDD_SIMULATION_PAGE, 0) { m_psp.dwFlags |= PSP_HASHELP; }

void CSimulation::DoDataExchange(CDataExchange* pDX) {
  if (!m_editValue[0].m_hWnd) {
    DDX_Control(pDX, IDC_SIM_CURRENT, m_editValue[0]);
    DDX_Control(pDX, IDC_SIM_MIN, m_editValue[1]);
    DDX_Control(pDX, IDC_SIM_MAX, m_editValue[2]);
  }
  DDX_Check(pDX, IDC_SIM_AUTORANGE, m_bAutoRange);
  DDX_Text(pDX, IDC_SIM_CURRENT, m_nCurrent);
  DDX_Text(pDX, IDC_SIM_MIN, m_nMinimum);
  DDX_Text(pDX, IDC_SIM_MAX, m_nMaximum);
  // An analog input keeps the kind set in OnInitDialog; reading its hidden buttons would overwrite
  // it.
  if (!IsAnalog()) DDX_Radio(pDX, IDC_SIM_SWITCH, m_nKind);
}

BOOL CSimulation::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Cleared after the base call, because loading the edits there can raise EN_CHANGE before the
  // user has typed anything.
  m_bValueEdited = FALSE;
  const int nLow = IsAnalog() ? -pagerules::kMaxAnalogSimValue : 0;
  const int nHigh = IsAnalog() ? pagerules::kMaxAnalogSimValue : pagerules::kMaxDigitalSimValue;
  for (UINT nID : {IDC_SIM_CURRENT_SPIN, IDC_SIM_MIN_SPIN, IDC_SIM_MAX_SPIN})
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) pSpin->SetRange32(nLow, nHigh);
  // Whole numbers only: four digits for a digital input, five with a sign
  // for an analog one.
  for (CIntNumberEdit& e : m_editValue) {
    e.SetMaxWholeDigits(IsAnalog() ? 5 : 4);
    e.AllowNegative(IsAnalog());
    e.LimitText(IsAnalog() ? 6 : 4);
  }
  if (IsAnalog()) {
    m_nKind = pagerules::SIMKIND_FREQUENCY;
    for (UINT nID : kKindButtons)
      if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->ShowWindow(SW_HIDE);
    for (UINT nID : kMovedUp) {
      CWnd* p = GetDlgItem(static_cast<int>(nID));
      if (!p) continue;
      CRect rc;
      p->GetWindowRect(&rc);
      ScreenToClient(&rc);
      // The controls move up by 60 pixels into the space of the hidden kind buttons, so a top of
      // 100 becomes 40. The window rectangle is in screen coordinates and has to be converted
      // first, since MoveWindow expects the parent's.
      p->MoveWindow(rc.left, rc.top - 60, rc.Width(), rc.Height());
    }
  } else {
    UpdateKindControls();
  }
  UpdateRangeControls(m_bAutoRange);
  if (m_tip.Create(this)) {
    // An analog input shows the hint bounds held by the page, which are separate from the spin
    // limits above. A digital one shows 0 to its spin maximum.
    const int nHintLow = IsAnalog() ? m_nHintLow : 0, nHintHigh = IsAnalog() ? m_nHintHigh : nHigh;
    const CString strRange = RangeHint(nHintLow, nHintHigh);
    m_tip.AddTool(GetDlgItem(IDC_SIM_MIN), strRange);
    m_tip.AddTool(GetDlgItem(IDC_SIM_MAX), strRange);
    // The text for the current value depends on the minimum and maximum typed so far, so it is
    // requested in OnNotify each time the tip needs it.
    m_tip.AddTool(GetDlgItem(IDC_SIM_CURRENT), LPSTR_TEXTCALLBACK);
  }
  for (UINT nID : {IDC_SIM_SWITCH, IDC_SIM_MAKE, IDC_SIM_BREAK, IDC_SIM_FREQUENCY, IDC_SIM_AUTORANGE,
                   IDC_SIM_CURRENT_LABEL, IDC_SIM_MIN_LABEL, IDC_SIM_MAX_LABEL})
    TranslateControl(this, nID, static_cast<WORD>(nID));
  return TRUE;
}

void CSimulation::UpdateKindControls() {
  if (IsAnalog()) return;
  // The checks are set by hand, so the buttons also follow m_nKind when it changes outside an
  // exchange. A kind outside 0 to 3 leaves all four unchecked.
  for (int i = 0; i < 4; ++i)
    if (auto* p = static_cast<CButton*>(GetDlgItem(static_cast<int>(kKindButtons[i])))) p->SetCheck(i == m_nKind);
  const BOOL bValue = pagerules::SimValueEnabled(m_nKind);
  for (UINT nID : {IDC_SIM_CURRENT_LABEL, IDC_SIM_CURRENT, IDC_SIM_CURRENT_SPIN, IDC_SIM_AUTORANGE})
    if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->EnableWindow(bValue);
}

void CSimulation::UpdateRangeControls(BOOL bAutoRange) {
  // For an analog input the frequency kind is passed, so only the automatic range decides there.
  const BOOL bEnable = pagerules::SimRangeEnabled(bAutoRange, IsAnalog() ? pagerules::SIMKIND_FREQUENCY : m_nKind);
  for (UINT nID : kRangeControls)
    if (CWnd* p = GetDlgItem(static_cast<int>(nID))) p->EnableWindow(bEnable);
}

void CSimulation::OnChangeCurrent() {
  CWnd* pEdit = GetDlgItem(IDC_SIM_CURRENT);
  // The flag is set only if the number differs from m_nCurrent, so an exchange that writes the
  // same value does not count as an edit. Typing the old number again does not clear the flag.
  if (pEdit && TextToInt(pEdit->GetWindowText()) != m_nCurrent) m_bValueEdited = TRUE;
  SetModified(TRUE);
}

void CSimulation::OnAutoRange() {
  SetModified(TRUE);
  if (auto* p = static_cast<CButton*>(GetDlgItem(IDC_SIM_AUTORANGE))) m_bAutoRange = p->GetCheck() == BST_CHECKED;
  UpdateRangeControls(m_bAutoRange);
}

void CSimulation::OnKind(int nKind) {
  SetModified(TRUE);
  m_nKind = nKind;
  UpdateKindControls();
  // Kinds other than frequency pass TRUE, as if the range were automatic, but m_bAutoRange itself
  // is kept. Going back to frequency thus restores the user's choice. m_nKind must be set before
  // both updates, which read it.
  UpdateRangeControls(nKind == pagerules::SIMKIND_FREQUENCY ? m_bAutoRange : TRUE);
}

void CSimulation::OnUpdateValue(UINT nID) {
  if (!IsAnalog()) return;
  CWnd* pEdit = GetDlgItem(static_cast<int>(nID));
  if (!pEdit) return;
  const CString strText = pEdit->GetWindowText();
  // An empty edit or a lone minus sign is an unfinished number. Replacing it would stop the user
  // from typing a negative value.
  if (strText.IsEmpty() || strText == u"-") return;
  const int nClamped = pagerules::ClampAnalogSimValue(std::strtoll(strText.ToUtf8().c_str(), nullptr, 10));
  const CString strClamped = CString::Formatted(u"%d", nClamped);
  // Text is replaced only if its value changes: "007" stays, as it already means 7. SetWindowText
  // raises EN_UPDATE again, but the clamped text then equals its own value and the second pass
  // ends here.
  if (strClamped != strText && TextToInt(strText) != nClamped) pEdit->SetWindowText(strClamped);
}

void CSimulation::OnOK() {
  m_bValueEdited = FALSE;
  CPropertyPage::OnOK();
}

BOOL CSimulation::PreTranslateMessage(MSG* pMsg) {
  // The tip sees mouse messages only if they are relayed. Messages can arrive before OnInitDialog
  // has made it, hence the handle test.
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CSimulation::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
  if (pHdr && pHdr->code == TTN_GETDISPINFOW && pHdr->idFrom == IDC_SIM_CURRENT) {
    auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    int nLow = 0, nHigh = 0;
    CWnd* pMin = GetDlgItem(IDC_SIM_MIN);
    CWnd* pMax = GetDlgItem(IDC_SIM_MAX);
    // The bounds come from the edits' present text, so the hint matches a range not yet applied. A
    // missing edit counts as 0.
    pagerules::SimValueHintBounds(pMin ? TextToInt(pMin->GetWindowText()) : 0,
                                  pMax ? TextToInt(pMax->GetWindowText()) : 0, &nLow, &nHigh);
    SetTipText(pInfo, RangeHint(nLow, nHigh));
  }
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}
