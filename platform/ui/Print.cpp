/*
 * Runs printing on one shared QPrinter, held by the settings object that AfxGetPrinterSettings
 * returns, so what one dialog changes is there for the next run. A print command makes a
 * CPrintInfo and calls OnPreparePrinting, and PrintPages then drives the view through
 * OnBeginPrinting, OnPrepareDC and OnPrint for each page, and OnEndPrinting. The preview sends its
 * repaint requests through the same loop. The user's margins stay in m_rcMargins, in hundredths of
 * a millimetre, while the printer itself is kept at its minimum margins.
 */
#include "platform/ui/Print.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtGui/QAction>
#include <QtCore/QPointer>
#include <optional>

#include "platform/ui/QtBridge.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

// Empty means no override. A stored empty string is an override too: it stands for a system
// without a printer.
std::optional<CString> g_overridePrinter;
std::optional<BOOL> g_overrideCanPrintToFile;

const char16_t kPdfDevice[] = u"Print to File (PDF)";

// A parent whose window is not created yet has no widget to use, so the main widget takes its
// place.
QWidget* ParentWidget(CWnd* pParent) {
  return pParent && pParent->m_hWnd ? pParent->GetWidget() : AfxGetMainWidget();
}

// Hundredths of a millimetre to millimetres: 2540 becomes 25.4.
QMarginsF MarginsMm(const RECT& rc) { return QMarginsF(rc.left / 100.0, rc.top / 100.0, rc.right / 100.0, rc.bottom / 100.0); }

RECT MarginsRect(const QMarginsF& m) {
  // The cast cuts off the fraction, so 0.5 is added first: 25.4 mm gives 2540 even if the product
  // comes out slightly below it.
  auto h = [](qreal mm) { return static_cast<LONG>(mm * 100.0 + 0.5); };
  return RECT{h(m.left()), h(m.top()), h(m.right()), h(m.bottom())};
}

// The printer draws from the edge of its printable area: the margins the
// user chose are the program's own (the documents keep them).
void UseMinimumMargins(QPrinter* pPrinter) {
  // Both values come from the same layout, so the margins are passed in the unit they are
  // expressed in.
  pPrinter->setPageMargins(pPrinter->pageLayout().minimumMargins(), pPrinter->pageLayout().units());
}

}  // namespace

// ---- the application's printer settings ------------------------------------------------

CPrinterSettings::CPrinterSettings() : m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // A name the print service does not know stays in m_strPrinter although the output becomes a
  // PDF: GetDeviceName still gives that name, while HasDestination is false until a file is named.
  m_strPrinter = GetSystemDefaultPrinter();
  const QPrinterInfo info = QPrinterInfo::printerInfo(ToQ(m_strPrinter));
  if (!m_strPrinter.IsEmpty() && !info.isNull()) {
    m_pPrinter->setPrinterName(info.printerName());
  } else {
    // No printer of the print service (or a test's stand-in): the pages go
    // to a PDF file, on A4.
    m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
  }
  // Comes after the printer or the paper is chosen, because the minimum margins depend on them.
  UseMinimumMargins(m_pPrinter.get());
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CPrinterSettings::~CPrinterSettings() = default;

CString CPrinterSettings::GetSystemDefaultPrinter() {
  if (g_overridePrinter) return *g_overridePrinter;
  return FromQ(QPrinterInfo::defaultPrinterName());
}

void CPrinterSettings::OverrideSystemDefaultPrinter(const CString* pName) {
  if (pName) g_overridePrinter = *pName;
  else g_overridePrinter.reset();
}

BOOL CPrinterSettings::CanPrintToFile() { return g_overrideCanPrintToFile.value_or(TRUE); }

void CPrinterSettings::OverrideCanPrintToFile(const BOOL* pCan) {
  if (pCan) g_overrideCanPrintToFile = *pCan;
  else g_overrideCanPrintToFile.reset();
}

CString CPrinterSettings::GetDeviceName() const {
  // A named output file wins over the printer, even when there is one.
  if (!m_strPrinter.IsEmpty() && m_pPrinter->outputFileName().isEmpty()) return m_strPrinter;
  return CString(kPdfDevice);
}

CString CPrinterSettings::GetFormName() const { return FromQ(m_pPrinter->pageLayout().pageSize().name()); }

short CPrinterSettings::GetOrientation() const {
  return m_pPrinter->pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

void CPrinterSettings::SetOrientation(short nOrientation) {
  m_dwFields |= DM_ORIENTATION;
  m_pPrinter->setPageOrientation(nOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
}

BOOL CPrinterSettings::HasDestination() const {
  // In the PDF fallback the format is not native, so without a file name the answer is FALSE and
  // print direct shows the dialog.
  if (!m_pPrinter->outputFileName().isEmpty()) return TRUE;
  return m_pPrinter->outputFormat() == QPrinter::NativeFormat && m_pPrinter->isValid();
}

CPrinterSettings* CWinApp::GetPrinterDeviceDefaults() {
  if (!m_pPrinterSettings) {
    m_pPrinterSettings = std::make_unique<CPrinterSettings>();
    // Zero means no orientation to apply. Going through SetOrientation also sets DM_ORIENTATION in
    // m_dwFields.
    if (m_nPrintOrientationAtLoad) m_pPrinterSettings->SetOrientation(m_nPrintOrientationAtLoad);
  }
  return m_pPrinterSettings.get();
}

CPrinterSettings* AfxGetPrinterSettings() {
  if (CWinApp* pApp = AfxGetApp()) return pApp->GetPrinterDeviceDefaults();
  static CPrinterSettings s_settings;   // no application object (tools)
  return &s_settings;
}

// ---- the print dialog ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CDialog(0, pParentWnd) {
  m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

void CPrintDialog::SetOutputFileName(const CString& path) {
  // The name is stored in the shared printer, not in this dialog, so it outlives the dialog.
  AfxGetPrinterSettings()->GetPrinter()->setOutputFileName(ToQ(path));
}

void CPrintDialog::SetPageRange(UINT nFrom, UINT nTo) {
  m_pd.Flags |= PD_PAGENUMS;
  m_pd.nFromPage = nFrom;
  m_pd.nToPage = nTo;
}

INT_PTR CPrintDialog::DoModal() {
  std::function<int(CDialog&)> answer;
  // When a test takes the dialog, its answer function plays the user on this object; no function,
  // or a result other than IDOK, counts as Cancel.
  if (AfxTestTakeDialog(*this, u"Print", 0, &answer)) {
    m_nModalResult = answer && answer(*this) == IDOK ? IDOK : IDCANCEL;
    return m_nModalResult;
  }
  QPrinter* pPrinter = AfxGetPrinterSettings()->GetPrinter();
  QPrintDialog dlg(pPrinter, ParentWidget(m_pParentWnd));
  dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dlg.setMinMax(static_cast<int>(m_pd.nMinPage), static_cast<int>(m_pd.nMaxPage));
  if (dlg.exec() != QDialog::Accepted) return m_nModalResult = IDCANCEL;
  if (dlg.printRange() == QAbstractPrintDialog::PageRange) {
    SetPageRange(static_cast<UINT>(dlg.fromPage()), static_cast<UINT>(dlg.toPage()));
  } else {
    // Clears a range left from before; otherwise PrintRange would still limit the pages after the
    // user chose to print them all.
    m_pd.Flags &= ~PD_PAGENUMS;
  }
  return m_nModalResult = IDOK;
}

// ---- the page setup dialog --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPageSetupDialog, CDialog)

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CDialog(0, pParentWnd) {
  m_psd.Flags = dwFlags;
  m_psd.rtMargin = AfxGetPrinterSettings()->m_rcMargins;
}

void CPageSetupDialog::GetMargins(RECT* pMargins, RECT* pMinMargins) const {
  if (pMargins) *pMargins = m_psd.rtMargin;
  if (pMinMargins) {
    // This is a copy, so changing its unit leaves the printer's own layout alone.
    QPageLayout layout = AfxGetPrinterSettings()->GetPrinter()->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    *pMinMargins = MarginsRect(layout.minimumMargins());
  }
}

INT_PTR CPageSetupDialog::DoModal() {
  CPrinterSettings* pSettings = AfxGetPrinterSettings();
  QPrinter* pPrinter = pSettings->GetPrinter();
  std::function<int(CDialog&)> answer;
  if (AfxTestTakeDialog(*this, u"Page Setup", 0, &answer)) {
    m_nModalResult = answer && answer(*this) == IDOK ? IDOK : IDCANCEL;
    if (m_nModalResult == IDOK && m_nOrientation) pSettings->SetOrientation(m_nOrientation);
  } else {
    // The dialog opens with the margins chosen last.
    const bool bMargins = m_psd.Flags & PSD_MARGINS;
    // The printer normally carries its minimum margins, so the user's are put in for as long as
    // the dialog is open, read back after OK, and replaced by the minimum again on OK and Cancel
    // alike.
    if (bMargins) pPrinter->setPageMargins(MarginsMm(m_psd.rtMargin), QPageLayout::Millimeter);
    QPageSetupDialog dlg(pPrinter, ParentWidget(m_pParentWnd));
    m_nModalResult = dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (m_nModalResult == IDOK && bMargins) m_psd.rtMargin = MarginsRect(pPrinter->pageLayout().margins(QPageLayout::Millimeter));
    UseMinimumMargins(pPrinter);
  }
  if (m_nModalResult == IDOK) pSettings->m_rcMargins = m_psd.rtMargin;
  return m_nModalResult;
}

// ---- one print run ------------------------------------------------------------------------

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE)) {}
CPrintInfo::~CPrintInfo() { delete m_pPD; }

// ---- the print loop of a view -----------------------------------------------------------

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CPrinterSettings* pSettings = AfxGetPrinterSettings();
  if (pInfo->m_bPreview) return TRUE;
  // Print direct asks only when there is nowhere to print to yet.
  if (pInfo->m_bDirect && pSettings->HasDestination()) return TRUE;
  return pInfo->m_pPD->DoModal() == IDOK;
}

BOOL CView::PrintPages(QPrinter* pPrinter, CPrintInfo* pInfo) {
  QPainter painter;
  // If the job cannot start, the view gets neither OnBeginPrinting nor OnEndPrinting.
  if (!painter.begin(pPrinter)) return FALSE;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Bitmaps go to the page as they are (a PDF would keep them as JPEG).
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  BOOL bDone = FALSE;
  {
    // The inner block ends the DC's life before painter.end(), and the painter is detached from it
    // while still active.
    CDC dc;
    dc.AttachPainter(&painter);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, pInfo);
    // Read after OnBeginPrinting, so a view that counts its pages there can still set the maximum.
    UINT nFrom = pInfo->GetMinPage(), nTo = pInfo->GetMaxPage();
    if (!pInfo->m_bPreview && pInfo->m_pPD->PrintRange()) {
      // The range is cut to the document: pages 3 to 9 of a document with pages 1 to 5 print as 3
      // to 5. The preview ignores the range.
      nFrom = std::max(nFrom, pInfo->GetFromPage());
      nTo = std::min(nTo, pInfo->GetToPage());
    }
    // m_bContinuePrinting is checked before a page starts, so clearing it in OnPrepareDC or
    // OnPrint still completes the current page. A view that leaves the maximum at 0xFFFF has to
    // end the loop this way.
    for (UINT nPage = nFrom; nPage <= nTo && pInfo->m_bContinuePrinting; ++nPage) {
      // Beginning the painter has already opened the first page; a call for that one too would put
      // out a blank sheet.
      if (nPage != nFrom) pPrinter->newPage();
      pInfo->m_nCurPage = nPage;
      // Set anew for each page, so a handler may shrink the rectangle for a header without
      // affecting the next page.
      pInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
      OnPrepareDC(&dc, pInfo);
      OnPrint(&dc, pInfo);
    }
    OnEndPrinting(&dc, pInfo);
    bDone = TRUE;
    dc.AttachPainter(nullptr);
  }
  painter.end();
  return bDone;
}

void CView::OnFilePrint() {
  CPrintInfo info;
  info.m_bDirect = m_bPrintDirect;
  // The flag is used up before anything can be cancelled, so a later ordinary Print does not
  // inherit it.
  m_bPrintDirect = FALSE;
  if (!OnPreparePrinting(&info)) return;
  if (!PrintPages(AfxGetPrinterSettings()->GetPrinter(), &info)) {
    CString text = AfxLoadUiString(AFX_IDP_FAILED_TO_START_PRINT);
    if (text.IsEmpty()) text = u"Failed to start the print job.";
    AfxMessageBox(text, MB_ICONSTOP);
  }
}

void CView::OnFilePrintDirect() {
  m_bPrintDirect = TRUE;
  OnFilePrint();
}

void CView::OnFilePrintPreview() {
  // Shared because show() returns at once: the paint handler keeps the run's information alive
  // until the dialog is gone.
  auto info = std::make_shared<CPrintInfo>();
  info->m_bPreview = TRUE;
  if (!OnPreparePrinting(info.get())) return;
  auto* pDlg = new QPrintPreviewDialog(AfxGetPrinterSettings()->GetPrinter(), AfxGetMainWidget());
  pDlg->setAttribute(Qt::WA_DeleteOnClose);
  pDlg->setWindowTitle(QStringLiteral("Print Preview"));
  // Turns null when the view's widget is destroyed, and the handler then leaves the view alone.
  QPointer<QWidget> view(GetWidget());
  QObject::connect(pDlg, &QPrintPreviewDialog::paintRequested, pDlg, [this, view, info](QPrinter* pPrinter) {
    if (view) PrintPages(pPrinter, info.get());
  });
  // The Print button closes the preview and prints with the main window's
  // Print command.
  for (QAction* pAction : pDlg->findChildren<QAction*>()) {
    // The action is found by its text, translated in the dialog's own context so that it matches
    // in other languages too.
    if (pAction->text() != QPrintPreviewDialog::tr("Print")) continue;
    // Removes the dialog's own reaction first; otherwise the click would also start its built-in
    // printing.
    QObject::disconnect(pAction, &QAction::triggered, nullptr, nullptr);
    QObject::connect(pAction, &QAction::triggered, pDlg, [pDlg] {
      pDlg->close();
      if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    });
  }
  pDlg->setWindowModality(Qt::ApplicationModal);
  pDlg->resize(900, 700);
  pDlg->show();
}
