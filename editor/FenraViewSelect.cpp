// The selection of the diagram view: clearing it by kind and Select All.
#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"

namespace {

// Clears the flag of every object of the document's list and of the view's
// selection list, then empties the selection list.
template <class T>
void ClearKind(CObList* pDocList, CObList& selList) {
  if (pDocList)
    for (CObject* p : *pDocList) static_cast<T*>(p)->m_bSelected = 0;
  for (CObject* p : selList) static_cast<T*>(p)->m_bSelected = 0;
  selList.RemoveAll();
}

template <class T>
void SelectEvery(CObList& docList, CObList& selList) {
  for (CObject* p : docList) {
    static_cast<T*>(p)->m_bSelected = 1;
    selList.AddTail(p);
  }
}

}  // namespace

void CFenraView::ClearSelection(int nKind) {
  CFenraDoc* pDoc = GetDocument();
  if (nKind == SELECTION_ALL || nKind == SELECTION_BLOCKS)
    ClearKind<CBlockObj>(pDoc ? &pDoc->m_blockList : nullptr, m_selBlocks);
  if (nKind == SELECTION_ALL || nKind == SELECTION_WIRES)
    ClearKind<CConnectLineObj>(pDoc ? &pDoc->m_lineList : nullptr, m_selLines);
  if (nKind == SELECTION_ALL || nKind == SELECTION_COMMENTS)
    ClearKind<CBlockComment>(pDoc ? &pDoc->m_commentList : nullptr, m_selComments);
}

void CFenraView::OnEditSelectAll() {
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;
  ClearSelection(SELECTION_ALL);
  if (CFenraDoc* pDoc = GetDocument()) {
    // The power bus is not in the block list and stays unselected.
    SelectEvery<CBlockObj>(pDoc->m_blockList, m_selBlocks);
    SelectEvery<CConnectLineObj>(pDoc->m_lineList, m_selLines);
    SelectEvery<CBlockComment>(pDoc->m_commentList, m_selComments);
  }
  InvalidateView();
}

BOOL CFenraView::CanSelectAll() const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || pDoc->m_bSimulating) return FALSE;
  return pDoc->CountBlocksExceptConnectors() != 0 || !pDoc->m_commentList.IsEmpty();
}

void CFenraView::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(CanSelectAll()); }
