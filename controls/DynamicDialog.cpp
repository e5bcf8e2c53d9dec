/*
 * Joins dialogs to the layout engine and puts one such dialog inside a docking bar. The dialog
 * passes its size, sizing, timer, minimum-size and child notifications to the engine's hooks.
 * OnInitDialog starts the engine, and destruction stops it. The bar creates its dialog during its
 * own creation, derives its docked and floating sizes from the dialog's initial client size, and
 * offers commands to the dialog before handling them itself.
 */
#include "controls/DynamicDialog.h"

#include <QtWidgets/QWidget>
#include <algorithm>

IMPLEMENT_DYNAMIC(cdxCDynamicDialog, CDialog)
IMPLEMENT_DYNAMIC(cdxCDynamicChildDlg, cdxCDynamicDialog)
IMPLEMENT_DYNAMIC(cdxCDynamicBarDlg, cdxCDynamicChildDlg)
IMPLEMENT_DYNAMIC(cdxCDynamicBar, CSizingControlBarCF)

BEGIN_MESSAGE_MAP(cdxCDynamicDialog, CDialog)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_SIZING, &cdxCDynamicDialog::OnSizingMsg)
  ON_MESSAGE(WM_GETMINMAXINFO, &cdxCDynamicDialog::OnGetMinMaxInfoMsg)
  ON_MESSAGE(WM_PARENTNOTIFY, &cdxCDynamicDialog::OnParentNotifyMsg)
END_MESSAGE_MAP()

cdxCDynamicDialog::cdxCDynamicDialog(UINT nIDTemplate, CWnd* pParentWnd, DWORD dwDirections, DWORD dwOptions)
    : CDialog(nIDTemplate, pParentWnd), cdxCDynamicLayoutEngine(dwDirections, dwOptions) {}

// Stopping can be repeated: DestroyWindow, OnDestroy and this destructor may each reach it for the
// same dialog.
cdxCDynamicDialog::~cdxCDynamicDialog() { StopLayout(); }

BOOL cdxCDynamicDialog::OnInitDialog() {
  BOOL result = CDialog::OnInitDialog();
  ApplyMinimumSize();
  // The client size at this moment becomes the engine's zero-growth size, so the base class has to
  // set the dialog up before this call.
  StartLayout(this);
  return result;
}

void cdxCDynamicDialog::ApplyMinimumSize() {
  // Dialogs from templates have a fixed size; a dynamic one is sized by its user.
  if (QWidget* w = GetWidget()) {
    QSize size = w->size();
    // A top-level dialog can't go below its present size; a child one gets no lower limit, so its
    // bar may make it smaller.
    w->setMinimumSize(w->isWindow() ? size : QSize(0, 0));
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

BOOL cdxCDynamicDialog::DestroyWindow() {
  StopLayout();
  return CDialog::DestroyWindow();
}

void cdxCDynamicDialog::OnDestroy() {
  StopLayout();
  CDialog::OnDestroy();
}

void cdxCDynamicDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  OnSizeHook(nType);
}

void cdxCDynamicDialog::OnTimer(UINT_PTR nIDEvent) {
  if (!OnTimerHook(nIDEvent)) CDialog::OnTimer(nIDEvent);
}

LRESULT cdxCDynamicDialog::OnSizingMsg(WPARAM wParam, LPARAM) {
  OnSizingHook(static_cast<UINT>(wParam));
  return TRUE;
}

LRESULT cdxCDynamicDialog::OnGetMinMaxInfoMsg(WPARAM, LPARAM lParam) {
  OnGetMinMaxInfoHook(reinterpret_cast<MINMAXINFO*>(lParam));
  return 0;
}

LRESULT cdxCDynamicDialog::OnParentNotifyMsg(WPARAM wParam, LPARAM lParam) {
  OnParentNotifyHook(wParam, lParam);
  return 0;
}

// --- the bar's dialog ----------------------------------------------------------------

BOOL cdxCDynamicBarDlg::Create(CWnd* pParentWnd) {
  if (!CreateFromTemplate(pParentWnd, false)) return FALSE;
  QWidget* w = GetWidget();
  if (pParentWnd && pParentWnd->m_hWnd) {
    w->setParent(pParentWnd->GetChildContainer(), Qt::Widget);
    w->move(0, 0);
  }
  m_pParentWnd = pParentWnd;
  // Sent after the move into the bar: ApplyMinimumSize then sees a child widget and sets no
  // minimum for it.
  SendMessage(WM_INITDIALOG, 0, 0);
  w->show();
  return TRUE;
}

void cdxCDynamicBarDlg::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// --- the hosting bar -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(cdxCDynamicBar, CSizingControlBarCF)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int cdxCDynamicBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CSizingControlBarCF::OnCreate(lpcs) == -1) return -1;
  m_dwSCBStyle = (m_dwSCBStyle & ~SZBS_EDGEALL) | SZBS_FILLCHILD;
  // The dialog must be created before the sizes below are worked out, since its initialisation
  // fills m_szInitial. Returning -1 makes the creation of the bar fail.
  if (!m_pDlg || !m_pDlg->Create(this)) return -1;
  m_pDlg->m_dwOptions |= cdxCDynamicLayoutEngine::flKeepPixels;
  CSize initial = m_pDlg->m_szInitial;
  DWORD keep = m_dwSCBStyle;
  for (UINT id : {AFX_IDW_DOCKBAR_FLOAT, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT}) {
    // An inset applied to an empty rectangle gives a negative width: 5 pixels on each side make it
    // -10, so a dialog 200 wide asks for a bar 210 wide.
    CRect rc(0, 0, 0, 0);
    CalcClientInset(rc, id);
    CSize size(initial.cx - rc.Width(), initial.cy - rc.Height());
    if (id == AFX_IDW_DOCKBAR_FLOAT) m_szFloat = m_szMinFloat = size;
    else if (id == AFX_IDW_DOCKBAR_TOP) {
      // Docked at the top or bottom, the bar is tall enough for its caption
      // up its side.
      size.cy = std::max(static_cast<int>(size.cy), CaptionFitHeight() - rc.Height());
      m_szHorz = m_szMinHorz = size;
    }
    else m_szVert = m_szMinVert = size;
  }
  // Leaves the style as set above, whatever the three inset calculations did to it.
  m_dwSCBStyle = keep;
  return 0;
}

BOOL cdxCDynamicBar::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  // IsDialogStarted keeps commands away from the dialog before its creation and after its layout
  // has stopped.
  if (IsDialogStarted() && m_pDlg->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  return CSizingControlBarCF::OnCmdMsg(nID, nCode, pExtra);
}

BOOL cdxCDynamicBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (IsDialogStarted() && m_pDlg->OnCommand(wParam, lParam)) return TRUE;
  return CSizingControlBarCF::OnCommand(wParam, lParam);
}

void cdxCDynamicBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CSizingControlBarCF::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  if (IsDialogStarted()) m_pDlg->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}
