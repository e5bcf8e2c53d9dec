// CWnd: a C++ window object over a Qt widget, built in two phases: the
// constructor makes a usable object without a window; Create (or a subclass's
// creation function) makes the widget. Qt events reach the object as
// messages through WindowProc and the message map (see MessageMap.h).
#pragma once

#include <map>
#include <memory>

#include "platform/core/Document.h"
#include "platform/ui/WinDef.h"

class QWidget;
class CDC;
class CMenu;
class CFont;
class CFrameWnd;
class CScrollBar;
class CRgn;
struct CWndState;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  QWidget* GetWidget() const { return reinterpret_cast<QWidget*>(m_hWnd); }
  static CWnd* FromHandle(HWND h);      // permanent or temporary wrapper; NULL for NULL
  static CWnd* FromWidget(QWidget* w);  // the permanent object only

  // Creation. The widget is a plain drawing surface unless a subclass makes
  // another kind (CreateWidget). pParentWnd NULL makes a top-level window.
  virtual BOOL Create(const char16_t* lpszClassName, const char16_t* lpszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
  BOOL CreateEx(DWORD dwExStyle, const char16_t* lpszClassName, const char16_t* lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
  virtual void PostNcDestroy() {}
  // Wraps an existing widget (controls of a dialog template).
  BOOL Attach(QWidget* w);
  QWidget* Detach();
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Runs once the object owns its window, by subclassing or creation, before WM_CREATE.
  virtual void PreSubclassWindow() {}
  // A control's notification (WM_COMMAND) is offered to the control itself
  // first (message reflection); TRUE keeps it from the parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return FALSE; }

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default();   // lets the widget do its own processing of the current message
  virtual BOOL PreTranslateMessage(MSG* pMsg) { return FALSE; }
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  const MSG* GetCurrentMessage() const;
  // Runs the update handlers of this window's commands (menus, bars).
  virtual void OnUpdateCmdUIs() {}
  // Runs the update handlers of the child controls' ids through the target:
  // they enable, disable and check the controls (CommonControls.cpp).
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // Window state.
  BOOL IsWindowVisible() const;
  BOOL ShowWindow(int nCmdShow);
  // Brings up to date what a window left for its first show (ShowWindow
  // calls it as a hidden window is shown).
  virtual void OnBeforeShow() {}
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  void SetWindowText(const char16_t* text);   // sends WM_SETTEXT
  void SetWidgetText(const char16_t* text);   // WM_SETTEXT's default processing
  void GetWindowText(CString& text) const;
  CString GetWindowText() const;
  int GetWindowTextLength() const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
  // The window's shape: a copy of the region (NULL: the whole window).
  int SetWindowRgn(const CRgn* pRgn, BOOL bRedraw);
  void MoveWindow(const RECT& rc, BOOL bRepaint = TRUE) {
    MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint);
  }
  void GetClientRect(RECT* rc) const;
  void GetWindowRect(RECT* rc) const;
  void ClientToScreen(POINT* pt) const;
  void ClientToScreen(RECT* rc) const;
  void ScreenToClient(POINT* pt) const;
  void ScreenToClient(RECT* rc) const;
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(const RECT* rc, BOOL bErase = TRUE);
  void InvalidateRgn(const CRgn* pRgn, BOOL bErase = TRUE);
  // The part of the client area waiting to be painted: while the window
  // paints, the area of that paint (call it before making the paint DC).
  int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE) const;
  void UpdateWindow();
  void RedrawWindow();
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  void SetDlgCtrlID(int nID);
  void SetDlgItemText(int nID, const char16_t* text);
  CString GetDlgItemText(int nID) const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  DWORD GetStyle() const { return m_dwStyle; }
  void ModifyStyle(DWORD remove, DWORD add) { m_dwStyle = (m_dwStyle & ~remove) | add; }
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  virtual CMenu* GetMenu() const { return nullptr; }
  void DragAcceptFiles(BOOL bAccept = TRUE);

  // Timers live on their window: WM_TIMER carries nIDEvent.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Capture and focus.
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();
  CWnd* SetFocus();
  static CWnd* GetFocus();
  // Lets a plain window take the keyboard focus by click and Tab, and (with
  // bInputMethod) receive the characters an input method composes as
  // WM_IME_CHAR, one message per character.
  void EnableKeyboardInput(BOOL bInputMethod);
  static CWnd* GetActiveWindow();
  // The window under a screen point (its own object or a temporary wrapper), NULL for none.
  static CWnd* WindowFromPoint(POINT pt);
  // The control after (or before) pCtl in the tab order of this dialog that
  // can take the focus; NULL when there is none.
  CWnd* GetNextDlgTabItem(CWnd* pCtl, BOOL bPrevious = FALSE) const;
  void SetForegroundWindow();   // raises and activates the top-level window
  void BringWindowToTop();

  int MessageBox(const char16_t* text, const char16_t* caption = nullptr, UINT type = MB_OK);

  // Handlers the ON_WM_* entries call; each does the default processing.
  virtual int OnCreate(LPCREATESTRUCT) { return 0; }
  virtual void OnDestroy() {}
  virtual void OnPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  virtual void OnSize(UINT nType, int cx, int cy) { Default(); }
  virtual void OnMove(int x, int y) {}
  virtual void OnClose();
  virtual void OnTimer(UINT_PTR nIDEvent) { Default(); }
  virtual void OnSetFocus(CWnd* pOld) { Default(); }
  virtual void OnKillFocus(CWnd* pNew) { Default(); }
  virtual void OnShowWindow(BOOL bShow, UINT nStatus) { Default(); }
  virtual void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) { Default(); }
  virtual void OnLButtonDown(UINT nFlags, CPoint pt) { Default(); }
  virtual void OnLButtonUp(UINT nFlags, CPoint pt) { Default(); }
  virtual void OnLButtonDblClk(UINT nFlags, CPoint pt) { Default(); }
  virtual void OnRButtonDown(UINT nFlags, CPoint pt) { Default(); }
  virtual void OnRButtonUp(UINT nFlags, CPoint pt) { Default(); }
  virtual void OnMouseMove(UINT nFlags, CPoint pt) { Default(); }
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return static_cast<BOOL>(Default()); }
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { Default(); }
  virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { return FALSE; }
  virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) { Default(); }
  virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) { Default(); }
  virtual void OnNcLButtonUp(UINT nHitTest, CPoint pt) { Default(); }
  virtual void OnDropFiles(const CStringArray& files) {}
  virtual void OnMouseLeave() { Default(); }
  virtual void OnEnable(BOOL bEnable) { Default(); }
  // An owner-drawn item of a menu this window owns (nIDCtl 0, ODT_MENU) asks to be painted.
  virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) { Default(); }
  // ... and to be measured before the menu shows.
  virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) { Default(); }
  // z-order only: &wndTop, &wndBottom or a sibling to go behind; with SWP_NOMOVE/NOSIZE the
  // rectangle is ignored; SWP_SHOWWINDOW/HIDEWINDOW show or hide.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

  // Internal: the widget-side state (event bridge, timers, paint state).
  CWndState* State() const { return m_pState.get(); }
  // Makes the widget; subclasses return another kind of widget.
  virtual QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs);
  // The widget that receives paint and mouse events (a scroll area's viewport).
  virtual QWidget* GetClientWidget() const;
  // The widget that child windows created with this window as parent go into.
  virtual QWidget* GetChildContainer() const { return GetWidget(); }
  // Called after the widget exists and before WM_CREATE.
  virtual void OnWidgetCreated() {}
  BOOL m_bAutoDeleteWnd = FALSE;  // delete the object after its window went (temporary wrappers)

 protected:
  DECLARE_MESSAGE_MAP()
  DWORD m_dwStyle = 0;
  UINT m_nID = 0;
  CFont* m_pFont = nullptr;
  std::unique_ptr<CWndState> m_pState;
  std::map<int, std::unique_ptr<CWnd>> m_tempChildren;  // wrappers handed out by GetDlgItem
  friend struct CWndState;
  friend class CWndBridge;
};

// Window-message entries: the handler has the fixed name and signature of
// the message (OnPaint(), OnSize(UINT,int,int), ...), as declared in CWnd.
#define FENRA_ON_WM(msg, call)                                                                     \
  {msg, 0, 0, 0, [](CCmdTarget* t_, const AFX_MSGARGS& a) -> LRESULT {                              \
     [[maybe_unused]] ThisClass* p = static_cast<ThisClass*>(t_);                                   \
     [[maybe_unused]] CPoint pt(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam));                    \
     call;                                                                                          \
   }},
#define ON_WM_CREATE() FENRA_ON_WM(WM_CREATE, return p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_DESTROY() FENRA_ON_WM(WM_DESTROY, p->OnDestroy(); return 0)
#define ON_WM_PAINT() FENRA_ON_WM(WM_PAINT, p->OnPaint(); return 0)
#define ON_WM_ERASEBKGND() FENRA_ON_WM(WM_ERASEBKGND, return p->OnEraseBkgnd(reinterpret_cast<CDC*>(a.wParam)))
#define ON_WM_SIZE() FENRA_ON_WM(WM_SIZE, p->OnSize(static_cast<UINT>(a.wParam), GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)); return 0)
#define ON_WM_MOVE() FENRA_ON_WM(WM_MOVE, p->OnMove(pt.x, pt.y); return 0)
#define ON_WM_CLOSE() FENRA_ON_WM(WM_CLOSE, p->OnClose(); return 0)
#define ON_WM_TIMER() FENRA_ON_WM(WM_TIMER, p->OnTimer(static_cast<UINT_PTR>(a.wParam)); return 0)
#define ON_WM_SETFOCUS() FENRA_ON_WM(WM_SETFOCUS, p->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))); return 0)
#define ON_WM_KILLFOCUS() FENRA_ON_WM(WM_KILLFOCUS, p->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))); return 0)
#define ON_WM_SHOWWINDOW() FENRA_ON_WM(WM_SHOWWINDOW, p->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam)); return 0)
#define ON_WM_ACTIVATE() FENRA_ON_WM(WM_ACTIVATE, p->OnActivate(LOWORD(static_cast<DWORD>(a.wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), HIWORD(static_cast<DWORD>(a.wParam))); return 0)
#define ON_WM_LBUTTONDOWN() FENRA_ON_WM(WM_LBUTTONDOWN, p->OnLButtonDown(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_LBUTTONUP() FENRA_ON_WM(WM_LBUTTONUP, p->OnLButtonUp(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_LBUTTONDBLCLK() FENRA_ON_WM(WM_LBUTTONDBLCLK, p->OnLButtonDblClk(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_RBUTTONDOWN() FENRA_ON_WM(WM_RBUTTONDOWN, p->OnRButtonDown(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_RBUTTONUP() FENRA_ON_WM(WM_RBUTTONUP, p->OnRButtonUp(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_MOUSEMOVE() FENRA_ON_WM(WM_MOUSEMOVE, p->OnMouseMove(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_MOUSEWHEEL() FENRA_ON_WM(WM_MOUSEWHEEL, return p->OnMouseWheel(LOWORD(static_cast<DWORD>(a.wParam)), static_cast<short>(HIWORD(static_cast<DWORD>(a.wParam))), pt))
#define ON_WM_KEYDOWN() FENRA_ON_WM(WM_KEYDOWN, p->OnKeyDown(static_cast<UINT>(a.wParam), LOWORD(static_cast<DWORD>(a.lParam)), HIWORD(static_cast<DWORD>(a.lParam))); return 0)
#define ON_WM_KEYUP() FENRA_ON_WM(WM_KEYUP, p->OnKeyUp(static_cast<UINT>(a.wParam), LOWORD(static_cast<DWORD>(a.lParam)), HIWORD(static_cast<DWORD>(a.lParam))); return 0)
#define ON_WM_CHAR() FENRA_ON_WM(WM_CHAR, p->OnChar(static_cast<UINT>(a.wParam), LOWORD(static_cast<DWORD>(a.lParam)), HIWORD(static_cast<DWORD>(a.lParam))); return 0)
#define ON_WM_SETCURSOR() FENRA_ON_WM(WM_SETCURSOR, return p->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), LOWORD(static_cast<DWORD>(a.lParam)), HIWORD(static_cast<DWORD>(a.lParam))))
#define ON_WM_HSCROLL() FENRA_ON_WM(WM_HSCROLL, p->OnHScroll(LOWORD(static_cast<DWORD>(a.wParam)), HIWORD(static_cast<DWORD>(a.wParam)), reinterpret_cast<CScrollBar*>(a.lParam)); return 0)
#define ON_WM_VSCROLL() FENRA_ON_WM(WM_VSCROLL, p->OnVScroll(LOWORD(static_cast<DWORD>(a.wParam)), HIWORD(static_cast<DWORD>(a.wParam)), reinterpret_cast<CScrollBar*>(a.lParam)); return 0)
#define ON_WM_NCLBUTTONUP() FENRA_ON_WM(WM_NCLBUTTONUP, p->OnNcLButtonUp(static_cast<UINT>(a.wParam), pt); return 0)
#define ON_WM_MOUSELEAVE() FENRA_ON_WM(WM_MOUSELEAVE, p->OnMouseLeave(); return 0)
#define ON_WM_DRAWITEM() FENRA_ON_WM(WM_DRAWITEM, p->OnDrawItem(static_cast<int>(a.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); return 0)
#define ON_WM_MEASUREITEM() FENRA_ON_WM(WM_MEASUREITEM, p->OnMeasureItem(static_cast<int>(a.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)); return 0)
#define ON_WM_ENABLE() FENRA_ON_WM(WM_ENABLE, p->OnEnable(static_cast<BOOL>(a.wParam)); return 0)
#define ON_WM_DROPFILES() FENRA_ON_WM(WM_DROPFILES, p->OnDropFiles(*reinterpret_cast<const CStringArray*>(a.lParam)); return 0)

// Control notifications (WM_COMMAND with a notification code): void memberFxn().
#define ON_CONTROL(code, id, memberFxn)                                                  \
  {WM_COMMAND, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id),     \
   [](CCmdTarget* t, const AFX_MSGARGS&) -> LRESULT {                                    \
     (static_cast<ThisClass*>(t)->*(memberFxn))();                                       \
     return 1;                                                                           \
   }},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Notifications (WM_NOTIFY): void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                   \
  {WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id),      \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                  \
     (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<NMHDR*>(a.pExtra), a.pResult); \
     return 1;                                                                           \
   }},

// Notifications over a range of ids whose handler may decline (FALSE: not handled):
// BOOL memberFxn(UINT id, NMHDR*, LRESULT*).
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                  \
  {WM_NOTIFY, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),  \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                  \
     return (static_cast<ThisClass*>(t)->*(memberFxn))(a.nID, static_cast<NMHDR*>(a.pExtra), a.pResult); \
   }},

// The widget at the top of the Qt window stack that stands for the
// application's main window (dialogs without a parent centre on it).
QWidget* AfxGetMainWidget();
// Runs a function later on the user-interface thread (queued, after pending events).
void AfxPostCall(void (*fn)(void*), void* arg);
// Shows a top-level window and lets the window system map and paint it now,
// inside an operation that does not return to the event loop: posted
// messages, calls and close requests wait for the loop, timer ticks, input
// and drops in between are refused (AfxAnswerWindowSystem, Answering.h).
void AfxShowWindowNow(CWnd* pWnd);
