// Printing: the application's printer settings (over a QPrinter), the print
// and page-setup dialogs, the information of one print run, and the print
// loop of a view (Print, print direct and Print Preview; see View.h).
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"

class QPrinter;

constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr DWORD DM_ORIENTATION = 0x1;
constexpr DWORD PD_ALLPAGES = 0x0, PD_PAGENUMS = 0x2, PD_PRINTSETUP = 0x40;
constexpr DWORD PSD_MARGINS = 0x2;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;

// The application's printer settings: the printer (or, without one, a PDF
// file) with its paper form, orientation and margins. Margins are in
// hundredths of a millimetre.
class CPrinterSettings {
 public:
  CPrinterSettings();
  ~CPrinterSettings();
  CPrinterSettings(const CPrinterSettings&) = delete;
  CPrinterSettings& operator=(const CPrinterSettings&) = delete;

  // The print service's default printer; empty when no printer is installed.
  static CString GetSystemDefaultPrinter();
  // Tests: a stand-in for the print service's default printer (NULL: ask
  // the print service again).
  static void OverrideSystemDefaultPrinter(const CString* pName);
  // Whether the pages can go to a PDF file (the PDF file printer, which the
  // print dialog always offers); tests may say it cannot (NULL: it can).
  static BOOL CanPrintToFile();
  static void OverrideCanPrintToFile(const BOOL* pCan);

  // The printer's name; "Print to File (PDF)" when the pages go to a file.
  CString GetDeviceName() const;
  // The paper form ("A4").
  CString GetFormName() const;
  short GetOrientation() const;
  void SetOrientation(short nOrientation);
  // Whether the pages can go somewhere without asking: a printer, or a file named.
  BOOL HasDestination() const;
  QPrinter* GetPrinter() const { return m_pPrinter.get(); }

  DWORD m_dwFields = 0;          // DM_ORIENTATION once the orientation was set
  RECT m_rcMargins = {0, 0, 0, 0};   // the margins last chosen in Page Setup

 private:
  std::unique_ptr<QPrinter> m_pPrinter;
  CString m_strPrinter;          // the print service's printer, empty for a PDF file
};

// The framework's print dialog: the system's print dialog over the
// application's printer, with the page range.
class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)

 public:
  explicit CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags = PD_ALLPAGES, CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  struct PD {
    DWORD Flags = PD_ALLPAGES;
    UINT nFromPage = 1, nToPage = 0xFFFF, nMinPage = 1, nMaxPage = 0xFFFF;
  } m_pd;
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  // The file the pages go to (a PDF); empty for the printer. A test's answer
  // sets it, or a page range, before it presses OK.
  void SetOutputFileName(const CString& path);
  void SetPageRange(UINT nFrom, UINT nTo);
};

// The framework's page setup dialog over the application's printer: paper,
// orientation and, with PSD_MARGINS, the margins.
class CPageSetupDialog : public CDialog {
  DECLARE_DYNAMIC(CPageSetupDialog)

 public:
  explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS, CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  struct PSD {
    DWORD Flags = PSD_MARGINS;
    RECT rtMargin = {0, 0, 0, 0};   // hundredths of a millimetre
  } m_psd;
  void GetMargins(RECT* pMargins, RECT* pMinMargins) const;
  // A test's answer: margins and orientation as the user would choose them.
  void SetMargins(const RECT& rc) { m_psd.rtMargin = rc; }
  void SetOrientation(short nOrientation) { m_nOrientation = nOrientation; }

 private:
  short m_nOrientation = 0;   // 0: as the printer has it
};

// One print run: the dialog with the page range, the page being printed.
class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT n) { m_pPD->m_pd.nMinPage = n; }
  void SetMaxPage(UINT n) { m_pPD->m_pd.nMaxPage = n; }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
  UINT GetToPage() const { return m_pPD->m_pd.nToPage; }

  CPrintDialog* m_pPD;
  BOOL m_bDirect = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  CRect m_rectDraw;
};

// The application's printer settings (CWinApp's), loaded on first use.
CPrinterSettings* AfxGetPrinterSettings();
