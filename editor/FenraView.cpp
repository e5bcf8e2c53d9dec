#include "editor/FenraView.h"

#include <cmath>

#include "document/FenraDoc.h"

IMPLEMENT_DYNCREATE(CFenraView, CScrollView)

BEGIN_MESSAGE_MAP(CFenraView, CScrollView)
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
