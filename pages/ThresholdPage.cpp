/*
 * Edits the on and off thresholds of a trigger block and its gate time, which is either a constant
 * in seconds and hundredths or another block's value. Data exchange checks the typed numbers, and
 * the results reach the block through CopyToBlock or a CThresholdRecord. m_ref holds the choice
 * between constant and reference; whenever it changes, the unit label and the tab order have to be
 * brought up to date.
 */
#include "pages/ThresholdPage.h"

#include "blocks/BlockCounter.h"
#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
#include "pages/core/CounterRules.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CThresholdTrigger, CBlockPage)

CThresholdTrigger::CThresholdTrigger() : CBlockPage(IDD_THRESHOLD_PAGE) {
  m_ref.SetIds({IDC_GATE_SECONDS, IDC_GATE_SECONDS_SPIN, IDC_GATE_REFERENCE, IDC_GATE_GROUP, IDC_GATE_BLOCK});
  // The constant consists of two edits, two spins and a separator, more than SetIds can name, so
  // all five are listed to be shown and hidden together.
  m_ref.m_constantIds = {IDC_GATE_SECONDS, IDC_GATE_SECONDS_SPIN, IDC_GATE_SEPARATOR, IDC_GATE_HUNDREDTHS,
                         IDC_GATE_HUNDREDTHS_SPIN};
}

void CThresholdTrigger::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TRIGGER_OFF, m_nOffThreshold);
  // Each range check must directly follow its own DDX_Text, because a failed DDV puts the focus
  // back on the control exchanged last.
  DDV_MinMaxInt(pDX, m_nOffThreshold, 0, pagerules::kMaxThreshold);
  DDX_Text(pDX, IDC_TRIGGER_ON, m_nOnThreshold);
  DDV_MinMaxInt(pDX, m_nOnThreshold, 0, pagerules::kMaxThreshold);
  DDX_Text(pDX, IDC_GATE_HUNDREDTHS, m_nGateHundredths);
  DDV_MinMaxInt(pDX, m_nGateHundredths, 0, pagerules::kMaxGatePart);
  DDX_Text(pDX, IDC_GATE_SECONDS, m_nGateSeconds);
  DDV_MinMaxInt(pDX, m_nGateSeconds, 0, pagerules::kMaxGatePart);
  DoNameExchange(pDX);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CThresholdTrigger::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  // The list covers the space from the seconds edit to the hundredths spin, as it takes the place
  // of the constant. It must exist before ShowForm and Fill are used.
  m_ref.CreateCombo(this, CReferenceRow::SpanComboRect(this, IDC_GATE_SECONDS, IDC_GATE_HUNDREDTHS_SPIN, 200));
  for (UINT nID : {IDC_TRIGGER_ON_SPIN, IDC_TRIGGER_OFF_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(0, pagerules::kMaxThreshold);
  for (UINT nID : {IDC_GATE_SECONDS_SPIN, IDC_GATE_HUNDREDTHS_SPIN})
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(nID)))) p->SetRange32(0, pagerules::kMaxGatePart);
  // Limits only the number of characters; the value itself is checked in DoDataExchange.
  for (UINT nID : {IDC_TRIGGER_ON, IDC_TRIGGER_OFF})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(4);
  for (UINT nID : {IDC_GATE_SECONDS, IDC_GATE_HUNDREDTHS})
    if (auto* p = static_cast<CEdit*>(GetDlgItem(static_cast<int>(nID)))) p->LimitText(2);
  AttachParts({IDC_GATE_SECONDS, IDC_GATE_HUNDREDTHS});
  CFenraDoc* pDoc = GetDoc();
  // In a document of an older series a reference the block may have held is dropped here, so the
  // page goes on with the constant. Without a document the page takes the other branch.
  if (pDoc && !pDoc->IsNewerSeries()) {
    // The gate time is always a constant.
    m_ref.m_bUseRef = FALSE;
    m_ref.m_pRefBlock = nullptr;
    m_ref.ShowForm(this, FALSE);
    ShowIds({IDC_GATE_REFERENCE, IDC_GATE_BLOCK}, FALSE);
  } else {
    m_ref.ShowForm(this, m_ref.m_bUseRef);
    m_ref.Fill(pDoc, m_nBlockId);
    EnableIds({IDC_GATE_REFERENCE}, m_bCanReference);
  }
  // Label and tab order both depend on m_bUseRef, so they come after the branch that may have
  // cleared it.
  UpdateUnitLabel();
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  if (CreateTip()) {
    AddRangeTip(IDC_TRIGGER_ON, 0, pagerules::kMaxThreshold);
    AddRangeTip(IDC_TRIGGER_OFF, 0, pagerules::kMaxThreshold);
    AddRangeTip(IDC_GATE_SECONDS, 0, pagerules::kMaxGatePart);
    AddRangeTip(IDC_GATE_HUNDREDTHS, 0, pagerules::kMaxGatePart);
  }
  return TRUE;
}

void CThresholdTrigger::UpdateUnitLabel() {
  WORD nKey = 0;
  const char16_t* pszEnglish = nullptr;
  pagerules::GateUnitLabel(m_ref.m_bUseRef, &nKey, &pszEnglish);
  // The seconds' label has the Chinese text of the time bases' seconds.
  SetDlgItemText(IDC_GATE_UNIT, PageText(nKey ? nKey : 172, pszEnglish));
}

// Goes from the block name over the on and off thresholds to the gate time and ends at the
// protection box. The row is given both gate edits, as its own ids name only the seconds.
void CThresholdTrigger::UpdateTabOrder() {
  std::vector<CWnd*> chain = {GetDlgItem(IDC_TRIGGER_ON), GetDlgItem(IDC_TRIGGER_OFF)};
  m_ref.AppendTabChain(this, chain, {IDC_GATE_SECONDS, IDC_GATE_HUNDREDTHS});
  chain.push_back(GetDlgItem(IDC_PROTECTION));
  ChainTabOrder(GetDlgItem(IDC_BLOCK_NAME), chain);
}

BOOL CThresholdTrigger::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nCode == BN_CLICKED && nID == IDC_GATE_REFERENCE) {
    m_ref.Toggle(this, GetDoc());
    UpdateUnitLabel();
    UpdateTabOrder();
    SetModified(TRUE);
    return TRUE;
  }
  // Another block changes neither the unit label nor the tab order, so only the page's modified
  // state is set.
  if (nCode == CBN_SELCHANGE && nID == IDC_GATE_BLOCK) {
    m_ref.TakeSelection(GetDoc());
    SetModified(TRUE);
    return TRUE;
  }
  // Unlike the two cases above, these commands still go on to the base class after marking the
  // page.
  if ((nCode == EN_CHANGE && (nID == IDC_TRIGGER_ON || nID == IDC_TRIGGER_OFF || nID == IDC_GATE_SECONDS ||
                              nID == IDC_GATE_HUNDREDTHS)) ||
      (nCode == BN_CLICKED && nID == IDC_PROTECTION))
    SetModified(TRUE);
  return CBlockPage::OnCommand(wParam, lParam);
}

void CThresholdTrigger::OnOK() {
  m_ref.Normalise(m_nGateSeconds);
  // Normalise is given only the seconds, so the hundredths are cleared here. With 2 and 50 typed
  // and a reference in use, the 50 becomes 0 and the 2 is left to Normalise.
  if (m_ref.m_bUseRef) m_nGateHundredths = 0;
  CBlockPage::OnOK();
}

void CThresholdTrigger::TranslateControls() {
  TranslateIds({IDC_BLOCK_NAME_LABEL, IDC_PROTECTION, IDC_GATE_REFERENCE, IDC_TRIGGER_GROUP, IDC_TRIGGER_ON_LABEL,
                IDC_TRIGGER_OFF_LABEL, IDC_GATE_GROUP});
  // The unit follows the reference in both languages.
  UpdateUnitLabel();
}

void CThresholdTrigger::CopyFromBlock(CBlockObj& b) {
  m_nOnThreshold = Param5(b);
  m_nOffThreshold = Param4(b);
  // The seconds lie in element 1 and the hundredths in element 0.
  m_nGateSeconds = ParamArr(b, 1);
  m_nGateHundredths = ParamArr(b, 0);
  m_bProtection = Param3(b);
  m_ref.m_pRefBlock = b.m_pRefBlock[0];
  // Derived from the pointer, not from the stored flag in Param8, so a flag without a block loads
  // as a constant.
  m_ref.m_bUseRef = b.m_pRefBlock[0] != nullptr;
}

void CThresholdTrigger::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nOnThreshold;
  Param4(b) = m_nOffThreshold;
  ParamArr(b, 1) = m_nGateSeconds;
  ParamArr(b, 0) = m_nGateHundredths;
  Param3(b) = m_bProtection;
  Param8(b) = m_ref.m_bUseRef;
  b.m_pRefBlock[0] = m_ref.m_pRefBlock;
}

std::unique_ptr<CPageRecord> CThresholdTrigger::NewRecord() {
  auto r = std::make_unique<CThresholdRecord>();
  // A block picked before the reference was switched off is forgotten, so the record never pairs a
  // cleared flag with a block.
  if (!m_ref.m_bUseRef) m_ref.m_pRefBlock = nullptr;
  r->nOnThreshold = m_nOnThreshold;
  r->nOffThreshold = m_nOffThreshold;
  r->nGateSeconds = m_nGateSeconds;
  r->nGateHundredths = m_nGateHundredths;
  r->nProtection = m_bProtection;
  r->nUseRef = m_ref.m_bUseRef;
  r->pRef = m_ref.m_pRefBlock;
  return r;
}

// The cast also accepts classes derived from CBlockTHTRG.
BOOL CThresholdRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockTHTRG*>(&b) != nullptr; }

// Writes the same seven places as CopyToBlock, so a change to where a value is kept has to be made
// in both, and in CopyFromBlock.
void CThresholdRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nOnThreshold;
  Param4(b) = nOffThreshold;
  ParamArr(b, 1) = nGateSeconds;
  ParamArr(b, 0) = nGateHundredths;
  Param3(b) = nProtection;
  Param8(b) = nUseRef;
  b.m_pRefBlock[0] = pRef;
}
