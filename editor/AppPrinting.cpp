#include "editor/AppPrinting.h"

#include "document/FenraDoc.h"
#include "platform/ui/Print.h"
#include "platform/ui/View.h"

BOOL CAppPrinting::HasDefaultPrinter() {
  // The PDF file printer counts: the pages can go to a file.
  CString name = CPrinterSettings::GetSystemDefaultPrinter();
  name.Trim();
  return !name.IsEmpty() || CPrinterSettings::CanPrintToFile();
}

BOOL CAppPrinting::IsDefaultPrinterLandscape() {
  return AfxGetPrinterSettings()->GetOrientation() == DMORIENT_LANDSCAPE;
}

CString CAppPrinting::GetDefaultPrinterName() { return AfxGetPrinterSettings()->GetDeviceName(); }

CString CAppPrinting::GetDefaultPrinterFormName() { return AfxGetPrinterSettings()->GetFormName(); }

void CAppPrinting::SetPrintOrientation(BOOL bLandscape) {
  const short nOrientation = bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // Settings not loaded yet (the start sets landscape) take it when they
  // are: the print service is asked at the first print, not at every start.
  if (CWinApp* pApp = AfxGetApp(); pApp && !pApp->HasPrinterDeviceDefaults())
    pApp->m_nPrintOrientationAtLoad = nOrientation;
  else
    AfxGetPrinterSettings()->SetOrientation(nOrientation);
  m_bPrintLandscape = bLandscape;
}

void CAppPrinting::DoPageSetup() {
  if (!HasDefaultPrinter()) AfxMessageBox(IDS_NO_PRINTER, MB_ICONINFORMATION | MB_OK);
  CPageSetupDialog dlg(PSD_MARGINS, AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return;
  RECT rcMargins;
  dlg.GetMargins(&rcMargins, nullptr);
  if (CWinApp* pApp = AfxGetApp())
    for (CDocTemplate* pTemplate : pApp->GetDocTemplates())
      for (CDocument* pDoc : pTemplate->GetDocuments())
        if (auto* pFenra = dynamic_cast<CFenraDoc*>(pDoc)) pFenra->m_rcPrintMargins = rcMargins;
}

CAppPrinting* AppPrinting() {
  if (auto* pApp = dynamic_cast<CAppPrinting*>(AfxGetApp())) return pApp;
  static CAppPrinting s_printing;
  return &s_printing;
}
