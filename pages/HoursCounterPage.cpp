/*
 * Edits the MI and OT times of the hours counter, each in hours and minutes, and merges them into
 * a counter that may be running. CopyFromBlock loads the members, the dialog edits them, and OnOK
 * tidies the MI value for the case that another block supplies it. NewRecord packs the result, and
 * CHoursCounterRecord::ApplyFields passes it with the block's present state through
 * ApplyHoursCounter, which settles new settings and counts together. On an older series the page
 * falls back to whole hours without a reference.
 */
#include "pages/HoursCounterPage.h"

#include "blocks/BlockCounter.h"
#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
#include "pages/core/CounterRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CHoursCounter, CBlockPage)

CHoursCounter::CHoursCounter() : CBlockPage(IDD_HOURS_COUNTER_PAGE) {
  m_ref.SetIds({IDC_MI_HOURS, IDC_MI_HOURS_SPIN, IDC_MI_REFERENCE, IDC_MI_GROUP, IDC_MI_BLOCK});
  // The constant is spread over two edits, so all five controls are named as the constant form,
  // not just the hours edit and spin given to SetIds.
  m_ref.m_constantIds = {IDC_MI_HOURS, IDC_MI_HOURS_SPIN, IDC_MI_SEPARATOR, IDC_MI_MINUTES, IDC_MI_MINUTES_SPIN};
  // Below the check boxes at the bottom edge, not over them.
  m_nValueBox = ValueBox::Low;
}

void CHoursCounter::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
  DDX_Text(pDX, IDC_MI_HOURS, m_nMIHours);
  DDV_MinMaxInt(pDX, m_nMIHours, 0, pagerules::kMaxMIHours);
  DDX_Text(pDX, IDC_OT_HOURS, m_nOTHours);
  DDV_MinMaxInt(pDX, m_nOTHours, 0, pagerules::kMaxOTHours);
  DDX_Check(pDX, IDC_HOLD_OUTPUT, m_bHoldOutput);
  // The minutes are exchanged on older series too, where their fields are hidden; that way the
  // loaded values come back unchanged.
  DDX_Text(pDX, IDC_MI_MINUTES, m_nMIMinutes);
  DDV_MinMaxInt(pDX, m_nMIMinutes, 0, pagerules::kMaxCounterMinutes);
  DDX_Text(pDX, IDC_OT_MINUTES, m_nOTMinutes);
  DDV_MinMaxInt(pDX, m_nOTMinutes, 0, pagerules::kMaxCounterMinutes);
}

BOOL CHoursCounter::IsNewer() const {
  CFenraDoc* pDoc = GetDoc();
  return !pDoc || pDoc->IsNewerSeries();
}

BOOL CHoursCounter::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  m_ref.CreateCombo(this, CReferenceRow::SpanComboRect(this, IDC_MI_HOURS, IDC_MI_MINUTES_SPIN, 200));
  const struct {
    UINT nSpin;
    int nMax;
  } kSpins[] = {{IDC_MI_HOURS_SPIN, pagerules::kMaxMIHours},
                {IDC_OT_HOURS_SPIN, pagerules::kMaxOTHours},
                {IDC_MI_MINUTES_SPIN, pagerules::kMaxCounterMinutes},
                {IDC_OT_MINUTES_SPIN, pagerules::kMaxCounterMinutes}};
  for (const auto& s : kSpins)
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(s.nSpin)))) p->SetRange32(0, s.nMax);
  // The limits count characters, not values: two digits admit 99, so the range itself is left to
  // the DDV checks.
  const struct {
    UINT nEdit;
    int nChars;
  } kLimits[] = {{IDC_MI_HOURS, 4}, {IDC_OT_HOURS, 5}, {IDC_MI_MINUTES, 2}, {IDC_OT_MINUTES, 2}};
  for (const auto& l : kLimits)
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(l.nEdit)))) p->LimitText(l.nChars);
  AttachParts({IDC_MI_HOURS, IDC_MI_MINUTES});
  AttachParts({IDC_OT_HOURS, IDC_OT_MINUTES});
  if (!IsNewer()) {
    // Whole hours only, and no reference: the minutes the block holds are
    // kept as they are.
    m_ref.m_bUseRef = FALSE;
    // With the pointer cleared, NewRecord sends the hours as typed instead of 0.
    m_ref.m_pRefBlock = nullptr;
    m_ref.ShowForm(this, FALSE);
    // This has to follow ShowForm, since the constant form includes the minutes and would show
    // them again.
    ShowIds({IDC_MI_REFERENCE, IDC_MI_SEPARATOR, IDC_MI_MINUTES, IDC_MI_MINUTES_SPIN, IDC_MI_UNIT, IDC_OT_SEPARATOR,
             IDC_OT_MINUTES, IDC_OT_MINUTES_SPIN, IDC_OT_UNIT},
            FALSE);
    if (m_ref.m_cbBlock.GetSafeHwnd()) m_ref.m_cbBlock.ShowWindow(SW_HIDE);
  } else {
    m_ref.ShowForm(this, m_ref.m_bUseRef);
    m_ref.Fill(GetDoc(), m_nBlockId);
  }
  EnableIds({IDC_MI_REFERENCE}, m_bCanReference);
  UpdateUnitLabel();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    AddRangeTip(IDC_MI_HOURS, 0, pagerules::kMaxMIHours);
    AddRangeTip(IDC_OT_HOURS, 0, pagerules::kMaxOTHours);
    AddRangeTip(IDC_MI_MINUTES, 0, pagerules::kMaxCounterMinutes);
    AddRangeTip(IDC_OT_MINUTES, 0, pagerules::kMaxCounterMinutes);
  }
  return TRUE;
}

// The text depends on m_bUseRef, so this has to run after the flag has changed: a reference reads
// in hours, a constant in hours and minutes.
void CHoursCounter::UpdateUnitLabel() {
  SetDlgItemText(IDC_MI_UNIT, m_ref.m_bUseRef ? PageText(169, u"Hours") : PageText(1245, u"Hours(h:m)"));
}

void CHoursCounter::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  m_ref.AppendTabChain(this, chain, {IDC_MI_HOURS, IDC_MI_MINUTES});
  for (UINT nID : {IDC_OT_HOURS, IDC_OT_MINUTES, IDC_HOLD_OUTPUT, IDC_PROTECTION})
    chain.push_back(GetDlgItem(static_cast<int>(nID)));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

BOOL CHoursCounter::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_MI_REFERENCE) {
    m_ref.Toggle(this, GetDoc());
    UpdateUnitLabel();
    UpdateTabOrder();
    SetModified(TRUE);
    return TRUE;
  }
  if (nCode == CBN_SELCHANGE && nID == IDC_MI_BLOCK) {
    m_ref.TakeSelection(GetDoc());
    SetModified(TRUE);
    return TRUE;
  }
  if ((nCode == EN_CHANGE && (nID == IDC_MI_HOURS || nID == IDC_OT_HOURS)) ||
      (nCode == BN_CLICKED && (nID == IDC_HOLD_OUTPUT || nID == IDC_RETENTIVITY || nID == IDC_PROTECTION)))
    SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

void CHoursCounter::OnOK() {
  m_ref.Normalise(m_nMIHours);
  // Normalise gets only the hours, so the minutes of a referenced interval are cleared here.
  // Otherwise 100:30 would leave 30 minutes beside the reference.
  if (m_ref.m_bUseRef) m_nMIMinutes = 0;
  CBlockPage::OnOK();
}

void CHoursCounter::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_MI_REFERENCE, IDC_MI_GROUP, IDC_OT_GROUP,
                IDC_OT_UNIT, IDC_HOLD_OUTPUT});
  // The interval's unit follows the reference in both languages.
  UpdateUnitLabel();
}

void CHoursCounter::CopyFromBlock(CBlockObj& b) {
  m_nMIHours = Param5(b);
  m_nMIMinutes = Param4(b);
  m_nOTHours = ParamArr(b, 1);
  m_nOTMinutes = ParamArr(b, 0);
  m_bHoldOutput = ParamArr(b, 4);
  m_bProtection = Param3(b);
  m_ref.m_pRefBlock = b.m_pRefBlock[0];
  // The form follows the pointer and not Param8, so a block that refers to no other block opens
  // with its constant.
  m_ref.m_bUseRef = b.m_pRefBlock[0] != nullptr;
}

void CHoursCounter::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nMIHours;
  Param4(b) = m_nMIMinutes;
  ParamArr(b, 1) = m_nOTHours;
  ParamArr(b, 0) = m_nOTMinutes;
  ParamArr(b, 4) = m_bHoldOutput;
  Param3(b) = m_bProtection;
  Param8(b) = m_ref.m_bUseRef;
  b.m_pRefBlock[0] = m_ref.m_pRefBlock;
}

std::unique_ptr<CPageRecord> CHoursCounter::NewRecord() {
  auto r = std::make_unique<CHoursCounterRecord>();
  if (!m_ref.m_bUseRef) m_ref.m_pRefBlock = nullptr;
  // A referenced block supplies the interval, so 250:30 goes out as 0:0 together with the pointer;
  // a constant goes out unchanged with a null pointer.
  r->nMIHours = m_ref.m_pRefBlock ? 0 : m_nMIHours;
  r->nMIMinutes = m_ref.m_pRefBlock ? 0 : m_nMIMinutes;
  r->nOTHours = m_nOTHours;
  r->nOTMinutes = m_nOTMinutes;
  r->nHoldOutput = m_bHoldOutput;
  r->nProtection = m_bProtection;
  r->nUseRef = m_ref.m_bUseRef;
  r->pRef = m_ref.m_pRefBlock;
  return r;
}

BOOL CHoursCounterRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockHCOUNTER*>(&b) != nullptr;
}

void CHoursCounterRecord::ApplyFields(CFenraView* pView, CBlockObj& b) const {
  // This cast is unchecked and needs a block that FitsBlock accepts.
  auto& h = static_cast<CBlockHCOUNTER&>(b);
  pagerules::HoursCounterRun before;
  before.nMIHours = Param5(b);
  before.nMIMinutes = Param4(b);
  before.nStartHours = ParamArr(b, 1);
  before.nStartMinutes = ParamArr(b, 0);
  before.nIntervalTaken = h.m_nMiTarget;
  before.nRemaining = h.m_nMn;
  before.nOperating = h.m_nOt;
  before.nOperatingMark = h.m_nOtMark;
  // Only the four settings are filled in; the running values keep their defaults, because the page
  // does not edit them.
  pagerules::HoursCounterRun page;
  page.nMIHours = nMIHours;
  page.nMIMinutes = nMIMinutes;
  page.nStartHours = nOTHours;
  page.nStartMinutes = nOTMinutes;
  pagerules::HoursCounterInputs in;
  in.bSimulating = pView && pView->IsSimulating();
  // This reads the reference the block had before the change. The new one is stored only further
  // down, and moving that store up would alter what ApplyHoursCounter is told.
  in.bReferenced = b.m_pRefBlock[0] != nullptr;
  in.bResetOn = b.m_nPinValue[0] != 0;
  in.bResetAllOn = b.m_nPinValue[2] != 0;
  const pagerules::HoursCounterRun after = pagerules::ApplyHoursCounter(before, page, in);
  // What goes back is the result of ApplyHoursCounter, not the page's own figures, so settings and
  // counts come from the same decision.
  Param5(b) = after.nMIHours;
  Param4(b) = after.nMIMinutes;
  ParamArr(b, 1) = after.nStartHours;
  ParamArr(b, 0) = after.nStartMinutes;
  h.m_nMn = after.nRemaining;
  h.m_nOt = after.nOperating;
  h.m_nOtMark = after.nOperatingMark;
  Param8(b) = nUseRef;
  b.m_pRefBlock[0] = pRef;
  ParamArr(b, 4) = nHoldOutput;
  Param3(b) = nProtection;
}
