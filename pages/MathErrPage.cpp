/*
 * Lets the user pick the block to watch and carries that choice, with the error options, to the
 * edited block or to a live record. The choice is held as a pointer, m_pRefBlock; the combo box
 * only displays it and is translated back through the number in the entry's text. Normalise
 * derives the flag and the list index from the pointer, and both ways out, OnOK and NewRecord,
 * call it first. The options are read from the controls by the data exchange, so OnCommand only
 * marks the page as changed for them.
 */
#include "pages/MathErrPage.h"

#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFields.h"
#include "document/FenraDoc.h"
#include "pages/core/ReferenceRules.h"
#include "shell/core/Catalogue.h"

using namespace blockfields;

IMPLEMENT_DYNAMIC(CMathErr, CBlockPage)

CMathErr::CMathErr() : CBlockPage(IDD_MATHERR_PAGE) {}

void CMathErr::CopyFromBlock(CBlockObj& b) {
  m_nListIndex = Param5(b);
  m_nErrorKind = Param4(b);
  // Comparing with 0 turns any stored number into TRUE or FALSE, the values a two-state check box
  // expects: a stored 5 becomes 1.
  m_bAutoReset = ParamArr(b, 4) != 0;
  m_bRetentive = Param2(b) != 0;
  m_bProtect = Param3(b) != 0;
  m_pRefBlock = b.m_pRefBlock[0];
  m_bHasRef = m_pRefBlock != nullptr;
}

void CMathErr::CopyToBlock(CBlockObj& b) {
  Param5(b) = m_nListIndex;
  Param4(b) = m_nErrorKind;
  ParamArr(b, 4) = m_bAutoReset;
  b.m_pRefBlock[0] = m_pRefBlock;
  Param8(b) = m_bHasRef;
  Param3(b) = m_bProtect;
  Param2(b) = m_bRetentive;
}

void CMathErr::Normalise() {
  // The data exchange leaves the combo position in m_nListIndex, for example 3 for the third
  // listed block. With a block chosen that position is replaced by 0, as the pointer already
  // identifies the block.
  m_bHasRef = m_pRefBlock != nullptr;
  if (m_bHasRef) m_nListIndex = 0;
}

std::unique_ptr<CPageRecord> CMathErr::NewRecord() {
  Normalise();
  auto r = std::make_unique<CMathErrRecord>();
  r->nProtect = m_bProtect;
  r->nRetentive = m_bRetentive;
  r->nErrorKind = m_nErrorKind;
  r->nListIndex = m_nListIndex;
  r->nAutoReset = m_bAutoReset;
  r->nHasRef = m_bHasRef;
  r->pRef = m_pRefBlock;
  return r;
}

// The test is on the block's class, so the record needs no type number of its own.
BOOL CMathErrRecord::FitsBlock(const CBlockObj& b) const { return dynamic_cast<const CBlockMATHERR*>(&b) != nullptr; }

void CMathErrRecord::ApplyFields(CFenraView*, CBlockObj& b) const {
  Param3(b) = nProtect;
  Param2(b) = nRetentive;
  Param4(b) = nErrorKind;
  Param5(b) = nListIndex;
  ParamArr(b, 4) = nAutoReset;
  Param8(b) = nHasRef;
  b.m_pRefBlock[0] = pRef;
}

void CMathErr::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ME_AUTO_RESET, m_bAutoReset);
  DDX_Check(pDX, IDC_ME_RETENTIVITY, m_bRetentive);
  DDX_Check(pDX, IDC_ME_PROTECTION, m_bProtect);
  DDX_CBIndex(pDX, IDC_ME_BLOCK, m_nListIndex);
  DoNameExchange(pDX);
  DDX_Radio(pDX, IDC_ME_ZERO_DIVISION, m_nErrorKind);
}

BOOL CMathErr::OnInitDialog() {
  CBlockPage::OnInitDialog();
  // The list is filled after the base call, which creates no entries itself. The selection made
  // here from m_pRefBlock therefore replaces whatever the data exchange set from m_nListIndex.
  FillBlockList();
  if (IsSimulating()) CreateCurrentValueBox(30);
  return TRUE;
}

void CMathErr::FillBlockList() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_ME_BLOCK));
  if (!pCombo) return;
  pCombo->ResetContent();
  pCombo->AddString(kNoWatchedBlock);
  // This copy receives the same entries in the same order as the combo box, so an index found in
  // it is also a combo position.
  std::vector<CString> entries{CString(kNoWatchedBlock)};
  if (CFenraDoc* pDoc = GetDoc()) {
    ApplyNameRule();
    for (CObject* pObj : pDoc->m_blockList) {
      const auto* b = dynamic_cast<const CBlockAMATH*>(pObj);
      if (!b) continue;
      entries.push_back(CString::Formatted(u"B%d%s", b->m_nId - FIRST_FUNCTION_BLOCK_NUMBER,
                                           GetBlockSectionTitle(b->m_nType)));
      pCombo->AddString(entries.back());
    }
  }
  // Position 0 is the hyphen entry, so it serves both for no reference and for a result that is
  // not above 0.
  const int nSel = m_pRefBlock ? pagerules::FindReferenceEntry(entries, m_pRefBlock->m_nId - FIRST_FUNCTION_BLOCK_NUMBER)
                               : 0;
  pCombo->SetCurSel(nSel > 0 ? nSel : 0);
}

void CMathErr::OnSelchangeBlock() {
  auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_ME_BLOCK));
  const int nSel = pCombo ? pCombo->GetCurSel() : 0;
  // Cleared first, so the hyphen entry, an empty selection or an entry without a readable number
  // all end with no watched block.
  m_pRefBlock = nullptr;
  if (nSel > 0) {
    CString strEntry;
    pCombo->GetLBText(nSel, strEntry);
    // The position cannot name the block, because the list skips other kinds. The text can: "B12"
    // followed by the title gives 12, and adding the offset that FillBlockList subtracted restores
    // the block's id.
    const int nNumber = pagerules::ParseReferenceEntry(strEntry);
    if (CFenraDoc* pDoc = GetDoc(); pDoc && nNumber >= 0)
      m_pRefBlock = pDoc->FindBlockByNumber(nNumber + FIRST_FUNCTION_BLOCK_NUMBER);
  }
  SetModified(TRUE);
}

BOOL CMathErr::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(static_cast<DWORD>(wParam));
  const int nCode = HIWORD(static_cast<DWORD>(wParam));
  if (nID == IDC_ME_BLOCK && nCode == CBN_SELCHANGE) {
    OnSelchangeBlock();
    return TRUE;
  }
  if (nCode == BN_CLICKED && (nID == IDC_ME_ZERO_DIVISION || nID == IDC_ME_OVERFLOW || nID == IDC_ME_EITHER ||
                              nID == IDC_ME_AUTO_RESET || nID == IDC_ME_RETENTIVITY || nID == IDC_ME_PROTECTION)) {
    SetModified(TRUE);
    return TRUE;
  }
  return CBlockPage::OnCommand(wParam, lParam);
}

void CMathErr::OnOK() {
  Normalise();
  CBlockPage::OnOK();
}
