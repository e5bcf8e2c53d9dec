/*
 * Runs the pulse width modulator's page: scaling, two thresholds, a fast output and a period that
 * is either typed or taken from another block. CopyFromBlock loads the members and DoDataExchange
 * shows and reads them. The handlers under OnCommand keep the period's second part within its time
 * base and the third time base's text in step with the output. Both ways out, OnOK followed by
 * CopyToBlock and NewRecord for a modeless Apply, first call NormalisePeriod, so that a typed time
 * and a reference never leave the page together.
 */
#include "pages/PwmPage.h"

#include <algorithm>

#include "blocks/PageRanges.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "pages/core/PageRules.h"
#include "pages/core/PwmRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CPWM, CAnalogScalingPage)

namespace {

constexpr int kThresholdLow = pageranges::kPwmThresholdLow, kThresholdHigh = pageranges::kPwmThresholdHigh;
// The order matches m_editThreshold, low before high, since the edits are attached by index.
constexpr UINT kThresholdIds[2] = {IDC_PWM_RANGE_LOW, IDC_PWM_RANGE_HIGH};
constexpr WORD kFastBaseKey = 48601;  // "100ms:ms"
constexpr WORD kDisableKey = 48602;   // "Disable"

// The third time base has two readings: the chosen output decides whether it counts in 100 ms
// steps or in seconds.
CString ThirdTimeBaseText(int nHighSpeedOut) {
  return pagerules::PwmFastBase(nHighSpeedOut) ? PageText(kFastBaseKey, u"100ms:ms")
                                                : PageText(172, u"Seconds(s:1/100s)");
}

}  // namespace

CPWM::CPWM() : CAnalogScalingPage(IDD_PWM_PAGE, pageranges::kScaleGainLow) {
  m_period.SetIds({IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MAJOR_SPIN, IDC_PWM_PERIOD_REFERENCE, 0, IDC_PWM_PERIOD_BLOCK});
  // The typed form of the period has more controls than a plain row, so all six are listed to be
  // switched together with it.
  m_period.m_constantIds = {IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MAJOR_SPIN, IDC_PWM_PERIOD_COLON,
                            IDC_PWM_PERIOD_MINOR, IDC_PWM_PERIOD_MINOR_SPIN, IDC_PWM_TIME_BASE};
}

// Returns the base now in the list, which during a selection change is already newer than
// m_nTimeBase. Without the list the member serves.
int CPWM::ShownTimeBase() const {
  auto* p = static_cast<CComboBox*>(GetDlgItem(IDC_PWM_TIME_BASE));
  return p ? p->GetCurSel() : m_nTimeBase;
}

void CPWM::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DoScalingExchange(pDX);
  // The threshold edits are attached once, on the first exchange.
  if (!m_editThreshold[0].m_hWnd)
    for (int i = 0; i < 2; ++i) DDX_Control(pDX, static_cast<int>(kThresholdIds[i]), m_editThreshold[i]);
  auto* pOut = static_cast<CComboBox*>(GetDlgItem(IDC_PWM_HIGH_SPEED_OUT));
  if (pOut && pOut->GetCount() == 0) {
    // The list index is the stored output number, so Q2 is 2, and the entry that disables the
    // output must stay last.
    for (const char16_t* psz : {u"Q0", u"Q1", u"Q2", u"Q3"}) pOut->AddString(psz);
    pOut->AddString(PageText(kDisableKey, u"Disable"));
  }
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_PWM_TIME_BASE));
  if (pBase && pBase->GetCount() == 0) {
    pBase->AddString(PageText(1245, u"Hours(h:m)"));
    pBase->AddString(PageText(171, u"Minutes(m:s)"));
    // The text needs the loaded output number, because the output list has not been given its
    // selection yet at this point.
    pBase->AddString(ThirdTimeBaseText(m_nHighSpeedOut));
  }
  DDX_Text(pDX, IDC_PWM_RANGE_LOW, m_nThresholdLow);
  DDX_Text(pDX, IDC_PWM_RANGE_HIGH, m_nThresholdHigh);
  DDX_CBIndex(pDX, IDC_PWM_HIGH_SPEED_OUT, m_nHighSpeedOut);
  DDX_Text(pDX, IDC_PWM_PERIOD_MAJOR, m_nPeriodMajor);
  // A referenced period's fields are hidden: only a typed period is checked.
  if (!m_period.m_bUseRef) DDV_MinMaxInt(pDX, m_nPeriodMajor, 0, pagerules::kPwmPeriodPartHigh);
  // The time base goes first: setting the second field holds it to the
  // base's range, and until then the list shows its first base, hours.
  DDX_CBIndex(pDX, IDC_PWM_TIME_BASE, m_nTimeBase);
  DDX_Text(pDX, IDC_PWM_PERIOD_MINOR, m_nPeriodMinor);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtect);
}

// Creates the two lists of the reference form, fills them, and only then shows the form that fits
// the loaded period.
BOOL CPWM::OnInitDialog() {
  CBlockPage::OnInitDialog();
  m_scale.ClearPending();
  ApplyNameRule();
  // The unit list lies where the time-base list is, a tenth of its width to
  // the right; the block list from the first field to just before it.
  CWnd* pBase = GetDlgItem(IDC_PWM_TIME_BASE);
  CWnd* pMajor = GetDlgItem(IDC_PWM_PERIOD_MAJOR);
  if (pBase && pMajor) {
    CRect rcBase, rcMajor;
    pBase->GetWindowRect(&rcBase);
    pMajor->GetWindowRect(&rcMajor);
    ScreenToClient(&rcBase);
    ScreenToClient(&rcMajor);
    // The gap keeps the two lists apart. A time-base list 60 wide at 100 puts the unit list at
    // 106, and the block list ends at 104.
    rcBase.left += rcBase.Width() / 10;
    m_cbUnit.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                    CRect(rcBase.left, rcBase.top, rcBase.right, rcBase.top + 100), this, IDC_PWM_REF_UNIT);
    m_cbUnit.AddString(PageText(173, u"Minutes"));
    m_cbUnit.AddString(PageText(174, u"Seconds"));
    m_cbUnit.AddString(PageText(1212, u"MilliSeconds"));
    m_period.CreateCombo(this, CRect(rcMajor.left, rcMajor.top, rcBase.left - 2, rcMajor.top + 200));
  }
  // Without a block there is nothing to refer to, so the page opens with the typed period and the
  // first unit.
  if (!m_period.m_pRefBlock) {
    m_period.m_bUseRef = FALSE;
    m_nRefUnit = 0;
  }
  m_period.Fill(GetDoc(), m_nBlockId);
  m_cbUnit.SetCurSel(std::clamp(m_nRefUnit, 0, 2));

  InitScaling();
  auto spin = [this](UINT nID) { return static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))); };
  for (UINT nID : {IDC_PWM_RANGE_LOW_SPIN, IDC_PWM_RANGE_HIGH_SPIN})
    if (auto* p = spin(nID)) p->SetRange32(kThresholdLow, kThresholdHigh);
  // Both spin buttons get the full range; the narrower limit some time bases put on the second
  // part is enforced on typing, in OnCommand.
  for (UINT nID : {IDC_PWM_PERIOD_MAJOR_SPIN, IDC_PWM_PERIOD_MINOR_SPIN})
    if (auto* p = spin(nID)) p->SetRange32(0, pagerules::kPwmPeriodPartHigh);
  for (UINT nID : {IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MINOR})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(2);
  AttachParts({IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MINOR});
  EnableIds({IDC_PWM_PERIOD_REFERENCE}, m_bCanReference);
  ShowPeriodForm();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  for (UINT nID : kThresholdIds) AddRangeTip(nID, kThresholdLow, kThresholdHigh);
  AddRangeTip(IDC_PWM_PERIOD_MAJOR, 0, pagerules::kPwmPeriodPartHigh);
  // The limit of the second part changes with the time base, so its tip is asked for when needed
  // instead of being fixed here.
  AddQueryTip(IDC_PWM_PERIOD_MINOR);
  for (CIntNumberEdit& e : m_editThreshold) {
    e.SetMaxWholeDigits(5);
    e.AllowNegative(TRUE);
    e.ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  }
  return TRUE;
}

// Works out the hint from the base shown at that moment, so it stays right after a change that has
// not been applied.
CString CPWM::GetTipText(UINT nID) {
  if (nID == IDC_PWM_PERIOD_MINOR) return RangeHint(0, pagerules::PwmMinorHigh(ShownTimeBase()));
  return CAnalogScalingPage::GetTipText(nID);
}

// The unit list is not among the row's controls and has to be shown or hidden by hand along with
// it.
void CPWM::ShowPeriodForm() {
  m_period.ShowForm(this, m_period.m_bUseRef);
  m_cbUnit.ShowWindow(m_period.m_bUseRef ? SW_SHOW : SW_HIDE);
}

// Only the controls of the visible form join the chain, followed by the reference button, which
// both forms share.
void CPWM::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  if (m_period.m_bUseRef) {
    chain.push_back(&m_period.m_cbBlock);
    chain.push_back(&m_cbUnit);
  } else {
    for (UINT nID : {IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MINOR, IDC_PWM_TIME_BASE})
      chain.push_back(GetDlgItem(static_cast<int>(nID)));
  }
  chain.push_back(GetDlgItem(IDC_PWM_PERIOD_REFERENCE));
  ChainTabOrder(GetDlgItem(IDC_PWM_HIGH_SPEED_OUT), chain);
}

// Replaces just the third entry when the output changes. A list still lacking its three entries is
// left alone.
void CPWM::UpdateThirdTimeBase() {
  auto* pBase = static_cast<CComboBox*>(GetDlgItem(IDC_PWM_TIME_BASE));
  auto* pOut = static_cast<CComboBox*>(GetDlgItem(IDC_PWM_HIGH_SPEED_OUT));
  if (!pBase || !pOut || pBase->GetCount() < 3) return;
  // Deleting the selected entry would clear the selection, so it is remembered and set again after
  // the insertion.
  const int nSel = pBase->GetCurSel();
  pBase->DeleteString(2);
  pBase->InsertString(2, ThirdTimeBaseText(pOut->GetCurSel()));
  pBase->SetCurSel(nSel);
}

// Until the last assignment m_nTimeBase is the previous base, which shows whether the base really
// changed.
void CPWM::OnSelchangeTimeBase() {
  const int nNew = ShownTimeBase();
  if (nNew != m_nTimeBase) {
    const CString strMinor = GetDlgItemText(IDC_PWM_PERIOD_MINOR);
    const int nMinor = TextToInt(strMinor);
    const int nHeld = pagerules::ClampMinorPart(nMinor, nNew);
    // The field is rewritten only if the new base forces another value. An empty field stays empty
    // instead of turning into a number.
    if (!strMinor.IsEmpty() && nHeld != nMinor) SetDlgItemText(IDC_PWM_PERIOD_MINOR, CString::Formatted(u"%d", nHeld));
  }
  m_nTimeBase = nNew;
  SetModified(TRUE);
}

void CPWM::OnPeriodReference() {
  m_period.Toggle(this, GetDoc());
  // The two-digit limit is set again whenever the typed fields come back.
  if (!m_period.m_bUseRef)
    for (UINT nID : {IDC_PWM_PERIOD_MAJOR, IDC_PWM_PERIOD_MINOR})
      if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(2);
  ShowPeriodForm();
  UpdateTabOrder();
  SetModified(TRUE);
}

BOOL CPWM::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_PWM_PERIOD_REFERENCE) {
    OnPeriodReference();
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE) {
    switch (nID) {
      // Cases that break share the SetModified call below. The time base returns at once because
      // its handler has already made that call.
      case IDC_PWM_PERIOD_BLOCK: m_period.TakeSelection(GetDoc()); break;
      case IDC_PWM_TIME_BASE: OnSelchangeTimeBase(); return TRUE;
      case IDC_PWM_HIGH_SPEED_OUT: UpdateThirdTimeBase(); break;
      case IDC_PWM_REF_UNIT: break;
      // Lists this page does not know go to the base class without being counted as a change here.
      default: return CAnalogScalingPage::OnCommand(wParam, lParam);
    }
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == EN_UPDATE) {
    switch (nID) {
      case IDC_PWM_RANGE_LOW:
      case IDC_PWM_RANGE_HIGH: HoldIntEdit(nID, kThresholdLow, kThresholdHigh); return TRUE;
      case IDC_PWM_PERIOD_MINOR: {
        const int nHigh = pagerules::PwmMinorHigh(ShownTimeBase());
        // The text is held only for a base whose limit is below the general one for period parts.
        if (nHigh < pagerules::kPwmPeriodPartHigh) HoldIntEdit(nID, 0, nHigh);
        return TRUE;
      }
      default: break;
    }
  }
  if (nCode == EN_CHANGE && (nID == IDC_PWM_RANGE_LOW || nID == IDC_PWM_RANGE_HIGH || nID == IDC_PWM_PERIOD_MAJOR ||
                             nID == IDC_PWM_PERIOD_MINOR)) {
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_PROTECTION) {
    SetModified(TRUE);
    return TRUE;
  }
  return CAnalogScalingPage::OnCommand(wParam, lParam);
}

// Leaves the period in one of two states. With a block chosen, the typed parts become 0 and the
// unit counts; otherwise the reference is cleared and the unit becomes 0. So 5:30 with a leftover
// unit 2 leaves as 5:30 with unit 0, and a reference leaves as 0:0 with its unit.
void CPWM::NormalisePeriod() {
  if (m_period.m_bUseRef && m_period.m_pRefBlock) {
    m_nPeriodMajor = 0;
    m_nPeriodMinor = 0;
    // A list without a selection reports -1, which becomes 0; if the list was never created, the
    // loaded unit stays.
    m_nRefUnit = m_cbUnit.GetSafeHwnd() ? std::max(0, m_cbUnit.GetCurSel()) : m_nRefUnit;
  } else {
    m_period.m_bUseRef = FALSE;
    m_period.m_pRefBlock = nullptr;
    m_nRefUnit = 0;
  }
}

// The period is settled before the base class finishes, as NewRecord does before packing.
void CPWM::OnOK() {
  SyncRangeAndGain();
  NormalisePeriod();
  CAnalogScalingPage::OnOK();
}

void CPWM::CopyFromBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingFromBlock(*a);
  m_nThresholdLow = a->m_nThreshold1;
  m_nThresholdHigh = a->m_nThreshold2;
  // The value serves as a list index: a negative one becomes Q0, and one beyond the list counts as
  // disabled.
  m_nHighSpeedOut = std::clamp(AnalogPar14(*a), 0, pagerules::kPwmOutputDisabled);
  // The second part lies in Param4, before the first part in Param5; the three places that write
  // them must keep this order.
  m_nPeriodMinor = Param4(b);
  m_nPeriodMajor = Param5(b);
  m_nTimeBase = pagerules::ShownTimeBase(Param6(b));
  m_nRefUnit = std::clamp(Param7(b), 0, 2);
  m_period.m_pRefBlock = b.m_pRefBlock[0];
  // The pointer alone decides between reference and typed period; Param8, which CopyToBlock
  // writes, is not read here.
  m_period.m_bUseRef = b.m_pRefBlock[0] != nullptr;
  m_bProtect = Param3(b) != 0;
  m_nCurValue1 = CurValue1(*a);
  m_nCurValue2 = CurValue2(*a);
}

// Relies on NormalisePeriod having run, so that the flag in Param8 and the block pointer agree.
void CPWM::CopyToBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingToBlock(*a);
  a->m_nThreshold1 = m_nThresholdLow;
  a->m_nThreshold2 = m_nThresholdHigh;
  AnalogPar14(*a) = m_nHighSpeedOut;
  Param4(b) = m_nPeriodMinor;
  Param5(b) = m_nPeriodMajor;
  Param6(b) = m_nTimeBase;
  Param7(b) = m_nRefUnit;
  Param8(b) = m_period.m_bUseRef;
  b.m_pRefBlock[0] = m_period.m_pRefBlock;
  Param3(b) = m_bProtect;
}

// Collects the values for a modeless Apply and leaves writing them to CPwmRecord.
std::unique_ptr<CPageRecord> CPWM::NewRecord() {
  SyncRangeAndGain();
  NormalisePeriod();
  auto r = std::make_unique<CPwmRecord>();
  r->nHighSpeedOut = m_nHighSpeedOut;
  r->nPeriodMajor = m_nPeriodMajor;
  r->nPeriodMinor = m_nPeriodMinor;
  r->nTimeBase = m_nTimeBase;
  r->nRefUnit = m_nRefUnit;
  FillScaling(*r);
  r->nThreshold1 = m_nThresholdLow;
  r->nThreshold2 = m_nThresholdHigh;
  r->nProtection = m_bProtect;
  // Only the first reference slot is filled; the modulator has no use for the second.
  r->nRefFlag[0] = m_period.m_bUseRef;
  r->pRef[0] = m_period.m_pRefBlock;
  r->nCurValue1 = m_nCurValue1;
  r->nCurValue2 = m_nCurValue2;
  // Comes last because it works on the finished record.
  ApplyScalingLive(*r);
  return r;
}

// Other blocks share the analog class, so the type number must match too; the cast in ApplyFields
// depends on this test.
BOOL CPwmRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockAnalog*>(&b) && b.m_nType == 819;
}

void CPwmRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  auto& a = static_cast<CBlockAnalog&>(b);
  // The modulator has no retentivity and one reference: the block keeps its
  // own second reference and retentivity.
  const int nRetentivity = Param2(b), nRefFlag2 = Param12(b);
  CBlockObj* pRef2 = b.m_pRefBlock[1];
  ApplyCommon(a);
  // Must follow ApplyCommon, so that whatever it put into these fields is undone.
  Param2(b) = nRetentivity;
  Param12(b) = nRefFlag2;
  b.m_pRefBlock[1] = pRef2;
  // These five are the modulator's own fields, written to the same places as in CopyToBlock.
  AnalogPar14(a) = nHighSpeedOut;
  Param4(b) = nPeriodMinor;
  Param5(b) = nPeriodMajor;
  Param6(b) = nTimeBase;
  Param7(b) = nRefUnit;
}
