// The Print Setup dialog that comes before Print and Print Preview: the
// printer and paper form, the orientation and the paper size, and "Setup..."
// for the application's page setup. Enter pressed on its buttons and its
// scale field does not close it.
#pragma once

#include "platform/ui/Dialog.h"

// A button that swallows the Enter key.
class CNoEnterButton : public CButton {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// An edit control that swallows the Enter key.
class CNoEnterEdit : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

// A label that paints its text itself, shortened with an ellipsis at its end,
// or in its middle for a path.
class CEllipsisLabel : public CWnd {
 public:
  CEllipsisLabel(UINT nFormat, BOOL bPathEllipsis) : m_bPathEllipsis(bPathEllipsis), m_nFormat(nFormat) {}
  void SetPathEllipsis(BOOL bOn) { m_bPathEllipsis = bOn; }
  // The format DrawText gets: the stored flags with the kind of ellipsis.
  UINT GetDrawFormat() const;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint() override;
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  BOOL m_bPathEllipsis;
  UINT m_nFormat;

 protected:
  DECLARE_MESSAGE_MAP()
};

// Template and control ids.
constexpr UINT IDD_PRINT_SETUP = 202;
constexpr int IDC_PRINTER_NAME = 1056, IDC_PAPER_NAME = 1057, IDC_PRINT_PARAMS = 1058, IDC_TITLE_BLOCK = 1060,
              IDC_SCALE_FACTOR = 1061, IDC_SCALE_PAPER = 1268, IDC_SCALE_PAGE = 1269, IDC_SCALING = 1270,
              IDC_PAPER_A4 = 1034, IDC_PAPER_A3 = 1035, IDC_PAPER_A2 = 1036, IDC_HORIZONTAL = 1264,
              IDC_VERTICAL = 1265, IDC_PRINT_SETUP_BUTTON = 3;

class CPrintSetupDlg : public CDialog {
 public:
  explicit CPrintSetupDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void OnSetup();
  void OnPaperA2();
  void OnPaperA3();
  void OnPaperA4();
  void OnHorizontal();
  void OnVertical();
  void OnScalePage();
  void UpdatePrinterInfo();

  BOOL m_bLandscape = TRUE;
  int m_nPaper = 4;          // 2 A2, 3 A3, 4 A4
  int m_nScaleMode = 2;      // 1 paper size, 2 page size, 3 scaling
  CNoEnterEdit m_editScale;
  BOOL m_bPrintParams = FALSE;
  CNoEnterButton m_btnHorizontal, m_btnVertical, m_btnScalePaper, m_btnScalePage, m_btnScaling, m_btnA2, m_btnA3,
      m_btnA4;
  double m_dScale = 1.0;
  CEllipsisLabel m_labelPrinter{0x804, FALSE};
  CString m_strPrinter;
  CString m_strPaper;

 private:
  // The radio sets share one group: each click puts the other sets back.
  void RestoreScaleSet();
  void RestoreOrientationSet();
  void RestorePaperSet();
  void ReadPrinterSettings();

 protected:
  DECLARE_MESSAGE_MAP()
};
