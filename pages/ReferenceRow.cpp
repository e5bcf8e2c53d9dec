/*
 * Lets a page parameter switch between a typed constant and another block's value. m_bUseRef tells
 * which form is in use and m_pRefBlock points to the block, which the row does not own. Setup
 * makes, fills and shows the controls in that order; OnCommand then turns clicks and selections
 * into changes of these two members. The combo holds only text, so blocks are matched through the
 * number in each entry, and Normalise finally settles the two members into one consistent form.
 */
#include "pages/ReferenceRow.h"

#include "blocks/BlockObj.h"
#include "document/FenraDoc.h"
#include "pages/core/ReferenceRules.h"

namespace {

// The entries keep the combo's order, so an index found in the vector is also a valid combo index.
// A combo without a window gives an empty vector.
std::vector<CString> ComboEntries(const CComboBox& cb) {
  std::vector<CString> entries;
  const int n = cb.GetSafeHwnd() ? cb.GetCount() : 0;
  entries.resize(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) cb.GetLBText(i, entries[static_cast<size_t>(i)]);
  return entries;
}

}  // namespace

// This overwrites m_constantIds, so a page that hides more controls must set its own list
// afterwards.
void CReferenceRow::SetIds(const ReferenceRowIds& ids) {
  m_ids = ids;
  m_constantIds.clear();
  m_constantIds.push_back(ids.nEdit);
  if (ids.nSpin) m_constantIds.push_back(ids.nSpin);
}

CRect CReferenceRow::DefaultComboRect(CWnd* pPage, const ReferenceRowIds& ids) {
  CWnd* pEdit = pPage->GetDlgItem(static_cast<int>(ids.nEdit));
  CWnd* pButton = pPage->GetDlgItem(static_cast<int>(ids.nButton));
  if (!pEdit || !pButton) return CRect();
  CRect rcEdit, rcButton;
  pEdit->GetWindowRect(&rcEdit);
  pButton->GetWindowRect(&rcButton);
  pPage->ScreenToClient(&rcEdit);
  pPage->ScreenToClient(&rcButton);
  // The height includes the drop-down list. An edit at left 20, top 50 and a button at left 120
  // give a combo from 20 to 118, with 50 to 250 as its vertical extent.
  return CRect(rcEdit.left, rcEdit.top, rcButton.left - 2, rcEdit.top + 200);
}

CRect CReferenceRow::SpanComboRect(CWnd* pPage, UINT nFrom, UINT nTo, int nHeight) {
  CWnd* pFrom = pPage->GetDlgItem(static_cast<int>(nFrom));
  CWnd* pTo = pPage->GetDlgItem(static_cast<int>(nTo));
  if (!pFrom || !pTo) return CRect();
  CRect rcFrom, rcTo;
  pFrom->GetWindowRect(&rcFrom);
  pTo->GetWindowRect(&rcTo);
  pPage->ScreenToClient(&rcFrom);
  pPage->ScreenToClient(&rcTo);
  return CRect(rcFrom.left, rcFrom.top, rcTo.right, rcFrom.top + nHeight);
}

void CReferenceRow::CreateCombo(CWnd* pPage, const CRect& rc) {
  // A second call keeps the existing window. The combo takes its id from m_ids, so SetIds must
  // have run.
  if (m_cbBlock.GetSafeHwnd()) return;
  m_cbBlock.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, rc, pPage, m_ids.nCombo);
}

void CReferenceRow::Fill(CFenraDoc* pDoc, int nBlockId) {
  if (!m_cbBlock.GetSafeHwnd()) return;
  m_cbBlock.ResetContent();
  if (pDoc) pDoc->FillBlockComboBox(nBlockId, &m_cbBlock);
  SelectReferenced();
}

void CReferenceRow::SelectReferenced() {
  // Entries count function blocks from FIRST_FUNCTION_BLOCK_NUMBER, so that base is subtracted
  // here and added again in SelectedBlock. Without a block, -1 is looked up.
  const int nNumber = m_pRefBlock ? m_pRefBlock->m_nId - FIRST_FUNCTION_BLOCK_NUMBER : -1;
  const int nSel = pagerules::FindReferenceEntry(ComboEntries(m_cbBlock), nNumber);
  if (nSel >= 0) m_cbBlock.SetCurSel(nSel);
  else m_cbBlock.SetCurSel(m_noMatch == NoMatch::FirstEntry || !m_pRefBlock ? 0 : -1);
}

// The form follows bReferenced alone, so a page can show the constant while m_bUseRef is set, as
// CARAMP does for an older series.
void CReferenceRow::ShowForm(CWnd* pPage, BOOL bReferenced) {
  for (UINT nID : m_constantIds)
    if (CWnd* p = pPage->GetDlgItem(static_cast<int>(nID))) p->ShowWindow(bReferenced ? SW_HIDE : SW_SHOW);
  if (m_cbBlock.GetSafeHwnd()) m_cbBlock.ShowWindow(bReferenced ? SW_SHOW : SW_HIDE);
}

CBlockObj* CReferenceRow::SelectedBlock(CFenraDoc* pDoc) const {
  const int nSel = m_cbBlock.GetSafeHwnd() ? m_cbBlock.GetCurSel() : -1;
  if (!pDoc || nSel < 0) return nullptr;
  CString strEntry;
  m_cbBlock.GetLBText(nSel, strEntry);
  const int nNumber = pagerules::ParseReferenceEntry(strEntry);
  return nNumber < 0 ? nullptr : pDoc->FindBlockByNumber(nNumber + FIRST_FUNCTION_BLOCK_NUMBER);
}

BOOL CReferenceRow::Toggle(CWnd* pPage, CFenraDoc* pDoc) {
  m_bUseRef = !m_bUseRef;
  if (m_bUseRef) {
    ShowForm(pPage, TRUE);
    // The block now selected in the combo replaces any block kept from before. It can be null if
    // nothing is selected, while the flag stays TRUE until Normalise.
    m_pRefBlock = SelectedBlock(pDoc);
  } else {
    if (m_forget == Forget::AtOnce) m_pRefBlock = nullptr;
    ShowForm(pPage, FALSE);
  }
  return m_bUseRef;
}

void CReferenceRow::TakeSelection(CFenraDoc* pDoc) { m_pRefBlock = SelectedBlock(pDoc); }

void CReferenceRow::Normalise(int& nConstant) {
  // A reference counts only with both the flag and a block. A flag without a block becomes a
  // constant, and nConstant keeps the typed value.
  if (m_bUseRef && m_pRefBlock) {
    nConstant = m_nConstantAtOk;
  } else {
    m_bUseRef = FALSE;
    m_pRefBlock = nullptr;
  }
}

// A missing control is appended as null, which ChainTabOrder skips.
void CReferenceRow::AppendTabChain(CWnd* pPage, std::vector<CWnd*>& chain,
                                   std::initializer_list<UINT> constantStops) const {
  if (m_bUseRef) {
    chain.push_back(const_cast<CComboBox*>(&m_cbBlock));
  } else if (constantStops.size()) {
    for (UINT nID : constantStops) chain.push_back(pPage->GetDlgItem(static_cast<int>(nID)));
  } else {
    chain.push_back(pPage->GetDlgItem(static_cast<int>(m_ids.nEdit)));
  }
  chain.push_back(pPage->GetDlgItem(static_cast<int>(m_ids.nButton)));
}

void CReferenceRow::Setup(CWnd* pPage, CFenraDoc* pDoc, int nBlockId, BOOL bCanReference, const CRect* pComboRect) {
  CreateCombo(pPage, pComboRect ? *pComboRect : DefaultComboRect(pPage, m_ids));
  Fill(pDoc, nBlockId);
  ShowForm(pPage, m_bUseRef);
  if (CWnd* pButton = pPage->GetDlgItem(static_cast<int>(m_ids.nButton))) pButton->EnableWindow(bCanReference);
}

BOOL CReferenceRow::OnCommand(CWnd* pPage, CFenraDoc* pDoc, UINT nID, int nCode) {
  if (nID == m_ids.nButton && nCode == BN_CLICKED) {
    Toggle(pPage, pDoc);
    return TRUE;
  }
  if (nID == m_ids.nCombo && nCode == CBN_SELCHANGE) {
    TakeSelection(pDoc);
    return TRUE;
  }
  // FALSE lets the page offer the command to its next row or handle it itself.
  return FALSE;
}

void ChainTabOrder(CWnd* pAfter, const std::vector<CWnd*>& chain) {
  CWnd* pPrev = pAfter;
  for (CWnd* p : chain) {
    if (!p || !p->GetSafeHwnd()) continue;
    // Placing a window behind pPrev in the Z-order also makes it the next tab stop. Skipped
    // windows do not become pPrev, so for A, null, B the window B still follows A. If pAfter is
    // null, the first window stays put and the rest line up behind it.
    if (pPrev) p->SetWindowPos(pPrev, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pPrev = p;
  }
}
