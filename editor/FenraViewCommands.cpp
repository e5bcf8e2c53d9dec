// The view's commands: Go To Block, Page Layout, Align and the context menu.
#include <algorithm>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/ViewLists.h"
#include "editor/FenraView.h"
#include "editor/ViewDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr UINT IDR_CONTEXT_MENU = 141;

// Each value is a position passed to GetSubMenu, so the order here must match the order of the
// pop-ups in the menu resource.
enum ContextPopup { POPUP_EDIT = 0, POPUP_EDIT1 = 1, POPUP_EDIT2 = 2, POPUP_CLIP = 3, POPUP_JOIN = 4, POPUP_PARTNER = 5 };

BOOL IsConnector(const CBlockObj* b) {
  return b && (b->IsKindOf(RUNTIME_CLASS(CBlockMale)) || b->IsKindOf(RUNTIME_CLASS(CBlockFemale)));
}

}  // namespace

// ---- Go To Block ------------------------------------------------------------------------

void CFenraView::ScrollToBlock(int nBlock) {
  CFenraDoc* pDoc = GetDocument();
  CBlockObj* b = pDoc ? pDoc->FindBlockByNumber(nBlock) : nullptr;
  if (!b) return;
  // Block positions are in diagram units while scrolling is in zoomed pixels, so the position is
  // scaled first; a zoom of zero or less counts as 1.
  const float fZoom = pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f;
  const int x = static_cast<int>(b->m_ptPos.x * fZoom), y = static_cast<int>(b->m_ptPos.y * fZoom);
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    // Centres the block's position and stops at the sheet's top left. At zoom 1.5 with a client
    // 800 wide, x = 400 gives 600 - 400 = 200, while x = 100 gives 150 - 400, raised to 0.
    ScrollToPosition(CPoint(std::max(0, x - rc.Width() / 2), std::max(0, y - rc.Height() / 2)));
  }
  m_pCurBlock = nullptr;
  ClearSelection(SELECTION_ALL);
  SelectObject(b);
  InvalidateView();
}

void CFenraView::OnGoToBlock() {
  CSelectBlock dlg(this, this);
  dlg.DoModal();
}

// ---- Page Layout -------------------------------------------------------------------------

void CFenraView::OnPageLayout() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  CPageLayoutDlg dlg(pDoc, this);
  int nAcross = 1, nDown = 1;
  PageLayoutPreset(*pDoc, &nAcross, &nDown);
  dlg.m_nPagesH = nAcross;
  dlg.m_nPagesV = nDown;
  if (dlg.DoModal() != IDOK) return;
  // The counts offered already hold the sheet as it is.
  if (dlg.m_nPagesH == nAcross && dlg.m_nPagesV == nDown) return;
  ApplyPageLayout(*pDoc, dlg.m_nPagesH, dlg.m_nPagesV);
  // The scroll range is computed from the document's diagram rectangle, so this has to follow the
  // layout change.
  UpdateScrollSizes();
  InvalidateView();
}

// ---- Align ---------------------------------------------------------------------------------

void CFenraView::AlignSelection(int nDirection) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || m_selBlocks.IsEmpty()) return;
  for (CObject* o : m_selLines) static_cast<CConnectLineObj*>(o)->m_bSelected = 0;
  for (CObject* o : m_selComments) static_cast<CBlockComment*>(o)->m_bSelected = 0;
  const CBlockObj* first = static_cast<CBlockObj*>(m_selBlocks.GetHead());
  const int nRef = nDirection == 0 ? first->m_ptPos.x : first->m_ptPos.y;
  for (CObject* o : m_selBlocks) static_cast<CBlockObj*>(o)->m_bSelected = 0;
  BOOL bMoved = FALSE;
  auto align = [&](auto* p, POINT pos) {
    const int v = nDirection == 0 ? pos.x : pos.y;
    if (v == nRef) return;
    p->m_bSelected = 1;
    // With the reference at x = 100, a block at 130 moves by -30 and a comment at 80 by +20.
    if (nDirection == 0) MoveSelection(nRef - v, 0, nullptr);
    else MoveSelection(0, nRef - v, nullptr);
    p->m_bSelected = 0;
    bMoved = TRUE;
  };
  for (CObject* o : m_selBlocks) align(static_cast<CBlockObj*>(o), static_cast<CBlockObj*>(o)->m_ptPos);
  for (CObject* o : m_selComments) align(static_cast<CBlockComment*>(o), static_cast<CBlockComment*>(o)->m_ptPos);
  for (CObject* o : pDoc->m_lineList) static_cast<CConnectLineObj*>(o)->m_bVisited = 0;
  for (CObject* o : m_selLines) static_cast<CConnectLineObj*>(o)->m_bSelected = 1;
  for (CObject* o : m_selBlocks) static_cast<CBlockObj*>(o)->m_bSelected = 1;
  for (CObject* o : m_selComments) static_cast<CBlockComment*>(o)->m_bSelected = 1;
  // The flags are restored before this return, and an alignment that moved nothing adds no undo
  // step.
  if (!bMoved) return;
  InvalidateView();
  SaveUndoSnapshot();
}

void CFenraView::OnAlignVertically() { AlignSelection(0); }
void CFenraView::OnAlignHorizontally() { AlignSelection(1); }

void CFenraView::OnUpdateAlign(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  // Only blocks count towards the two; selected comments move along but do not enable the command.
  pCmdUI->Enable(pDoc && !pDoc->m_bSimulating && m_selBlocks.GetCount() >= 2);
}

// ---- the context menu ----------------------------------------------------------------------------

int CFenraView::ChooseContextPopup() {
  if (!m_bCtxBlock && !m_bCtxLine && !m_bCtxComment) return POPUP_EDIT2;
  if (m_selLines.GetCount() + m_selBlocks.GetCount() + m_selComments.GetCount() >= 2) return POPUP_EDIT1;
  if (m_bCtxBlock) {
    if (!m_pCurBlock) return -1;
    if (IsConnector(m_pCurBlock)) {
      ClearSelection(SELECTION_WIRES);
      m_pCurLine = nullptr;
      return POPUP_PARTNER;
    }
    return POPUP_EDIT;
  }
  if (m_bCtxComment) return m_pCurComment ? POPUP_EDIT : -1;
  if (!m_pCurLine) return -1;
  if (IsConnector(m_pCurLine->m_pDstBlock)) {
    ClearSelection(SELECTION_BLOCKS);
    // OnJoin prefers the current block to the current line, so the block is dropped to make it
    // work from this wire's connector.
    m_pCurBlock = nullptr;
    return POPUP_JOIN;
  }
  return POPUP_CLIP;
}

void CFenraView::MarkEditItemsOwnerDrawn(CMenu* pPopup, int nPopup) {
  std::vector<UINT> ids;
  switch (nPopup) {
    case POPUP_EDIT2: ids = {ID_EDIT_PASTE}; break;
    case POPUP_EDIT:
    case POPUP_EDIT1: ids = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR}; break;
    default: ids = {ID_EDIT_CLEAR}; break;
  }
  // The command id is passed again as the new id, so the item still sends the same command once it
  // is owner-drawn.
  for (UINT id : ids) pPopup->ModifyMenu(id, MF_BYCOMMAND | MF_OWNERDRAW, id);
}

void CFenraView::OnContextMenu(CWnd* pWnd, CPoint point) {
  (void)pWnd;
  if (m_tip.GetSafeHwnd()) m_tip.ShowTip(CString(), nullptr);
  const int nPopup = ChooseContextPopup();
  if (nPopup < 0) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXT_MENU)) return;
  CMenu* pPopup = menu.GetSubMenu(nPopup);
  if (!pPopup) return;
  MarkEditItemsOwnerDrawn(pPopup, nPopup);
  // The owner receives the chosen command and the measure and draw messages of the owner-drawn
  // items; the view stands in when there is no main window.
  CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner);
}
