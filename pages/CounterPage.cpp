/*
 * Edits the thresholds, start value and input pair of the counter and encoder blocks and carries
 * them into the block. CopyFromBlock fills the members, DoDataExchange moves them to and from the
 * controls, and OnOK has both reference rows normalised before the base class takes over.
 * NewRecord packs the members into a CCounterRecord, whose ApplyFields writes them to the block.
 * Index 0 stands for the on threshold and 1 for the off threshold, alike in m_ref, the record and
 * the block's m_pRefBlock.
 */
#include "pages/CounterPage.h"

#include "blocks/BlockCounter.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockMotion.h"
#include "editor/FenraView.h"
#include "pages/core/CounterRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CUpDownCounter, CBlockPage)

CUpDownCounter::CUpDownCounter() : CBlockPage(IDD_COUNTER_PAGE) {
  m_ref[0].SetIds({IDC_ON_THRESHOLD, IDC_ON_THRESHOLD_SPIN, IDC_ON_REFERENCE, IDC_ON_GROUP, IDC_ON_BLOCK});
  m_ref[1].SetIds({IDC_OFF_THRESHOLD, IDC_OFF_THRESHOLD_SPIN, IDC_OFF_REFERENCE, IDC_OFF_GROUP, IDC_OFF_BLOCK});
  // The on threshold shows a block that is no longer offered as no entry;
  // the off threshold falls back to the first one.
  m_ref[0].m_noMatch = CReferenceRow::NoMatch::NoSelection;
  m_ref[1].m_noMatch = CReferenceRow::NoMatch::FirstEntry;
  for (CReferenceRow& r : m_ref) r.m_forget = CReferenceRow::Forget::AtOk;
}

// The lower bound depends on m_nBlockType, so the type must be set before the first exchange. Each
// DDV_MinMaxInt stands right after its own DDX_Text, because a failed check puts the focus back on
// the control exchanged last.
void CUpDownCounter::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
  DDX_CBIndex(pDX, IDC_SOURCE, m_nSource);
  const int nLower = pagerules::CounterLowerBound(m_nBlockType);
  DDX_Text(pDX, IDC_ON_THRESHOLD, m_nOnThreshold);
  DDV_MinMaxInt(pDX, m_nOnThreshold, nLower, pagerules::kMaxCounterValue);
  DDX_Text(pDX, IDC_OFF_THRESHOLD, m_nOffThreshold);
  DDV_MinMaxInt(pDX, m_nOffThreshold, nLower, pagerules::kMaxCounterValue);
  DDX_Text(pDX, IDC_START_VALUE, m_nStartValue);
  DDV_MinMaxInt(pDX, m_nStartValue, nLower, pagerules::kMaxCounterValue);
}

void CUpDownCounter::LimitValueText(UINT nID) {
  if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID))))
    pEdit->LimitText(pagerules::CounterTextLimit(m_nBlockType));
}

BOOL CUpDownCounter::OnInitDialog() {
  // The entries must exist before the base class's OnInitDialog runs the first data exchange, or
  // DDX_CBIndex has nothing to select. The count test keeps a list that already has entries from
  // getting them twice.
  if (auto* pSource = static_cast<CComboBox*>(GetDlgItem(IDC_SOURCE)); pSource && pSource->GetCount() == 0) {
    pSource->AddString(u"I0 & I1");
    pSource->AddString(u"I2 & I3");
  }
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  const int nLower = pagerules::CounterLowerBound(m_nBlockType);
  CFenraDoc* pDoc = GetDoc();
  const BOOL bNewer = !pDoc || pDoc->IsNewerSeries();
  for (CReferenceRow& r : m_ref) {
    // The block list lies over the value and one and a half spin widths.
    CWnd* pEdit = GetDlgItem(static_cast<int>(r.m_ids.nEdit));
    CWnd* pSpin = GetDlgItem(static_cast<int>(r.m_ids.nSpin));
    if (pEdit && pSpin) {
      // Only the edit's rectangle is converted to client coordinates, as the spin's gives just a
      // width. A spin 12 pixels wide makes the combo reach 18 pixels past the edit.
      CRect rcEdit, rcSpin;
      pEdit->GetWindowRect(&rcEdit);
      pSpin->GetWindowRect(&rcSpin);
      ScreenToClient(&rcEdit);
      r.CreateCombo(this, CRect(rcEdit.left, rcEdit.top, rcEdit.right + rcSpin.Width() * 3 / 2, rcEdit.top + 100));
    }
    EnableIds({r.m_ids.nButton}, m_bCanReference);
    r.ShowForm(this, r.m_bUseRef);
    // The text limit is set only while the row shows a constant; for a row that starts as a
    // reference, OnCommand sets it when the button switches back.
    if (!r.m_bUseRef) LimitValueText(r.m_ids.nEdit);
    r.Fill(pDoc, m_nBlockId);
  }
  for (UINT nID : {IDC_ON_THRESHOLD_SPIN, IDC_OFF_THRESHOLD_SPIN, IDC_START_VALUE_SPIN})
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID))))
      pSpin->SetRange32(nLower, pagerules::kMaxCounterValue);
  LimitValueText(IDC_START_VALUE);
  ShowIds({IDC_START_VALUE_LABEL, IDC_START_VALUE, IDC_START_VALUE_SPIN}, pagerules::ShowsCounterStartValue(bNewer));
  ShowIds({IDC_SOURCE_LABEL, IDC_SOURCE}, pagerules::ShowsCounterSource(m_nBlockType, bNewer));
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip())
    for (UINT nID : {IDC_ON_THRESHOLD, IDC_OFF_THRESHOLD, IDC_START_VALUE})
      AddRangeTip(nID, nLower, pagerules::kMaxCounterValue);
  return TRUE;
}

// The chain runs from the on row over the off row to the start value. OnCommand rebuilds it after
// each Toggle, since every row adds its own controls.
void CUpDownCounter::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (const CReferenceRow& r : m_ref) r.AppendTabChain(this, chain);
  chain.push_back(GetDlgItem(IDC_START_VALUE));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

BOOL CUpDownCounter::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  for (CReferenceRow& r : m_ref) {
    if (nCode == BN_CLICKED && nID == r.m_ids.nButton) {
      if (!r.Toggle(this, GetDoc())) LimitValueText(r.m_ids.nEdit);
      UpdateTabOrder();
      SetModified(TRUE);
      return TRUE;
    }
    if (nCode == CBN_SELCHANGE && nID == r.m_ids.nCombo) {
      r.TakeSelection(GetDoc());
      SetModified(TRUE);
      return TRUE;
    }
  }
  if ((nCode == EN_CHANGE && (nID == IDC_ON_THRESHOLD || nID == IDC_OFF_THRESHOLD || nID == IDC_START_VALUE)) ||
      (nCode == BN_CLICKED && (nID == IDC_RETENTIVITY || nID == IDC_PROTECTION)) ||
      (nCode == CBN_SELCHANGE && nID == IDC_SOURCE))
    SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

void CUpDownCounter::OnOK() {
  m_ref[0].Normalise(m_nOnThreshold);
  m_ref[1].Normalise(m_nOffThreshold);
  CBlockPage::OnOK();
}

void CUpDownCounter::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_ON_REFERENCE, IDC_OFF_REFERENCE, IDC_ON_GROUP,
                IDC_OFF_GROUP, IDC_START_VALUE_LABEL, IDC_SOURCE_LABEL});
}

// The slot numbers here, in CopyToBlock and in CCounterRecord::ApplyFields must agree: Param8 and
// m_pRefBlock[0] belong to the on threshold, Param12 and m_pRefBlock[1] to the off threshold.
void CUpDownCounter::CopyFromBlock(CBlockObj& b) {
  m_nOnThreshold = Param5(b);
  m_nOffThreshold = ParamArr(b, 1);
  m_nStartValue = Param20(b);
  m_nSource = ParamArr(b, 6);
  m_ref[0].m_bUseRef = Param8(b);
  m_ref[0].m_pRefBlock = b.m_pRefBlock[0];
  m_ref[1].m_bUseRef = Param12(b);
  m_ref[1].m_pRefBlock = b.m_pRefBlock[1];
  m_bRetentivity = Param2(b);
  m_bProtection = Param3(b);
}

void CUpDownCounter::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nOnThreshold;
  ParamArr(b, 1) = m_nOffThreshold;
  Param20(b) = m_nStartValue;
  ParamArr(b, 6) = m_nSource;
  Param8(b) = m_ref[0].m_bUseRef;
  b.m_pRefBlock[0] = m_ref[0].m_pRefBlock;
  Param12(b) = m_ref[1].m_bUseRef;
  b.m_pRefBlock[1] = m_ref[1].m_pRefBlock;
  Param2(b) = m_bRetentivity;
  Param3(b) = m_bProtection;
}

std::unique_ptr<CPageRecord> CUpDownCounter::NewRecord() {
  auto r = std::make_unique<CCounterRecord>();
  // A row that uses its constant drops any block it still holds, so that the record carries no
  // stale reference. A referenced threshold goes out as 0: an on threshold of 25 with a block
  // chosen gives nOnThreshold 0 and pRef[0] set. A row in reference form without a block keeps its
  // constant.
  for (CReferenceRow& row : m_ref)
    if (!row.m_bUseRef) row.m_pRefBlock = nullptr;
  r->nOnThreshold = m_ref[0].m_pRefBlock ? 0 : m_nOnThreshold;
  r->nOffThreshold = m_ref[1].m_pRefBlock ? 0 : m_nOffThreshold;
  r->nStartValue = m_nStartValue;
  r->nSource = m_nSource;
  r->nRetentivity = m_bRetentivity;
  r->nProtection = m_bProtection;
  for (int k = 0; k < 2; ++k) {
    r->nUseRef[k] = m_ref[k].m_bUseRef;
    r->pRef[k] = m_ref[k].m_pRefBlock;
  }
  return r;
}

BOOL CCounterRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockCOUNTER*>(&b) || dynamic_cast<const CBlockENCODER*>(&b);
}

void CCounterRecord::ApplyFields(CFenraView* pView, CBlockObj& b) const {
  Param5(b) = nOnThreshold;
  ParamArr(b, 1) = nOffThreshold;
  Param20(b) = nStartValue;
  pagerules::EncoderSeed seed{};
  // EncoderSeedOf is given the source still held by the block and the new one, so this must come
  // before ParamArr(b, 6) is overwritten below.
  if (dynamic_cast<const CBlockENCODER*>(&b) && pagerules::EncoderSeedOf(ParamArr(b, 6), nSource, &seed)) {
    // The new pair's inputs seed the pin at once, so that the count does not
    // see an edge that the inputs never made.
    CFenraDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CBlockObj* pFirst = pDoc ? pDoc->FindBlockByNumber(seed.nFirstInput) : nullptr;
    CBlockObj* pSecond = pDoc ? pDoc->FindBlockByNumber(seed.nSecondInput) : nullptr;
    // The pin becomes 1 only when both inputs are found and both outputs are nonzero; I2 on with
    // I3 off gives 0, as does a missing view or document.
    b.m_nPinValue[seed.nPin] = pFirst && pSecond && pFirst->m_nOutput && pSecond->m_nOutput ? 1 : 0;
  }
  ParamArr(b, 6) = nSource;
  Param8(b) = nUseRef[0];
  b.m_pRefBlock[0] = pRef[0];
  Param12(b) = nUseRef[1];
  b.m_pRefBlock[1] = pRef[1];
  Param2(b) = nRetentivity;
  Param3(b) = nProtection;
}
