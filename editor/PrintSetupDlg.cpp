/*
 * Runs a print setup dialog that shows the default printer, its paper name, the orientation, the
 * paper size and the scale choice. Member values hold the state and the Restore methods redraw the
 * radio buttons from them, so each click handler changes its value first and then refreshes the
 * other groups. Orientation clicks go to the application's printing object at once, while paper
 * and scale choices stay in the dialog's members. Helper controls here swallow Enter, and a label
 * draws the printer's name shortened to fit.
 */
#include "editor/PrintSetupDlg.h"

#include "editor/AppPrinting.h"
#include "platform/ui/Afx.h"

// ---- controls that swallow Enter ----------------------------------------------------

namespace {

// Tests the key-down only: a message reported as handled is not translated, so no WM_CHAR for
// Enter follows it.
BOOL IsEnterKey(const MSG* pMsg) { return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN; }

// The base's pre-translation; a failure there counts as handled.
template <typename Base>
BOOL BasePreTranslate(Base* pWnd, MSG* pMsg) {
  try {
    // The qualified call bypasses virtual dispatch; a plain one would come back to the override
    // that called this helper and recurse without end.
    return pWnd->Base::PreTranslateMessage(pMsg);
  } catch (...) {
    return TRUE;
  }
}

}  // namespace

BOOL CNoEnterButton::PreTranslateMessage(MSG* pMsg) {
  if (IsEnterKey(pMsg)) return TRUE;
  return BasePreTranslate<CButton>(this, pMsg);
}

BOOL CNoEnterEdit::PreTranslateMessage(MSG* pMsg) {
  if (IsEnterKey(pMsg)) return TRUE;
  return BasePreTranslate<CEdit>(this, pMsg);
}

// ---- the printer's name, shortened with an ellipsis ------------------------------------

BEGIN_MESSAGE_MAP(CEllipsisLabel, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_MESSAGE(WM_SETTEXT, &CEllipsisLabel::OnSetText)
END_MESSAGE_MAP()

UINT CEllipsisLabel::GetDrawFormat() const { return m_nFormat | (m_bPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS); }

BOOL CEllipsisLabel::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CEllipsisLabel::OnPaint() {
  // Must exist even if nothing is drawn: it validates the update region, without which WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  // The paint pass is also the erase pass here.
  OnEraseBkgnd(&dc);
  CFont* pOld = nullptr;
  if (CWnd* pParent = GetParent())
    if (CFont* pFont = pParent->GetFont()) pOld = dc.SelectObject(pFont);
  CRect rc;
  GetClientRect(&rc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  dc.DrawText(GetWindowText(), &rc, GetDrawFormat());
  // The parent's font belongs to the parent, so it is taken out of the DC before the DC is
  // destroyed.
  if (pOld) dc.SelectObject(pOld);
}

LRESULT CEllipsisLabel::OnSetText(WPARAM wParam, LPARAM lParam) {
  // The text is stored before the repaint is requested, because OnPaint reads it back with
  // GetWindowText.
  DefWindowProc(WM_SETTEXT, wParam, lParam);
  Invalidate(TRUE);
  return TRUE;
}

// ---- the dialog ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPrintSetupDlg, CDialog)
  ON_BN_CLICKED(IDC_PRINT_SETUP_BUTTON, &CPrintSetupDlg::OnSetup)
  ON_BN_CLICKED(IDC_PAPER_A2, &CPrintSetupDlg::OnPaperA2)
  ON_BN_CLICKED(IDC_PAPER_A3, &CPrintSetupDlg::OnPaperA3)
  ON_BN_CLICKED(IDC_PAPER_A4, &CPrintSetupDlg::OnPaperA4)
  ON_BN_CLICKED(IDC_HORIZONTAL, &CPrintSetupDlg::OnHorizontal)
  ON_BN_CLICKED(IDC_VERTICAL, &CPrintSetupDlg::OnVertical)
  ON_BN_CLICKED(IDC_SCALE_PAGE, &CPrintSetupDlg::OnScalePage)
END_MESSAGE_MAP()

CPrintSetupDlg::CPrintSetupDlg(CWnd* pParent) : CDialog(IDD_PRINT_SETUP, pParent) {}

void CPrintSetupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SCALE_FACTOR, m_editScale);
  DDX_Check(pDX, IDC_PRINT_PARAMS, m_bPrintParams);
  DDX_Control(pDX, IDC_HORIZONTAL, m_btnHorizontal);
  DDX_Control(pDX, IDC_VERTICAL, m_btnVertical);
  DDX_Control(pDX, IDC_SCALE_PAPER, m_btnScalePaper);
  DDX_Control(pDX, IDC_SCALE_PAGE, m_btnScalePage);
  DDX_Control(pDX, IDC_SCALING, m_btnScaling);
  DDX_Control(pDX, IDC_PAPER_A2, m_btnA2);
  DDX_Control(pDX, IDC_PAPER_A3, m_btnA3);
  DDX_Control(pDX, IDC_PAPER_A4, m_btnA4);
  DDX_Text(pDX, IDC_SCALE_FACTOR, m_dScale);
  // Stays directly after the DDX_Text of the same field, so that a refused value puts the focus
  // back on that edit. Both limits are accepted: 2.0 passes, 2.1 stops UpdateData(TRUE).
  DDV_MinMaxDouble(pDX, m_dScale, 0.0, 2.0);
}

void CPrintSetupDlg::ReadPrinterSettings() {
  CAppPrinting* pApp = AppPrinting();
  m_strPaper = pApp->GetDefaultPrinterFormName();
  m_strPrinter = pApp->GetDefaultPrinterName();
}

BOOL CPrintSetupDlg::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the button and edit members; they
  // can't be used before it.
  CDialog::OnInitDialog();
  CAppPrinting* pApp = AppPrinting();
  m_btnHorizontal.SetCheck(BST_CHECKED);
  m_btnVertical.SetCheck(BST_UNCHECKED);
  m_bLandscape = pApp->IsDefaultPrinterLandscape();
  m_labelPrinter.SubclassDlgItem(IDC_PRINTER_NAME, this);
  m_labelPrinter.SetPathEllipsis(TRUE);
  ReadPrinterSettings();
  m_nPaper = 4;
  // Replaces the provisional horizontal check above with the orientation read from the printer.
  RestoreOrientationSet();
  m_nScaleMode = 2;
  m_btnScalePaper.SetCheck(BST_UNCHECKED);
  m_btnScalePaper.EnableWindow(FALSE);
  m_btnScalePage.SetCheck(BST_CHECKED);
  m_btnScaling.SetCheck(BST_UNCHECKED);
  m_btnScaling.EnableWindow(FALSE);
  m_btnA2.SetCheck(BST_UNCHECKED);
  m_btnA3.SetCheck(BST_UNCHECKED);
  m_btnA4.SetCheck(BST_CHECKED);
  m_editScale.EnableWindow(FALSE);
  m_btnA2.EnableWindow(FALSE);
  m_btnA3.EnableWindow(FALSE);
  m_btnA4.EnableWindow(TRUE);
  UpdatePrinterInfo();
  // The dialog opens on OK, its first tab stop: Enter at once prints (the
  // radio buttons swallow Enter).
  if (CWnd* pOK = GetDlgItem(IDOK)) {
    GotoDlgCtrl(pOK);
    // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
    return FALSE;
  }
  return TRUE;
}

void CPrintSetupDlg::UpdatePrinterInfo() {
  // Reads the controls first, so the UpdateData(FALSE) at the end writes back what the user typed
  // rather than older member values. An invalid scale leaves the display as it was.
  if (!UpdateData(TRUE)) return;
  SetDlgItemText(IDC_PAPER_NAME, m_strPaper);
  m_labelPrinter.SetWindowText(m_strPrinter);
  RestorePaperSet();
  UpdateData(FALSE);
}

void CPrintSetupDlg::OnSetup() {
  if (!UpdateData(TRUE)) return;
  CAppPrinting* pApp = AppPrinting();
  // The dialog's orientation is handed over before the page setup opens; afterwards names and
  // orientation are read again, since the user may have changed them there.
  pApp->SetPrintOrientation(m_bLandscape);
  pApp->DoPageSetup();
  ReadPrinterSettings();
  m_bLandscape = pApp->IsDefaultPrinterLandscape();
  RestoreOrientationSet();
  UpdatePrinterInfo();
}

void CPrintSetupDlg::RestoreScaleSet() {
  m_btnScalePaper.SetCheck(m_nScaleMode == 1);
  m_btnScalePage.SetCheck(m_nScaleMode == 2);
  m_btnScaling.SetCheck(m_nScaleMode != 1 && m_nScaleMode != 2);
}

void CPrintSetupDlg::RestoreOrientationSet() {
  m_btnHorizontal.SetCheck(m_bLandscape ? BST_CHECKED : BST_UNCHECKED);
  m_btnVertical.SetCheck(m_bLandscape ? BST_UNCHECKED : BST_CHECKED);
}

void CPrintSetupDlg::RestorePaperSet() {
  m_btnA2.SetCheck(m_nPaper == 2);
  m_btnA3.SetCheck(m_nPaper == 3);
  // Any value but 2 or 3 shows as A4, so one button is always checked: 3 checks A3 and clears the
  // other two.
  m_btnA4.SetCheck(m_nPaper != 2 && m_nPaper != 3);
}

void CPrintSetupDlg::OnPaperA2() {
  m_nPaper = 2;
  RestoreScaleSet();
  RestoreOrientationSet();
}

void CPrintSetupDlg::OnPaperA3() {
  m_nPaper = 3;
  RestoreScaleSet();
  RestoreOrientationSet();
}

void CPrintSetupDlg::OnPaperA4() {
  m_nPaper = 4;
  RestoreScaleSet();
  RestoreOrientationSet();
}

void CPrintSetupDlg::OnHorizontal() {
  AppPrinting()->SetPrintOrientation(TRUE);
  m_bLandscape = TRUE;
  RestoreScaleSet();
  RestorePaperSet();
}

void CPrintSetupDlg::OnVertical() {
  AppPrinting()->SetPrintOrientation(FALSE);
  m_bLandscape = FALSE;
  RestoreScaleSet();
  RestorePaperSet();
}

void CPrintSetupDlg::OnScalePage() {
  // The paper size follows the A4 that is shown selected.
  m_nScaleMode = 2;
  // Set before RestorePaperSet, so an earlier A3 choice (3) is dropped and A4 appears checked.
  m_nPaper = 4;
  RestoreScaleSet();
  RestorePaperSet();
  m_editScale.EnableWindow(FALSE);
  m_btnA2.EnableWindow(TRUE);
  m_btnA3.EnableWindow(TRUE);
  m_btnA4.EnableWindow(TRUE);
  RestoreOrientationSet();
}
