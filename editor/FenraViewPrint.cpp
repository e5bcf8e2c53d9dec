// Printing the diagram: Print, Print Preview and print direct capture the
// whole sheet at zoom 1.0 as one picture and print one tile of it per page.
#include "drawing/DrawTools.h"
#include "editor/AppPrinting.h"
#include "editor/FenraView.h"
#include "editor/PrintSetupDlg.h"
#include "platform/ui/Print.h"

namespace {
constexpr UINT_PTR kPrintParamsTimer = 8;
}

int CFenraView::GetPrintPageCount() const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return 1;
  return std::max(1, pDoc->m_nPageLayout[0]) * std::max(1, pDoc->m_nPageLayout[1]);
}

BOOL CFenraView::AskPrintSetup() {
  CPrintSetupDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return FALSE;
  m_capture.m_nPaperSize = dlg.m_nPaper;
  m_capture.m_nOrientation = dlg.m_bLandscape ? 1 : 0;
  m_capture.m_nScaling = dlg.m_nScaleMode;
  m_capture.m_dScale = dlg.m_dScale;
  m_bPrintParams = dlg.m_bPrintParams;
  return TRUE;
}

void CFenraView::CaptureDiagram() {
  DrawCapture();
  if (GetDocument()) m_capture.WriteSnapshot();
}

void CFenraView::DrawCapture() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  CDC screen;
  std::unique_ptr<CClientDC> pClient;
  if (m_hWnd) pClient = std::make_unique<CClientDC>(this);
  else screen.CreateCompatibleDC(nullptr);
  CDC* pRef = pClient ? static_cast<CDC*>(pClient.get()) : &screen;
  const CRect rcArea(0, 0, std::max<LONG>(1, m_sizeScroll.cx), std::max<LONG>(1, m_sizeScroll.cy));
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pRef, rcArea.Width(), rcArea.Height());
  CDC mem;
  mem.CreateCompatibleDC(pRef);
  mem.SelectObject(&bitmap);
  mem.FillSolidRect(&rcArea, RGB(255, 255, 255));
  if (CBlockObj* pBus = SheetPowerBus()) pBus->Draw(this, &mem, FALSE, RGB(0, 0, 0));
  // The current block is drawn marked on screen; the picture shows no marks.
  CBlockObj* pCurrent = m_pCurBlock;
  m_pCurBlock = nullptr;
  DrawDiagram(&mem, FALSE);
  m_pCurBlock = pCurrent;
  m_capture.CopyPicture(&mem, rcArea);
}

void CFenraView::OnPrintDiagram() {
  m_bNoPrinterTold = FALSE;
  if (!AppPrinting()->HasDefaultPrinter()) {
    // Told once; the pages can still go to a PDF file.
    AfxMessageBox(IDS_NO_PRINTER, MB_ICONINFORMATION | MB_OK);
    m_bNoPrinterTold = TRUE;
  }
  ClearSelection(SELECTION_ALL);
  InvalidateView();
  if (m_bAskPrintSetup) {
    if (!AskPrintSetup()) {
      m_bNoPrinterTold = FALSE;
      return;
    }
  } else {
    m_bAskPrintSetup = TRUE;
  }
  CFenraDoc* pDoc = GetDocument();
  if (pDoc && pDoc->m_fZoom != 1.0f) SetZoom(1.0f);
  CaptureDiagram();
  CView::OnFilePrint();
  m_bNoPrinterTold = FALSE;
}

void CFenraView::OnPreviewDiagram() {
  ClearSelection(SELECTION_ALL);
  InvalidateView();
  CFenraDoc* pDoc = GetDocument();
  if (pDoc && pDoc->m_fZoom != 1.0f) SetZoom(1.0f);
  if (!AskPrintSetup()) return;
  m_bAskPrintSetup = FALSE;
  CaptureDiagram();
  CView::OnFilePrintPreview();
}

void CFenraView::OnPrintDirect() {
  if (m_capture.IsNull()) {
    ClearSelection(SELECTION_ALL);
    CFenraDoc* pDoc = GetDocument();
    if (pDoc && pDoc->m_fZoom != 1.0f) SetZoom(1.0f);
    CaptureDiagram();
  }
  CView::OnFilePrintDirect();
}

BOOL CFenraView::OnPreparePrinting(CPrintInfo* pInfo) {
  if (!AppPrinting()->HasDefaultPrinter() && !m_bNoPrinterTold)
    AfxMessageBox(IDS_NO_PRINTER, MB_ICONINFORMATION | MB_OK);
  // The print dialog offers the sheet's pages.
  pInfo->SetMaxPage(static_cast<UINT>(GetPrintPageCount()));
  return DoPreparePrinting(pInfo);
}

void CFenraView::OnBeginPrinting(CDC*, CPrintInfo* pInfo) {
  const CFenraDoc* pDoc = GetDocument();
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(static_cast<UINT>(GetPrintPageCount()));
  m_capture.m_nPagesAcross = pDoc ? std::max(1, pDoc->m_nPageLayout[0]) : 1;
  m_capture.m_nPagesDown = pDoc ? std::max(1, pDoc->m_nPageLayout[1]) : 1;
}

void CFenraView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  const CFenraDoc* pDoc = GetDocument();
  // The area of the picture itself: the zoom may have changed since it was taken.
  const CRect rcArea(0, 0, m_capture.m_nCapWidth, m_capture.m_nCapHeight);
  m_capture.PrintStretched(pDC, rcArea, pInfo, pDoc ? pDoc->m_rcPrintMargins : RECT{0, 0, 0, 0});
}

void CFenraView::OnEndPrinting(CDC*, CPrintInfo*) {
  // Printing the block parameters after the program is offered but prints nothing.
  if (m_bAskPrintSetup && m_bPrintParams && m_hWnd) SetTimer(kPrintParamsTimer, 100);
}

void CFenraView::OnTimer(UINT_PTR nIDEvent) {
  KillTimer(nIDEvent);
  CScrollView::OnTimer(nIDEvent);
}
