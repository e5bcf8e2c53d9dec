// Pins and wires of the diagram view: the pin hit test, the wire queries,
// drawing a wire with two clicks (ConnectPins) with every rule that refuses
// one, direct wires, moving one end of a wire, the small route operations and
// the bookkeeping of the blocks' pin source entries. None of it needs a
// window.
#include <algorithm>
#include <vector>

#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/WireDoors.h"
#include "document/WireRoutes.h"
#include "document/DiagramEdit.h"
#include "editor/FenraView.h"

namespace {

// Input pins are numbered from 0 up to but not including BLOCK_FIRST_OUTPUT, and outputs start at
// BLOCK_FIRST_OUTPUT. A negative number is not an input, so callers must rule out "no pin" (-1)
// first, or it passes for an output here and in PinDirection.
bool IsInput(int nPin) { return nPin >= 0 && nPin < BLOCK_FIRST_OUTPUT; }
int PinDirection(int nPin) { return IsInput(nPin) ? 2 : 1; }

// dynamic_cast on a null pointer gives null, so both connector tests answer false for a missing
// block.
bool IsMale(const CBlockObj* p) { return dynamic_cast<const CBlockMale*>(p) != nullptr; }
bool IsFemale(const CBlockObj* p) { return dynamic_cast<const CBlockFemale*>(p) != nullptr; }

// start, (mid, start.y), (mid, end.y), end.
void SetFourPointRoute(CConnectLineObj* pLine) {
  const POINT a = pLine->m_ptStart, b = pLine->m_ptEnd;
  // The vertical middle leg sits halfway between the ends: from (10,20) to (50,60) mid is 30, and
  // the route is (10,20), (30,20), (30,60), (50,60).
  const int mid = (a.x + b.x) / 2;
  pLine->m_route.RemoveAll();
  pLine->m_route.Add(a);
  pLine->m_route.Add(POINT{mid, a.y});
  pLine->m_route.Add(POINT{mid, b.y});
  pLine->m_route.Add(b);
}

void SetTwoPointRoute(CConnectLineObj* pLine) {
  pLine->m_route.RemoveAll();
  pLine->m_route.Add(pLine->m_ptStart);
  pLine->m_route.Add(pLine->m_ptEnd);
}

// The junction markers at the route's length; bClear frees every one.
void SizeJunctions(CConnectLineObj* pLine, bool bClear) {
  // Without bClear the markers already set stay at their index and only added places start as
  // unused. That suits a wire just created; after a new route the old markers would belong to
  // points that are gone, so those callers pass true.
  auto& v = pLine->m_junctions.vec();
  const POINT unused{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  if (bClear) v.assign(static_cast<size_t>(pLine->m_route.GetSize()), unused);
  else v.resize(static_cast<size_t>(pLine->m_route.GetSize()), unused);
  v.shrink_to_fit();
  pLine->m_route.vec().shrink_to_fit();
}

// Ladder blocks whose input that already has a source cannot start a wire.
bool RefusesOccupiedStart(const CBlockObj* p, int nPin) {
  switch (p->m_nType) {
    case 803: case 804: case 805: case 807: case 705: return true;  // comparators, amplifier, ladder AQ
    case 806: return nPin == 1;                                        // analog watchdog
    default: return false;
  }
}

bool JoinsPins(const CConnectLineObj* q, const CBlockObj* a, int na, const CBlockObj* b, int nb) {
  // A wire may have been drawn from either end, so the same two pins count as joined whichever of
  // them is stored as the source.
  return (q->m_pSrcBlock == a && q->m_nSrcPin == na && q->m_pDstBlock == b && q->m_nDstPin == nb) ||
         (q->m_pSrcBlock == b && q->m_nSrcPin == nb && q->m_pDstBlock == a && q->m_nDstPin == na);
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries

int CFenraView::PinAtPoint(CBlockObj* pBlock, int x, int y) const {
  if (!pBlock) return -1;
  CRect rc;
  const CPoint pt(x, y);
  // Inputs are tried before outputs, and a pin without a kind or a rectangle cannot be hit. The
  // lowest matching pin number wins.
  for (int i = 0; i < pBlock->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i) {
    if (pBlock->m_nPinKind[i] == PIN_NONE || !pBlock->GetPinRect(&rc, i, PIN_MARKER_SIZE)) continue;
    // The hit area grows by two on the outer, left side of an input and by one elsewhere. PtInRect
    // leaves out the right and bottom edges, so a marker with left 10 and right 16 is hit for x
    // from 8 to 16. Outputs mirror this, with the two on the right.
    if (CRect(rc.left - 2, rc.top - 1, rc.right + 1, rc.bottom + 1).PtInRect(pt)) return i;
  }
  for (int i = BLOCK_FIRST_OUTPUT; i < BLOCK_FIRST_OUTPUT + pBlock->m_nOutputs && i < BLOCK_PIN_COUNT; ++i) {
    if (pBlock->m_nPinKind[i] == PIN_NONE || !pBlock->GetPinRect(&rc, i, PIN_MARKER_SIZE)) continue;
    if (CRect(rc.left, rc.top - 1, rc.right + 2, rc.bottom + 1).PtInRect(pt)) return i;
  }
  return -1;
}

int CFenraView::GetBlockLines(CObList* pLines, CBlockObj* pBlock) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pBlock) return 0;
  int n = 0;
  for (CObject* p : pDoc->m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(p);
    // One test covers both ends, so a wire with both ends on this block is still counted once.
    if (q->m_pSrcBlock != pBlock && q->m_pDstBlock != pBlock) continue;
    // Wires are appended without emptying the list first; a null list only counts them.
    if (pLines) pLines->AddTail(q);
    ++n;
  }
  return n;
}

int CFenraView::GetBlockLines(CPtrArray* pLines, CBlockObj* pBlock) const {
  CObList lines;
  const int n = GetBlockLines(&lines, pBlock);
  if (pLines)
    for (CObject* p : lines) pLines->Add(p);
  return n;
}

int CFenraView::GetPinLines(CObList* pLines, CBlockObj* pBlock, int nPin) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pBlock) return 0;
  // When a lookup is set it answers instead of the scan below, so it has to match the current line
  // list. A lookup kept across an added or moved wire would give wrong counts to CountPinLines and
  // the junction code.
  if (m_pWireLookup) {
    const std::vector<CConnectLineObj*>& lines = m_pWireLookup->LinesAt(pBlock, nPin);
    if (pLines)
      for (CConnectLineObj* q : lines) pLines->AddTail(q);
    return static_cast<int>(lines.size());
  }
  int n = 0;
  for (CObject* p : pDoc->m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(p);
    if ((q->m_pSrcBlock == pBlock && q->m_nSrcPin == nPin) || (q->m_pDstBlock == pBlock && q->m_nDstPin == nPin)) {
      if (pLines) pLines->AddTail(q);
      ++n;
    }
  }
  return n;
}

int CFenraView::CountPinLines(CBlockObj* pBlock, int nPin) const { return GetPinLines(nullptr, pBlock, nPin); }

BOOL CFenraView::PinHasOtherLine(const CFenraDoc* pDoc, CBlockObj* pBlock, CConnectLineObj* pLine, int nPin) {
  if (!pDoc || !pBlock) return FALSE;
  for (CObject* p : pDoc->m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(p);
    // The wire being moved is left out, so the answer tells whether the pin would still be in use
    // once that wire has gone.
    if (q == pLine) continue;
    if ((q->m_pSrcBlock == pBlock && q->m_nSrcPin == nPin) || (q->m_pDstBlock == pBlock && q->m_nDstPin == nPin))
      return TRUE;
  }
  return FALSE;
}

CBlockObj* CFenraView::PowerBusAt(POINT pt) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pDoc->IsLadder()) return nullptr;
  CBlockObj* pBus = pDoc->GetPowerBus();
  if (!pBus) return nullptr;
  // The catch zone reaches 7 beyond the bus on the left and right but not above or below. For a
  // bus at x 100 with width 10 it runs from 93 to 116, because PtInRect excludes the right edge
  // 117.
  const CRect zone(pBus->m_ptPos.x - 7, pBus->m_ptPos.y, pBus->m_ptPos.x + pBus->m_nWidth + 7,
                   pBus->m_ptPos.y + pBus->m_nHeight);
  return zone.PtInRect(pt) ? pBus : nullptr;
}

BOOL CFenraView::GetPinCentre(CBlockObj* pBlock, int nPin, int y, POINT* pPt) const {
  const CFenraDoc* pDoc = GetDocument();
  return pDoc && pBlock && pPt && WirePinPoint(*pDoc, pBlock, nPin, y, pPt);
}

// ---------------------------------------------------------------------------
// Drawing a wire

void CFenraView::ResetEditState() {
  m_bWireDrag = FALSE;
  m_nWireClicks = 0;
  // Clearing the block pointers is enough to drop the draft: its points, pins and route stay
  // behind and are written again by the next wire.
  m_wireDraft.m_pSrcBlock = nullptr;
  m_wireDraft.m_pDstBlock = nullptr;
  m_nWireTargetState = 0;
  // The window test comes first so that the reset also works for a view without a window.
  if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  InvalidateView();
}

void CFenraView::LinkPinSources(CConnectLineObj* pLine) {
  if (!pLine || !pLine->m_pSrcBlock || !pLine->m_pDstBlock) return;
  // Each pin stores the number of the block at the other end, on outputs as well as inputs. An
  // output with several wires therefore holds the block linked last. The pin numbers index the
  // arrays unchecked, so they must be valid before this call.
  pLine->m_pSrcBlock->m_nSrcId[pLine->m_nSrcPin] = pLine->m_pDstBlock->m_nId;
  pLine->m_pDstBlock->m_nSrcId[pLine->m_nDstPin] = pLine->m_pSrcBlock->m_nId;
}

// Runs once for each click, with m_nWireClicks telling them apart: at 0 the click fills the start
// of m_wireDraft, afterwards it checks the target and hands the draft to CompleteWire. A given
// block or pin takes the place of the hit test at x, y. bForce carries the wire past most
// refusals, but not past a missing block or pin, or a wire from the bus to itself.
void CFenraView::ConnectPins(int x, int y, CBlockObj* pBlock, int nPin, BOOL bForce) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  const POINT pt{x, y};
  if (!pBlock && m_nWireTargetState != 0) {  // a click on a target shown as refused
    ResetEditState();
    return;
  }
  const bool bLadder = pDoc->IsLadder();
  CBlockObj* pBus = bLadder ? pDoc->GetPowerBus() : nullptr;
  CConnectLineObj& w = m_wireDraft;

  // ---- the first click starts the wire
  if (m_nWireClicks == 0) {
    if (bLadder && pBus && PowerBusAt(pt)) {
      // A wire from the bus has no fixed pin height: it starts at the bus's left edge at the
      // clicked y and uses the first output number as its pin.
      w.m_ptStart = w.m_ptEnd = POINT{pBus->m_ptPos.x, y};
      SetTwoPointRoute(&w);
      w.m_pSrcBlock = pBus;
      w.m_nSrcPin = BLOCK_FIRST_OUTPUT;
      w.m_nSrcId = pBus->m_nId;
      w.m_pDstBlock = nullptr;
      m_ptWireLast = w.m_ptStart;
      m_nWireClicks = 1;
      InvalidateView();
      return;
    }
    CBlockObj* pStart = pBlock ? pBlock : pDoc->BlockAtPointWithPins(pt);
    const int nStartPin = nPin >= 0 ? nPin : PinAtPoint(pStart, x, y);
    if (!pStart || nStartPin < 0 || nStartPin >= BLOCK_PIN_COUNT) {
      ResetEditState();
      return;
    }
    // Only inputs can be occupied; an output may feed several wires.
    const bool bOccupied = IsInput(nStartPin) && pStart->m_nSrcId[nStartPin] != SRC_UNCONNECTED;
    // In a ladder document the block type alone decides, and bForce does not override it.
    // Elsewhere an input that already has a source is refused unless forced.
    if (bOccupied && (bLadder ? RefusesOccupiedStart(pStart, nStartPin) : !bForce)) {
      ResetEditState();
      return;
    }
    POINT ptPin;
    // If the pin has no point, the click count stays 0 and the next click is treated as a first
    // click again.
    if (GetPinCentre(pStart, nStartPin, y, &ptPin)) {
      w.m_ptStart = w.m_ptEnd = ptPin;
      // Only the first of the four points is real yet; the whole route is replaced when the wire
      // is completed.
      w.m_route.vec().assign(4, POINT{0, 0});
      w.m_route[0] = ptPin;
      w.m_pSrcBlock = pStart;
      w.m_nSrcPin = nStartPin;
      w.m_nSrcId = pStart->m_nId;
      w.m_pDstBlock = nullptr;
      m_ptWireLast = ptPin;
      m_nWireClicks = 1;
    }
    InvalidateView();
    return;
  }

  CBlockObj* pStart = w.m_pSrcBlock;
  const int nStartPin = w.m_nSrcPin;
  // Returns true when the caller must stop. With bForce it returns false, so the checks run on
  // with state 1 set, and CompleteWire puts the state back to 0 at the end.
  auto refuse = [&] {
    m_nWireTargetState = 1;
    if (!bForce) ResetEditState();
    return !bForce;
  };
  // The loop test of a ladder document: the wire in progress joins the line
  // list for the test only.
  auto ladderLoop = [&] {
    // The draft must already have both ends filled in, as the test reads it like any other wire.
    // It is a member of the view and not a wire of the document, so it has to leave the list again
    // whatever the result.
    pDoc->m_lineList.AddTail(&w);
    const BOOL bLoop = CreatesLoop(&w);
    pDoc->m_lineList.RemoveTail();
    ClearLoopMarks(FALSE);
    return bLoop;
  };

  // ---- completing at the power bus of a ladder document
  if (bLadder && pBus && !pBlock && PowerBusAt(pt)) {
    if (pStart == pBus) {
      ResetEditState();
      return;
    }
    // The bus acts as an output, so the other end must be an input that is no male connector and
    // that the wire rule accepts.
    if (!IsInput(nStartPin) || IsMale(pStart) || WireRuleState(pBus, BLOCK_FIRST_OUTPUT, pStart, nStartPin) != 0) {
      if (refuse()) return;
    }
    // The bus end takes the height of the start pin, which keeps the wire straight: a start at
    // (200,80) with the bus at x 40 ends at (40,80).
    w.m_ptEnd = POINT{pBus->m_ptPos.x, w.m_ptStart.y};
    w.m_pDstBlock = pBus;
    w.m_nDstPin = BLOCK_FIRST_OUTPUT;
    w.m_nDstId = pBus->m_nId;
    SetTwoPointRoute(&w);
    if (ladderLoop() && !bForce) {
      ResetEditState();
      return;
    }
    CompleteWire(bForce);
    return;
  }

  // ---- completing at a pin
  const bool bStartGone = !pStart || (!pDoc->m_blockList.Find(pStart) && !(bLadder && pStart == pBus));
  CBlockObj* pTarget = pBlock ? pBlock : pDoc->BlockAtPointWithPins(pt);
  if (!pTarget || bStartGone) {
    ResetEditState();
    // With no blocks left there is nothing to wire, so the view also goes back to select mode.
    if (pDoc->m_blockList.IsEmpty()) {
      m_nEditMode = EDIT_MODE_SELECT;
      RestoreArrowCursor();
    }
    return;
  }
  const int nTargetPin = nPin >= 0 ? nPin : PinAtPoint(pTarget, x, y);
  if (nTargetPin < 0 || nTargetPin >= BLOCK_PIN_COUNT) {
    ResetEditState();
    return;
  }
  const bool bConnectorPair = (IsFemale(pStart) && IsMale(pTarget)) || (IsMale(pStart) && IsFemale(pTarget));
  const bool bBothInputs = IsInput(nStartPin) && IsInput(nTargetPin);
  const bool bBothOutputs = !IsInput(nStartPin) && !IsInput(nTargetPin);
  // The 0 for an output is only a filler; both uses below ask IsInput first.
  const int nTargetSource = IsInput(nTargetPin) ? pTarget->m_nSrcId[nTargetPin] : 0;
  // The document's wire rule: the kind of value the input takes, no block
  // wired into itself (through a connector pair too).
  const bool bCompatible =
      bBothInputs || bBothOutputs || WireRuleState(pStart, nStartPin, pTarget, nTargetPin) == 0;
  if (bLadder) {
    // Unlike the other branch, an occupied input is not refused as such, only when its entry lies
    // from SLOT_RESERVED to 75. Several wires may therefore meet at one ladder input, which is why
    // a second wire between the same two pins has to be looked for separately.
    bool bInvalid = bConnectorPair || bBothInputs || bBothOutputs || pTarget == pStart ||
                    (IsInput(nTargetPin) && nTargetSource >= SLOT_RESERVED && nTargetSource <= 75);
    if (!bInvalid) {
      CObList lines;
      GetBlockLines(&lines, pTarget);
      for (CObject* p : lines)
        if (JoinsPins(static_cast<CConnectLineObj*>(p), pStart, nStartPin, pTarget, nTargetPin)) bInvalid = true;
    }
    if ((bInvalid || !bCompatible) && refuse()) return;
  } else {
    // A connector target skips the loop test, but never the pin rules (two
    // inputs, two outputs or a fed input) nor the wire rule, which looks
    // through the pair.
    const bool bInvalid = bConnectorPair || (IsInput(nTargetPin) && nTargetSource != SRC_UNCONNECTED) ||
                          bBothInputs || bBothOutputs;
    if (bInvalid && refuse()) return;
    if (!bCompatible && refuse()) return;
    if (!IsConnectorBlock(pTarget)) {
      // The draft does not name its end block yet, so target and pin are passed along. A forced
      // wire is not tested for loops here.
      if (!bForce && CreatesLoopFbd(&w, pTarget, nTargetPin)) {
        ResetEditState();
        return;
      }
    }
  }

  GetPinCentre(pTarget, nTargetPin, y, &w.m_ptEnd);
  w.m_pDstBlock = pTarget;
  w.m_nDstPin = nTargetPin;
  w.m_nDstId = pTarget->m_nId;
  // A wire begun at the bus slides along it to the height of the target pin: started at (40,100)
  // with the pin at (200,60), it now starts at (40,60) and runs level.
  if (bLadder && pStart == pBus) {
    w.m_ptStart.y = w.m_ptEnd.y;
    SetTwoPointRoute(&w);
  } else {
    SetFourPointRoute(&w);
  }
  // This test has to follow the lines that store the target in the draft, because ladderLoop puts
  // the draft itself into the line list.
  if (bLadder && ladderLoop() && !bForce) {
    ResetEditState();
    return;
  }
  CompleteWire(bForce);
}

void CFenraView::CompleteWire(BOOL bForce) {
  CFenraDoc* pDoc = GetDocument();
  auto* pLine = new CConnectLineObj;
  // The document gets its own copy on the heap, while the draft remains in the view for the next
  // wire. The document pointer is set after the copy so that CopyFrom cannot overwrite it.
  pLine->CopyFrom(&m_wireDraft);
  pLine->m_pDocument = pDoc;
  pDoc->AddLine(pLine);
  m_nWireClicks = 0;
  m_bWireDrag = FALSE;
  m_wireDraft.m_pSrcBlock = m_wireDraft.m_pDstBlock = nullptr;
  FinishNewLine(pLine, TRUE);
  // The snapshot comes after FinishNewLine, so undo restores the wire with its final route, pin
  // entries and junction dots.
  if (m_bSnapshotAfterWire) pDoc->m_undo.SaveSnapshot(pDoc);
  if (bForce) m_nWireTargetState = 0;
  InvalidateView();
}

// Routes a wire just added to the document, links its pins and sets its
// junction dots.
void CFenraView::FinishNewLine(CConnectLineObj* pLine, BOOL bReroute) {
  CFenraDoc* pDoc = GetDocument();
  const bool bLadder = pDoc->IsLadder();
  CBlockObj* pBus = bLadder ? pDoc->GetPowerBus() : nullptr;
  const bool bAtBus = bLadder && pBus && (pLine->m_pSrcBlock == pBus || pLine->m_pDstBlock == pBus);
  // A wire at the bus keeps its straight two-point route; the others get each end routed to suit
  // the side its pin faces.
  if (bReroute && !bAtBus) {
    pDoc->MoveLineEnd(pLine, pLine->m_ptStart.x, pLine->m_ptStart.y, TRUE, PinDirection(pLine->m_nSrcPin));
    pDoc->MoveLineEnd(pLine, pLine->m_ptEnd.x, pLine->m_ptEnd.y, FALSE, PinDirection(pLine->m_nDstPin));
  }
  LinkPinSources(pLine);
  // Sized only now because routing may have changed the number of points.
  SizeJunctions(pLine, false);
  CBlockObj* pSrc = pLine->m_pSrcBlock;
  CBlockObj* pDst = pLine->m_pDstBlock;
  if (!bLadder) {
    // The new wire is already in the document and counts itself, so more than 1 means the pin is
    // shared. The end pin is looked at only when the start pin is not shared.
    if (CountPinLines(pSrc, pLine->m_nSrcPin) > 1) UpdateJunctions(pLine, pSrc, FALSE, pLine->m_nSrcPin);
    else if (CountPinLines(pDst, pLine->m_nDstPin) > 1) UpdateJunctions(pLine, pDst, FALSE, pLine->m_nDstPin);
  } else {
    // In a ladder document both ends can be shared at once and each is handled; the bus is left
    // out.
    if (pSrc != pBus && CountPinLines(pSrc, pLine->m_nSrcPin) > 1)
      UpdateJunctions(pLine, pSrc, FALSE, pLine->m_nSrcPin);
    if (pDst != pBus && CountPinLines(pDst, pLine->m_nDstPin) > 1)
      UpdateJunctions(pLine, pDst, FALSE, pLine->m_nDstPin);
  }
}

CConnectLineObj* CFenraView::CreateLineBetween(POINT ptStart, CBlockObj* pStart, int nStartPin, POINT ptEnd,
                                               CBlockObj* pEnd, int nEndPin) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return nullptr;
  // No wire rule, occupancy or loop test is applied here, so the caller answers for the
  // connection. A null block is stored with number 0, and linking and junctions then skip it. No
  // undo snapshot is saved either.
  auto* pLine = new CConnectLineObj;
  pLine->m_pDocument = pDoc;
  pLine->m_ptStart = ptStart;
  pLine->m_pSrcBlock = pStart;
  pLine->m_nSrcPin = nStartPin;
  pLine->m_nSrcId = pStart ? pStart->m_nId : 0;
  pLine->m_ptEnd = ptEnd;
  pLine->m_pDstBlock = pEnd;
  pLine->m_nDstPin = nEndPin;
  pLine->m_nDstId = pEnd ? pEnd->m_nId : 0;
  SetFourPointRoute(pLine);
  pDoc->AddLine(pLine);
  pDoc->MoveLineEnd(pLine, ptStart.x, ptStart.y, TRUE, PinDirection(nStartPin));
  pDoc->MoveLineEnd(pLine, ptEnd.x, ptEnd.y, FALSE, PinDirection(nEndPin));
  // Both ends were routed just above, so FinishNewLine is told not to do it again.
  FinishNewLine(pLine, FALSE);
  InvalidateView();
  return pLine;
}

// ---------------------------------------------------------------------------
// Moving one end of a wire

BOOL CFenraView::ReattachLineEnd(int x, int y, CBlockObj* pBlock, int nPin) {
  CFenraDoc* pDoc = GetDocument();
  CConnectLineObj* pLine = m_pCurLine;
  if (!pDoc || !pLine || !pBlock || nPin < 0 || nPin >= BLOCK_PIN_COUNT) return FALSE;
  // m_nDragEnd 1 means the destination end is moving; any other value moves the source end. The
  // checks that follow compare the new pin with the end that stays.
  const bool bEndMoves = pLine->m_nDragEnd == 1;
  CBlockObj* pFixed = bEndMoves ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
  const int nFixedPin = bEndMoves ? pLine->m_nSrcPin : pLine->m_nDstPin;
  if (!pFixed) {  // a wire whose other end names no block cannot be re-attached
    m_nWireTargetState = 1;
    return FALSE;
  }
  const bool bLadder = pDoc->IsLadder();
  CBlockObj* pBus = bLadder ? pDoc->GetPowerBus() : nullptr;

  // Refused are an input that already has a source, two pins of the same direction, and a female
  // connector as new source for a wire ending at a male one. As with the later refusals, the
  // wire's ends and route are not yet changed here, and m_nWireTargetState tells why.
  bool bInvalid = (IsInput(nPin) && pBlock->m_nSrcId[nPin] != SRC_UNCONNECTED) ||
                  (IsInput(nFixedPin) == IsInput(nPin)) || (!bEndMoves && IsMale(pFixed) && IsFemale(pBlock));
  if (!bInvalid) bInvalid = pDoc->HasDuplicateLine(pLine, pBlock, nPin);
  if (bInvalid) {
    m_nWireTargetState = 1;
    return FALSE;
  }
  // The document's wire rule: 1 another kind of value, 2 a block into itself.
  if (const int nRule = WireRuleState(pFixed, nFixedPin, pBlock, nPin)) {
    m_nWireTargetState = nRule;
    return FALSE;
  }
  const BOOL bLoop = TargetClosesLoop(pLine, pBlock, nPin);
  if (bLoop) {
    m_nWireTargetState = 2;
    return FALSE;
  }

  POINT ptNew;
  const POINT ptFixed = bEndMoves ? pLine->m_ptStart : pLine->m_ptEnd;
  if (!GetPinCentre(pBlock, nPin, ptFixed.y, &ptNew)) return FALSE;
  // The old end's pin loses its entry when this wire was its only one.
  auto moveEnd = [&](POINT& ptEnd, POINT& ptOther, CBlockObj*& pEnd, int& nEndPin, int& nEndId, CBlockObj* pOther) {
    ptEnd = ptNew;
    if (bLadder && pOther == pBus) ptOther.y = ptNew.y;
    if (pEnd && !PinHasOtherLine(pDoc, pEnd, pLine, nEndPin))
      pEnd->m_nSrcId[nEndPin] = IsInput(nEndPin) ? SRC_UNCONNECTED : 0;
    pEnd = pBlock;
    nEndPin = nPin;
    nEndId = pBlock->m_nId;
  };
  // The wires left at the old end's pin keep their junction dots right.
  CBlockObj* pOldEnd = bEndMoves ? pLine->m_pDstBlock : pLine->m_pSrcBlock;
  // Remembered before moveEnd overwrites these fields, for the junction check of the wires left
  // behind.
  const int nOldPin = bEndMoves ? pLine->m_nDstPin : pLine->m_nSrcPin;
  if (bEndMoves)
    moveEnd(pLine->m_ptEnd, pLine->m_ptStart, pLine->m_pDstBlock, pLine->m_nDstPin, pLine->m_nDstId,
            pLine->m_pSrcBlock);
  else
    moveEnd(pLine->m_ptStart, pLine->m_ptEnd, pLine->m_pSrcBlock, pLine->m_nSrcPin, pLine->m_nSrcId,
            pLine->m_pDstBlock);

  if (bLadder && pBus && (pBlock == pBus || pFixed == pBus)) SetTwoPointRoute(pLine);
  else SetFourPointRoute(pLine);
  pDoc->MoveLineEnd(pLine, pLine->m_ptStart.x, pLine->m_ptStart.y, TRUE, PinDirection(pLine->m_nSrcPin));
  pDoc->MoveLineEnd(pLine, pLine->m_ptEnd.x, pLine->m_ptEnd.y, FALSE, PinDirection(pLine->m_nDstPin));
  LinkPinSources(pLine);
  SizeJunctions(pLine, true);

  CBlockObj* pNewSide = pLine->m_pSrcBlock == pBlock ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
  const int nNewSidePin = pLine->m_pSrcBlock == pBlock ? pLine->m_nSrcPin : pLine->m_nDstPin;
  CBlockObj* pOtherSide = pLine->m_pSrcBlock == pBlock ? pLine->m_pDstBlock : pLine->m_pSrcBlock;
  const int nOtherSidePin = pLine->m_pSrcBlock == pBlock ? pLine->m_nDstPin : pLine->m_nSrcPin;
  if (CountPinLines(pNewSide, nNewSidePin) > 1) UpdateJunctions(pLine, pNewSide, FALSE, nNewSidePin);
  if (CountPinLines(pOtherSide, nOtherSidePin) >= 2) UpdateJunctions(pLine, pOtherSide, TRUE, nOtherSidePin);
  if (pOldEnd) {
    CObList rest;
    // The wire has moved by now, so the list holds just the wires still at the old pin.
    if (GetPinLines(&rest, pOldEnd, nOldPin)) ValidateJunctions(rest);
  }
  // The drag is over: the snapshot (and a later undo to it) holds the wire
  // as it stays, not marked as being dragged.
  pLine->m_bEndDrag = 0;
  pLine->m_nDragEnd = 0;
  pDoc->m_undo.SaveSnapshot(pDoc);
  InvalidateView();
  return TRUE;
}

// ---------------------------------------------------------------------------
// Route operations

void CFenraView::NormalizeDraggedRoute(CConnectLineObj* pLine) {
  if (!pLine) return;
  auto& r = pLine->m_route;
  const int n = r.GetSize();
  if (n == 3) {
    r.RemoveAt(1);
  } else if (n == 4) {
    const POINT s = r[0], e = r[3];
    int c = r[1].x;
    // The product is positive only when the vertical leg lies outside both ends, on either side.
    // It is then pulled 5 inside the nearer end: with ends at x 10 and 50, a leg at 70 goes to 45
    // and one at 0 goes to 15.
    if (static_cast<long long>(c - s.x) * (c - e.x) > 0) {
      if (e.x < s.x) c = c > s.x ? s.x - 5 : e.x + 5;
      else c = c < s.x ? s.x + 5 : e.x - 5;
      r[2].x = c;
    }
    r[1] = POINT{c, s.y};
    // The outer legs are made level again with the ends. When the leg was not pulled in, r[2].x is
    // left as it was.
    r[2].y = e.y;
  } else if (n == 6) {
    const POINT s = r[0], e = r[5];
    // With six points there are two vertical legs, x1 next to the start and x4 next to the end,
    // joined by a level middle leg.
    const int x1 = r[1].x, x4 = r[3].x;
    if (s.x >= e.x) {
      // With the end to the left, the first leg must stay at least 5 right of the start and the
      // second at least 5 left of the end. For a start at x 100 and x1 at 102 the leg moves to
      // 105. Resetting r[3] from r[2] keeps the middle leg level.
      if (x1 <= s.x + 5) {
        r[1].x = r[2].x = s.x + 5;
        r[3] = POINT{x4, r[2].y};
      } else if (x4 >= e.x - 5) {
        r[3].x = r[4].x = e.x - 5;
        r[2] = POINT{x1, r[3].y};
      }
    } else {
      // The mirrored case: with the end to the right, the second leg stays right of the end and
      // the first left of the start.
      if (x4 <= e.x + 5) {
        r[3].x = r[4].x = e.x + 5;
        r[2] = POINT{x1, r[3].y};
      } else if (x1 >= s.x - 5) {
        r[1].x = r[2].x = s.x - 5;
        r[3] = POINT{x4, r[2].y};
      }
    }
    r[1].y = s.y;
    r[4].y = e.y;
  }
  InvalidateView();
}

void CFenraView::ShiftLineRoute(CConnectLineObj* pLine, int dx, int dy, BOOL bInnerOnly) {
  // The leading :: selects the free function; without it this method would call itself without
  // end.
  if (pLine) ::ShiftLineRoute(pLine, dx, dy, bInnerOnly);
}

// ---------------------------------------------------------------------------
// Stored numbers

void CFenraView::UpdateLinesAfterRenumber(int nOldId) {
  if (CFenraDoc* pDoc = GetDocument()) ::UpdateLinesAfterRenumber(*pDoc, nOldId);
}

void CFenraView::RefreshLineNumbers() {
  if (CFenraDoc* pDoc = GetDocument()) ::RefreshLineNumbers(*pDoc);
}

// Wires found to cross a foreign block are rerouted at once, and the result is how many were. Each
// wire is handled once, so a new route is not checked again.
int CFenraView::MarkLinesCrossingBlocks() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return 0;
  // The block rectangles once, ordered by their left edge, so that each wire
  // looks only at the blocks its route's extent can reach.
  struct Box {
    const CBlockObj* pBlock;
    CRect rc;
  };
  std::vector<Box> boxes;
  boxes.reserve(static_cast<size_t>(pDoc->m_blockList.GetCount()));
  // The widest block bounds how far left of a segment a block can start and still reach it.
  LONG nWidest = 0;
  for (CObject* pb : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(pb);
    const CRect rc(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
    if (rc.IsRectEmpty()) continue;  // meets no segment
    boxes.push_back({b, rc});
    nWidest = std::max(nWidest, rc.right - rc.left);
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.rc.left < b.rc.left; });
  // Each segment looks only at the blocks its own extent can reach: a long
  // wire's extent spans many blocks that none of its segments meets.
  auto crosses = [&](const CConnectLineObj* q) {
    const int n = q->m_route.GetSize();
    for (int i = 1; i < n; ++i) {
      const POINT a = q->m_route[i - 1], c = q->m_route[i];
      // The added 1 gives level and upright segments an area, as IntersectRect finds nothing in an
      // empty rectangle: (10,20) to (50,20) becomes 10,20,51,21.
      const CRect seg(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x) + 1, std::max(a.y, c.y) + 1);
      // Blocks whose left edge lies within a block width left of the segment.
      auto it = std::lower_bound(boxes.begin(), boxes.end(), seg.left - nWidest,
                                 [](const Box& b, LONG x) { return b.rc.left < x; });
      for (; it != boxes.end() && it->rc.left < seg.right; ++it) {
        const CRect& rc = it->rc;
        if (rc.right <= seg.left || rc.bottom <= seg.top || rc.top >= seg.bottom) continue;
        // A wire meets its own two blocks at its pins, so those do not count as crossed.
        if (it->pBlock == q->m_pSrcBlock || it->pBlock == q->m_pDstBlock) continue;
        CRect both;
        if (both.IntersectRect(rc, seg)) return true;
      }
    }
    return false;
  };
  int nMarked = 0;
  for (CObject* p : pDoc->m_lineList) {
    auto* q = static_cast<CConnectLineObj*>(p);
    if (!q->m_pSrcBlock || !q->m_pDstBlock || q->m_route.GetSize() < 2 || !crosses(q)) continue;
    RerouteLine(q);
    // The old markers belonged to the former route, so all are freed.
    SizeJunctions(q, true);
    ++nMarked;
  }
  if (nMarked) InvalidateView();
  return nMarked;
}

void CFenraView::RestoreArrowCursor() {
  if (!GetSafeHwnd()) return;
  ::SetCursor(::LoadStandardCursor(IDC_ARROW));
  // Without this the view would go on receiving the mouse after wire mode has ended.
  if (CWnd::GetCapture() == this) CWnd::ReleaseCapture();
}
