// Wiring's share of the mouse state machine: starting a wire from a pin in
// the placing mode, the presses, releases and moves of the
// wiring modes (connect, wire drag, cut/join) and of simulation, the hover
// check. Until wires can be drawn
// by hand these do the least that keeps the modes sound: a press in a wiring
// mode does nothing and a release returns to the select mode.
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"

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
