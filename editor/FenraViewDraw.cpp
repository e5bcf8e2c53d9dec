// The diagram view's painting: the off-screen bitmap, the zoom mapping, the
// page grid, scrolling and zooming, and pointer positions in diagram units.
#include <cmath>

#include "drawing/DrawTools.h"
#include "blocks/PowerBus.h"
#include "editor/FenraView.h"
#include "platform/ui/WinApp.h"

using namespace drawtools;

namespace {

constexpr COLORREF kOutsideFill = RGB(128, 128, 128);
constexpr COLORREF kPageDivider = RGB(0, 196, 98);
constexpr COLORREF kRubberBand = RGB(128, 0, 0);

float ZoomOf(const CFenraDoc* pDoc) { return pDoc && pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f; }


}  // namespace

// ---- zoom and scrolling --------------------------------------------------------

int CFenraView::NearestInt(float x) {
  return x >= 0 ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f);
}

int CFenraView::ApplyZoomMapping(CDC* pDC) {
  const int nOld = pDC->SetMapMode(MM_ISOTROPIC);
  const int nExt = NearestInt(ZoomOf(GetDocument()) * 100.0f);
  pDC->SetWindowExt(100, 100);
  pDC->SetViewportExt(nExt, nExt);
  return nOld;
}

void CFenraView::UpdateScrollSizes() {
  CFenraDoc* pDoc = GetDocument();
  const float fZoom = ZoomOf(pDoc);
  CSize total(1, 1);
  if (pDoc) {
    total.cx = NearestInt((pDoc->m_rcDiagram.right - pDoc->m_rcDiagram.left) * fZoom);
    total.cy = NearestInt((pDoc->m_rcDiagram.bottom - pDoc->m_rcDiagram.top) * fZoom);
  }
  m_sizeScroll = total;
  SetScrollSizes(MM_TEXT, total);
  if (m_pMemDC) ApplyZoomMapping(m_pMemDC.get());
}

float CFenraView::ClampZoom(float fZoom) {
  if (fZoom <= ZOOM_MIN) fZoom = ZOOM_MIN;
  else if (fZoom >= ZOOM_MAX) fZoom = ZOOM_MAX;
  if (CFenraDoc* pDoc = GetDocument()) pDoc->m_fZoom = fZoom;
  return fZoom;
}

float CFenraView::NextZoomStep(float fZoom, BOOL bIn) {
  // Quarter steps below 1.0, half steps from 1.0 up.
  if (bIn) return fZoom < 1.0f ? fZoom + 0.25f : fZoom + 0.5f;
  return fZoom <= 1.0f ? fZoom - 0.25f : fZoom - 0.5f;
}

void CFenraView::OnZoomIn() { SetZoom(NextZoomStep(ZoomOf(GetDocument()), TRUE)); }
void CFenraView::OnZoomOut() { SetZoom(NextZoomStep(ZoomOf(GetDocument()), FALSE)); }
void CFenraView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(ZoomOf(GetDocument()) < ZOOM_MAX); }
void CFenraView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(ZoomOf(GetDocument()) > ZOOM_MIN); }

CPoint CFenraView::GetViewCentre() {
  CRect rc;
  GetClientRect(&rc);
  const CPoint pos = GetScrollPosition();
  return CPoint(pos.x + rc.Width() / 2, pos.y + rc.Height() / 2);
}

void CFenraView::SetZoom(float fZoom) {
  const float fOld = ZoomOf(GetDocument());
  const CPoint centre = GetViewCentre();
  const float fNew = ClampZoom(fZoom);
  UpdateScrollSizes();
  const int x = NearestInt(centre.x / fOld * fNew);
  const int y = NearestInt(centre.y / fOld * fNew);
  CRect rc;
  GetClientRect(&rc);
  if (fOld < 1.0f) ScrollToPosition(CPoint(0, 0));
  else ScrollToPosition(CPoint(x - rc.Width() / 2, y - rc.Height() / 2));
  InvalidateView();
}

CPoint CFenraView::ClientToDiagram(CPoint ptClient) {
  const float fZoom = ZoomOf(GetDocument());
  const CPoint pos = GetScrollPosition();
  // Conversion to int truncates toward zero.
  return CPoint(static_cast<int>((ptClient.x + pos.x) / fZoom), static_cast<int>((ptClient.y + pos.y) / fZoom));
}

BOOL CFenraView::ShowsPinMarkers() const {
  if (m_nEditMode == EDIT_MODE_PLACE || m_nEditMode == EDIT_MODE_CONNECT) return TRUE;
  return m_nEditMode == EDIT_MODE_DRAG_WIRE && m_pCurLine && m_pCurLine->m_bEndDrag;
}

CPoint CFenraView::GetCursorClientPos() const {
  if (!m_hWnd) return CPoint(m_ptCursorNoWindow);
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  return pt;
}

BOOL CFenraView::IsActiveDiagramView() const {
  auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!pMain) return TRUE;
  CFrameWnd* pFrame = pMain->GetActiveFrame();
  return pFrame && pFrame->GetActiveView() == this;
}

// ---- painting ------------------------------------------------------------------

BOOL CFenraView::OnEraseBkgnd(CDC*) { return TRUE; }

void CFenraView::OnSize(UINT nType, int cx, int cy) {
  CScrollView::OnSize(nType, cx, cy);
  if (m_pMemDC) RebuildMemBitmap();
}

void CFenraView::RebuildMemBitmap() {
  // The DC lets go of the old bitmap before it is replaced.
  CRect rc;
  GetClientRect(&rc);
  std::unique_ptr<CBitmap> pOld = std::move(m_pMemBitmap);
  m_pMemDC->CreateCompatibleDC(nullptr);
  m_pMemBitmap = std::make_unique<CBitmap>();
  const int cx = std::max(1, rc.Width()), cy = std::max(1, rc.Height());
  m_pMemBitmap->CreateCompatibleBitmap(m_pMemDC.get(), cx, cy);
  // A view that is not active does not draw: its new bitmap starts with the
  // last image (the window was only resized, by Cascade, Tile or Restore),
  // grey outside the sheet where the window grew, never blank (black).
  CBitmap* pPrev = m_pMemDC->SelectObject(m_pMemBitmap.get());
  m_pMemDC->FillSolidRect(0, 0, cx, cy, RGB(128, 128, 128));
  if (pOld) {
    CDC from;
    from.CreateCompatibleDC(nullptr);
    CBitmap* pPrevFrom = from.SelectObject(pOld.get());
    const CSize size = pOld->GetSize();
    m_pMemDC->BitBlt(0, 0, std::min(cx, static_cast<int>(size.cx)), std::min(cy, static_cast<int>(size.cy)), &from, 0, 0,
                     SRCCOPY);
    from.SelectObject(pPrevFrom);
  }
  m_pMemDC->SelectObject(pPrev);
  ApplyZoomMapping(m_pMemDC.get());
  m_bPictureStale = TRUE;
}

void CFenraView::OnPaint() {
  CRgn rgnUpdate;
  GetUpdateRgn(&rgnUpdate);
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  ApplyZoomMapping(&dc);
  if (!m_pMemDC) {
    CClientDC client(this);
    OnPrepareDC(&client);
    m_pMemDC = std::make_unique<CDC>();
    m_pMemDC->CreateCompatibleDC(&client);
    CRect rc;
    GetClientRect(&rc);
    m_pMemBitmap = std::make_unique<CBitmap>();
    m_pMemBitmap->CreateCompatibleBitmap(&client, std::max(1, rc.Width()), std::max(1, rc.Height()));
    ApplyZoomMapping(m_pMemDC.get());
    m_bMemDCReady = TRUE;
  } else {
    // Scroll bars that come or go with a zoom change the client size
    // without a resize of the window: the bitmap follows the client.
    CRect rc;
    GetClientRect(&rc);
    if (m_pMemBitmap->GetSize() != CSize(std::max(1, rc.Width()), std::max(1, rc.Height()))) RebuildMemBitmap();
  }
  const BOOL bPass = m_bPassPending && !m_bPendingAll;
  m_bPassPending = FALSE;
  m_bPendingAll = FALSE;
  std::vector<CRect> pending;
  pending.swap(m_pendingAreas);
  m_pMemDC->SetViewportOrg(dc.GetViewportOrg());
  CRect box;
  dc.GetClipBox(&box);
  if (box.IsRectEmpty()) return;
  m_pMemDC->SelectObject(m_pMemBitmap.get());
  CRect client;
  GetClientRect(&client);
  // A pass the clock asked for paints over the picture of the last one:
  // only what it changed (and what else waits) is copied to the window,
  // the window keeps the rest.
  if (bPass && PaintSimulationPass(&dc, m_pMemDC.get(), client, pending)) return;
  if (rgnUpdate.GetRects(nullptr) > 1) {
    PaintRegion(&dc, m_pMemDC.get(), rgnUpdate);
    return;
  }
  m_pMemDC->SelectClipRgn(nullptr);
  m_pMemDC->IntersectClipRect(&box);
  OnDraw(m_pMemDC.get());
  dc.BitBlt(box.left, box.top, box.Width(), box.Height(), m_pMemDC.get(), box.left, box.top, SRCCOPY);
  // The whole client painted: its picture serves the next pass.
  CRect rcPainted = box;
  m_pMemDC->LPtoDP(&rcPainted);
  rcPainted.NormalizeRect();
  CRect rcCovered;
  rcCovered.IntersectRect(rcPainted, client);
  if (rcCovered == client) {
    NotePassPicture(m_pMemDC.get(), client);
    if (IsActiveDiagramView() || m_bDrawingStalePicture) m_bPictureStale = FALSE;
  }
}

void CFenraView::OnDraw(CDC* pDC) {
  // Only the active view draws; another keeps showing its last image, unless
  // it has none at its size (after Tile, Cascade or a closed window). A
  // simulating view draws only while active: each drawing steps its blocks.
  m_bDrawingStalePicture = FALSE;
  if (pDC->IsPrinting()) return;
  if (!IsActiveDiagramView()) {
    if (!m_bPictureStale || m_nEditMode == EDIT_MODE_SIMULATION) return;
    m_bDrawingStalePicture = TRUE;
  }
  CRect clip;
  pDC->GetClipBox(&clip);
  const std::vector<CRect> kNoAreas;
  // (A pass drawn again from its notes culls by its areas, even by one.)
  const std::vector<CRect>& areas =
      m_pPaintAreas && (m_pPaintAreas->size() > 1 || m_bReplayPass) ? *m_pPaintAreas : kNoAreas;
  // A partial repaint fills only its areas (the rest of the clip box is
  // never copied to the window).
  if (areas.empty()) FillOutsideSheet(pDC, clip);
  for (const CRect& rc : areas) FillOutsideSheet(pDC, rc);
  CPassClip passClip = areas.empty() ? CPassClip(pDC, clip) : CPassClip(pDC, clip, areas);
  DrawPageGrid(pDC, areas.empty() ? nullptr : &areas);
  DrawDiagram(pDC, TRUE);
  if (!m_bReplayUnderWires) DrawEditFeedback(pDC);
}

void CFenraView::DrawEditFeedback(CDC* pDC) {
  // Over everything else.
  if (m_nEditMode == EDIT_MODE_RUBBER_BAND) {
    CRect rc(m_rcRubberBand);
    rc.NormalizeRect();
    pDC->FrameRect(&rc, Brush(kRubberBand));
  } else if (m_nEditMode == EDIT_MODE_CONNECT || m_bWireDrag) {
    DrawWireInProgress(pDC);
  }
}

void CFenraView::FillOutsideSheet(CDC* pDC, const CRect& clip) {
  // The sheet itself is filled by the page grid right after: only the bands
  // of the clip box around it take the grey (each pixel is filled once).
  const CFenraDoc* pDoc = GetDocument();
  CRect sheet;
  if (!pDoc || !sheet.IntersectRect(clip, pDoc->m_rcDiagram)) {
    pDC->FillRect(&clip, Brush(kOutsideFill));
    return;
  }
  const CRect bands[4] = {{clip.left, clip.top, clip.right, sheet.top},
                          {clip.left, sheet.bottom, clip.right, clip.bottom},
                          {clip.left, sheet.top, sheet.left, sheet.bottom},
                          {sheet.right, sheet.top, clip.right, sheet.bottom}};
  for (const CRect& rc : bands)
    if (!rc.IsRectEmpty()) pDC->FillRect(&rc, Brush(kOutsideFill));
}

void CFenraView::DrawPageGrid(CDC* pDC, const std::vector<CRect>* pAreas) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  if (!pAreas) {
    pDC->FillRect(&pDoc->m_rcDiagram, Brush(m_crBackground));
  } else {
    for (const CRect& rc : *pAreas) {
      CRect fill;
      if (fill.IntersectRect(rc, pDoc->m_rcDiagram)) pDC->FillRect(&fill, Brush(m_crBackground));
    }
  }
  DrawPageFrame(pDC, &pDoc->m_rcDiagram);
  if (CBlockObj* pBus = SheetPowerBus()) pBus->Draw(this, pDC, FALSE, kBlack);
}

CBlockObj* CFenraView::SheetPowerBus() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc || pDoc->m_nLanguage != LANGUAGE_LAD) return nullptr;
  if (pDoc->m_powerBusList.IsEmpty()) pDoc->m_powerBusList.AddTail(new CPowerBusObj(BLOCK_TYPE_POWERBUS));
  auto* pBus = static_cast<CBlockObj*>(pDoc->m_powerBusList.GetHead());
  pBus->m_nWidth = 4;
  // The rail ends where the scrolled area ends.
  pBus->m_nHeight = (m_sizeScroll.cy ? m_sizeScroll.cy : pDoc->m_rcDiagram.bottom) - 4;
  return pBus;
}

void CFenraView::DrawPageFrame(CDC* pDC, const RECT* pArea) {
  CFenraDoc* pDoc = GetDocument();
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(2, kBlack));
  pDC->MoveTo(pArea->left, pArea->top);
  pDC->LineTo(pArea->right, pArea->top);
  pDC->LineTo(pArea->right, pArea->bottom - 2);
  pDC->LineTo(pArea->left, pArea->bottom - 2);
  pDC->LineTo(pArea->left, pArea->top);
  if (!pDoc) return;
  pDC->SelectObject(Pen(PS_DASH, 1, kPageDivider));
  const int nAcross = pDoc->m_nPageLayout[0];
  const int nDown = pDoc->m_nPageLayout[1];
  for (int k = 1; k < nAcross; ++k) {
    const int x = pArea->left + k * pDoc->m_sizePage.cx;
    pDC->MoveTo(x, pArea->top);
    pDC->LineTo(x, pArea->bottom);
  }
  for (int k = 1; k < nDown; ++k) {
    const int y = pArea->top + k * pDoc->m_sizePage.cy;
    pDC->MoveTo(pArea->left, y);
    pDC->LineTo(pArea->right, y);
  }
}

void CFenraView::DrawWireInProgress(CDC* pDC) {
  if (!m_nWireClicks) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, m_crWireDraft));
  pDC->MoveTo(m_wireDraft.m_ptStart);
  pDC->LineTo(m_wireDraft.m_ptEnd);
}
