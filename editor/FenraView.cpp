#include "editor/FenraView.h"

#include <cmath>

#include "document/FenraDoc.h"

IMPLEMENT_DYNCREATE(CFenraView, CScrollView)

BEGIN_MESSAGE_MAP(CFenraView, CScrollView)
  ON_COMMAND(ID_SIMULATION, &CFenraView::OnSimulation)
  ON_UPDATE_COMMAND_UI(ID_SIMULATION, &CFenraView::OnUpdateSimulation)
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CFenraView::OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CFenraView::OnUpdateEditSelectAll)
  ON_COMMAND(ID_VIEW_ZOOM_IN, &CFenraView::OnZoomIn)
  ON_COMMAND(ID_VIEW_ZOOM_OUT, &CFenraView::OnZoomOut)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_IN, &CFenraView::OnUpdateZoomIn)
  ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_OUT, &CFenraView::OnUpdateZoomOut)
END_MESSAGE_MAP()

CFenraView::CFenraView() { FillModuleNames(); }
CFenraView::~CFenraView() = default;

CFenraDoc* CFenraView::GetDocument() const { return dynamic_cast<CFenraDoc*>(m_pDocument); }

void CFenraView::OnInitialUpdate() {
  UpdateScrollSizes();
  CScrollView::OnInitialUpdate();
  LoadPinNames();
  MarkTextSlotsInUse();
}

// UpdateScrollSizes, OnDraw and the painting: FenraViewDraw.cpp.
// OnCreate, OnDestroy, PostNcDestroy and the pin names: FenraViewPins.cpp.

void CFenraView::OnUpdateSimulation(CCmdUI* pCmdUI) {
  pCmdUI->Enable(CanToggleSimulation());
  pCmdUI->SetCheck(IsSimulating());
}

void CFenraView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_F3) {
    // A wire in progress ends, in connect mode or while one is dragged out of a pin.
    if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) ResetEditState();
    PostMessage(WM_COMMAND, ID_SIMULATION, 0);
    return;
  }
  CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}
