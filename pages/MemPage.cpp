/*
 * Ties a memory block to another block and one of that block's parameters through two combo boxes.
 * The choice lives in m_pRefBlock: OnInitDialog turns the pointer into a list entry, and
 * OnSelchangeBlock turns a chosen entry back into a pointer. Both then let FillParameters rebuild
 * the second list from the block's type. CopyFromBlock has to fill the members before
 * OnInitDialog, which selects from them. The result leaves through CopyToBlock, or through the
 * record that NewRecord makes and ApplyFields writes.
 */
#include "pages/MemPage.h"

#include <vector>

#include "blocks/BlockFields.h"
#include "blocks/BlockWord.h"
#include "document/FenraDoc.h"
#include "messagetext/core/ParamCatalogue.h"
#include "pages/core/ReferenceRules.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CMEM, CBlockPage)

namespace {

// This dash string is also entry 0 of the block list, so position 0 there means that no block is
// referred to and real blocks start at position 1.
constexpr const char16_t* kNoBlock = u"---------------------------------------------------";      // 51
constexpr const char16_t* kNoParameter = u"---------------------------------";                   // 33

}  // namespace

void CMEM::CopyFromBlock(CBlockObj& b) {
  m_nBlockSel = Param5(b);
  m_nParamIndex = Param4(b);
  m_pRefBlock = b.m_pRefBlock[0];
  m_bRetentivity = Param2(b);
}

void CMEM::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nBlockSel;
  Param4(b) = m_nParamIndex;
  b.m_pRefBlock[0] = m_pRefBlock;
  // The flag follows the block chosen now (a new memory block had none).
  Param8(b) = m_pRefBlock != nullptr;
  Param2(b) = m_bRetentivity;
}

// Takes the members, not the controls: the two positions and the retentivity are as new as the
// last saving data exchange, while m_pRefBlock already follows each selection. The record keeps
// the plain pointer and does not own the block.
std::unique_ptr<CPageRecord> CMEM::NewRecord() {
  auto r = std::make_unique<CMemRecord>();
  r->nBlockSel = m_nBlockSel;
  r->nParamIndex = m_nParamIndex;
  r->nRetentivity = m_bRetentivity;
  r->pRef = m_pRefBlock;
  return r;
}

BOOL CMemRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockMEM*>(&b) != nullptr; }

// Writes the same five fields as CMEM::CopyToBlock, so a field added to one belongs in the other
// too.
void CMemRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param5(b) = nBlockSel;
  Param4(b) = nParamIndex;
  Param2(b) = nRetentivity;
  Param8(b) = pRef != nullptr;
  b.m_pRefBlock[0] = pRef;
}

// The lists are read on saving only. Showing the stored choice is left to OnInitDialog, because a
// position can be selected only after the list has been filled.
void CMEM::DoDataExchange(CDataExchange* pDX) {
  DoNameExchange(pDX);
  if (pDX->m_bSaveAndValidate) {
    DDX_CBIndex(pDX, IDC_MEM_BLOCK, m_nBlockSel);
    DDX_CBIndex(pDX, IDC_MEM_INDEX, m_nParamIndex);
    // A block type without parameters leaves the list empty: no selection
    // is parameter 0, never -1.
    if (m_nParamIndex < 0) m_nParamIndex = 0;
  }
  DDX_Check(pDX, IDC_RETENTIVITY, m_bRetentivity);
}

BOOL CMEM::OnInitDialog() {
  CBlockPage::OnInitDialog();
  ApplyNameRule();
  if (auto* pKind = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_KIND))) {
    pKind->ResetContent();
    pKind->AddString(u"Function Block");
    pKind->SetCurSel(0);
  }
  // Has to come before FillParameters, which takes the entries' text from g_parameterNames.
  InitParameterNames();
  auto* pBlocks = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_BLOCK));
  pBlocks->ResetContent();
  pBlocks->AddString(kNoBlock);
  if (CFenraDoc* pDoc = GetDoc()) pDoc->FillRefBlockComboBox(m_nBlockId, pBlocks);
  if (m_pRefBlock) {
    std::vector<CString> entries(static_cast<size_t>(pBlocks->GetCount()));
    for (int i = 0; i < pBlocks->GetCount(); ++i) pBlocks->GetLBText(i, entries[static_cast<size_t>(i)]);
    // The entries carry the block's number without the offset, so FIRST_FUNCTION_BLOCK_NUMBER
    // comes off here and is added again in OnSelchangeBlock. A negative result means no entry
    // fits, and the dash entry is selected.
    const int nSel = pagerules::FindReferenceEntry(entries, m_pRefBlock->m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
    pBlocks->SetCurSel(nSel >= 0 ? nSel : 0);
    FillParameters(kNoParameter);
    // A stored index the list does not hold (the block's type changed its
    // parameters, an older file) selects the first parameter.
    if (auto* pIndex = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_INDEX)); pIndex && pIndex->GetCount())
      pIndex->SetCurSel(m_nParamIndex >= 0 && m_nParamIndex < pIndex->GetCount() ? m_nParamIndex : 0);
  } else {
    pBlocks->SetCurSel(0);
    FillParameters(kNoParameter);
  }
  return TRUE;
}

// With a block it leaves the list without a selection, and the caller picks the position: the
// stored one on opening, the first one after a new choice.
void CMEM::FillParameters(const char16_t* pszNoBlock) {
  auto* pIndex = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_INDEX));
  if (!pIndex) return;
  pIndex->ResetContent();
  if (!m_pRefBlock) {
    pIndex->AddString(pszNoBlock);
    pIndex->SetCurSel(0);
    return;
  }
  const CArray<int, int> params = GetValueParams(m_pRefBlock->m_nType);
  for (int i = 0; i < params.GetSize(); ++i)
    if (params[i] >= 0 && params[i] < g_parameterNames.GetSize()) pIndex->AddString(g_parameterNames[params[i]]);
}

// The chosen block is identified by the number in the entry's text, not by its position. The
// pointer is cleared first, so the dash entry, an unreadable number or a missing document all end
// as no block.
void CMEM::OnSelchangeBlock() {
  auto* pBlocks = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_BLOCK));
  const int nSel = pBlocks->GetCurSel();
  m_pRefBlock = nullptr;
  if (nSel > 0) {
    CString strEntry;
    pBlocks->GetLBText(nSel, strEntry);
    const int nNumber = pagerules::ParseReferenceEntry(strEntry);
    CFenraDoc* pDoc = GetDoc();
    if (nNumber >= 0 && pDoc) m_pRefBlock = pDoc->FindBlockByNumber(nNumber + FIRST_FUNCTION_BLOCK_NUMBER);
  }
  FillParameters(kNoBlock);
  // The old position belonged to another block's parameter list, so a new choice starts again at
  // the first parameter.
  if (auto* pIndex = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_INDEX)); pIndex && pIndex->GetCount())
    pIndex->SetCurSel(0);
  SetModified(TRUE);
}

BOOL CMEM::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nID == IDC_MEM_BLOCK && nCode == CBN_SELCHANGE) {
    OnSelchangeBlock();
    return TRUE;
  }
  if ((nID == IDC_MEM_INDEX && nCode == CBN_SELCHANGE) || (nID == IDC_RETENTIVITY && nCode == BN_CLICKED)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}
