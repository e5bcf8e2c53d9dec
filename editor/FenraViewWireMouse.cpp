// The mouse in the wiring modes and in simulation: drawing a wire in the
// connect mode or out of a pin in the placing mode, dragging a wire's end to
// another pin, the hover hints and refusals while the pointer moves (the
// target check), and the clicks that operate inputs during a simulation. The
// decisions are the window-free wiring rules; these handlers translate events
// into them and repaint.
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "editor/FenraView.h"
#include "simulation/SimHost.h"

namespace {

// The refusals a wire's end reads over a pin it may not go to.
constexpr UINT IDS_LOOP_NOT_THROUGH_OUTPUT = 7145, IDS_INCOMPATIBLE_PINS = 7146;

bool IsInput(int nPin) { return nPin >= 0 && nPin < BLOCK_FIRST_OUTPUT; }

// Inputs that the diagram operates in simulation: inputs and function keys,
// and make contacts linked to an input or a function key.
bool IsClickableInput(const CBlockObj* p) {
  if (dynamic_cast<const CBlockIn*>(p) || dynamic_cast<const CBlockFKey*>(p)) return true;
  if (dynamic_cast<const CBlockMake*>(p) && !IsBreakContact(p))
    return (p->m_nLinkId >= 100 && p->m_nLinkId <= 355) || (p->m_nLinkId >= 1300 && p->m_nLinkId <= 1304);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Mouse dispatch of the wiring modes and of simulation

BOOL CFenraView::WireButtonDown(UINT nFlags, POINT pt) {
  switch (m_nEditMode) {
    case EDIT_MODE_CONNECT:
      if (GetSafeHwnd()) SetCapture();
      ConnectPins(pt.x, pt.y, nullptr, -1, FALSE);
      return TRUE;
    case EDIT_MODE_PLACE: {
      // A pin under the pointer starts a wire instead of a new block.
      CFenraDoc* pDoc = GetDocument();
      CBlockObj* pBlock = pDoc ? pDoc->BlockAtPointWithPins(pt) : nullptr;
      const int nPin = PinAtPoint(pBlock, pt.x, pt.y);
      if (nPin < 0) return FALSE;
      if (!pDoc->IsLadder() && IsInput(nPin) && pBlock->m_nSrcId[nPin] != SRC_UNCONNECTED) return FALSE;
      m_bWireDrag = TRUE;
      if (GetSafeHwnd()) SetCapture();
      ConnectPins(pt.x, pt.y, nullptr, -1, FALSE);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOL CFenraView::WireButtonUp(UINT nFlags, POINT pt) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return FALSE;
  switch (m_nEditMode) {
    case EDIT_MODE_PLACE:
    case EDIT_MODE_CONNECT:
      if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) {
        if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
      }
      if (m_nEditMode == EDIT_MODE_PLACE && !m_bWireDrag && !m_nWireClicks) return FALSE;
      if (pDoc->BlockAtPoint(pt)) {
        ResetEditState();
      } else if (m_nWireClicks && !IsOnWireStart(pt)) {
        // Released on the pin where the wire began, the wire stays in
        // progress: it is then completed by a click on the other pin.
        ConnectPins(pt.x, pt.y, nullptr, -1, FALSE);
      }
      InvalidateView();
      return TRUE;
    case EDIT_MODE_DRAG_WIRE:
      if (!m_pCurLine || !m_pCurLine->m_bEndDrag) return FALSE;
      m_nEditMode = EDIT_MODE_SELECT;
      if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
      FinishEndDrag(pt);
      InvalidateView();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CFenraView::IsOnWireStart(POINT pt) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !m_wireDraft.m_pSrcBlock) return FALSE;
  if (pDoc->IsLadder() && m_wireDraft.m_pSrcBlock == pDoc->GetPowerBus()) return PowerBusAt(pt) != nullptr;
  CBlockObj* pBlock = pDoc->BlockAtPointWithPins(pt);
  return pBlock == m_wireDraft.m_pSrcBlock && PinAtPoint(pBlock, pt.x, pt.y) == m_wireDraft.m_nSrcPin;
}

// The target of a dragged wire end and its pin, as a click of the
// connection tool takes the point: the power bus first (a rung's first
// element stands against it, its widened body over the bus), else a block
// widened for pins; FALSE when there is none.
BOOL CFenraView::WireTargetAt(POINT pt, CBlockObj** ppBlock, int* pPin) const {
  if ((*ppBlock = PowerBusAt(pt)) != nullptr) {
    *pPin = BLOCK_FIRST_OUTPUT;
    return TRUE;
  }
  const CFenraDoc* pDoc = GetDocument();
  *ppBlock = pDoc ? pDoc->BlockAtPointWithPins(pt) : nullptr;
  *pPin = PinAtPoint(*ppBlock, pt.x, pt.y);
  return *ppBlock && *pPin >= 0;
}

void CFenraView::FinishEndDrag(POINT pt) {
  CConnectLineObj* pLine = m_pCurLine;
  if (!pLine) return;
  const bool bEndMoves = pLine->m_nDragEnd == 1;
  CBlockObj* pOwn = bEndMoves ? pLine->m_pDstBlock : pLine->m_pSrcBlock;
  const int nOwnPin = bEndMoves ? pLine->m_nDstPin : pLine->m_nSrcPin;
  CBlockObj* pTarget = nullptr;
  int nPin = -1;
  BOOL bMoved = FALSE;
  if (WireTargetAt(pt, &pTarget, &nPin) && m_nWireTargetState == 0 && !(pOwn && IsConnectorBlock(pOwn)) &&
      !(pTarget == pOwn && nPin == nOwnPin)) {
    bMoved = ReattachLineEnd(pt.x, pt.y, pTarget, nPin);
    if (!bMoved) m_nWireTargetState = 0;
  }
  if (!bMoved && pLine->m_route.GetSize() > 0) {
    // Back to the stored end point.
    if (bEndMoves) pLine->m_route[pLine->m_route.GetSize() - 1] = pLine->m_ptEnd;
    else pLine->m_route[0] = pLine->m_ptStart;
  }
  pLine->m_bEndDrag = 0;
  pLine->m_nDragEnd = 0;
}

BOOL CFenraView::WireMouseMove(UINT nFlags, POINT pt) {
  switch (m_nEditMode) {
    case EDIT_MODE_CONNECT:
    case EDIT_MODE_PLACE:
      if (m_nEditMode == EDIT_MODE_CONNECT && GetSafeHwnd()) {
        CFenraDoc* pDoc = GetDocument();
        CBlockObj* pBlock = pDoc ? pDoc->BlockAtPointWithPins(pt) : nullptr;
        HCURSOR h = PinAtPoint(pBlock, pt.x, pt.y) >= 0 ? m_hConnectPinCursor : m_hConnectCursor;
        if (h) ::SetCursor(h);
      }
      if (m_nWireClicks && (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag)) {
        FollowPointer(&m_wireDraft, pt, FALSE);
        InvalidateView();
        return TRUE;
      }
      return m_nEditMode == EDIT_MODE_CONNECT;
    case EDIT_MODE_DRAG_WIRE:
      if ((nFlags & MK_LBUTTON) && m_pCurLine && m_pCurLine->m_bEndDrag && !m_selLines.IsEmpty()) {
        FollowPointer(m_pCurLine, pt, m_pCurLine->m_nDragEnd != 1);
        InvalidateView();
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// The last route point and the end (or the first point) follow the pointer.
void CFenraView::FollowPointer(CConnectLineObj* pLine, POINT pt, BOOL bStartSide) {
  const int n = pLine->m_route.GetSize();
  if (bStartSide) {
    if (n > 0) pLine->m_route[0] = pt;
    return;
  }
  if (n > 0) pLine->m_route[n - 1] = pt;
  if (pLine == &m_wireDraft) {
    pLine->m_ptEnd = pt;
    m_ptWireLast = pt;
  }
}

// ---------------------------------------------------------------------------
// The target check: hover hints and refusals while the pointer moves

CString CFenraView::CheckWireTargetText(POINT pt) {
  CFenraDoc* pDoc = GetDocument();
  m_nWireTargetState = 0;
  if (!pDoc) return CString();
  // The target a click or a release there takes: the power bus first.
  CBlockObj* pTarget = PowerBusAt(pt);
  if (!pTarget) pTarget = pDoc->BlockAtPointWithPins(pt);
  if (!pTarget || GetPinNameRow(pTarget) < 0) return CString();
  CBlockObj* pBus = pDoc->IsLadder() ? pDoc->GetPowerBus() : nullptr;
  const int nHit = pTarget == pBus ? BLOCK_FIRST_OUTPUT : pTarget->HitTest(pt);
  const int nPin = nHit == BLOCK_HIT_BODY ? -1 : nHit;

  const bool bDrawing = (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) && m_nWireClicks;
  CConnectLineObj* pDragged =
      m_nEditMode == EDIT_MODE_DRAG_WIRE && m_pCurLine && m_pCurLine->m_bEndDrag ? m_pCurLine : nullptr;
  bool bOwnPin = false;  // the pointer is on the wire's own start pin or the dragged end's pin
  CBlockObj* pFrom = nullptr;
  int nFromPin = -1;
  CConnectLineObj* pTested = nullptr;
  if (bDrawing) {
    pFrom = m_wireDraft.m_pSrcBlock;
    nFromPin = m_wireDraft.m_nSrcPin;
    pTested = &m_wireDraft;
    // Another pin of the start block is judged as any target: a gate's own
    // input closes a loop.
    bOwnPin = pTarget == pFrom && nPin == nFromPin;
  } else if (pDragged) {
    const bool bEndMoves = pDragged->m_nDragEnd == 1;
    pFrom = bEndMoves ? pDragged->m_pSrcBlock : pDragged->m_pDstBlock;
    nFromPin = bEndMoves ? pDragged->m_nSrcPin : pDragged->m_nDstPin;
    pTested = pDragged;
    bOwnPin = bEndMoves ? (pTarget == pDragged->m_pDstBlock && nPin == pDragged->m_nDstPin)
                        : (pTarget == pDragged->m_pSrcBlock && nPin == pDragged->m_nSrcPin);
  }
  const bool bOnOtherBody = nHit == BLOCK_HIT_BODY && pTarget != pBus;
  const bool bFromKnown = pFrom && (pDoc->m_blockList.Find(pFrom) || (pBus && pFrom == pBus));
  if (pTested && !bOnOtherBody && bFromKnown && nPin >= 0 && !bOwnPin) {
    const bool bLadder = pDoc->IsLadder();
    const int nSource = IsInput(nPin) ? pTarget->m_nSrcId[nPin] : 0;
    if (IsInput(nFromPin) == IsInput(nPin)) m_nWireTargetState = 1;
    else if (IsInput(nPin) && (bLadder ? (nSource >= SLOT_RESERVED && nSource <= 75) : nSource != SRC_UNCONNECTED))
      m_nWireTargetState = 1;
    else if (dynamic_cast<CBlockMale*>(pFrom)) m_nWireTargetState = 1;
    else if (const int nRule = WireRuleState(pFrom, nFromPin, pTarget, nPin))
      m_nWireTargetState = nRule;
    else if (TargetClosesLoop(pTested, pTarget, nPin))
      m_nWireTargetState = 2;
  } else if (pTested && bOwnPin && nPin >= 0 && IsInput(nFromPin) == IsInput(nPin)) {
    m_nWireTargetState = 1;  // the start pin itself: silent
  }

  if (m_nWireTargetState == 2) return AfxLoadUiString(IDS_LOOP_NOT_THROUGH_OUTPUT);
  if (m_nWireTargetState == 1) {
    if (bOwnPin) return CString();
    return pTested ? AfxLoadUiString(IDS_INCOMPATIBLE_PINS) : GetPinName(pTarget, nPin < 0 ? PIN_TITLE_INDEX : nPin);
  }
  return GetPinName(pTarget, nPin < 0 ? PIN_TITLE_INDEX : nPin);
}

BOOL CFenraView::TargetClosesLoop(CConnectLineObj* pLine, CBlockObj* pTarget, int nPin) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc->IsLadder()) return CreatesLoopFbd(pLine, pTarget, nPin) != 0;
  // The moving end takes the target for the test, in the line list.
  const bool bDraft = pLine == &m_wireDraft;
  const bool bStartMoves = !bDraft && pLine->m_nDragEnd == -1;
  CBlockObj*& pEnd = bStartMoves ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
  int& nEnd = bStartMoves ? pLine->m_nSrcPin : pLine->m_nDstPin;
  CBlockObj* const pOld = pEnd;
  const int nOld = nEnd;
  pEnd = pTarget;
  nEnd = nPin;
  if (bDraft) pDoc->m_lineList.AddTail(pLine);
  const BOOL bLoop = CreatesLoop(pLine);
  if (bDraft) pDoc->m_lineList.RemoveTail();
  pEnd = pOld;
  nEnd = nOld;
  ClearLoopMarks(FALSE);
  return bLoop;
}


// ---------------------------------------------------------------------------
// The Connect command

void CFenraView::OnConnectMode() {
  if (m_nEditMode == EDIT_MODE_CONNECT) {
    ResetEditState();
    m_nEditMode = EDIT_MODE_SELECT;
    InvalidateView();
    return;
  }
  if (m_bWireDrag) ResetEditState();
  if (IsSimulating()) {
    OnSimulation();
  } else {
    ClearSelection(SELECTION_ALL);
    m_pCurBlock = nullptr;
    m_pCurLine = nullptr;
    m_pCurComment = nullptr;
  }
  m_nEditMode = EDIT_MODE_CONNECT;
  if (GetSafeHwnd() && m_hConnectCursor) ::SetCursor(m_hConnectCursor);
  InvalidateView();
}

void CFenraView::OnUpdateConnectMode(CCmdUI* pCmdUI) {
  const CFenraDoc* pDoc = GetDocument();
  pCmdUI->Enable(pDoc && !pDoc->m_blockList.IsEmpty());
  pCmdUI->SetCheck(m_nEditMode == EDIT_MODE_CONNECT);
}

// ---------------------------------------------------------------------------
// Operating inputs in simulation

void CFenraView::SwitchLadderContact(CBlockObj* pContact) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pContact) return;
  const int nState = pContact->m_nContactState ? 0 : 1;
  auto setContact = [](CBlockObj* b, int nClosed) {
    b->m_nContactState = nClosed;
    b->m_nOutput = nClosed ? b->m_nPinValue[0] : 0;
  };
  setContact(pContact, nState);
  UpdateInputControl(pContact);
  for (CObject* p : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b == pContact || b->m_nLinkId != pContact->m_nLinkId) continue;
    setContact(b, b->m_nType == pContact->m_nType ? nState : !nState);
    // The panel's lamp of the operand may be this contact's.
    UpdateInputControl(b);
  }
}

BOOL CFenraView::SimulationButtonDown(POINT pt) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return FALSE;
  CBlockObj* pBlock = pDoc->BlockAtPoint(pt);
  if (!pBlock) {
    CloseAnalogValueWindow();
    if (GetSafeHwnd()) {
      SetCapture();
      SetFocus();
    }
    return TRUE;
  }
  if (IsClickableInput(pBlock)) {
    const bool bMake = dynamic_cast<CBlockMake*>(pBlock) != nullptr;
    if (!bMake && pBlock->m_nOptP == 3) {
      OpenAnalogValueWindow(pBlock);
      return TRUE;
    }
    CSimControlState* pControl = GetSimControl();
    if (pControl->m_nRunState != RUN_RUNNING || pControl->m_nStepMode == STEP_ACTIVE) return FALSE;
    if (!bMake) {
      pBlock->m_nOutput = (pBlock->m_nOutput & 1) ^ 1;
      pBlock->m_nPinValue[0] = pBlock->m_nOutput;
      pBlock->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
      UpdateInputControl(pBlock);
    } else {
      SwitchLadderContact(pBlock);
    }
    UpdateMessageTextDisplay();
    InvalidateView();
    return TRUE;
  }
  if (dynamic_cast<CBlockAnalogIn*>(pBlock)) {
    OpenAnalogValueWindow(pBlock);
  } else if (dynamic_cast<CBlockAContact*>(pBlock)) {
    bool bLinked = false;
    for (CObject* p : pDoc->m_blockList)
      if (static_cast<CBlockObj*>(p)->m_nId == pBlock->m_nLinkId) bLinked = true;
    if (!bLinked) OpenAnalogValueWindow(pBlock);
  } else {
    CloseAnalogValueWindow();
  }
  return TRUE;
}

void CFenraView::SimulationButtonUp(POINT pt) {
  // The capture a press on empty space took ends with the button, so that the
  // next press reaches the window under the pointer (a panel's button).
  if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  CFenraDoc* pDoc = GetDocument();
  CBlockObj* pBlock = pDoc ? pDoc->BlockAtPoint(pt) : nullptr;
  if (!pBlock || !(dynamic_cast<CBlockIn*>(pBlock) || dynamic_cast<CBlockFKey*>(pBlock))) return;
  if (pBlock->m_nOptP != 1 && pBlock->m_nOptP != 2) return;
  const int nValue = pBlock->m_nOptP == 1 ? 0 : 1;
  pBlock->m_nOutput = nValue;
  pBlock->m_nPinValue[0] = nValue;
  pBlock->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  UpdateInputControl(pBlock);
  InvalidateView();
}

void CFenraView::OpenAnalogValueWindow(CBlockObj* pBlock) {
  // A second click on the same block keeps its window.
  if (m_pValueWnd && m_pValueWndBlock == pBlock) return;
  CloseAnalogValueWindow();
  m_pValueWndBlock = pBlock;
  if (m_pSimHost) m_pValueWnd = m_pSimHost->OpenAnalogValueWindow(this, pBlock, GetScrollPosition());
}

void CFenraView::CloseAnalogValueWindow() {
  if (m_pSimHost && m_pValueWnd) m_pSimHost->CloseAnalogValueWindow(this, m_pValueWnd);
  m_pValueWnd = nullptr;
  m_pValueWndBlock = nullptr;
  if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
}

// ---------------------------------------------------------------------------
// The hooks of the mouse state machine (FenraViewMouse.cpp)

BOOL CFenraView::StartWireInPlaceMode(CPoint pt) { return WireButtonDown(0, pt); }

void CFenraView::OnWireModeButtonDown(CPoint pt) {
  if (IsSimulating()) SimulationButtonDown(pt);
  else if (m_nEditMode == EDIT_MODE_CUT_JOIN) SeparateOrJoinAt(pt);
  else WireButtonDown(0, pt);
}

void CFenraView::OnWireModeButtonUp(CPoint pt) {
  if (IsSimulating()) {
    SimulationButtonUp(pt);
    return;
  }
  if (WireButtonUp(0, pt)) return;
  if (m_nEditMode != EDIT_MODE_DRAG_WIRE) return;
  // The end of a segment drag: the dragged wires keep their verticals
  // between their ends and their dots where they part.
  m_nEditMode = EDIT_MODE_SELECT;
  CFenraDoc* pDoc = GetDocument();
  if (GetSafeHwnd() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  if (pDoc && !m_selLines.IsEmpty() && m_pCurLine) {
    CObList dragged;
    for (CObject* p : pDoc->m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      if (w->m_bSelected || w->m_bVisited) dragged.AddTail(w);
    }
    for (CObject* p : dragged) {
      auto* w = static_cast<CConnectLineObj*>(p);
      NormalizeDraggedRoute(w);
      if (CountPinLines(w->m_pSrcBlock, w->m_nSrcPin) > 1) UpdateJunctions(w, w->m_pSrcBlock, TRUE, w->m_nSrcPin);
      if (CountPinLines(w->m_pDstBlock, w->m_nDstPin) > 1) UpdateJunctions(w, w->m_pDstBlock, TRUE, w->m_nDstPin);
    }
    ValidateJunctions(dragged);
    ClearLoopMarks(TRUE);
  }
  InvalidateView();
}

void CFenraView::OnWireModeMouseMove(UINT nFlags, CPoint pt) {
  if (WireMouseMove(nFlags, pt)) return;
  if (m_nEditMode == EDIT_MODE_CUT_JOIN) {
    if (GetSafeHwnd() && m_hCutJoinCursor) ::SetCursor(m_hCutJoinCursor);
    return;
  }
  // A segment of the current selected wire follows the pointer.
  if (m_nEditMode != EDIT_MODE_DRAG_WIRE || !(nFlags & MK_LBUTTON) || !m_pCurLine || m_selLines.IsEmpty() ||
      m_pCurLine->m_bEndDrag || !m_selLines.Find(m_pCurLine))
    return;
  const int dx = pt.x - m_ptKeyRef.x, dy = pt.y - m_ptKeyRef.y;
  int nSegment = 0, nOrientation = 0;
  if (m_pCurLine->HitTest(pt.x, pt.y, &nSegment, &nOrientation, nullptr)) {
    m_nDragSegment = nSegment;
    m_bKeyMoveVertical = nOrientation;
  }
  if (m_bKeyMoveVertical == 0 || m_bKeyMoveVertical == 1) MoveLineSegment(dx, dy, m_pCurLine, nullptr);
  else MoveSelection(dx, dy, nullptr);
  KeepSelectionInArea(pt.x, pt.y);
  InvalidateView();
}

void CFenraView::CheckWireTarget(CPoint pt, CPoint ptClient) {
  const CString text = CheckWireTargetText(pt);
  m_strTipText = text;
  if (text.IsEmpty() || !GetSafeHwnd()) return;
  // While a block's sheet runs the pointer rests on the sheet, not on the
  // block behind it: a hint would show over the sheet and stay after it.
  if (const CFenraDoc* pDoc = GetDocument(); pDoc && pDoc->m_bBusy) return;
  POINT ptScreen = ptClient;
  ClientToScreen(&ptScreen);
  m_tip.ShowTip(text, &ptScreen);
}

void CFenraView::EndDragHint() {
  if (!m_tip.GetSafeHwnd()) return;
  m_tip.ShowTip(CString(), nullptr);
  m_tip.ShowWindow(SW_HIDE);
}

void CFenraView::OnRButtonUp(UINT nFlags, CPoint point) {
  if (m_bRightPressCancelled) {
    // The press cut a drag short; that was all it did.
    m_bRightPressCancelled = FALSE;
    CScrollView::OnRButtonUp(nFlags, point);
    return;
  }
  if (m_nEditMode == EDIT_MODE_CONNECT || (m_nEditMode == EDIT_MODE_PLACE && m_bWireDrag)) {
    ResetEditState();
  } else if (m_nEditMode == EDIT_MODE_SELECT && m_pCurLine && m_pCurLine->m_bEndDrag) {
    FinishEndDrag(ClientToDiagram(point));
  } else if (m_nEditMode == EDIT_MODE_SELECT && !m_pCurLine && m_selBlocks.GetCount() == 1 && m_pCurBlock) {
    m_bCtxBlock = TRUE;
  }
  InvalidateView();
  CScrollView::OnRButtonUp(nFlags, point);
  // The release brings up the context menu, as the system does after it.
  if (!IsSimulating() && GetSafeHwnd()) {
    POINT ptScreen = point;
    ClientToScreen(&ptScreen);
    OnContextMenu(this, ptScreen);
  }
}

BOOL CFenraView::PreTranslateMessage(MSG* pMsg) {
  m_tip.RelayEvent(pMsg);
  return CScrollView::PreTranslateMessage(pMsg);
}
