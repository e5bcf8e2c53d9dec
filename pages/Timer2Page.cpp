/*
 * Edits timers with two times, keeping the high time at index 0 and the low time at index 1 in the
 * page, the record and the field tables alike. CTimeFieldPage does the editing of both fields; the
 * code here adds the pulse-cycle list and fits captions, check boxes and rows to the block type.
 * CopyFromBlock and CopyToBlock move values between a block and the page. For a running block,
 * NewRecord takes a copy of the page and CTimer2Record::ApplyFields writes it later. The block
 * type decides which parameters are read and written, so it must be set before copying.
 */
#include "pages/Timer2Page.h"

#include "blocks/BlockFields.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "pages/core/Timer2Rules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CSpecialFunPar2, CTimeFieldPage)

namespace {

constexpr WORD kPulseLabelKey = 45201;  // "Number of pulse cycle"

// These tables say where each time lives in the block; the pages and the record share them, so
// both reach the same parameters.
const TimeBlockFields& kHighFields = TimeFieldsOf(BLOCK_TYPE_MPLR)[0];
const TimeBlockFields& kLowFields = TimeFieldsOf(BLOCK_TYPE_MPLR)[1];

}  // namespace

CSpecialFunPar2::CSpecialFunPar2()
    : CTimeFieldPage(IDD_TIMER2_PAGE,
                     {{IDC_TIME_GROUP, IDC_TIME_MAJOR, IDC_SPIN_MAJOR, IDC_TIME_SEPARATOR, IDC_TIME_MINOR, IDC_SPIN_MINOR,
                       IDC_TIME_BASE, IDC_TIME_REFERENCE, IDC_REF_UNIT, IDC_REF_BLOCK, 0},
                      {IDC_TL_GROUP, IDC_TL_MAJOR, IDC_TL_SPIN_MAJOR, IDC_TL_SEPARATOR, IDC_TL_MINOR, IDC_TL_SPIN_MINOR,
                       IDC_TL_BASE, IDC_TL_REFERENCE, IDC_TL_REF_UNIT, IDC_TL_REF_BLOCK, 1}}) {
  m_tailTabIds = {IDC_PULSE_CYCLES, IDC_RETENTIVITY, IDC_PROTECTION};
  m_bDropRefsNotOffered = TRUE;
}

void CSpecialFunPar2::DoDataExchange(CDataExchange* pDX) {
  CTimeFieldPage::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_PULSE_CYCLES, m_nPulseCycles);
}

BOOL CSpecialFunPar2::OnInitDialog() {
  // Filled before the base class initialises the dialog, because loading the members into the
  // controls selects m_nPulseCycles, and an empty list has nothing to select. Index 2, for
  // example, shows "3". The count test prevents a second set of entries when the list already has
  // some.
  if (auto* pCycles = static_cast<CComboBox*>(GetDlgItem(IDC_PULSE_CYCLES)); pCycles && pCycles->GetCount() == 0)
    for (int n = 1; n <= 9; ++n) pCycles->AddString(CString::Formatted(u"%d", n));
  CTimeFieldPage::OnInitDialog();
  LayOutForType();
  return TRUE;
}

// Types with pulse cycles keep the dialog's own layout. For the others the pulse row is hidden and
// the check boxes close the gap: without retentivity, protection takes that box's place; otherwise
// both move up by 15, so a top of 120 becomes 105.
void CSpecialFunPar2::LayOutForType() {
  const pagerules::Timer2Captions c = pagerules::Timer2CaptionsOf(m_nBlockType);
  SetDlgItemText(IDC_TIME_GROUP, PageText(c.nKeyHigh, c.pszHigh));
  SetDlgItemText(IDC_TL_GROUP, PageText(c.nKeyLow, c.pszLow));
  if (pagerules::HasPulseCycles(m_nBlockType)) return;
  ShowIds({IDC_PULSE_LABEL, IDC_PULSE_CYCLES}, FALSE);
  CWnd* pRetentivity = GetDlgItem(IDC_RETENTIVITY);
  CWnd* pProtection = GetDlgItem(IDC_PROTECTION);
  if (!pRetentivity || !pProtection) return;
  CRect rcRetentivity, rcProtection;
  // Both places are read before either box moves, since protection may take over the rectangle of
  // retentivity.
  pRetentivity->GetWindowRect(&rcRetentivity);
  pProtection->GetWindowRect(&rcProtection);
  ScreenToClient(&rcRetentivity);
  ScreenToClient(&rcProtection);
  if (!pagerules::HasRetentivity2(m_nBlockType)) {
    pRetentivity->ShowWindow(SW_HIDE);
    pProtection->MoveWindow(rcRetentivity.left, rcRetentivity.top, rcRetentivity.Width(), rcRetentivity.Height());
    return;
  }
  rcRetentivity.OffsetRect(0, -15);
  rcProtection.OffsetRect(0, -15);
  pRetentivity->MoveWindow(rcRetentivity.left, rcRetentivity.top, rcRetentivity.Width(), rcRetentivity.Height());
  pProtection->MoveWindow(rcProtection.left, rcProtection.top, rcProtection.Width(), rcProtection.Height());
}

BOOL CSpecialFunPar2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<DWORD>(wParam)) == IDC_PULSE_CYCLES && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE) {
    SetModified(TRUE);
    return TRUE;
  }
  return CTimeFieldPage::OnCommand(wParam, lParam);
}

void CSpecialFunPar2::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_TIME_REFERENCE, IDC_TL_REFERENCE});
  // The label's own id names another text in the Chinese map.
  TranslateControl(this, IDC_PULSE_LABEL, kPulseLabelKey);
}

BOOL CSpecialFunPar2::OfferReferences() {
  CFenraDoc* pDoc = GetDoc();
  // In the older series this returns FALSE, and with m_bDropRefsNotOffered set in the constructor
  // the page then turns both times back into constants.
  return !pDoc || pDoc->IsNewerSeries();
}

void CSpecialFunPar2::CopyFromBlock(CBlockObj& b) {
  if (pagerules::HasRetentivity2(m_nBlockType)) m_bRetentivity = Param2(b);
  m_bProtection = Param3(b);
  if (pagerules::HasPulseCycles(m_nBlockType)) m_nPulseCycles = ParamArr(b, 3);
  for (int i = 0; i < 2; ++i) {
    const TimeBlockFields& f = i == 0 ? kHighFields : kLowFields;
    CTimeField& t = m_time[i];
    t.m_nMinor = f.minor(b);
    t.m_nMajor = f.major(b);
    t.m_nTimeBase = f.base(b);
    t.m_nRefUnit = f.unit(b);
    t.m_ref.m_pRefBlock = b.m_pRefBlock[i];
    // The flag is derived from the pointer, not read from the block's stored flag, so the page
    // starts with the two in agreement.
    t.m_ref.m_bUseRef = b.m_pRefBlock[i] != nullptr;
  }
}

// Writes the page straight into the block without clearing an elapsed time; that reset belongs to
// ApplyFields.
void CSpecialFunPar2::CopyToBlock(CBlockObj& b) {
  if (pagerules::HasRetentivity2(m_nBlockType)) Param2(b) = m_bRetentivity;
  Param3(b) = m_bProtection;
  // The type guards match those in CopyFromBlock, so a parameter that was not read for this type
  // is not overwritten either.
  if (pagerules::HasPulseCycles(m_nBlockType)) ParamArr(b, 3) = m_nPulseCycles;
  for (int i = 0; i < 2; ++i) {
    const TimeBlockFields& f = i == 0 ? kHighFields : kLowFields;
    const CTimeField& t = m_time[i];
    f.minor(b) = t.m_nMinor;
    f.major(b) = t.m_nMajor;
    f.base(b) = t.m_nTimeBase;
    f.unit(b) = t.m_nRefUnit;
    f.flag(b) = t.m_ref.m_bUseRef;
    b.m_pRefBlock[i] = t.m_ref.m_pRefBlock;
  }
}

std::unique_ptr<CPageRecord> CSpecialFunPar2::NewRecord() {
  auto r = std::make_unique<CTimer2Record>();
  r->nType = m_nBlockType;
  r->nProtection = m_bProtection;
  r->nRetentivity = m_bRetentivity;
  r->nPulseCycles = m_nPulseCycles;
  for (int i = 0; i < 2; ++i) {
    // TimeForRecord sends a referenced time as 0:0 and also stores the selected unit back in the
    // field, so making a record updates the page.
    TimeForRecord(i, r->nMinor[i], r->nMajor[i], r->nBase[i], r->nRefUnit[i]);
    r->nRefFlag[i] = m_time[i].m_ref.m_bUseRef;
    r->pRef[i] = m_time[i].m_ref.m_pRefBlock;
  }
  return r;
}

BOOL CTimer2Record::FitsBlock(const CBlockObj& b) const {
  // The casts also accept classes derived from these four. A new two-time timer has to be added
  // here and considered in the type tests of ApplyFields.
  return dynamic_cast<const CBlockRPR*>(&b) || dynamic_cast<const CBlockMPLR*>(&b) ||
         dynamic_cast<const CBlockAPG*>(&b) || dynamic_cast<const CBlockRG*>(&b);
}

void CTimer2Record::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param3(b) = nProtection;
  if (!dynamic_cast<const CBlockRG*>(&b)) Param2(b) = nRetentivity;
  if (dynamic_cast<const CBlockRPR*>(&b)) ParamArr(b, 3) = nPulseCycles;
  for (int i = 0; i < 2; ++i) {
    const TimeBlockFields& f = i == 0 ? kHighFields : kLowFields;
    // Has to run before the pointer is replaced below, because it compares the old reference with
    // the new one. If slot 0 held a block and pRef[0] is null, the elapsed value is cleared first
    // and the constant then written.
    ResetTimeSwitchedOff(b, f.nRefSlot, pRef[i]);
    f.minor(b) = nMinor[i];
    f.major(b) = nMajor[i];
    f.base(b) = nBase[i];
    f.unit(b) = nRefUnit[i];
    f.flag(b) = nRefFlag[i];
    b.m_pRefBlock[i] = pRef[i];
  }
}
