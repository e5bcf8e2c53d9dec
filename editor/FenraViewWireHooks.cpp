// Wiring's share of the mouse state machine: the pin hit test, starting a
// wire from a pin in the placing mode, the presses, releases and moves of the
// wiring modes (connect, wire drag, cut/join) and of simulation, the hover
// check, and the junction markers of a moved wire. Until wires can be drawn
// by hand these do the least that keeps the modes sound: a press in a wiring
// mode does nothing and a release returns to the select mode.
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"

int CFenraView::PinAtPoint(CBlockObj* pBlock, int x, int y) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pBlock || !pDoc) return -1;
  const CPoint pt(x, y);
  RECT rc;
  for (int i = 0; i < pBlock->m_nInputs && i < BLOCK_FIRST_OUTPUT; ++i)
    if (pDoc->GetPinPoint(&rc, pBlock, i) && CRect(rc.left - 2, rc.top - 1, rc.right + 1, rc.bottom + 1).PtInRect(pt))
      return i;
  for (int i = BLOCK_FIRST_OUTPUT; i < BLOCK_FIRST_OUTPUT + pBlock->m_nOutputs && i < BLOCK_PIN_COUNT; ++i)
    if (pDoc->GetPinPoint(&rc, pBlock, i) && CRect(rc.left, rc.top - 1, rc.right + 2, rc.bottom + 1).PtInRect(pt))
      return i;
  return -1;
}

BOOL CFenraView::StartWireInPlaceMode(CPoint) { return FALSE; }

void CFenraView::OnWireModeButtonDown(CPoint) {}

void CFenraView::OnWireModeButtonUp(CPoint) {
  if (m_nEditMode == EDIT_MODE_DRAG_WIRE) {
    m_nEditMode = EDIT_MODE_SELECT;
    if (CFenraDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag(TRUE);
    if (m_pCurLine) m_pCurLine->m_bEndDrag = 0;
  }
  if (m_hWnd && GetCapture() == this) ReleaseCapture();
  InvalidateView();
}

void CFenraView::OnWireModeMouseMove(UINT, CPoint) {}

void CFenraView::CheckWireTarget(CPoint, CPoint) {}

void CFenraView::UpdateJunctions(CConnectLineObj* pLine, CBlockObj*, BOOL, int) {
  pLine->m_junctions.SetSize(pLine->m_route.GetSize());
}
