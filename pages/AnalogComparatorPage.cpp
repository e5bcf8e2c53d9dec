/*
 * Edits the thresholds, flags and scaling of an analog block. CopyFromBlock loads the members from
 * the block, DoDataExchange moves them to and from the controls, and NewRecord packs them into a
 * CComparatorRecord, whose ApplyFields writes them to a block. Which rows, labels and limits apply
 * comes from ComparatorRowsOf, asked afresh at each use with the block type and generation, so no
 * copy can go stale. Each threshold is either a constant or a reference held in m_ref, and a
 * toggle between the two rebuilds both the visible controls and the tab order.
 */
#include "pages/AnalogComparatorPage.h"

#include <algorithm>

#include "blocks/PageRanges.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
#include "pages/core/AnalogComparatorRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CAnalogComparator, CAnalogScalingPage)

namespace {

// Entry i goes with m_ref[i] and with threshold i + 1; the loops below rely on this pairing.
const ReferenceRowIds kRowIds[2] = {
    {IDC_THRESHOLD1, IDC_THRESHOLD1_SPIN, IDC_THRESHOLD1_REFERENCE, IDC_THRESHOLD1_LABEL, IDC_THRESHOLD1_BLOCK},
    {IDC_THRESHOLD2, IDC_THRESHOLD2_SPIN, IDC_THRESHOLD2_REFERENCE, IDC_THRESHOLD2_LABEL, IDC_THRESHOLD2_BLOCK}};

// Both ends belong to the range: 803 and 807 pass, 802 and 808 do not.
BOOL IsComparatorType(int nType) { return nType >= 803 && nType <= 807; }

}  // namespace

CAnalogComparator::CAnalogComparator() : CAnalogScalingPage(IDD_ANALOG_COMPARATOR_PAGE, pageranges::kScaleGainLow) {
  for (int i = 0; i < 2; ++i) {
    m_ref[i].SetIds(kRowIds[i]);
    m_ref[i].m_constantIds = {kRowIds[i].nLabel, kRowIds[i].nEdit, kRowIds[i].nSpin};
    m_ref[i].m_nConstantAtOk = 0;
  }
  m_ref[0].m_noMatch = CReferenceRow::NoMatch::NoSelection;
  m_ref[1].m_noMatch = CReferenceRow::NoMatch::FirstEntry;
}

// A page without a document counts as the newer generation.
BOOL CAnalogComparator::IsNewer() const {
  const CFenraDoc* pDoc = GetDoc();
  return !pDoc || pDoc->IsNewerSeries();
}

void CAnalogComparator::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DoScalingExchange(pDX);
  // DoDataExchange runs at every UpdateData, but a control may be attached only once. The first
  // edit's handle stands for both, as they are attached together.
  if (!m_editThreshold[0].m_hWnd) {
    DDX_Control(pDX, IDC_THRESHOLD1, m_editThreshold[0]);
    DDX_Control(pDX, IDC_THRESHOLD2, m_editThreshold[1]);
  }
  DDX_Text(pDX, IDC_THRESHOLD1, m_nThreshold1);
  DDX_Text(pDX, IDC_THRESHOLD2, m_nThreshold2);
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentive);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CAnalogComparator::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  m_scale.ClearPending();
  const pagerules::ComparatorRows rows = pagerules::ComparatorRowsOf(m_nBlockType, IsNewer());

  for (int i = 0; i < 2; ++i) {
    CreateRowCombo(m_ref[i]);
    if (rows.bReferences) {
      m_ref[i].Fill(GetDoc(), m_nBlockId);
    } else if (m_ref[i].m_cbBlock.GetSafeHwnd()) {
      m_ref[i].m_cbBlock.ResetContent();
    }
    // A row without a referenced block falls back to its constant. This has to be settled before
    // ShowThresholdControls and UpdateTabOrder, which depend on the form each row takes.
    if (!m_ref[i].m_pRefBlock) m_ref[i].m_bUseRef = FALSE;
  }

  ShowIds({IDC_THRESHOLD1_REFERENCE, IDC_THRESHOLD2_REFERENCE}, rows.bReferences);
  if (!rows.bRetentivity) {
    ShowIds({IDC_RETENTIVITY}, FALSE);
    CWnd* pRetentivity = GetDlgItem(IDC_RETENTIVITY);
    CWnd* pProtection = GetDlgItem(IDC_PROTECTION);
    // The protection box takes the place of the hidden retentivity box, so no gap is left.
    // MoveWindow needs client coordinates, hence the conversion.
    if (pRetentivity && pProtection) {
      CRect rc;
      pRetentivity->GetWindowRect(&rc);
      ScreenToClient(&rc);
      pProtection->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
    }
  }
  InitScaling();
  for (UINT nID : {IDC_THRESHOLD1_SPIN, IDC_THRESHOLD2_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(rows.nLow, rows.nHigh);
  EnableIds({IDC_THRESHOLD1_REFERENCE, IDC_THRESHOLD2_REFERENCE}, m_bCanReference);
  ShowThresholdControls();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  AddRangeTip(IDC_THRESHOLD1, rows.nLow, rows.nHigh);
  AddRangeTip(IDC_THRESHOLD2, rows.nLow, rows.nHigh);
  for (CIntNumberEdit& e : m_editThreshold) {
    e.SetMaxWholeDigits(5);
    // The sign may be typed for every type; the clamp then holds the value.
    e.AllowNegative(TRUE);
    e.ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  }
  return TRUE;
}

// Sets the labels here rather than in TranslateIds because their texts depend on the block type. A
// row the type lacks is hidden whole, with its combo box if that was created; any other row shows
// its reference form only when the type allows references and the row uses one.
void CAnalogComparator::ShowThresholdControls() {
  const pagerules::ComparatorRows rows = pagerules::ComparatorRowsOf(m_nBlockType, IsNewer());
  ShowIds({IDC_THRESHOLD_GROUP}, rows.bGroup);
  SetDlgItemText(IDC_THRESHOLD1_LABEL, PageText(rows.label1.nKey, rows.label1.pszEnglish));
  SetDlgItemText(IDC_THRESHOLD2_LABEL, PageText(rows.label2.nKey, rows.label2.pszEnglish));
  const BOOL bShown[2] = {rows.bRow1, rows.bRow2};
  for (int i = 0; i < 2; ++i) {
    if (!bShown[i]) {
      ShowIds({kRowIds[i].nLabel, kRowIds[i].nEdit, kRowIds[i].nSpin, kRowIds[i].nButton}, FALSE);
      if (m_ref[i].m_cbBlock.GetSafeHwnd()) m_ref[i].m_cbBlock.ShowWindow(SW_HIDE);
      continue;
    }
    m_ref[i].ShowForm(this, rows.bReferences && m_ref[i].m_bUseRef);
  }
}

// Has to run again after each toggle, since a row's constant and reference forms use different
// controls.
void CAnalogComparator::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (const CReferenceRow& row : m_ref) row.AppendTabChain(this, chain);
  chain.push_back(GetDlgItem(IDC_RETENTIVITY));
  chain.push_back(GetDlgItem(IDC_PROTECTION));
  ChainTabOrder(GetDlgItem(IDC_DECIMALS), chain);
}

void CAnalogComparator::AfterReferenceToggle() {
  ShowThresholdControls();
  UpdateTabOrder();
}

BOOL CAnalogComparator::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (OnReferenceCommand(m_ref, nID, nCode)) return TRUE;
  for (int i = 0; i < 2; ++i) {
    // EN_UPDATE arrives before the edit repaints, so the value is held within the type's limits
    // before it is seen. The EN_CHANGE that follows marks the page as changed.
    if (nID == kRowIds[i].nEdit && nCode == EN_UPDATE) {
      const pagerules::ComparatorRows rows = pagerules::ComparatorRowsOf(m_nBlockType, IsNewer());
      HoldIntEdit(nID, rows.nLow, rows.nHigh);
      return TRUE;
    }
    if (nID == kRowIds[i].nEdit && nCode == EN_CHANGE) {
      SetModified(TRUE);
      return TRUE;
    }
  }
  if (nCode == BN_CLICKED && (nID == IDC_RETENTIVITY || nID == IDC_PROTECTION)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CAnalogScalingPage::OnCommand(wParam, lParam);
}

void CAnalogComparator::OnOK() {
  SyncRangeAndGain();
  m_ref[0].Normalise(m_nThreshold1);
  m_ref[1].Normalise(m_nThreshold2);
  CAnalogScalingPage::OnOK();
}

void CAnalogComparator::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_RETENTIVITY, IDC_PROTECTION, IDC_THRESHOLD_GROUP, IDC_THRESHOLD1_REFERENCE,
                IDC_THRESHOLD2_REFERENCE});
  TranslateScaling();
  ShowThresholdControls();
}

// A block that is not analog leaves the page as it was. The flags become plain TRUE or FALSE, so a
// stored 2 reads as TRUE.
void CAnalogComparator::CopyFromBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingFromBlock(*a);
  m_nThreshold1 = a->m_nThreshold1;
  m_nThreshold2 = a->m_nThreshold2;
  m_nCurValue1 = CurValue1(*a);
  m_nCurValue2 = CurValue2(*a);
  m_bProtection = Param3(b) != 0;
  m_bRetentive = Param2(b) != 0;
  CopyReferencesFromBlock(m_ref, b);
}

void CAnalogComparator::CopyToBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingToBlock(*a);
  a->m_nThreshold1 = m_nThreshold1;
  a->m_nThreshold2 = m_nThreshold2;
  CurValue1(*a) = m_nCurValue1;
  Param3(b) = m_bProtection;
  Param2(b) = m_bRetentive;
  CopyReferencesToBlock(m_ref, b);
}

std::unique_ptr<CPageRecord> CAnalogComparator::NewRecord() {
  SyncRangeAndGain();
  auto r = std::make_unique<CComparatorRecord>();
  r->nRetentivity = m_bRetentive;
  // A threshold with a referenced block is sent as 0, since its value comes from that block: with
  // 500 in the edit and a reference set, the record gets 0 along with the reference row.
  FillRecord(*r, m_ref[0].m_pRefBlock ? 0 : m_nThreshold1, m_ref[1].m_pRefBlock ? 0 : m_nThreshold2, m_bProtection,
             m_ref, m_nCurValue1, m_nCurValue2);
  return r;
}

// Tests the class as well as the type number, because ApplyFields casts to CBlockAnalog without a
// check of its own.
BOOL CComparatorRecord::FitsBlock(const CBlockObj& b) const {
  return dynamic_cast<const CBlockAnalog*>(&b) && IsComparatorType(b.m_nType);
}

void CComparatorRecord::ApplyFields(CFenraView*, CBlockObj& b) const { ApplyCommon(static_cast<CBlockAnalog&>(b)); }
