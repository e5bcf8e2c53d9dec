/*
 * Edits an analog ramp's scaling, two levels, rate, largest output, offset and protection. Each
 * level has a CReferenceRow that switches it between a typed constant and another block's value,
 * while the base class handles the scaling group. Values pass from the block through the members
 * to the controls and back, or into a CRampRecord that writes them to a block later. Both OnOK and
 * NewRecord first synchronise the scaling and drop the blocks of levels that are no longer
 * referenced.
 */
#include "pages/RampPage.h"

#include <algorithm>

#include "blocks/PageRanges.h"
#include "blocks/BlockAnalog.h"
#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "platform/ui/CommCtrl.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CARAMP, CAnalogScalingPage)

namespace {

// The ids stand in the member order of ReferenceRowIds: edit, spin, "Reference" button, label,
// combo. A swapped pair would still compile but send clicks to the wrong control.
const ReferenceRowIds kRowIds[2] = {
    {IDC_RAMP_LEVEL1, IDC_RAMP_LEVEL1_SPIN, IDC_RAMP_LEVEL1_REFERENCE, IDC_RAMP_LEVEL1_LABEL, IDC_RAMP_LEVEL1_BLOCK},
    {IDC_RAMP_LEVEL2, IDC_RAMP_LEVEL2_SPIN, IDC_RAMP_LEVEL2_REFERENCE, IDC_RAMP_LEVEL2_LABEL, IDC_RAMP_LEVEL2_BLOCK}};

// The ramp's own values and their ranges.
struct RampField {
  UINT nEdit, nSpin;
  int nLow, nHigh;
};
using namespace pageranges;
// This table drives the spin ranges, the range tips and the limits applied while typing, so a
// limit changed here changes in all three. The levels are listed here as well as in kRowIds
// because they are also plain number fields.
const RampField kFields[] = {{IDC_RAMP_LEVEL1, IDC_RAMP_LEVEL1_SPIN, kRampLevelLow, kRampLevelHigh},
                             {IDC_RAMP_LEVEL2, IDC_RAMP_LEVEL2_SPIN, kRampLevelLow, kRampLevelHigh},
                             {IDC_RAMP_RATE, IDC_RAMP_RATE_SPIN, kRampRateLow, kRampRateHigh},
                             {IDC_RAMP_MAX_OUTPUT, IDC_RAMP_MAX_OUTPUT_SPIN, kRampLevelLow, kRampLevelHigh},
                             {IDC_RAMP_OFFSET, IDC_RAMP_OFFSET_SPIN, kRampOffsetLow, kRampOffsetHigh}};

}  // namespace

CARAMP::CARAMP() : CAnalogScalingPage(IDD_RAMP_PAGE, pageranges::kRampGainLow, u"PT100") {
  for (int i = 0; i < 2; ++i) {
    m_ref[i].SetIds(kRowIds[i]);
    // SetIds resets the constant form to the edit and spin, so this list, which adds the label,
    // must be set after it.
    m_ref[i].m_constantIds = {kRowIds[i].nLabel, kRowIds[i].nEdit, kRowIds[i].nSpin};
    // Switching a reference off keeps its block for now; DropUnusedReferences forgets it later.
    m_ref[i].m_forget = CReferenceRow::Forget::AtOk;
  }
  // If its block is not in the list, level 1 shows an empty selection, while level 2 keeps the
  // default and selects the first entry.
  m_ref[0].m_noMatch = CReferenceRow::NoMatch::NoSelection;
}

void CARAMP::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  DoScalingExchange(pDX);
  // The five edits are attached together on the first exchange, so the handle of one stands for
  // all. No DDV check follows, as OnCommand limits the values during typing.
  if (!m_editRate.m_hWnd) {
    DDX_Control(pDX, IDC_RAMP_LEVEL1, m_editLevel[0]);
    DDX_Control(pDX, IDC_RAMP_LEVEL2, m_editLevel[1]);
    DDX_Control(pDX, IDC_RAMP_RATE, m_editRate);
    DDX_Control(pDX, IDC_RAMP_MAX_OUTPUT, m_editMaxOutput);
    DDX_Control(pDX, IDC_RAMP_OFFSET, m_editOffset);
  }
  DDX_Text(pDX, IDC_RAMP_LEVEL1, m_nLevel1);
  DDX_Text(pDX, IDC_RAMP_LEVEL2, m_nLevel2);
  DDX_Text(pDX, IDC_RAMP_RATE, m_nRate);
  DDX_Text(pDX, IDC_RAMP_MAX_OUTPUT, m_nMaxOutput);
  DDX_Text(pDX, IDC_RAMP_OFFSET, m_nStartStopOffset);
  DDX_Check(pDX, IDC_PROTECTION, m_bProtection);
}

BOOL CARAMP::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  m_scale.ClearPending();
  // A page without a document is treated as one of the newer series. On an older series both
  // "Reference" buttons are hidden and the levels appear in their constant form.
  const BOOL bNewer = !GetDoc() || GetDoc()->IsNewerSeries();
  for (int i = 0; i < 2; ++i) {
    CreateRowCombo(m_ref[i]);
    m_ref[i].Fill(GetDoc(), m_nBlockId);
    // A reference flag without a block has nothing to show, so the level falls back to its
    // constant. This must come before ShowForm and UpdateTabOrder, which depend on the flag.
    if (!m_ref[i].m_pRefBlock) m_ref[i].m_bUseRef = FALSE;
    m_ref[i].ShowForm(this, bNewer && m_ref[i].m_bUseRef);
  }
  ShowIds({IDC_RAMP_LEVEL1_REFERENCE, IDC_RAMP_LEVEL2_REFERENCE}, bNewer);
  InitScaling();
  for (const RampField& f : kFields)
    if (auto* p = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(f.nSpin)))) p->SetRange32(f.nLow, f.nHigh);
  EnableIds({IDC_RAMP_LEVEL1_REFERENCE, IDC_RAMP_LEVEL2_REFERENCE}, m_bCanReference);
  UpdateTabOrder();
  if (IsSimulating()) CreateCurrentValueBox(30);
  for (const RampField& f : kFields) AddRangeTip(f.nEdit, f.nLow, f.nHigh);
  for (CIntNumberEdit* p : {&m_editLevel[0], &m_editLevel[1], &m_editRate, &m_editMaxOutput, &m_editOffset}) {
    p->SetMaxWholeDigits(5);
    // The offset is the only one of the five that takes no minus sign.
    p->AllowNegative(p != &m_editOffset);
    p->ModifyFlags(NF_AUTO_DECIMAL_POINT, 0);
  }
  return TRUE;
}

// Tab order depends on the form each level shows. With level 1 referenced and level 2 constant, it
// runs from the offset to combo 1, button 1, edit 2, button 2 and the protection box. It is
// therefore rebuilt after each toggle.
void CARAMP::UpdateTabOrder() {
  std::vector<CWnd*> chain;
  for (const CReferenceRow& row : m_ref) row.AppendTabChain(this, chain);
  chain.push_back(GetDlgItem(IDC_PROTECTION));
  ChainTabOrder(GetDlgItem(IDC_RAMP_OFFSET), chain);
}

BOOL CARAMP::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  // The rows go first and take only their button clicks and combo selections. Edit messages of the
  // levels pass on to the table below.
  if (OnReferenceCommand(m_ref, nID, nCode)) return TRUE;
  for (const RampField& f : kFields) {
    if (nID != f.nEdit) continue;
    if (nCode == EN_UPDATE) {
      HoldIntEdit(nID, f.nLow, f.nHigh);
      return TRUE;
    }
    if (nCode == EN_CHANGE) {
      SetModified(TRUE);
      return TRUE;
    }
  }
  if (nCode == BN_CLICKED && nID == IDC_PROTECTION) {
    SetModified(TRUE);
    return TRUE;
  }
  return CAnalogScalingPage::OnCommand(wParam, lParam);
}

void CARAMP::DropUnusedReferences() {
  for (CReferenceRow& row : m_ref)
    if (!row.m_bUseRef) row.m_pRefBlock = nullptr;
}

void CARAMP::OnOK() {
  SyncRangeAndGain();
  DropUnusedReferences();
  CAnalogScalingPage::OnOK();
}

void CARAMP::CopyFromBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  // A block of another class leaves the page's members as they were.
  if (!a) return;
  CopyScalingFromBlock(*a);
  m_nLevel1 = a->m_nThreshold1;
  m_nLevel2 = a->m_nThreshold2;
  m_nRate = Param5(b);
  m_nMaxOutput = ParamArr(b, 1);
  m_nStartStopOffset = ParamArr(b, 6);
  m_nCurValue1 = CurValue1(*a);
  m_nCurValue2 = CurValue2(*a);
  m_bProtection = Param3(b) != 0;
  CopyReferencesFromBlock(m_ref, b);
}

void CARAMP::CopyToBlock(CBlockObj& b) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return;
  CopyScalingToBlock(*a);
  a->m_nThreshold1 = m_nLevel1;
  a->m_nThreshold2 = m_nLevel2;
  CurValue1(*a) = m_nCurValue1;
  Param3(b) = m_bProtection;
  CopyReferencesToBlock(m_ref, b);
  Param5(b) = m_nRate;
  ParamArr(b, 1) = m_nMaxOutput;
  ParamArr(b, 6) = m_nStartStopOffset;
}

// Making a record also changes the page: the scaling is synchronised and unused reference blocks
// are cleared, just as in OnOK, so both routes hand on the same state.
std::unique_ptr<CPageRecord> CARAMP::NewRecord() {
  SyncRangeAndGain();
  DropUnusedReferences();
  auto r = std::make_unique<CRampRecord>();
  r->nRate = m_nRate;
  r->nMaxOutput = m_nMaxOutput;
  r->nStartStopOffset = m_nStartStopOffset;
  FillRecord(*r, m_nLevel1, m_nLevel2, m_bProtection, m_ref, m_nCurValue1, m_nCurValue2);
  return r;
}

BOOL CRampRecord::FitsBlock(const CBlockObj& b) const {
  // The class alone is not enough, as other analog functions can share CBlockAnalog; the type
  // number picks out the ramp. ApplyFields relies on this test for its static_cast.
  return dynamic_cast<const CBlockAnalog*>(&b) && b.m_nType == 817;
}

void CRampRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  // The ramp has no retentivity: the block keeps its own.
  const int nRetentivity = Param2(b);
  ApplyCommon(static_cast<CBlockAnalog&>(b));
  // The restore must follow ApplyCommon, which would otherwise leave the record's common value in
  // this slot.
  Param2(b) = nRetentivity;
  Param5(b) = nRate;
  ParamArr(b, 1) = nMaxOutput;
  ParamArr(b, 6) = nStartStopOffset;
}
