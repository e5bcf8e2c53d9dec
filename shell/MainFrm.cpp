/*
 * Runs the main window of the program: its bars, the routing of commands, notifications and keys
 * to the active view, and the owner-drawn Edit menu items. OnCreate builds the bars and the device
 * dialog objects, which DeleteDeviceDialogs releases again. When another view becomes active,
 * OnActiveViewChanged updates the globals for the active program and has the toolbox pages
 * repainted. The serial link and port number kept here are shared with the dialogs that talk to a
 * device.
 */
#include "shell/MainFrm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "shell/AIFilterDlg.h"
#include "shell/BlockHelp.h"
#include "shell/ComConfigDlg.h"
#include "shell/ChineseText.h"
#include "shell/FenraApp.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {
// The order is the order of the panes. The separator comes first because OnCreate writes the idle
// message into pane 0.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_ZOOM, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// This is the menu command that shows and hides the bar; the bar itself is created with
// ID_INFO_WINDOW_BAR.
constexpr UINT ID_INFO_WINDOW = 32817;
constexpr UINT ID_HELP_CONTENTS = 57667;
constexpr UINT ID_COM_CONFIGURATION = 32773;
constexpr UINT ID_INFO_WINDOW_BAR = 59427;
// Null when there is no application object of this type; the callers test for it.
CFenraApp* App() { return dynamic_cast<CFenraApp*>(AfxGetApp()); }
}  // namespace

// The transfer commands are entered as ranges of a single id because a range handler receives the
// id, which lets one OnTransferMenu serve them all. An added transfer command needs its command
// entry and its update entry.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_ACTIVATE()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(WM_TOOLBOX_SELECT, &CMainFrame::OnToolboxSelect)
  ON_MESSAGE(WM_DEVICE_TRANSFER, &CMainFrame::OnDeviceTransfer)
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &CMainFrame::OnNewDropDown)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CMainFrame::OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CMainFrame::OnToolTipText)
  ON_COMMAND(ID_FILE_NEW, &CMainFrame::OnFileNew)
  ON_COMMAND(ID_FILE_NEW_LADDER, &CMainFrame::OnFileNewLadder)
  ON_COMMAND(ID_LANGUAGE, &CMainFrame::OnLanguage)
  ON_COMMAND(ID_COM_CONFIGURATION, &CMainFrame::OnComConfiguration)
  ON_COMMAND(ID_INFO_WINDOW, &CMainFrame::OnInfoWindow)
  ON_COMMAND(ID_HELP_CONTENTS, &CMainFrame::OnHelpContents)
  ON_COMMAND(32834, &CMainFrame::OnSetFrameColor)
  ON_COMMAND(3015, &CMainFrame::OnLadConvertToFbd)
  ON_UPDATE_COMMAND_UI(3015, &CMainFrame::OnUpdateLadConvertToFbd)
  ON_UPDATE_COMMAND_UI(ID_INFO_WINDOW, &CMainFrame::OnUpdateInfoWindow)
  ON_COMMAND_RANGE(CMainFrame::ID_VIEW_SIM_BAR, CMainFrame::ID_VIEW_SIM_BAR, &CMainFrame::OnSimulationBar)
  ON_COMMAND_RANGE(CMainFrame::ID_VIEW_OUTPUT_BAR, CMainFrame::ID_VIEW_INPUT_BAR, &CMainFrame::OnSimulationBar)
  ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::ID_VIEW_SIM_BAR, CMainFrame::ID_VIEW_SIM_BAR, &CMainFrame::OnUpdateSimulationBar)
  ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::ID_VIEW_OUTPUT_BAR, CMainFrame::ID_VIEW_INPUT_BAR, &CMainFrame::OnUpdateSimulationBar)
  ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, &CMainFrame::OnUpdateProperties)
  ON_COMMAND(ID_FILE_PROPERTIES, &CMainFrame::OnProperties)
  ON_COMMAND(ID_MESSAGE_TEXT_SETTINGS, &CMainFrame::OnMessageTextSettings)
  ON_UPDATE_COMMAND_UI(ID_MESSAGE_TEXT_SETTINGS, &CMainFrame::OnUpdateMessageTextSettings)
  ON_COMMAND(110, &CMainFrame::OnSeriesClicked)
  ON_COMMAND(131, &CMainFrame::OnSeriesClicked)
  ON_UPDATE_COMMAND_UI(115, &CMainFrame::OnUpdateSeriesPane)
  ON_UPDATE_COMMAND_UI(ID_COM_CONFIGURATION, &CMainFrame::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_LANGUAGE, &CMainFrame::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(1350, &CMainFrame::OnUpdateFrameDisabled)
  ON_UPDATE_COMMAND_UI(6020, &CMainFrame::OnUpdateFrameDisabled)
  ON_UPDATE_COMMAND_UI(6021, &CMainFrame::OnUpdateFrameDisabled)
  ON_UPDATE_COMMAND_UI(32822, &CMainFrame::OnUpdateFrameDisabled)
  ON_COMMAND_RANGE(32806, 32806, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32806, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32807, 32807, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32807, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32798, 32798, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32798, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32815, 32815, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32815, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32853, 32853, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32853, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32856, 32856, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32856, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32820, 32820, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32820, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32830, 32830, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32830, &CMainFrame::OnUpdateTransferMenu)
  ON_COMMAND_RANGE(32794, 32794, &CMainFrame::OnTransferMenu)
  ON_UPDATE_COMMAND_UI(32794, &CMainFrame::OnUpdateTransferMenu)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  m_link.SetHost(this);
  InitBlockSectionTitles();
  InitToolboxCategories();
  m_nPropertiesStartPage = 0;
  LoadAstroCities();
  // Starts as the language the interface runs in, so OnLanguage can tell whether the user picked
  // another one.
  m_nLanguage = g_nUILanguage;
}
CMainFrame::~CMainFrame() {
  // Closing the program wrote the cities while its window was there; what is
  // left (a start that ended early changed nothing) can only go to the log.
  if (CString error; !SaveAstroCities(&error)) std::fprintf(stderr, "%s\n", error.ToUtf8().c_str());
  // After a normal close OnDestroy has already done this and left null pointers, so the second
  // call deletes nothing.
  DeleteDeviceDialogs();   // when the window never existed
  // Clears the globals that refer to the active program, so they do not outlive the frame.
  SetActiveProgramView(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The style is replaced as a whole, not added to, so flags set by the caller are dropped.
  cs.style = static_cast<LONG>(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE);
  return TRUE;
}

// Returning -1 makes the creation of the window fail. The status bar and the five dialog objects
// are required; CreateToolBarAndInfoBar reports a failure that does not stop the start.
int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
  if (!m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) return -1;
  m_wndStatusBar.SetPaneText(0, AfxLoadString(AFX_IDS_IDLEMESSAGE));
  CreateToolBarAndInfoBar();
  CreateWorkBox();
  // The device dialogs: objects only, their windows come with the operations.
  m_pSetClockDlg = new (std::nothrow) CSetClockDlg(nullptr);
  // The non-throwing new gives null when memory runs out, and the test below turns that into a
  // failed creation. Objects made before the failure stay in their members, where
  // DeleteDeviceDialogs finds them.
  m_pProgressDlg = new (std::nothrow) CTransferProgressDlg(nullptr);
  m_pSummerWinterDlg = new (std::nothrow) CSummerWinterTimeDlg(nullptr);
  m_pWifiDlg = new (std::nothrow) CWifiSetupDlg(nullptr);
  m_pRemoteWifiDlg = new (std::nothrow) CRemoteWifiDlg(nullptr);
  if (!m_pSetClockDlg || !m_pProgressDlg || !m_pSummerWinterDlg || !m_pWifiDlg || !m_pRemoteWifiDlg) return -1;
  return 0;
}

// The result tells only whether the information bar was made; a tool bar that failed to load does
// not show in it.
BOOL CMainFrame::CreateToolBarAndInfoBar() {
  // Tool bar; the New button has the drop-down arrow.
  if (m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                                    CBRS_FLYBY | CBRS_SIZE_DYNAMIC) &&
      m_wndToolBar.LoadToolBar(128)) {
    m_wndToolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    int i = m_wndToolBar.CommandToIndex(ID_FILE_NEW);
    // The drop-down style is added to the style the button has. It makes a click on the arrow send
    // TBN_DROPDOWN, which OnNewDropDown answers.
    m_wndToolBar.SetButtonStyle(i, m_wndToolBar.GetButtonStyle(i) | TBSTYLE_DROPDOWN);
  }
  // In Chinese the bar reads as its View menu command does (the Chinese
  // tables are filled after the frame is made: the text comes from the script).
  CString infoTitle = u"Infomation Window";
  if (CString zh; g_nUILanguage == UI_LANGUAGE_CHINESE && AfxGetResources().LoadString(ID_INFO_WINDOW, zh, "zh_CN"))
    infoTitle = zh;
  BOOL ok = m_wndInfoBar.Create(infoTitle, this, ID_INFO_WINDOW_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP);
  m_wndInfoBar.SetBarStyle(m_wndInfoBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  // The frame has to allow docking before a bar can be docked to one of its sides.
  EnableDocking(CBRS_ALIGN_ANY);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  m_wndInfoBar.EnableDocking(CBRS_ALIGN_ANY);
  if (ok) {
    // The bar is docked at the bottom first and then hidden, so it has its place when
    // ToggleInfoWindow shows it for the first time.
    DockControlBar(&m_wndInfoBar, AFX_IDW_DOCKBAR_BOTTOM);
    ShowControlBar(&m_wndInfoBar, FALSE, FALSE);
  }
  m_nOpenDocuments = 0;
  return ok;
}

// Matters only while the active view simulates. Coming back from the value window or a property
// sheet closes the value window and ends there; other changes of activation are also passed on to
// the view.
void CMainFrame::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CMDIFrameWnd::OnActivate(nState, pOther, bMinimized);
  CMDIChildWnd* child = MDIGetActive();
  auto* view = child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  if (!view || !view->IsSimulating()) return;
  // Back from the analog value window or a property sheet: the value window closes.
  if (nState != WA_INACTIVE && pOther && (pOther == view->m_pValueWnd || dynamic_cast<CPropertySheet*>(pOther))) {
    view->CloseAnalogValueWindow();
    return;
  }
  // Another application took the activation: the value window closes.
  if (nState == WA_INACTIVE && !pOther) view->CloseAnalogValueWindow();
  // The view gets the message with its original parameters, as the values unpacked for this
  // handler are not in the form a window message needs.
  if (const MSG* msg = GetCurrentMessage()) view->SendMessage(WM_ACTIVATE, msg->wParam, msg->lParam);
}

void CMainFrame::ToggleInfoWindow() {
  // The bar can be without a window, because OnCreate carries on when its creation fails.
  if (!m_wndInfoBar.m_hWnd) return;
  ShowControlBar(&m_wndInfoBar, !IsInfoWindowVisible(), FALSE);
}

// The link is disconnected before the dialogs are deleted.
void CMainFrame::OnDestroy() {
  CMDIFrameWnd::OnDestroy();
  DisconnectDevice();
  DeleteDeviceDialogs();
}

// Can be called repeatedly: the helper takes each pointer by reference and sets it to null after
// the delete, and it passes over a null pointer.
void CMainFrame::DeleteDeviceDialogs() {
  // The progress dialog's window is not destroyed here, only its object.
  auto destroy = [](auto*& dlg, bool destroyWindow) {
    if (dlg && destroyWindow && dlg->m_hWnd) dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
  };
  destroy(m_pSetClockDlg, true);
  destroy(m_pProgressDlg, false);
  destroy(m_pSummerWinterDlg, true);
  destroy(m_pWifiDlg, true);
  destroy(m_pRemoteWifiDlg, true);
}

// Makes the zoom pane exactly as wide as its text. The id and style are read first because
// SetPaneInfo sets them together with the width, and they must stay as they are.
void CMainFrame::SetZoomPaneText(const CString& text) {
  int index = m_wndStatusBar.CommandToIndex(ID_INDICATOR_ZOOM);
  if (index < 0) return;
  CClientDC dc(&m_wndStatusBar);
  CSize size = dc.GetTextExtent(text);
  UINT id, style;
  int width;
  m_wndStatusBar.GetPaneInfo(index, id, style, width);
  m_wndStatusBar.SetPaneInfo(index, id, style, size.cx);
  m_wndStatusBar.SetPaneText(index, text);
}

// Keeps the active document and the clock view in step; setting just one would leave the other on
// a former program. Null clears both.
void SetActiveProgramView(CFenraView* view) {
  SetActiveDocument(view ? view->GetDocument() : nullptr);
  CFenraView::SetClockView(view);
}

// A view of another type turns into null in the cast, so it clears the active program as if no
// view were active.
void CMainFrame::OnActiveViewChanged(CView* pView) {
  SetActiveProgramView(dynamic_cast<CFenraView*>(pView));
  // Also when a document comes by another way than a command (a file handed
  // over, or a page painted while a sheet of the new document was open).
  InvalidateDocumentToolboxPages();
}

// The active page may also be page 0 or 2; invalidating it twice does no harm. Pages that do not
// exist or have no window yet are passed over.
void CMainFrame::InvalidateDocumentToolboxPages() {
  // The shown page too: every page's list follows the active program's series.
  for (CWnd* page : {m_wndWorkBox.GetView(0), m_wndWorkBox.GetView(2), m_wndWorkBox.GetActiveView()})
    if (page && page->GetSafeHwnd()) page->Invalidate(TRUE);
}

void CMainFrame::OnDropFiles(const CStringArray& files) {
  for (int i = 0; i < files.GetSize(); ++i) AfxGetApp()->OpenDocumentFile(files[i]);
}

void CMainFrame::OnHelpContents() { ShowBlockHelp(HELP_KEY_INPUTS); }

void CMainFrame::OnFileNew() {
  if (CFenraApp* app = App()) app->OnFileNew();
}

void CMainFrame::OnFileNewLadder() {
  if (CFenraApp* app = App()) app->OnFileNewLadder();
}

// Nothing is stored when the dialog is cancelled or the language is unchanged. The running
// interface keeps its language; m_nLanguage takes the new one only after it has been written, so
// choosing the former language again afterwards counts as a change and is written too.
void CMainFrame::OnLanguage() {
  CAIFilterDlg dlg(nullptr);
  dlg.m_nMode = 2;
  dlg.m_nLanguage = m_nLanguage;
  if (dlg.DoModal() != IDOK || dlg.m_nLanguage == m_nLanguage) return;
  CFenraApp* app = App();
  // Where the setting cannot be kept the user is told so, and nothing else.
  if (!app || !app->WriteLanguageSetting(dlg.m_nLanguage)) return;
  AfxMessageBox(UiString(IDS_LANGUAGE_AT_RESTART), MB_ICONINFORMATION);
  m_nLanguage = dlg.m_nLanguage;
}

void CMainFrame::OnComConfiguration() {
  CComConfigDlg dlg(nullptr);
  // Port 0 stands for no port, as OpenMonitorPort opens nothing for it, and is handed to the
  // dialog as -1. Cancelling keeps the old number.
  dlg.m_nComPort = m_nComPort != 0 ? m_nComPort : -1;
  if (dlg.DoModal() == IDOK) m_nComPort = dlg.m_nComPort;
}

void CMainFrame::OnUpdateProperties(CCmdUI* pCmdUI) {
  CMDIChildWnd* child = MDIGetActive();
  pCmdUI->Enable(child && dynamic_cast<CFenraView*>(child->GetActiveView()) != nullptr);
}

// Enabled only while a document view is active. The check mark needs that too, so it is absent
// without a document even if the bar is visible.
void CMainFrame::OnUpdateInfoWindow(CCmdUI* pCmdUI) {
  CMDIChildWnd* child = MDIGetActive();
  BOOL on = child && child->GetActiveView();
  pCmdUI->Enable(on);
  pCmdUI->SetCheck(on && IsInfoWindowVisible());
}

void CMainFrame::OnNewDropDown(NMHDR* pNotify, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMTOOLBAR*>(pNotify);
  CMenu menu;
  menu.CreatePopupMenu();
  // The first entry carries the command of the button itself, so choosing it does the same as
  // clicking the button beside its arrow.
  menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(nm->iItem), ChineseTextOr(57600, u"Function block diagram(FBD)"));
  menu.AppendMenu(MF_STRING, ID_FILE_NEW_LADDER, ChineseTextOr(32824, u"Ladder diagram(LAD)"));
  RECT rc = nm->rcButton;
  CWnd* bar = CWnd::FromHandle(nm->hdr.hwndFrom);
  // The button's rectangle is relative to the tool bar, while the menu wants screen coordinates.
  // The lower left corner makes the menu open right under the button.
  POINT pt{rc.left, rc.bottom};
  if (bar) bar->ClientToScreen(&pt);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
  if (pResult) *pResult = 0;
}

// wParam carries the mode and lParam the block type. Both are stored in the members and the
// globals before the command goes out, since SendMessage runs its handler before returning and
// that handler must find the new choice.
LRESULT CMainFrame::OnToolboxSelect(WPARAM wParam, LPARAM lParam) {
  m_nToolboxBlockType = g_nToolboxBlockType = static_cast<int>(lParam);
  m_nToolboxMode = g_nToolboxMode = static_cast<int>(wParam);
  SendMessage(WM_COMMAND, ID_TOOLBOX_SELECT, 0);
  return 0;
}


BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The toolbox pages "BSC" and "I/O" depend on the active document's kind and model.
  UINT id = LOWORD(static_cast<DWORD>(wParam));
  // Ids from AFX_IDM_FIRST_MDICHILD upwards are the window list entries, which switch to another
  // document. Invalidating only marks the pages, so it can be done before the command has run.
  if (id >= AFX_IDM_FIRST_MDICHILD || id == ID_FILE_NEW || id == ID_FILE_NEW_LADDER || id == ID_FILE_CLOSE ||
      id == SC_CLOSE)
    InvalidateDocumentToolboxPages();
  return CMDIFrameWnd::OnCommand(wParam, lParam);
}

namespace {
constexpr UINT ID_DEVICE_TO_PC = 32806, ID_PC_TO_DEVICE = 32807;
constexpr UINT IDS_ONE_SIMULATION = 935;
constexpr int kMaxToolTipString = 255;
}  // namespace

// Answers the ANSI and the wide form of the request. FALSE for an id without a string leaves the
// notification to others; an id of 0 is answered with an empty tip.
BOOL CMainFrame::OnToolTipText(UINT, NMHDR* pNotify, LRESULT* pResult) {
  if (!pNotify) return FALSE;
  UINT_PTR id = pNotify->idFrom;
  bool byWindow = pNotify->code == TTN_NEEDTEXTA ? (reinterpret_cast<TOOLTIPTEXTA*>(pNotify)->uFlags & TTF_IDISHWND)
                                                  : (reinterpret_cast<TOOLTIPTEXT*>(pNotify)->uFlags & TTF_IDISHWND);
  // With this flag idFrom holds a window handle and not a command, so the id has to be fetched
  // from that window.
  if (byWindow) {
    CWnd* tool = CWnd::FromHandle(reinterpret_cast<HWND>(id));
    id = tool ? static_cast<UINT>(tool->GetDlgCtrlID()) : 0;
  }
  CString tip;
  if (id != 0) {
    CString full;
    if (!LoadResString(full, static_cast<UINT>(id))) return FALSE;
    full = full.Left(kMaxToolTipString);
    // The two transfer buttons show their whole text, and the status bar shows it as well.
    if (id == ID_PC_TO_DEVICE || id == ID_DEVICE_TO_PC) {
      tip = full;
      SetMessageText(tip);
    } else if (id == ID_SIMULATION && g_pSimulatingView) {
      tip = UiString(IDS_ONE_SIMULATION);
    } else {
      // Such strings hold the status text and the tip with a line break between them: "Opens a
      // file\nOpen" gives "Open". A string without a break gives an empty tip.
      int nl = full.Find(u'\n');
      tip = nl >= 0 ? full.Mid(nl + 1) : CString();
    }
  }
  if (pNotify->code == TTN_NEEDTEXTA) {
    auto* ttt = reinterpret_cast<TOOLTIPTEXTA*>(pNotify);
    std::string ansi = WideToCodePage(CP_ACP, std::u16string_view(tip.GetString(), static_cast<size_t>(tip.GetLength())));
    // The buffer in the structure has a fixed size. The text is cut to one less than that, which
    // leaves room for the terminating zero.
    size_t n = std::min(ansi.size(), std::size(ttt->szText) - 1);
    std::memcpy(ttt->szText, ansi.data(), n);
    ttt->szText[n] = 0;
  } else {
    auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(pNotify);
    size_t n = std::min(static_cast<size_t>(tip.GetLength()), std::size(ttt->szText) - 1);
    std::copy_n(tip.GetString(), n, ttt->szText);
    ttt->szText[n] = 0;
  }
  if (pResult) *pResult = 0;
  return TRUE;
}

// Gives the active view first call on certain keys, before accelerators and the focused control
// see them. TRUE ends the handling of the message; without an active view everything goes the
// usual way.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    UINT m = pMsg->message;
    WPARAM k = pMsg->wParam;
    bool keyMsg = m == WM_KEYDOWN || m == WM_KEYUP;
    // Press and release are both passed on, so the view sees complete key strokes.
    if (keyMsg && (k == VK_ESCAPE || k == VK_F3 || k == VK_F5 || k == VK_F9 || k == VK_F11)) {
      view->SendMessage(m, k, pMsg->lParam);
      return TRUE;
    }
    // Ctrl+F4 would otherwise reach the standard handling, which closes the child window.
    if (keyMsg && k == VK_F4 && ctrl) {
      view->SendMessage(m, k, pMsg->lParam);
      return TRUE;
    }
    // With Ctrl held, a letter arrives as its place in the alphabet: 4, 14, 15 and 21 are Ctrl+D,
    // Ctrl+N, Ctrl+O and Ctrl+U.
    if (m == WM_CHAR && ctrl && (k == 4 || k == 14 || k == 15 || k == 21)) {
      view->SendMessage(m, k, pMsg->lParam);
      return TRUE;
    }
    // F1 without a modifier is swallowed with no action; together with Ctrl, Shift or Alt it goes
    // on to the base class.
    if (m == WM_KEYDOWN && k == VK_F1 && !ctrl && !shift && !alt) return TRUE;
  }
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

namespace {
// The diagram context menu's owner-drawn Edit items: command, picture, text.
struct EditItem {
  UINT id, bitmap;
  const char16_t* text;
};
// Measuring and drawing both look items up here, so they agree on which ones are drawn by the
// frame. Menus come with control id 0 and type ODT_MENU; for anything else the result is null and
// the caller turns to the base class. The pointer refers to a static table and stays valid.
const EditItem* FindEditItem(int nIDCtl, UINT nCtlType, UINT nItemID) {
  static const EditItem kItems[] = {{ID_EDIT_CUT, 156, u"Cut             Ctrl+X"},
                                    {ID_EDIT_COPY, 159, u"Copy          Ctrl+C"},
                                    {ID_EDIT_PASTE, 162, u"Paste          Ctrl+V"},
                                    {ID_EDIT_CLEAR, 163, u"Delete         Delete"}};
  if (nIDCtl != 0 || nCtlType != ODT_MENU) return nullptr;
  for (const EditItem& e : kItems)
    if (e.id == nItemID) return &e;
  return nullptr;
}
// The text drawn: the Chinese interface shows the item's Chinese caption with its shortcut.
CString EditItemText(const EditItem& item) {
  CString text = ChineseTextOr(static_cast<WORD>(item.id), CString(item.text));
  // An unchanged text is the built-in one, which is already spaced. In a translated one the four
  // characters of the mnemonic are cut out and the tab becomes spaces: "ABC(&T)\tCtrl+X" has the
  // mnemonic at 3 and keeps what stands before 3 and from 7 on.
  if (text != CString(item.text)) {
    const int amp = text.Find(u"(&");
    if (amp >= 0) text = text.Left(amp) + text.Mid(amp + 4);
    text.Replace(u"\t", u"      ");
  }
  return text;
}
// Measuring and drawing share these distances; a change in only one of the two would cut the text
// off or leave a gap.
constexpr int kPictureLeft = 4, kPictureGap = 8, kPictureSize = 16, kTextRight = 12;
}  // namespace

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
  const EditItem* item = lpMIS ? FindEditItem(nIDCtl, lpMIS->CtlType, lpMIS->itemID) : nullptr;
  if (!item) {
    CMDIFrameWnd::OnMeasureItem(nIDCtl, lpMIS);
    return;
  }
  CClientDC dc(this);
  const CSize text = dc.GetTextExtent(EditItemText(*item));
  // A text 100 pixels wide gives 4 + 16 + 8 + 100 + 12 = 140.
  const UINT width = static_cast<UINT>(kPictureLeft + kPictureSize + kPictureGap + text.cx + kTextRight);
  lpMIS->itemWidth = std::max(lpMIS->itemWidth, width);
  // The picture with 4 pixels to spare is the least height: a text 13 high needs 17, so the item
  // becomes 20 high.
  lpMIS->itemHeight = std::max(lpMIS->itemHeight, static_cast<UINT>(std::max<int>(kPictureSize + 4, text.cy + 4)));
}

void CMainFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
  const EditItem* item = lpDIS ? FindEditItem(nIDCtl, lpDIS->CtlType, lpDIS->itemID) : nullptr;
  if (!item) {
    CMDIFrameWnd::OnDrawItem(nIDCtl, lpDIS);
    return;
  }
  CDC* pDC = lpDIS->hDC;
  CBitmap bitmap;
  bitmap.LoadBitmap(item->bitmap);
  const CFenraDoc* pDoc = ::GetActiveDocument();
  // A simulating program edits nothing; an item its handler disabled looks disabled too.
  const BOOL bDisabled = (pDoc && pDoc->m_bSimulating) || (lpDIS->itemState & (ODS_GRAYED | ODS_DISABLED));
  // The item under the mouse is filled with the highlight colour, a disabled one too.
  const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const CRect rc(lpDIS->rcItem);
  pDC->FillSolidRect(&rc, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_MENU));
  const CSize size = bitmap.GetSize();
  // Centres the picture in the item: 16 pixels in a height of 20 start 2 below the top. The text
  // is placed from this value too.
  const int nTop = rc.top + (rc.Height() - size.cy) / 2;
  if (!bitmap.IsNull()) {
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    // Pure green is the transparent colour of the pictures, so the menu or highlight colour filled
    // in before shows through there.
    pDC->TransparentBlt(rc.left + kPictureLeft, nTop, size.cx, size.cy, &memDC, 0, 0, size.cx, size.cy, RGB(0, 255, 0));
    // The former bitmap goes back first, because a bitmap must not be deleted while it is selected
    // into a device context.
    memDC.SelectObject(pOld);
  }
  const CString text = EditItemText(*item);
  // Disabled takes precedence over selected, so a disabled item under the mouse has grey text on
  // the highlight colour.
  pDC->SetTextColor(GetSysColor(bDisabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  pDC->SetBkColor(GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int nTextHeight = pDC->GetTextExtent(text).cy;
  // The text is centred on the picture and set 2 pixels lower: 13 high beside a picture of 16, it
  // starts 1 + 2 = 3 below the picture's top.
  pDC->TextOut(rc.left + kPictureLeft + size.cx + kPictureGap, nTop + (size.cy - nTextHeight) / 2 + 2, text);
}
