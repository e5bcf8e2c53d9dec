// The view's mouse and key handlers: the edit-mode state machine. Each
// handler turns the client point into diagram units and dispatches on
// m_nEditMode; the decisions are made by the editing members
// (FenraViewEdit.cpp) and the document's rules. The wiring modes and the
// simulation clicks go through the hooks of FenraViewWireHooks.cpp.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "blocks/BlockComment.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/DiagramEdit.h"
#include "editor/FenraView.h"
#include "editor/PaintAreas.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr UINT ID_FILE_CLOSE_COMMAND = 57602;
constexpr UINT ID_CONNECT = 32801;
constexpr UINT ID_CUT_JOIN = 32780;
constexpr int kMoveStepThreshold = 10;

// A block or comment that ended this far from where its drag began (in x or
// y) moved by an undo step.
BOOL MovedAStep(POINT pos, POINT origin) {
  return std::abs(pos.x - origin.x) >= kMoveStepThreshold || std::abs(pos.y - origin.y) >= kMoveStepThreshold;
}

BOOL IsWireMode(int nMode) {
  return nMode == EDIT_MODE_CONNECT || nMode == EDIT_MODE_DRAG_WIRE || nMode == EDIT_MODE_CUT_JOIN;
}

// One kind's share of a right click outside the editing modes: a hit object
// not yet selected becomes the whole selection; a miss clears the kind's
// selection unless some of it is selected and bKeepOnMiss holds. TRUE on a hit.
template <class T>
BOOL RightClickKind(CFenraView& view, T* pHit, const CObList& selected, int nKind, bool bKeepOnMiss) {
  if (pHit) {
    if (!pHit->m_bSelected) {
      view.ClearSelection(SELECTION_ALL);
      view.SelectObject(pHit);
    }
    return TRUE;
  }
  if (selected.IsEmpty() || !bKeepOnMiss) view.ClearSelection(nKind);
  return FALSE;
}

}  // namespace

void CFenraView::OnLButtonDown(UINT nFlags, CPoint point) {
  CFenraDoc* pDoc = GetDocument();
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point)) {
      // (A press the view's capture brings from elsewhere.)
      if (IsSimulating() && m_pValueWnd) CloseAnalogValueWindow();
      return;
    }
    SetFocus();
  }
  if (!pDoc) return;
  const CPoint pt = ClientToDiagram(point);
  m_ptLastClick = pt;
  if (m_nEditMode == EDIT_MODE_SELECT || m_nEditMode == EDIT_MODE_PLACE) NotePressPoints();
  switch (m_nEditMode) {
    case EDIT_MODE_SELECT:
      m_nEditMode = SelectClick(pt.x, pt.y, nFlags);
      if (m_nEditMode == EDIT_MODE_MOVE_BLOCKS || m_nEditMode == EDIT_MODE_MOVE_COMMENTS ||
          m_nEditMode == EDIT_MODE_DRAG_WIRE)
        KeepDragOrigin();
      break;
    case EDIT_MODE_PLACE: {
      CPoint ptPlace = pt;
      if (m_nPlaceType > 100 && !ClampToDiagramArea(&ptPlace, nullptr)) {
        m_nEditMode = EDIT_MODE_SELECT;
        if (m_hWnd && GetCapture() == this) ReleaseCapture();
        break;
      }
      // A pin starts a wire; a block body or a wire takes no block.
      if (StartWireInPlaceMode(ptPlace)) break;
      if (pDoc->BlockAtPoint(ptPlace)) {
        // A press on a block body may drag the selection: it starts here.
        StoreMoveOrigins(*pDoc);
        KeepDragOrigin();
        break;
      }
      if (pDoc->BlockAtPointWithPins(ptPlace) || pDoc->LineAtPoint(ptPlace)) break;
      CBlockObj* pBlock = PlaceBlockAt(ptPlace);
      if (pBlock && (pBlock->IsKindOf(RUNTIME_CLASS(CBlockMake)) || pBlock->IsKindOf(RUNTIME_CLASS(CBlockAContact)))) {
        // A new contact's sheet opens at once, so that its operand is named.
        m_pCurBlock = pBlock;
        if (m_hWnd && GetCapture() == this) ReleaseCapture();
        OnBlockProperties();
      }
      break;
    }
    case EDIT_MODE_COMMENT: {
      if (pDoc->BlockAtPointWithPins(pt)) break;
      if (CBlockComment* pComment = CreateCommentAt(pt.x, pt.y)) {
        ClearSelection(SELECTION_ALL);
        pDoc->AddComment(pComment);
        SaveUndoSnapshot();
        m_pCurBlock = nullptr;
        m_pCurLine = nullptr;
        m_pCurComment = nullptr;
        InvalidateView();
      }
      break;
    }
    case EDIT_MODE_SIMULATION:
    default:
      if (IsWireMode(m_nEditMode) || m_nEditMode == EDIT_MODE_SIMULATION) OnWireModeButtonDown(pt);
      break;
  }
  m_ptKeyRef = pt;
}

void CFenraView::OnLButtonUp(UINT nFlags, CPoint point) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  const CPoint pt = ClientToDiagram(point);
  const BOOL bCaptured = m_hWnd && GetCapture() == this;
  // (Before a notice of a move off the sheet can let a pending hint show.)
  if (m_bDragOriginKept) EndDragHint();
  switch (m_nEditMode) {
    case EDIT_MODE_PLACE:
      if (m_bDragOriginKept) {
        // A selection dragged in place mode is one undo step as in select mode.
        BOOL bMoved = FALSE;
        for (CObject* p : pDoc->m_blockList) {
          const CBlockObj* b = static_cast<CBlockObj*>(p);
          bMoved |= b->m_bSelected && MovedAStep(b->m_ptPos, b->m_ptReserved);
        }
        if (bMoved) SaveUndoSnapshot();
      }
      if (m_pCurBlock) {
        m_pCurBlock->m_bSelected = 0;
        m_pCurBlock = nullptr;
      }
      ClearSelection(SELECTION_ALL);
      if (bCaptured) ReleaseCapture();
      OnWireModeButtonUp(pt);
      InvalidateView();
      break;
    case EDIT_MODE_MOVE_BLOCKS:
    case EDIT_MODE_MOVE_COMMENTS: {
      const BOOL bComments = m_nEditMode == EDIT_MODE_MOVE_COMMENTS;
      m_nEditMode = EDIT_MODE_SELECT;
      CObList moved;
      for (CObject* p : pDoc->m_lineList)
        if (static_cast<CConnectLineObj*>(p)->m_bVisited) moved.AddTail(p);
      // The moved wires' routes are tidied: repainted where they were and are.
      std::vector<CWireLook> before;
      for (CObject* p : moved) before.emplace_back(static_cast<CConnectLineObj*>(p));
      for (CObject* p : moved) NormalizeDraggedRoute(static_cast<CConnectLineObj*>(p));
      ValidateJunctions(moved);
      std::vector<CRect> areas;
      for (const CWireLook& look : before) AddChangedAreas(areas, look);
      for (CObject* p : pDoc->m_lineList) static_cast<CConnectLineObj*>(p)->m_bVisited = 0;
      const BOOL bRestored = CheckMoveInsideSheet();
      if (bCaptured) ReleaseCapture();
      // One undo step when a block (or a comment) ended 10 units or more from
      // where the drag began.
      BOOL bBlockMoved = FALSE, bCommentMoved = FALSE;
      for (CObject* p : m_selBlocks)
        bBlockMoved |= MovedAStep(static_cast<CBlockObj*>(p)->m_ptPos, static_cast<CBlockObj*>(p)->m_ptReserved);
      for (CObject* p : m_selComments)
        bCommentMoved |=
            MovedAStep(static_cast<CBlockComment*>(p)->m_ptPos, static_cast<CBlockComment*>(p)->m_ptReserved);
      if (bBlockMoved) SaveUndoSnapshot();
      if (bCommentMoved) SaveUndoSnapshot();
      if (bComments || bRestored) InvalidateView();
      else InvalidateDiagramAreas(areas);
      break;
    }
    case EDIT_MODE_RUBBER_BAND:
      m_nEditMode = EDIT_MODE_SELECT;
      if (bCaptured) ReleaseCapture();
      InvalidateView();
      break;
    default:
      if (IsWireMode(m_nEditMode) || m_nEditMode == EDIT_MODE_SIMULATION) OnWireModeButtonUp(pt);
      break;
  }
  m_dragOrigin.clear();
  m_bDragOriginKept = FALSE;
  GiveBackPressPoints();
  (void)nFlags;
}

void CFenraView::NotePressPoints() {
  m_pressBlockPoints.clear();
  m_pressCommentPoints.clear();
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  m_pressBlockPoints.reserve(static_cast<size_t>(pDoc->m_blockList.GetCount()));
  for (CObject* p : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    m_pressBlockPoints.emplace_back(b, b->m_ptReserved);
  }
  for (CObject* p : pDoc->m_commentList) {
    auto* c = static_cast<CBlockComment*>(p);
    m_pressCommentPoints.emplace_back(c, c->m_ptReserved);
  }
}

void CFenraView::GiveBackPressPoints() {
  CFenraDoc* pDoc = GetDocument();
  if (pDoc && (!m_pressBlockPoints.empty() || !m_pressCommentPoints.empty())) {
    std::unordered_set<const CObject*> listed;
    for (CObject* p : pDoc->m_blockList) listed.insert(p);
    for (CObject* p : pDoc->m_commentList) listed.insert(p);
    auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    for (auto& [b, pt] : m_pressBlockPoints)
      if (listed.count(b) && same(b->m_ptPos, b->m_ptReserved)) b->m_ptReserved = pt;
    for (auto& [c, pt] : m_pressCommentPoints)
      if (listed.count(c) && same(c->m_ptPos, c->m_ptReserved)) c->m_ptReserved = pt;
  }
  m_pressBlockPoints.clear();
  m_pressCommentPoints.clear();
}

void CFenraView::KeepDragOrigin() {
  m_dragOrigin.clear();
  m_bDragOriginKept = TRUE;
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  m_dragOrigin.reserve(static_cast<size_t>(pDoc->m_lineList.GetCount()));
  for (CObject* p : pDoc->m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    DragOriginWire& o = m_dragOrigin.emplace_back();
    o = {w, w->m_ptStart, w->m_ptEnd, w->m_nSrcId, w->m_nDstId, w->m_nSrcPin, w->m_nDstPin, w->m_pSrcBlock,
         w->m_pDstBlock};
    o.route.Copy(w->m_route);
    o.junctions.Copy(w->m_junctions);
  }
}

BOOL CFenraView::CancelDrag() {
  const int nMode = m_nEditMode;
  const BOOL bMove = nMode == EDIT_MODE_MOVE_BLOCKS || nMode == EDIT_MODE_MOVE_COMMENTS ||
                     (nMode == EDIT_MODE_PLACE && !m_bWireDrag);
  if ((!bMove && nMode != EDIT_MODE_DRAG_WIRE) || (nMode == EDIT_MODE_PLACE && !m_bDragOriginKept)) return FALSE;
  if (CFenraDoc* pDoc = GetDocument()) {
    if (bMove) {
      for (CObject* p : pDoc->m_blockList)
        if (auto* b = static_cast<CBlockObj*>(p); b->m_bSelected) b->m_ptPos = b->m_ptReserved;
      for (CObject* p : pDoc->m_commentList)
        if (auto* c = static_cast<CBlockComment*>(p); c->m_bSelected) c->m_ptPos = c->m_ptReserved;
    }
    std::unordered_set<const CObject*> listed;
    for (CObject* p : pDoc->m_lineList) listed.insert(p);
    for (const DragOriginWire& o : m_dragOrigin) {
      if (!listed.count(o.pLine)) continue;
      CConnectLineObj* w = o.pLine;
      w->m_ptStart = o.ptStart;
      w->m_ptEnd = o.ptEnd;
      w->m_nSrcId = o.nSrcId;
      w->m_nDstId = o.nDstId;
      w->m_nSrcPin = o.nSrcPin;
      w->m_nDstPin = o.nDstPin;
      w->m_pSrcBlock = o.pSrcBlock;
      w->m_pDstBlock = o.pDstBlock;
      w->m_route.Copy(o.route);
      w->m_junctions.Copy(o.junctions);
    }
    for (CObject* p : pDoc->m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      w->m_bVisited = 0;
      w->m_bEndDrag = 0;
      w->m_nDragEnd = 0;
    }
  }
  m_dragOrigin.clear();
  m_bDragOriginKept = FALSE;
  GiveBackPressPoints();
  EndDragHint();
  if (nMode != EDIT_MODE_PLACE) m_nEditMode = EDIT_MODE_SELECT;
  if (m_hWnd && GetCapture() == this) ReleaseCapture();
  InvalidateView();
  return TRUE;
}

void CFenraView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // The block's sheet, or a function block input negated (FenraViewProps.cpp).
  if (GetDocument()) DoubleClick(ClientToDiagram(point));
  (void)nFlags;
}

void CFenraView::OnRButtonDown(UINT nFlags, CPoint point) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  const CPoint pt = ClientToDiagram(point);
  m_ptLastClick = pt;
  // The right button cuts a drag short, as Escape does.
  if (CancelDrag()) {
    m_bCtxBlock = m_bCtxLine = m_bCtxComment = FALSE;
    m_bRightPressCancelled = TRUE;
    return;
  }
  m_bRightPressCancelled = FALSE;
  CConnectLineObj* pLine = pDoc->LineAtPoint(pt);
  CBlockObj* pBlock = pDoc->BlockAtPoint(pt);
  CBlockComment* pComment = pDoc->CommentAtPoint(pt);
  if (m_nEditMode == EDIT_MODE_PLACE || IsWireMode(m_nEditMode) || m_nEditMode == EDIT_MODE_COMMENT) {
    m_bCtxBlock = m_bCtxLine = m_bCtxComment = FALSE;
    // The first hit of block, wire, comment: one not yet selected becomes
    // the whole selection and the only current object.
    auto hit = [&](auto* p, BOOL& bCtx) {
      if (!p->m_bSelected) {
        ClearSelection(SELECTION_ALL);
        SelectObject(p);
        m_pCurBlock = nullptr;
        m_pCurLine = nullptr;
        m_pCurComment = nullptr;
        SetCurrentObject(p);
      }
      bCtx = TRUE;
    };
    if (pBlock) {
      hit(pBlock, m_bCtxBlock);
    } else if (pLine) {
      hit(pLine, m_bCtxLine);
    } else if (pComment) {
      hit(pComment, m_bCtxComment);
    } else {
      ClearSelection(SELECTION_ALL);
      m_pCurBlock = nullptr;
      m_pCurLine = nullptr;
    }
    InvalidateView();
    return;
  }
  // In simulation the value window goes first.
  if (IsSimulating()) CloseAnalogValueWindow();
  // Wires, then blocks, then comments: each test touches its own kind. A
  // miss keeps that kind's selection when some of it is selected and the
  // point holds the other kind named.
  m_pCurLine = pLine;
  m_bCtxLine = RightClickKind(*this, pLine, m_selLines, SELECTION_WIRES, pBlock != nullptr);
  m_pCurBlock = pBlock;
  m_bCtxBlock = RightClickKind(*this, pBlock, m_selBlocks, SELECTION_BLOCKS, pLine != nullptr);
  m_pCurComment = pComment;
  m_bCtxComment = RightClickKind(*this, pComment, m_selComments, SELECTION_COMMENTS, pLine != nullptr);
  (void)nFlags;
  InvalidateView();
}

void CFenraView::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nEditMode == EDIT_MODE_SIMULATION) return;
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (point.x <= 0 || point.y <= 0 || point.x >= rc.right || point.y >= rc.bottom) {
      if (m_hArrowCursor && ::GetCursor() != m_hArrowCursor) ::SetCursor(m_hArrowCursor);
      return;
    }
  }
  const BOOL bDragging = (m_nWireClicks && (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag)) ||
                         m_nEditMode == EDIT_MODE_MOVE_BLOCKS || m_nEditMode == EDIT_MODE_DRAG_WIRE ||
                         m_nEditMode == EDIT_MODE_MOVE_COMMENTS;
  const CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
  AutoScroll(bDragging, point.x + scroll.x, point.y + scroll.y);
  const CPoint pt = ClientToDiagram(point);
  pDoc->SetMousePoint(pt.x, pt.y);
  const BOOL bLeft = (nFlags & MK_LBUTTON) != 0;
  switch (m_nEditMode) {
    case EDIT_MODE_PLACE:
      if (m_bWireDrag) {
        OnWireModeMouseMove(nFlags, pt);
      } else if (pDoc->BlockAtPoint(pt)) {
        if (m_hArrowCursor) ::SetCursor(m_hArrowCursor);
        if (bLeft) MoveSelection(pt.x - m_ptKeyRef.x, pt.y - m_ptKeyRef.y, nullptr);
      } else if (m_hPlaceCursor) {
        ::SetCursor(m_hPlaceCursor);
      }
      InvalidateView();
      break;
    case EDIT_MODE_MOVE_BLOCKS:
    case EDIT_MODE_MOVE_COMMENTS:
      // The move repaints what it changes.
      if (bLeft) {
        MoveSelection(pt.x - m_ptKeyRef.x, pt.y - m_ptKeyRef.y, nullptr);
        KeepSelectionInArea(pt.x, pt.y);
      }
      break;
    case EDIT_MODE_RUBBER_BAND:
      if (bLeft) {
        m_rcRubberBand.right = pt.x;
        m_rcRubberBand.bottom = pt.y;
        SelectInRect();
      }
      InvalidateView();
      break;
    case EDIT_MODE_COMMENT:
      if (m_hCommentCursor) ::SetCursor(m_hCommentCursor);
      break;
    default:
      if (IsWireMode(m_nEditMode)) OnWireModeMouseMove(nFlags, pt);
      // The pin marker under the pointer moves with it.
      if (m_nEditMode == EDIT_MODE_CONNECT || m_nEditMode == EDIT_MODE_DRAG_WIRE) RepaintPointerPinMarkers(pt);
      break;
  }
  CheckWireTarget(pt, point);
  m_ptKeyRef = pt;
}

void CFenraView::ScrollVertically(int nHow) {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  CPoint pos = GetScrollPosition();
  const int nMax = std::max(0, static_cast<int>(m_sizeScroll.cy) - rc.Height());
  switch (nHow) {
    case -2: pos.y = 0; break;
    case 2: pos.y = nMax; break;
    default: pos.y = std::clamp(static_cast<int>(pos.y) + nHow * rc.Height(), 0, nMax); break;
  }
  ScrollToPosition(pos);
  InvalidateView();
}

void CFenraView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const BOOL bCtrl = GetKeyState(VK_CONTROL) < 0;
  auto endWire = [&] {
    if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) ResetEditState();
  };
  auto post = [&](CWnd* pTarget, UINT nId) {
    if (pTarget && pTarget->m_hWnd) pTarget->PostMessage(WM_COMMAND, nId, 0);
  };
  switch (nChar) {
    case VK_ESCAPE:
      // A drag of blocks, comments or a wire is cut short: all goes back.
      if (CancelDrag()) {
      } else if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) ResetEditState();
      else if (IsSimulating()) OnSimulation();
      m_nEditMode = EDIT_MODE_SELECT;
      if (m_hArrowCursor) ::SetCursor(m_hArrowCursor);
      if (m_hWnd && GetCapture() == this) ReleaseCapture();
      InvalidateView();
      break;
    case VK_PRIOR:
      ScrollVertically(-1);
      break;
    case VK_NEXT:
      ScrollVertically(1);
      break;
    case VK_HOME:
      if (bCtrl) ScrollVertically(-2);
      break;
    case VK_END:
      if (bCtrl) ScrollVertically(2);
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      CPoint ref(m_ptKeyRef);
      if (nChar == VK_LEFT) --ref.x;
      else if (nChar == VK_RIGHT) ++ref.x;
      else if (nChar == VK_UP) --ref.y;
      else ++ref.y;
      m_bKeyMoveVertical = (nChar == VK_UP || nChar == VK_DOWN) ? 1 : 0;
      MoveSelection(ref.x - m_ptKeyRef.x, ref.y - m_ptKeyRef.y, &nChar);
      KeepSelectionInArea(ref.x, ref.y);
      m_ptKeyRef = ref;
      // A key step changes the drawing but is no undo step of its own.
      break;
    }
    case VK_F3:
      endWire();
      post(this, ID_SIMULATION);
      return;
    case VK_F4:
      if (bCtrl) {
        endWire();
        post(AfxGetMainWnd(), ID_FILE_CLOSE_COMMAND);
      }
      break;
    case VK_F5:
      endWire();
      post(this, ID_CONNECT);
      break;
    case VK_F9:
      endWire();
      post(this, ID_INSERT_COMMENTS);
      break;
    case VK_F11:
      endWire();
      post(this, ID_CUT_JOIN);
      break;
    default:
      break;
  }
  CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}
