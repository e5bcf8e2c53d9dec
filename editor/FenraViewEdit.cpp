// Editing the diagram: placing, the select click, the rubber band, moving,
// deleting, undo and redo, and the commands that switch the edit mode. The
// rules are the document's (document/DiagramEdit.h); this file keeps the
// view's selection lists and current objects in step with them.
#include <algorithm>
#include <unordered_set>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/DiagramEdit.h"
#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "editor/PaintAreas.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "shell/core/AppGlobals.h"

namespace {

constexpr UINT IDS_TOO_MANY_BLOCKS = 336;
constexpr UINT IDS_OUTSIDE_SHEET = 339;
// Above this many selected blocks a move repaints the whole view.
constexpr int kMaxMoveAreaBlocks = 200;

// These casts are unchecked: each list must hold only objects of its own kind, since a wrong type
// in a list would go unnoticed here.
CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
CConnectLineObj* AsLine(CObject* p) { return static_cast<CConnectLineObj*>(p); }
CBlockComment* AsComment(CObject* p) { return static_cast<CBlockComment*>(p); }

// Drops the first entry equal to p and does nothing when p is not listed. Only the list entry
// goes; the object itself is not deleted.
template <class T>
void RemoveFromList(CObList& list, T* p) {
  if (POSITION pos = list.Find(p)) list.RemoveAt(pos);
}

// nWiden extends the box to the left and right only, never up or down. PtInRect leaves out the
// right and bottom edges: a block at x 100, 25 wide, widened by 9, takes x from 91 to 133.
BOOL BlockRectHolds(const CBlockObj* b, CPoint pt, int nWiden) {
  return CRect(b->m_ptPos.x - nWiden, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth + nWiden, b->m_ptPos.y + b->m_nHeight)
      .PtInRect(pt);
}

// A click on a block or comment: without Ctrl it becomes the only selected
// object unless it is selected already; with Ctrl its selection toggles.
// TRUE when it is selected afterwards.
template <class T>
BOOL ClickToSelect(CFenraView& view, T* p, const CObList& selected, BOOL bCtrl) {
  if (!bCtrl) {
    // An object that is already selected keeps the whole selection, so that a press on one of
    // several selected objects can drag them all. The empty-list test covers an object whose flag
    // is set while the view lists nothing.
    if (!p->m_bSelected || selected.IsEmpty()) {
      view.ClearSelection(SELECTION_ALL);
      view.SelectObject(p);
    }
    return TRUE;
  }
  if (p->m_bSelected) {
    view.DeselectObject(p);
    return FALSE;
  }
  view.SelectObject(p);
  return TRUE;
}

}  // namespace

// The three overloads let the generic lambdas of SelectClick set the right pointer from the type
// of the object alone.
void CFenraView::SetCurrentObject(CBlockObj* p) { m_pCurBlock = p; }
void CFenraView::SetCurrentObject(CConnectLineObj* p) { m_pCurLine = p; }
void CFenraView::SetCurrentObject(CBlockComment* p) { m_pCurComment = p; }

CBlockComment* CFenraView::CurrentComment() const { return static_cast<CBlockComment*>(m_pCurComment); }

// ---- placing ----------------------------------------------------------------

BOOL CFenraView::ClampToDiagramArea(CPoint* pPoint, CBlockComment* pComment) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return FALSE;
  POINT pt = *pPoint;
  const SIZE* pSize = pComment ? &pComment->m_size : nullptr;
  // The clamp works on a copy, so the caller's point changes only on success; after a refusal it
  // still holds the position asked for.
  if (!ClampPointToDiagram(*pDoc, &pt, pSize)) {
    MessageBeep(MB_ICONEXCLAMATION);
    AfxMessageBox(AfxLoadUiString(IDS_OUTSIDE_SHEET), MB_ICONHAND);
    return FALSE;
  }
  *pPoint = pt;
  return TRUE;
}

// The block returned is not in the document yet: the caller must add it or delete it. Null means
// that there is no document, that the limit check refused and the user was told, or that no block
// was made.
CBlockObj* CFenraView::PlaceNewBlock(int nType, CPoint& pt) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return nullptr;
  const PlacementLimit limit = CheckToolboxPlacement(*pDoc, nType);
  if (limit != PLACEMENT_OK) {
    CString text = AfxLoadUiString(GetPlacementNoticeId(nType, limit));
    // Only this notice takes the block limit as a format argument; the other texts are shown as
    // loaded.
    if (limit == PLACEMENT_TOO_MANY_BLOCKS) text = CString::Formatted(text.GetString(), MAX_FUNCTION_BLOCKS);
    AfxMessageBox(text, MB_ICONHAND);
    return nullptr;
  }
  return MakeToolboxBlock(*pDoc, nType, pt, m_bTextSlotUsed);
}

CBlockObj* CFenraView::PlaceBlockAt(CPoint pt) {
  CFenraDoc* pDoc = GetDocument();
  CBlockObj* pBlock = pDoc ? PlaceNewBlock(m_nPlaceType, pt) : nullptr;
  if (!pBlock) return nullptr;
  ClearSelection(SELECTION_ALL);
  // Until AddBlock succeeds the block belongs to this function. On failure its message-text slot
  // is given back first, because the slot number is read from the block, and then the block is
  // deleted.
  if (!pDoc->AddBlock(pBlock)) {
    // No number of its range is free: nothing is placed.
    if (IsMessageTextBlock(pBlock) && pBlock->m_nPulseCount >= 0 && pBlock->m_nPulseCount < TEXT_SLOTS)
      m_bTextSlotUsed[pBlock->m_nPulseCount] = FALSE;
    delete pBlock;
    AfxMessageBox(AfxLoadUiString(GetPlacementNoticeId(m_nPlaceType, PLACEMENT_TYPE_LIMIT)), MB_ICONHAND);
    return nullptr;
  }
  // Taken after the block has joined the document, so the snapshot holds the drawing with the new
  // block in it.
  SaveUndoSnapshot();
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;
  InvalidateView();
  return pBlock;
}

// Makes a comment that is not in the document yet; the caller takes it over. Null means the
// position was refused, with the user already told and the comment deleted.
CBlockComment* CFenraView::CreateCommentAt(int x, int y) {
  auto* pComment = new CBlockComment;
  {
    // A 12-point font; the box is what the comment's sheet measures, so that
    // its OK with nothing changed leaves the comment as it was.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Multiplying before dividing keeps the integer result exact where it can be: at 96 dots per
    // inch, 12 * 96 / 72 gives 16. The height must be set before the box is fitted to the text.
    pComment->m_lf.lfHeight = 12 * dc.GetDeviceCaps(LOGPIXELSY) / 72;
    drawtools::FitCommentBox(*pComment);
  }
  CPoint pt(x, y);
  // The fitted box size goes into the clamp, so this has to come after FitCommentBox.
  if (!ClampToDiagramArea(&pt, pComment)) {
    delete pComment;
    return nullptr;
  }
  pComment->m_ptPos = pt;
  pComment->m_ptReserved = pt;
  return pComment;
}

// ---- selection ----------------------------------------------------------------

CBlockObj* CFenraView::SelectedBlockAt(CPoint pt) const {
  // Where selected blocks overlap, the one that comes first in the selection list wins.
  for (CObject* p : m_selBlocks)
    if (BlockRectHolds(AsBlock(p), pt, 0)) return AsBlock(p);
  return nullptr;
}

CBlockObj* CFenraView::SelectedBlockAtWithPins(CPoint pt) const {
  for (CObject* p : m_selBlocks)
    if (BlockRectHolds(AsBlock(p), pt, 9)) return AsBlock(p);
  return nullptr;
}

CConnectLineObj* CFenraView::SelectedLineAt(CPoint pt) const {
  for (CObject* p : m_selLines) {
    int nSegment = 0, nOrientation = 0;
    if (AsLine(p)->HitTest(pt.x, pt.y, &nSegment, &nOrientation, nullptr)) return AsLine(p);
  }
  return nullptr;
}

CBlockComment* CFenraView::SelectedCommentAt(CPoint pt) const {
  for (CObject* p : m_selComments)
    if (CRect(AsComment(p)->m_ptPos, AsComment(p)->m_size).PtInRect(pt)) return AsComment(p);
  return nullptr;
}

// Without bByNumber only the very same object counts. With it, a different object carrying the
// same block number counts too.
BOOL CFenraView::IsBlockSelected(const CBlockObj* pBlock, BOOL bByNumber) const {
  for (CObject* p : m_selBlocks)
    if (p == pBlock || (bByNumber && pBlock && AsBlock(p)->m_nId == pBlock->m_nId)) return TRUE;
  return FALSE;
}

BOOL CFenraView::IsLineSelected(const CConnectLineObj* pLine) const {
  for (CObject* p : m_selLines)
    if (p == pLine) return TRUE;
  return FALSE;
}

BOOL CFenraView::IsCommentSelected(const CBlockComment* pComment) const {
  for (CObject* p : m_selComments)
    if (p == pComment) return TRUE;
  return FALSE;
}

// Selection is kept twice: as a flag on the object, which moving reads, and as a list in the view.
// Both must change together. The list is searched rather than the flag trusted, so an object
// already flagged but not listed, as in SelectInRect after the lists are emptied, is still added,
// and never twice.
void CFenraView::SelectObject(CBlockObj* p) {
  p->m_bSelected = 1;
  if (!IsBlockSelected(p, FALSE)) m_selBlocks.AddTail(p);
}
void CFenraView::SelectObject(CConnectLineObj* p) {
  p->m_bSelected = 1;
  if (!IsLineSelected(p)) m_selLines.AddTail(p);
}
void CFenraView::SelectObject(CBlockComment* p) {
  p->m_bSelected = 1;
  if (!IsCommentSelected(p)) m_selComments.AddTail(p);
}
// Clears the flag and the list entry but not the current-object pointer; callers that need that
// gone reset it themselves.
void CFenraView::DeselectObject(CBlockObj* p) {
  p->m_bSelected = 0;
  RemoveFromList(m_selBlocks, p);
}
void CFenraView::DeselectObject(CConnectLineObj* p) {
  p->m_bSelected = 0;
  RemoveFromList(m_selLines, p);
}
void CFenraView::DeselectObject(CBlockComment* p) {
  p->m_bSelected = 0;
  RemoveFromList(m_selComments, p);
}

// Rebuilds the lists from the objects' flags, in the document's order rather than the order of
// clicking. Emptying comes first and reads none of the old entries, so it works even when the
// objects they pointed to are gone.
void CFenraView::SyncSelectionLists() {
  m_selBlocks.RemoveAll();
  m_selLines.RemoveAll();
  m_selComments.RemoveAll();
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList)
    if (AsBlock(p)->m_bSelected) m_selBlocks.AddTail(p);
  for (CObject* p : pDoc->m_lineList)
    if (AsLine(p)->m_bSelected) m_selLines.AddTail(p);
  for (CObject* p : pDoc->m_commentList)
    if (AsComment(p)->m_bSelected) m_selComments.AddTail(p);
}

// Returns the edit mode that the press starts and leaves m_nEditMode to the caller. Selected
// objects are tried before unselected ones, so a selected wire under the point wins over an
// unselected block there. The order of the steps is therefore part of the behaviour.
int CFenraView::SelectClick(int x, int y, UINT nFlags) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return EDIT_MODE_SELECT;
  const CPoint pt(x, y);
  const BOOL bCtrl = (nFlags & MK_CONTROL) != 0;
  auto capture = [&] {
    if (m_hWnd) SetCapture();
  };
  // A pin of a block (or the ladder power bus) under the point: the end of a
  // selected wire is dragged there.
  auto markEndDrag = [&](CConnectLineObj* pLine, CBlockObj* pBlock) {
    // m_nDragEnd is 1 for the end at m_pDstBlock and -1 otherwise.
    pLine->m_bEndDrag = 1;
    pLine->m_nDragEnd = pBlock == pLine->m_pDstBlock ? 1 : -1;
  };
  // Looks among the selected blocks, then all blocks, then at the ladder's power bus, whose box is
  // widened by 7. The bus counts without a pin test; any other block needs a pin right under the
  // point. *ppBlock may be set even when the result is FALSE.
  auto blockWithPinAt = [&](CBlockObj** ppBlock) -> BOOL {
    CBlockObj* b = SelectedBlockAtWithPins(pt);
    if (!b) b = pDoc->BlockAtPointWithPins(pt);
    if (!b && pDoc->IsLadder()) {
      CBlockObj* pBus = pDoc->GetPowerBus();
      if (pBus && BlockRectHolds(pBus, pt, 7)) {
        *ppBlock = pBus;
        return TRUE;
      }
    }
    *ppBlock = b;
    return b && PinAtPoint(b, x, y) >= 0;
  };

  // Steps 1 and 3: a selected block or comment starts a move of the
  // selection; with Ctrl it leaves the selection first (not being current).
  auto moveSelected = [&](auto* p, int nDragMode) {
    if (bCtrl) {
      DeselectObject(p);
      // The cast picks the overload for the type of p; a bare nullptr would fit all three and not
      // compile.
      SetCurrentObject(static_cast<decltype(p)>(nullptr));
    }
    // Comes after any Ctrl deselection, so the origins are stored with the selection as it will be
    // moved.
    StoreMoveOrigins(*pDoc);
    capture();
    return nDragMode;
  };
  // 1. A selected block.
  if (CBlockObj* b = SelectedBlockAt(pt)) return moveSelected(b, EDIT_MODE_MOVE_BLOCKS);
  // 2. A selected wire.
  if (CConnectLineObj* w = SelectedLineAt(pt)) {
    m_pCurLine = w;
    if (!bCtrl) {
      CBlockObj* b = nullptr;
      // A press on a pin marks that end of the wire for dragging; elsewhere on the wire no end is
      // marked.
      if (blockWithPinAt(&b)) markEndDrag(w, b);
    } else {
      DeselectObject(w);
      m_pCurLine = nullptr;
    }
    capture();
    return EDIT_MODE_DRAG_WIRE;
  }
  // 3. A selected comment.
  if (CBlockComment* c = SelectedCommentAt(pt)) return moveSelected(c, EDIT_MODE_MOVE_COMMENTS);
  int nMode = EDIT_MODE_SELECT;
  // Steps 4 and 6: a block or a comment is selected (or toggled with Ctrl)
  // and, without Ctrl, dragged; it is the only current object when selected.
  auto clickToMove = [&](auto* p, const CObList& selected, int nDragMode) {
    // The list is passed by reference, so ClickToSelect sees its state at the time of the click.
    const BOOL bNowSelected = ClickToSelect(*this, p, selected, bCtrl);
    m_pCurBlock = nullptr;
    m_pCurLine = nullptr;
    m_pCurComment = nullptr;
    if (bNowSelected) SetCurrentObject(p);
    // With Ctrl the click only toggles: no origins, no capture, and the mode returned stays
    // EDIT_MODE_SELECT.
    if (!bCtrl) {
      StoreMoveOrigins(*pDoc);
      capture();
      nMode = nDragMode;
    }
    InvalidateView();
    return nMode;
  };
  // 4. A block.
  if (CBlockObj* b = pDoc->BlockAtPoint(pt)) return clickToMove(b, m_selBlocks, EDIT_MODE_MOVE_BLOCKS);
  // 5. A wire.
  if (CConnectLineObj* w = pDoc->LineAtPoint(pt)) {
    m_pCurLine = w;
    if (!bCtrl) {
      // A wire not yet selected becomes the only selection and gets no end mark from this press.
      // Pulling an end takes another press on the wire once it is selected, which step 2 handles.
      if (!w->m_bSelected || m_selLines.IsEmpty()) {
        ClearSelection(SELECTION_ALL);
        SelectObject(w);
        m_pCurBlock = nullptr;
      } else {
        CBlockObj* b = nullptr;
        if (blockWithPinAt(&b)) markEndDrag(w, b);
      }
      capture();
      nMode = EDIT_MODE_DRAG_WIRE;
    } else if (!pDoc->BlockAtPointWithPins(pt)) {
      // Reached only with Ctrl and with no block or pin area under the point; a Ctrl click there
      // leaves the wire's selection as it is.
      if (w->m_bSelected) DeselectObject(w);
      else SelectObject(w);
    }
    InvalidateView();
    return nMode;
  }
  // 6. A comment.
  if (CBlockComment* c = pDoc->CommentAtPoint(pt)) return clickToMove(c, m_selComments, EDIT_MODE_MOVE_COMMENTS);
  // 7. Empty sheet: a rubber band from the point.
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;
  ClearSelection(SELECTION_ALL);
  // The band starts with no width or height. SelectInRect treats an empty band as overlapping
  // nothing, so a click without a drag selects nothing.
  m_rcRubberBand = {x, y, x, y};
  InvalidateView();
  capture();
  return EDIT_MODE_RUBBER_BAND;
}

void CFenraView::SelectInRect() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  m_selBlocks.RemoveAll();
  m_selLines.RemoveAll();
  m_selComments.RemoveAll();
  CRect band(m_rcRubberBand);
  // A band drawn up or to the left has its edges swapped: from (200,150) to (100,50), left is
  // greater than right. Without normalizing it would count as empty.
  band.NormalizeRect();
  auto overlaps = [&](const CRect& rc) {
    CRect common;
    // Any common area is enough; an object need not lie wholly inside the band.
    return !band.IsRectEmpty() && common.IntersectRect(band, rc);
  };
  // Wire flags are cleared before the block loop because that loop selects wires as it goes;
  // clearing them afterwards would undo its work.
  for (CObject* p : pDoc->m_lineList) AsLine(p)->m_bSelected = 0;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (overlaps(CRect(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight))) {
      SelectObject(b);
      // Called for each block hit. When neither of two joined blocks was selected before, the
      // first finds the other unselected and drops the wire, and the second finds both selected
      // and adds it.
      SelectLinesBetweenSelectedBlocks(b);
    } else {
      b->m_bSelected = 0;
    }
  }
  for (CObject* p : pDoc->m_commentList) {
    CBlockComment* c = AsComment(p);
    if (overlaps(CRect(c->m_ptPos, c->m_size))) SelectObject(c);
    else c->m_bSelected = 0;
  }
}

void CFenraView::SelectLinesBetweenSelectedBlocks(CBlockObj* pBlock) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pBlock || !pBlock->m_bSelected) return;
  for (CObject* p : pDoc->m_lineList) {
    CConnectLineObj* w = AsLine(p);
    if (w->m_pSrcBlock != pBlock && w->m_pDstBlock != pBlock) continue;
    // For a wire that starts and ends on pBlock the other block is pBlock itself, so the wire is
    // selected. A wire with no block at its other end is deselected.
    CBlockObj* pOther = w->m_pSrcBlock == pBlock ? w->m_pDstBlock : w->m_pSrcBlock;
    if (pOther && pOther->m_bSelected) SelectObject(w);
    else DeselectObject(w);
  }
}

// ---- moving -------------------------------------------------------------------

void CFenraView::MoveSelection(int dx, int dy, const UINT* pKey) {
  // The order matters: note the old looks, move blocks, shift the remaining selected wires, reset
  // and recompute the dots, and only then compare looks to find what to repaint. pKey points to
  // the arrow key of a keyboard move and is null otherwise.
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || (dx == 0 && dy == 0)) return;
  // The repaint covers where the moving blocks paint now and will paint
  // after (a block paints the same wherever it stands) and what changes in
  // the wires: those of the moving blocks and the others at their pins. A
  // large selection repaints everything: one full repaint costs less than
  // measuring and joining the areas of hundreds of blocks.
  const bool bWhole = !m_selComments.IsEmpty() || m_selBlocks.GetCount() > kMaxMoveAreaBlocks;
  std::vector<CRect> areas;
  std::vector<CWireLook> before;
  auto selected = [](const CBlockObj* b) { return b && b->m_bSelected; };
  if (!bWhole) {
    for (CObject* p : pDoc->m_blockList)
      if (AsBlock(p)->m_bSelected) AddBlockPaintArea(areas, AsBlock(p));
    // Counted before the loop appends the shifted copies, which would otherwise be shifted in
    // turn: 3 areas become 6 and the loop ends.
    const size_t nBlockAreas = areas.size();
    for (size_t i = 0; i < nBlockAreas; ++i) {
      areas.push_back(areas[i]);
      areas.back().OffsetRect(dx, dy);
    }
    for (CObject* p : pDoc->m_lineList) {
      const CConnectLineObj* w = AsLine(p);
      if (w->m_bSelected || selected(w->m_pSrcBlock) || selected(w->m_pDstBlock)) before.emplace_back(w);
    }
  }
  MoveSelectedBlocks(*pDoc, dx, dy);
  for (CObject* p : pDoc->m_lineList) {
    CConnectLineObj* w = AsLine(p);
    // A wire already marked visited is not shifted a second time, but it still counts as moved in
    // the next loop.
    if (!w->m_bSelected || w->m_bVisited) continue;
    w->m_bVisited = 1;
    ShiftLineSegment(dx, dy, w, pKey);
  }
  // The junction markers of every wire that moved are worked out afresh.
  CObList moved;
  for (CObject* p : pDoc->m_lineList) {
    CConnectLineObj* w = AsLine(p);
    if (!w->m_bVisited) continue;
    moved.AddTail(w);
    // Markers match route points by index. A shift may have added a point to the route, so the
    // marker array is resized before it is cleared.
    w->m_junctions.SetSize(w->m_route.GetSize());
    for (int i = 0; i < w->m_junctions.GetSize(); ++i) w->m_junctions[i] = {ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  }
  // The dots of the wires at the moved ends' pins are worked out first and
  // checked together afterwards (one check serves them all).
  const CPinLineMap pinLines(*pDoc);
  CObList check;
  std::unordered_set<CObject*> inCheck;
  for (CObject* p : moved) {
    CConnectLineObj* w = AsLine(p);
    for (const auto& [pBlock, nPin] : {std::pair{w->m_pSrcBlock, w->m_nSrcPin}, std::pair{w->m_pDstBlock, w->m_nDstPin}}) {
      const std::vector<CConnectLineObj*>& atPin = pinLines.At(pBlock, nPin);
      // A lone wire at a pin has nothing to part from, so it needs no dot.
      if (atPin.size() <= 1) continue;
      CObList others;
      for (CConnectLineObj* q : atPin) {
        others.AddTail(q);
        // Unmoved wires enter the check list once however many moved wires share their pins. Moved
        // ones are left out here because they are all appended after the loop.
        if (!q->m_bVisited && inCheck.insert(q).second) {
          check.AddTail(q);
          // This wire stays in place but may gain or lose a dot, so its look is recorded before
          // the marking below can change it. The wires excluded here were recorded before the
          // move.
          if (!bWhole && !q->m_bSelected && !selected(q->m_pSrcBlock) && !selected(q->m_pDstBlock))
            before.emplace_back(q);
        }
      }
      MarkJunctionsForList(others, w, nPin);
    }
  }
  for (CObject* p : moved) check.AddTail(p);
  // Runs when every marker is set, and removes the dots whose point fewer than two wires pass.
  ValidateJunctions(check);
  for (const CWireLook& look : before) AddChangedAreas(areas, look);
  if (bWhole) InvalidateView();
  else InvalidateDiagramAreas(areas);
}

// Shifts one wire and repaints everything. Unlike MoveSelection it leaves the junction markers
// alone.
void CFenraView::MoveLineSegment(int dx, int dy, CConnectLineObj* pLine, const UINT* pKey) {
  if (!pLine || (dx == 0 && dy == 0)) return;
  ShiftLineSegment(dx, dy, pLine, pKey);
  InvalidateView();
}

void CFenraView::ShiftLineSegment(int dx, int dy, CConnectLineObj* pLine, const UINT* pKey) {
  // Three values despite the name: 1 is vertical, 0 horizontal, -1 both. A shift of (0,5) gives 1,
  // (5,0) gives 0 and (5,5) gives -1. Outside a block move without a key, the value set earlier
  // stays in force.
  if (m_nEditMode == EDIT_MODE_MOVE_BLOCKS && !pKey) m_bKeyMoveVertical = dx == 0 ? 1 : (dy == 0 ? 0 : -1);
  CPointArray& r = pLine->m_route;
  const int n = r.GetSize();
  // When TRUE, the segments to shift follow from the number of route points; otherwise
  // m_nDragSegment names the one.
  const BOOL bFixedSegments = pKey || m_nEditMode == EDIT_MODE_MOVE_BLOCKS;
  auto movePoint = [&](int i, int ddx, int ddy) {
    r[i].x += ddx;
    r[i].y += ddy;
  };
  if (m_bKeyMoveVertical == -1) {
    if (n == 2) {
      // A straight two-point wire gets a bend halfway, which this call does not shift; from (0,0)
      // to (40,20) it is (20,10). The next call finds three points and moves the bend. The end
      // points stay put throughout this diagonal branch.
      const POINT mid = {(r[0].x + r[1].x) / 2, (r[0].y + r[1].y) / 2};
      r.InsertAt(1, mid);
    } else if (n == 3) {
      movePoint(1, dx, dy);
    } else if (n == 4) {
      movePoint(1, dx, dy), movePoint(2, dx, dy);
    } else if (n == 6) {
      for (int i = 1; i <= 4; ++i) movePoint(i, dx, dy);
    }
  } else if (m_bKeyMoveVertical == 1) {
    if (pKey && *pKey != VK_UP && *pKey != VK_DOWN) return;
    if (!bFixedSegments) {
      const int i = m_nDragSegment;
      // Segments count from 1, segment i running from point i - 1 to point i. Giving both points
      // the same y keeps the segment horizontal.
      if (i >= 1 && i < n) {
        r[i - 1].y += dy;
        r[i].y = r[i - 1].y;
      }
    } else if (n == 6) {
      m_nDragSegment = 3;
      movePoint(2, 0, dy), movePoint(3, 0, dy);
    }
  } else if (m_bKeyMoveVertical == 0) {
    if (pKey && *pKey != VK_LEFT && *pKey != VK_RIGHT) return;
    auto moveSegment = [&](int i) {
      if (i < 1 || i >= n) return;
      // Must be set before IsNearPinEnd, which reads the segment from m_nDragSegment.
      m_nDragSegment = i;
      const int x = r[i - 1].x + dx;
      // A step that would come too close to a pin is dropped whole, not shortened.
      if (IsNearPinEnd(x, pLine)) return;
      r[i - 1].x = x;
      r[i].x = x;
    };
    if (!bFixedSegments) {
      moveSegment(m_nDragSegment);
    } else if (n == 4) {
      moveSegment(2);
    } else if (n == 6) {
      // Each of the two vertical segments is tested on its own, so one may move while the other
      // stays. Segment 2 comes last and remains the drag segment.
      moveSegment(4);
      moveSegment(2);
    }
  }
}

BOOL CFenraView::IsNearPinEnd(int x, CConnectLineObj* pLine) const {
  const CPointArray& r = pLine->m_route;
  const int i = m_nDragSegment;
  if (i < 1 || i >= r.GetSize()) return FALSE;
  const POINT p = r[i - 1], q = r[i];
  auto near = [&](POINT end, int nPin) -> bool {
    // Only a segment with an end at the pin's height can run into that pin; others are free to
    // pass.
    if (p.y != end.y && q.y != end.y) return false;
    // A wire reaches an input from the left and leaves an output to the right. With an input at x
    // 200, 195 is refused and 194 allowed; with an output at 100, 105 is refused and 106 allowed.
    return nPin < BLOCK_FIRST_OUTPUT ? x >= end.x - 5 : x <= end.x + 5;
  };
  return near(pLine->m_ptStart, pLine->m_nSrcPin) || near(pLine->m_ptEnd, pLine->m_nDstPin);
}

void CFenraView::AutoScroll(BOOL bDragging, int x, int y) {
  if (!bDragging || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const CPoint pos = GetScrollPosition();
  // Puts the client area into sheet coordinates, the same ones x and y are compared in.
  rc.OffsetRect(pos);
  int dx = 0, dy = 0;
  BOOL bHorizontal = TRUE;
  // Scrolls by at most 100 and never past the sheet: with the sheet 1000 wide and the right edge
  // at 950, dx is 50.
  if (rc.right <= m_sizeScroll.cx && x >= rc.right - 10) dx = std::min<int>(m_sizeScroll.cx - rc.right, 100);
  else if (rc.left > 0 && x <= rc.left + 10) dx = -std::min<int>(rc.left, 100);
  else bHorizontal = FALSE;
  if (rc.bottom < m_sizeScroll.cy && y >= rc.bottom - 10) dy = std::min<int>(m_sizeScroll.cy - rc.bottom, 100);
  else if (rc.top > 0 && y <= rc.top + 10) dy = -std::min<int>(rc.top, 100);
  else if (!bHorizontal) return;
  ScrollToPosition(CPoint(pos.x + dx, pos.y + dy));
  CPoint cursor;
  // The cursor moves back by the scrolled distance, so it stays over the same spot of the sheet.
  if (::GetCursorPos(&cursor)) ::SetCursorPos(cursor.x - dx, cursor.y - dy);
  InvalidateView();
}

void CFenraView::KeepSelectionInArea(int x, int y) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !IsSelectionInMargins(*pDoc)) return;
  // Moves the selection back from (x,y) to the reference point: with the reference at (100,100)
  // and the point at (110,100), the shift is (-10,0).
  MoveSelection(m_ptKeyRef.x - x, m_ptKeyRef.y - y, nullptr);
}

// TRUE means the move left the sheet and was taken back, with the user told.
BOOL CFenraView::CheckMoveInsideSheet() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !RestoreMoveOutsideSheet(*pDoc)) return FALSE;
  SyncSelectionLists();
  MessageBeep(MB_ICONEXCLAMATION);
  AfxMessageBox(AfxLoadUiString(IDS_OUTSIDE_SHEET), MB_OK);
  InvalidateView();
  return TRUE;
}

// ---- deleting -------------------------------------------------------------------

void CFenraView::DeleteSelection() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  // The document's objects go first; the wires it returns are those whose dots need checking again
  // afterwards.
  const DeleteOutcome out = DeleteSelectedObjects(*pDoc, m_bTextSlotUsed);
  CObList revalidate;
  for (CConnectLineObj* w : out.revalidate) revalidate.AddTail(w);
  ValidateJunctions(revalidate);
  // The lists and current pointers may still name deleted objects, so they are dropped before the
  // view is repainted. No undo snapshot is taken here; that is left to the caller.
  m_selBlocks.RemoveAll();
  m_selLines.RemoveAll();
  m_selComments.RemoveAll();
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;
  InvalidateView();
}

void CFenraView::OnEditClear() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  // Read before the deletion empties the lists. With nothing selected, no undo step is recorded.
  const BOOL bAny = !m_selBlocks.IsEmpty() || !m_selLines.IsEmpty() || !m_selComments.IsEmpty();
  DeleteSelection();
  if (bAny) SaveUndoSnapshot();
}

void CFenraView::OnUpdateEditClear(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  pCmdUI->Enable(pDoc && !pDoc->m_bSimulating &&
                 (!m_selBlocks.IsEmpty() || !m_selLines.IsEmpty() || !m_selComments.IsEmpty()));
}

// ---- undo and redo ------------------------------------------------------------------

void CFenraView::SaveUndoSnapshot() {
  if (CFenraDoc* pDoc = GetDocument()) pDoc->m_undo.SaveSnapshot(pDoc);
}

// Zero stands for an unknown digest: a nonzero nKnown is returned as it is and saves computing it
// again.
ULONGLONG CFenraView::ProgramDigestForUndo(ULONGLONG nKnown) {
  if (nKnown) return nKnown;
  CFenraDoc* pDoc = GetDocument();
  return pDoc ? pDoc->ProgramDigest() : 0;
}

ULONGLONG CFenraView::SaveUndoSnapshotIfChanged(ULONGLONG nBefore) {
  const ULONGLONG nNow = ProgramDigestForUndo();
  // An unknown digest on either side counts as a change, so an edit is recorded rather than lost.
  // The digest returned can serve as nBefore for the next edit.
  if (nBefore == 0 || nNow == 0 || nNow != nBefore) SaveUndoSnapshot();
  return nNow;
}

void CFenraView::OnEditUndo() { StepHistory(TRUE); }
void CFenraView::OnEditRedo() { StepHistory(FALSE); }

void CFenraView::StepHistory(BOOL bBack) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  // Selection and current objects are let go before the step, because restoring a snapshot reads
  // the objects anew and old pointers would no longer fit.
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;
  ClearSelection(SELECTION_ALL);
  // A snapshot that cannot be read is reported and leaves the drawing as it is.
  if (bBack) pDoc->m_undo.Undo();
  else pDoc->m_undo.Redo();
  RefreshAfterRestore();
}

void CFenraView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  pCmdUI->Enable(pDoc && pDoc->m_undo.CanUndo() && !pDoc->m_bSimulating);
}

void CFenraView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  pCmdUI->Enable(pDoc && pDoc->m_undo.CanRedo() && !pDoc->m_bSimulating);
}

void CFenraView::RefreshAfterRestore() {
  // A snapshot holds no selection; the lists follow the objects read.
  SyncSelectionLists();
  UpdateScrollSizes();
  // The table of used message-text slots belongs to the view, so it is worked out again from the
  // restored blocks.
  MarkTextSlotsInUse();
  InvalidateView();
}

// ---- edit modes ------------------------------------------------------------------------

void CFenraView::OnToolboxCommand() {
  const CFenraDoc* pDoc = GetDocument();
  if (pDoc && pDoc->m_bBusy) return;
  // A running simulation is ended before the toolbox mode takes effect.
  if (pDoc && pDoc->m_bSimulating && IsSimulating()) OnSimulation();
  m_nEditMode = g_nToolboxMode;
  if (m_nEditMode == EDIT_MODE_PLACE) {
    m_nPlaceType = g_nToolboxBlockType;
    // Placing starts with no wire clicks counted, so a wire begun earlier is not carried on.
    m_nWireClicks = 0;
    InvalidateView();
  }
}

void CFenraView::OnSelectionMode() {
  if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) ResetEditState();
  else if (IsSimulating()) OnSimulation();
  // Set after the calls above, so the mode ends as select whatever they leave behind.
  m_nEditMode = EDIT_MODE_SELECT;
  if (m_hArrowCursor && ::GetCursor() != m_hArrowCursor) ::SetCursor(m_hArrowCursor);
  // Capture is released only when this view holds it, so another window's capture is not
  // disturbed.
  if (m_hWnd && GetCapture() == this) ReleaseCapture();
  InvalidateView();
}

void CFenraView::OnEditSelection() { OnSelectionMode(); }

void CFenraView::OnInsertComments() {
  // The command is a toggle: given again in comment mode, it goes back to selecting.
  if (m_nEditMode == EDIT_MODE_COMMENT) {
    m_nEditMode = EDIT_MODE_SELECT;
    return;
  }
  if (IsSimulating()) OnSimulation();
  m_nEditMode = EDIT_MODE_COMMENT;
  if (m_hCommentCursor) ::SetCursor(m_hCommentCursor);
}

void CFenraView::OnUpdateSelectionMode(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_nEditMode == EDIT_MODE_SELECT);
}

void CFenraView::OnUpdateInsertComments(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_nEditMode == EDIT_MODE_COMMENT);
}
