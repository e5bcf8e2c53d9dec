/*
 * Runs the PI controller's page from block to controls and back. CopyFromBlock loads the members,
 * DoDataExchange moves them to and from the controls, and OnInitDialog builds the reference lists
 * and sets the limits. While the page is open, OnCommand and OnNotify keep typed values in range
 * and mark the page as modified. Choosing a parameter set or switching integration rewrites the TI
 * fields, with the user's time held in m_nSavedTIMinutes and m_nSavedTISeconds. The values leave
 * either through OnOK and CopyToBlock or as a CPiRecord from NewRecord, which the view applies to
 * the block.
 */
#include "pages/PiPage.h"

#include <algorithm>
#include <cmath>

#include "blocks/PageRanges.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
#include "pages/core/PiRules.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resource.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CPI, CAnalogScalingPage)

namespace {

constexpr UINT kStringRealRange = 378;  // "Number between %.2f and %.2f"
constexpr int kSetValueLow = pageranges::kPiSetValueLow, kSetValueHigh = pageranges::kPiSetValueHigh;
constexpr int kManualLow = pageranges::kPiManualLow, kManualHigh = pageranges::kPiManualHigh;

// The order is that of m_ref: row 0 is the set value and row 1 the manual output. OnInitDialog and
// the constructor use the same index for both arrays.
const ReferenceRowIds kRowIds[2] = {
    {IDC_PI_SP, IDC_PI_SP_SPIN, IDC_PI_SP_REFERENCE, 0, IDC_PI_SP_BLOCK},
    {IDC_PI_MQ, IDC_PI_MQ_SPIN, IDC_PI_MQ_REFERENCE, 0, IDC_PI_MQ_BLOCK}};

}  // namespace

// A row switched back to a constant may still hold its block pointer while the page is open; OnOK
// and NewRecord drop it.
CPI::CPI() : CAnalogScalingPage(IDD_PI_PAGE, pageranges::kScaleGainLow), m_editSP(5), m_editMq(5) {
  for (int i = 0; i < 2; ++i) {
    m_ref[i].SetIds(kRowIds[i]);
    m_ref[i].m_forget = CReferenceRow::Forget::AtOk;
  }
}

void CPI::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DoScalingExchange(pDX);
  // The three edits are attached on the first pass only, and before any value moves, because KC is
  // read and written through its own edit object below.
  if (!m_editKC.m_hWnd) {
    DDX_Control(pDX, IDC_PI_KC, m_editKC);
    DDX_Control(pDX, IDC_PI_SP, m_editSP);
    DDX_Control(pDX, IDC_PI_MQ, m_editMq);
  }
  auto* pSets = static_cast<CComboBox*>(GetDlgItem(IDC_PI_PARAM_SET));
  // The list must have its entries before DDX_CBIndex selects one. Entries are added in preset
  // order, so the list index is the parameter set number that the block stores.
  if (pSets && pSets->GetCount() == 0)
    for (int i = 0; i < pagerules::kPiParamSets; ++i) pSets->AddString(pagerules::PiPresetOf(i).pszName);
  DDX_Text(pDX, IDC_PI_SP, m_nSetValue);
  DDX_Text(pDX, IDC_PI_MQ, m_nManualOutput);
  DDX_CBIndex(pDX, IDC_PI_PARAM_SET, m_nParamSet);
  // KC is a fraction, so the edit object converts it in both directions instead of a DDX_Text
  // call.
  if (pDX->m_bSaveAndValidate) m_dKC = m_editKC.GetDouble();
  else m_editKC.SetDouble(m_dKC);
  DDX_Check(pDX, IDC_PI_TI_CHECK, m_bIntegration);
  DDX_Text(pDX, IDC_PI_TI_MINUTES, m_nTIMinutes);
  // Each range check comes right after its own field's exchange, so that it tests the value just
  // read.
  DDV_MinMaxInt(pDX, m_nTIMinutes, 0, pageranges::kPiTiMinutesHigh);
  DDX_Text(pDX, IDC_PI_TI_SECONDS, m_nTISeconds);
  DDV_MinMaxInt(pDX, m_nTISeconds, 0, pageranges::kPiTiSecondsHigh);
  // The radio index is the direction: 0 for up, 1 for down, the same values OnCommand assigns on a
  // click.
  DDX_Radio(pDX, IDC_PI_UP, m_nDirection);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtect);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentive);
}

// Goes straight to CBlockPage's version and calls InitScaling itself further down, once the
// reference rows exist.
BOOL CPI::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  m_scale.ClearPending();
  // A page without a document counts as one of the newer series, so its reference buttons are
  // shown.
  const BOOL bNewer = !GetDoc() || GetDoc()->IsNewerSeries();
  for (int i = 0; i < 2; ++i) {
    CWnd* pEdit = GetDlgItem(static_cast<int>(kRowIds[i].nEdit));
    CWnd* pButton = GetDlgItem(static_cast<int>(kRowIds[i].nButton));
    if (!pEdit || !pButton) continue;
    CRect rcEdit, rcButton;
    pEdit->GetWindowRect(&rcEdit);
    pButton->GetWindowRect(&rcButton);
    // GetWindowRect gives screen coordinates, while the list is created as a child of the page and
    // needs client coordinates.
    ScreenToClient(&rcEdit);
    ScreenToClient(&rcButton);
    // The list runs from the edit to the "Reference" button, wide enough
    // for a block's entry.
    m_ref[i].CreateCombo(this, CRect(rcEdit.left, rcButton.top, rcButton.left - 4, rcButton.top + 100));
    m_ref[i].Fill(GetDoc(), m_nBlockId);
    // A row without a block cannot stay in reference form; it falls back to its constant before
    // the form is shown.
    if (!m_ref[i].m_pRefBlock) m_ref[i].m_bUseRef = FALSE;
    m_ref[i].ShowForm(this, m_ref[i].m_bUseRef);
  }
  InitScaling();
  auto spin = [this](UINT nID) { return static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))); };
  m_editKC.Setup(spin(IDC_PI_KC_SPIN), 0.0, pagerules::kKcHigh, 2);
  if (auto* p = spin(IDC_PI_TI_MINUTES_SPIN)) p->SetRange32(0, pageranges::kPiTiMinutesHigh);
  if (auto* p = spin(IDC_PI_TI_SECONDS_SPIN)) p->SetRange32(0, pageranges::kPiTiSecondsHigh);
  AttachParts({IDC_PI_TI_MINUTES, IDC_PI_TI_SECONDS});
  if (auto* p = spin(IDC_PI_SP_SPIN)) p->SetRange32(kSetValueLow, kSetValueHigh);
  if (auto* p = spin(IDC_PI_MQ_SPIN)) p->SetRange32(kManualLow, kManualHigh);
  // The series decides whether the reference buttons are visible, and m_bCanReference whether they
  // can be pressed.
  ShowIds({IDC_PI_SP_REFERENCE, IDC_PI_MQ_REFERENCE}, bNewer);
  EnableIds({IDC_PI_SP_REFERENCE, IDC_PI_MQ_REFERENCE}, m_bCanReference);
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  AddRangeTip(IDC_PI_SP, kSetValueLow, kSetValueHigh);
  AddRangeTip(IDC_PI_MQ, kManualLow, kManualHigh);
  AddRangeTip(IDC_PI_TI_MINUTES, 0, pageranges::kPiTiMinutesHigh);
  AddRangeTip(IDC_PI_TI_SECONDS, 0, pageranges::kPiTiSecondsHigh);
  AddQueryTip(IDC_PI_KC);
  // The held TI starts as the loaded time and must be set before the next call. With a preset that
  // call overwrites the fields but not these two members, so the block's own time is still held.
  m_nSavedTIMinutes = m_nTIMinutes;
  m_nSavedTISeconds = m_nTISeconds;
  OnSelchangeParamSet();
  // Only the set value may be negative; the manual output takes no minus sign.
  for (CIntNumberEdit* p : {&m_editSP, &m_editMq}) {
    p->SetMaxWholeDigits(5);
    p->AllowNegative(p == &m_editSP);
    p->ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  }
  return TRUE;
}

// KC's limits are real numbers, so its tip uses the format with two decimals; the other fields'
// tips come from the base class.
CString CPI::GetTipText(UINT nID) {
  if (nID == IDC_PI_KC) return CString::Formatted(AfxLoadUiString(kStringRealRange), 0.0, pagerules::kKcHigh);
  return CAnalogScalingPage::GetTipText(nID);
}

// Each row adds its controls for the form it currently shows, so the chain has to be rebuilt after
// every switch between constant and reference.
void CPI::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (const CReferenceRow& row : m_ref) row.AppendTabChain(this, chain);
  ChainTabOrder(GetDlgItem(IDC_RESOLUTION_X01), chain);
}

// A preset fills KC and TI, forces integration on and direction to up, and locks all of these. The
// user-defined set unlocks them and leaves the preset's values in the fields as a starting point.
void CPI::OnSelchangeParamSet() {
  auto* pSets = static_cast<CComboBox*>(GetDlgItem(IDC_PI_PARAM_SET));
  const int nSet = pSets ? pSets->GetCurSel() : -1;
  auto* pCheck = static_cast<CButton*>(GetDlgItem(IDC_PI_TI_CHECK));
  static const std::initializer_list<UINT> kKcIds = {IDC_PI_KC_LABEL, IDC_PI_KC, IDC_PI_KC_SPIN};
  static const std::initializer_list<UINT> kTiIds = {IDC_PI_TI_MINUTES, IDC_PI_TI_MINUTES_SPIN, IDC_PI_TI_SEPARATOR,
                                                     IDC_PI_TI_SECONDS, IDC_PI_TI_SECONDS_SPIN};
  if (pagerules::IsPiPreset(nSet)) {
    const pagerules::PiPreset p = pagerules::PiPresetOf(nSet);
    m_editKC.SetDouble(p.dKC);
    SetDlgItemText(IDC_PI_TI_MINUTES, CString::Formatted(u"%d", p.nMinutes));
    SetDlgItemText(IDC_PI_TI_SECONDS, CString::Formatted(u"%d", p.nSeconds));
    EnableIds(kKcIds, FALSE);
    if (pCheck) pCheck->SetCheck(BST_CHECKED);
    EnableIds({IDC_PI_TI_CHECK}, FALSE);
    EnableIds(kTiIds, FALSE);
    EnableIds({IDC_PI_TI_UNIT, IDC_PI_DIRECTION_LABEL, IDC_PI_UP, IDC_PI_DOWN}, FALSE);
    // Only the buttons are set here; m_nDirection takes the new state when DDX_Radio next reads
    // them.
    for (UINT nID : {IDC_PI_UP, IDC_PI_DOWN})
      if (auto* p = static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))))
        p->SetCheck(nID == IDC_PI_UP ? BST_CHECKED : BST_UNCHECKED);
  } else {
    // The time now in the fields becomes the held one, so switching integration off and on again
    // brings back what the user saw on leaving the preset.
    m_nSavedTIMinutes = TextToInt(GetDlgItemText(IDC_PI_TI_MINUTES));
    m_nSavedTISeconds = TextToInt(GetDlgItemText(IDC_PI_TI_SECONDS));
    EnableIds(kKcIds, TRUE);
    EnableIds({IDC_PI_TI_CHECK}, TRUE);
    // The TI fields open only while integration is checked; otherwise they show the off time and
    // stay locked.
    EnableIds(kTiIds, pCheck && pCheck->GetCheck() == BST_CHECKED);
    EnableIds({IDC_PI_TI_UNIT, IDC_PI_DIRECTION_LABEL, IDC_PI_UP, IDC_PI_DOWN}, TRUE);
  }
  SetModified(TRUE);
}

// Switching off holds the typed time and shows the off time; switching on brings the held time
// back. With 3 minutes 20 seconds typed, off and then on again gives 3 and 20.
void CPI::OnIntegration() {
  auto* pCheck = static_cast<CButton*>(GetDlgItem(IDC_PI_TI_CHECK));
  m_bIntegration = pCheck && pCheck->GetCheck() == BST_CHECKED;
  if (m_bIntegration) {
    // The "off" time held from a block stored without integration would
    // switch it off again at OK: such a block gets the starting TI back.
    if (pagerules::IsTiOffTime(m_nSavedTIMinutes, m_nSavedTISeconds)) {
      m_nSavedTIMinutes = pagerules::kTiDefaultMinutes;
      m_nSavedTISeconds = pagerules::kTiDefaultSeconds;
    }
    SetDlgItemText(IDC_PI_TI_MINUTES, CString::Formatted(u"%d", m_nSavedTIMinutes));
    SetDlgItemText(IDC_PI_TI_SECONDS, CString::Formatted(u"%d", m_nSavedTISeconds));
  } else {
    // The fields must be read before the off time is written over them, or the user's time would
    // be lost.
    m_nSavedTIMinutes = TextToInt(GetDlgItemText(IDC_PI_TI_MINUTES));
    m_nSavedTISeconds = TextToInt(GetDlgItemText(IDC_PI_TI_SECONDS));
    SetDlgItemText(IDC_PI_TI_MINUTES, CString::Formatted(u"%d", pagerules::kTiOffMinutes));
    SetDlgItemText(IDC_PI_TI_SECONDS, CString::Formatted(u"%d", pagerules::kTiOffSeconds));
  }
  EnableIds({IDC_PI_TI_MINUTES, IDC_PI_TI_MINUTES_SPIN, IDC_PI_TI_SEPARATOR, IDC_PI_TI_SECONDS, IDC_PI_TI_SECONDS_SPIN},
            m_bIntegration);
  SetModified(TRUE);
}

BOOL CPI::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The reference rows see each command first, so their buttons and lists need no case below.
  if (OnReferenceCommand(m_ref, nID, nCode)) return TRUE;
  // EN_UPDATE comes before the changed text is drawn, so an out-of-range value is corrected here.
  // KC is a fraction and uses its own edit's check instead of the integer one.
  if (nCode == EN_UPDATE) {
    switch (nID) {
      case IDC_PI_SP: HoldIntEdit(nID, kSetValueLow, kSetValueHigh); return TRUE;
      case IDC_PI_MQ: HoldIntEdit(nID, kManualLow, kManualHigh); return TRUE;
      case IDC_PI_KC: m_editKC.HoldToRange(); return TRUE;
      default: break;
    }
  }
  if (nCode == EN_CHANGE && (nID == IDC_PI_SP || nID == IDC_PI_MQ || nID == IDC_PI_KC || nID == IDC_PI_TI_MINUTES ||
                             nID == IDC_PI_TI_SECONDS)) {
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && nID == IDC_PI_PARAM_SET) {
    OnSelchangeParamSet();
    return TRUE;
  }
  if (nCode == BN_CLICKED) {
    switch (nID) {
      case IDC_PI_TI_CHECK: OnIntegration(); return TRUE;
      case IDC_PI_UP:
      case IDC_PI_DOWN:
        m_nDirection = nID == IDC_PI_DOWN;
        SetModified(TRUE);
        return TRUE;
      case IDC_PROTECTION: SetModified(TRUE); return TRUE;
      default: break;
    }
  }
  return CAnalogScalingPage::OnCommand(wParam, lParam);
}

BOOL CPI::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // KC's spin button steps a fraction, so the edit handles the notification, and the page only
  // records the change.
  if (m_editKC.HandleSpinNotify(IDC_PI_KC_SPIN, lParam, pResult)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CAnalogScalingPage::OnNotify(wParam, lParam, pResult);
}

// Pending scaling edits and unused block pointers are settled before the base class finishes.
void CPI::OnOK() {
  SyncRangeAndGain();
  for (CReferenceRow& row : m_ref)
    if (!row.m_bUseRef) row.m_pRefBlock = nullptr;
  CAnalogScalingPage::OnOK();
  // In the user-defined set, typing the off time means no integration, so the check is cleared to
  // agree with it. Presets keep theirs.
  if (m_nParamSet == pagerules::kPiUserDefined && m_bIntegration &&
      pagerules::IsTiOffTime(m_nTIMinutes, m_nTISeconds))
    m_bIntegration = FALSE;
}

// A block of another class leaves the page's values as they are.
void CPI::CopyFromBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingFromBlock(*a);
  m_nSetValue = a->m_nThreshold1;
  m_nManualOutput = a->m_nThreshold2;
  // The set is used as a list index, so a stored -1 becomes 0 and a number too high becomes the
  // user-defined set.
  m_nParamSet = std::clamp(a->m_nPiSet, 0, pagerules::kPiUserDefined);
  // The finite test comes first because clamp lets a NaN through. A NaN or an infinity gives 0,
  // and so does -1.5.
  m_dKC = std::isfinite(a->m_dKC) ? std::clamp(a->m_dKC, 0.0, pagerules::kKcHigh) : 0.0;
  m_bIntegration = a->m_nTiCheck != 0;
  m_nTIMinutes = a->m_nTiMinutes;
  m_nTISeconds = a->m_nTiSeconds;
  // Any nonzero value becomes 1, because the radio group has just two buttons.
  m_nDirection = a->m_nOption2 != 0;
  // The current values are only carried along for NewRecord; CopyToBlock does not write them.
  m_nCurValue1 = CurValue1(*a);
  m_nCurValue2 = CurValue2(*a);
  m_bProtect = Param3(b) != 0;
  m_bRetentive = Param2(b) != 0;
  CopyReferencesFromBlock(m_ref, b);
}

// Mirrors CopyFromBlock field by field; the set value and the manual output share the block's two
// threshold fields, so a changed mapping must change in both, and in the record.
void CPI::CopyToBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingToBlock(*a);
  a->m_nThreshold1 = m_nSetValue;
  a->m_nThreshold2 = m_nManualOutput;
  a->m_nPiSet = m_nParamSet;
  a->m_dKC = m_dKC;
  a->m_nTiCheck = m_bIntegration;
  a->m_nTiMinutes = m_nTIMinutes;
  a->m_nTiSeconds = m_nTISeconds;
  a->m_nOption2 = m_nDirection;
  Param2(b) = m_bRetentive;
  Param3(b) = m_bProtect;
  CopyReferencesToBlock(m_ref, b);
}

// Packs the same values for a modeless Apply without touching the block.
std::unique_ptr<CPageRecord> CPI::NewRecord() {
  SyncRangeAndGain();
  for (CReferenceRow& row : m_ref)
    if (!row.m_bUseRef) row.m_pRefBlock = nullptr;
  auto r = std::make_unique<CPiRecord>();
  r->nRetentivity = m_bRetentive;
  r->nParamSet = m_nParamSet;
  r->dKC = m_dKC;
  r->nTiCheck = m_bIntegration;
  r->nTiMinutes = m_nTIMinutes;
  r->nTiSeconds = m_nTISeconds;
  r->nDirection = m_nDirection;
  FillRecord(*r, m_nSetValue, m_nManualOutput, m_bProtect, m_ref, m_nCurValue1, m_nCurValue2);
  return r;
}

// The class alone is not enough, as other block types share CBlockAnalog; the type number settles
// it.
BOOL CPiRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockAnalog*>(&b) && b.m_nType == 818;
}

void CPiRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  // The unchecked cast relies on FitsBlock, which CPageRecord::Apply asks before it calls this.
  auto& a = static_cast<CBlockAnalog&>(b);
  ApplyCommon(a);
  a.m_nPiSet = nParamSet;
  a.m_dKC = dKC;
  a.m_nTiCheck = nTiCheck;
  a.m_nTiMinutes = nTiMinutes;
  a.m_nTiSeconds = nTiSeconds;
  a.m_nOption2 = nDirection;
}
