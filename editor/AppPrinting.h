// The application's printing support: whether a printer is installed, the
// printer and paper form of the application's printer settings, their
// orientation, and Page Setup. The application object inherits it; the
// diagram view and the Print Setup dialog reach it through AppPrinting().
#pragma once

#include "platform/ui/Afx.h"

constexpr UINT IDS_NO_PRINTER = 950;

class CAppPrinting {
 public:
  virtual ~CAppPrinting() = default;
  // TRUE when the program can print: the print service has a default
  // printer, or the pages can go to a PDF file.
  BOOL HasDefaultPrinter();
  BOOL IsDefaultPrinterLandscape();
  CString GetDefaultPrinterName();
  CString GetDefaultPrinterFormName();
  // Landscape or portrait for the application's printer settings.
  void SetPrintOrientation(BOOL bLandscape);
  // File/Page Setup: the page setup dialog; on OK every open program takes
  // the margins chosen. Without a printer the user is told so first, and the
  // settings are those of a PDF file.
  void DoPageSetup();

  BOOL m_bPrintLandscape = FALSE;   // the orientation last set
};

// The application object's printing support (a stand-in without one).
CAppPrinting* AppPrinting();
