// Frame windows (CFrameWnd, CMDIFrameWnd, CMDIChildWnd) and their control
// bars (CToolBar, CStatusBar), mapped onto QMainWindow, QMdiArea,
// QMdiSubWindow, QToolBar and QStatusBar.
#pragma once

#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

class CView;
class CDocument;
class CDocTemplate;
class QMdiArea;
class QMainWindow;
class QToolBar;
class QStatusBar;
class QLabel;
class QObject;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Control bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000, CBRS_ALIGN_RIGHT = 0x4000,
                CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000, CBRS_BORDER_TOP = 0x200,
                CBRS_BORDER_BOTTOM = 0x800, CBRS_TOOLTIPS = 0x10, CBRS_FLYBY = 0x20, CBRS_GRIPPER = 0x400000,
                CBRS_SIZE_DYNAMIC = 0x40, CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD TBSTYLE_FLAT = 0x800, TBSTYLE_BUTTON = 0, TBSTYLE_SEP = 1, TBSTYLE_CHECK = 2,
                TBSTYLE_DROPDOWN = 8, TBSTYLE_EX_DRAWDDARROWS = 1;
constexpr UINT SBPS_NORMAL = 0, SBPS_NOBORDERS = 0x100, SBPS_POPOUT = 0x200, SBPS_OWNERDRAW = 0x1000,
               SBPS_DISABLED = 0x04000000, SBPS_STRETCH = 0x08000000;

// CalcDynamicLayout modes.
constexpr DWORD LM_STRETCH = 0x01, LM_HORZ = 0x02, LM_MRUWIDTH = 0x04, LM_HORZDOCK = 0x08, LM_VERTDOCK = 0x10,
                LM_LENGTHY = 0x20, LM_COMMIT = 0x40;
constexpr DWORD CBRS_BORDER_LEFT = 0x100, CBRS_BORDER_RIGHT = 0x400, CBRS_BORDER_ANY = 0xF00,
                CBRS_FLOAT_MULTI = 0x80, CBRS_ALL = 0x0040FFFF;

class CControlBar;

// Dragging a whole bar between its sides and its floating window: once the
// pointer leaves the bar's side, the bar floats and follows the pointer;
// released in a side's docking zone (CFrameWnd::DockBarAt), it docks there.
class CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext();
  virtual void StartDrag(CPoint pt);   // screen point of the press
  void Move(CPoint pt);
  void EndDrag(CPoint pt, BOOL bAccept);
  void CancelDrag();
  BOOL IsDragging() const { return m_pTracker != nullptr; }
  // A floating bar docks at its last side; a docked bar floats where it is.
  void ToggleDocking();
  CControlBar* m_pBar;

 protected:
  CPoint m_ptStart, m_ptLast, m_ptOffset;
  BOOL m_bMoved = FALSE;
  QObject* m_pTracker = nullptr;
};

class CControlBar;

// The small window a floating bar sits in: the bar's dock host while it
// floats. It has no caption of its own (the bar draws its gripper), is sized
// at its edges and corners, and hears WM_SIZE when the user sizes it.
class CMiniDockFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)

 public:
  // The bar it carries while that floats.
  CControlBar* GetFloatingBar() const;
};

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  ~CControlBar() override;
  DWORD m_dwBarStyle = 0;
  DWORD m_dwDockStyle = 0;   // the sides the bar may dock at (CBRS_ALIGN_ bits)
  void SetBarStyle(DWORD style) { m_dwBarStyle = style; }
  DWORD GetBarStyle() const { return m_dwBarStyle; }
  virtual void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
  // Runs the update handlers of the bar's items through the target (a frame).
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);

  // Docking (Docking.cpp). The side the bar sits at: AFX_IDW_DOCKBAR_TOP,
  // _LEFT, _RIGHT, _BOTTOM, AFX_IDW_DOCKBAR_FLOAT while it floats, 0 while
  // it is in no dock site.
  UINT GetDockBarID() const;
  virtual BOOL IsFloating() const { return GetDockBarID() == AFX_IDW_DOCKBAR_FLOAT; }
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  // The side the bar was last docked at (re-docking after floating).
  UINT m_nLastDockBarID = 0;
  // Whether the bar (its dock host while it is in a dock site) is shown.
  BOOL IsBarVisible() const;
  // The bar's non-client area (opt in with m_bNonClient before Create): the
  // window is a frame around the client widget, laid out by WM_NCCALCSIZE,
  // painted by WM_NCPAINT (lParam: a CDC* in window coordinates) and hit
  // tested by WM_NCHITTEST; presses answered HTCLIENT arrive as client messages.
  void RecalcNonClient();   // as SetWindowPos with SWP_FRAMECHANGED
  void RedrawNonClient();   // as WM_NCPAINT sent at once
  QWidget* GetDockHost() const;
  // The floating frame that carries the bar while it floats, else NULL.
  CMiniDockFrameWnd* GetFloatingFrame() const;

  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  QWidget* GetClientWidget() const override;
  QWidget* GetChildContainer() const override;

 protected:
  BOOL m_bNonClient = FALSE;
  CFrameWnd* m_pDockSite = nullptr;
  QWidget* m_pDockHost = nullptr;   // the QDockWidget that carries the bar in its frame
 public:
  CDockContext* m_pDockContext = nullptr;   // owned; made by EnableDocking of bars that drag
  friend class CFrameWnd;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  BOOL CreateEx(CWnd* pParent, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                const RECT& rcBorders = RECT{0, 0, 0, 0}, UINT nID = AFX_IDW_TOOLBAR);
  BOOL LoadToolBar(UINT nID);
  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT nID) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void SetExtendedStyle(DWORD style) { m_dwExStyle = style; }
  DWORD GetExtendedStyle() const { return m_dwExStyle; }
  // The button's rectangle in the tool bar's client coordinates.
  void GetItemRect(int index, RECT* rc) const;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  QWidget* GetButtonWidget(int index) const;
  // The tool tip of a button: the owner frame answers TTN_NEEDTEXTW for the
  // button's command; a frame without an answer gets the second line of the
  // command's string. Empty: no tip. Asked each time the tip is about to show.
  CString GetButtonToolTip(int index) const;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 private:
  struct Button {
    UINT id;
    UINT style;
    QWidget* widget;
  };
  void Rebuild();
  // The button's widget, not yet in the bar.
  QWidget* MakeButton(const Button& b);
  std::vector<Button> m_buttons;
  DWORD m_dwExStyle = 0;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  BOOL Create(CWnd* pParent, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT nID) const;
  UINT GetItemID(int index) const;
  void SetPaneInfo(int index, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int index, UINT& nID, UINT& nStyle, int& cxWidth) const;
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT nStyle);
  BOOL SetPaneText(int index, const char16_t* text, BOOL bUpdate = TRUE);
  CString GetPaneText(int index) const;
  void GetItemRect(int index, RECT* rc) const;
  // The pane's own widget, for controls hosted in panes.
  QWidget* GetPaneWidget(int index) const;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 private:
  struct Pane {
    UINT id;
    UINT style;
    int width;
    CString text;
    QLabel* label;
  };
  void ApplyPane(Pane& p);
  std::vector<Pane> m_panes;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  virtual CView* GetActiveView() const { return m_pViewActive; }
  virtual void SetActiveView(CView* pView, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  // A frame whose size changes lays its docked bars out again: a row of
  // bars shares the new length as it shared the old one.
  void OnSize(UINT nType, int cx, int cy) override;
  void SetTitle(const CString& title) { m_strTitle = title; }
  const CString& GetTitle() const { return m_strTitle; }
  CMenu* GetMenu() const override { return m_pMenuShown; }
  virtual void SetMenu(CMenu* pMenu);
  // Fills the menu bar with the menu shown; a window never shown yet fills
  // it as it is first shown (a start changes its menus several times before).
  void DrawMenuBar();
  void OnBeforeShow() override;
  BOOL LoadAccelTable(UINT nID);
  BOOL TranslateAccelerator(MSG* pMsg);
  // Docking (Docking.cpp): control bars sit in dock hosts at the frame's four
  // sides or float in their own small window.
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetDockSides() const { return m_dwDockSides; }
  // Docks the bar at a side (0: the first side its style and the frame allow).
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
  // Docks pBar in the row of pAfter (a docked bar), directly after it: to its
  // right in a top or bottom row, below it in a left or right one.
  void DockControlBarAfter(CControlBar* pBar, CControlBar* pAfter);
  // Floats the bar with its floating window's top-left corner at the screen point.
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // Lays the docked bars out again from their sizes (CalcDynamicLayout).
  void RecalcLayout(BOOL bNotify = TRUE);
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  // The visible bars docked at a side, row by row, each row in its order
  // (left to right, top to bottom).
  std::vector<CControlBar*> GetDockedBars(UINT nDockBarID) const;
  // The same bars one row at a time, rows in the order they were made.
  std::vector<std::vector<CControlBar*>> GetDockRows(UINT nDockBarID) const;
  // The visible bars of a docked bar's row, in order (empty when it floats).
  std::vector<CControlBar*> GetDockRow(const CControlBar* pBar) const;
  // Starts a new row of the bar's side with the bar and the bars after it
  // in its row (a row break before the bar).
  void BreakDockRow(CControlBar* pBar);
  // Screen rectangles: the space the frame leaves for its view, and the
  // space of the docking sites (the view with the docked bars around it).
  CRect GetViewRect() const;
  CRect GetDockSiteRect() const;
  // The length the visible bars of a docked bar's row share, less the
  // separators between them.
  int GetDockRowSpace(const CControlBar* pBar) const;
  // The side whose docking zone holds the screen point (AFX_IDW_DOCKBAR_*),
  // among the sides in dwAllowed; 0 when the point lies in none.
  UINT DockBarAt(CPoint point, DWORD dwAllowed) const;
  void SetMessageText(const char16_t* text);
  void SetMessageText(UINT nID);
  CControlBar* GetControlBar(UINT nID) const;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnClose() override;
  void PostNcDestroy() override;
  void OnUpdateCmdUIs() override;
  // Runs the update handlers of the frame's bars (docked, floating or plain).
  void UpdateControlBars();
  // The bars in the frame's dock hosts, docked or floating.
  std::vector<CControlBar*> GetHostedBars() const;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  // Where child windows go, and how they are placed (view, bars).
  virtual QWidget* GetContainerWidget() const;
  virtual void AdoptChild(CWnd* pChild);
  QMainWindow* GetMainWindow() const;
  QWidget* GetChildContainer() const override { return GetContainerWidget(); }
  BOOL m_bAutoMenuEnable = TRUE;

 protected:
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  // The lock-key panes stay empty: the lock state is not known on every display.
  void OnUpdateKeyIndicator(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // View/Toolbar and View/Status Bar: the main frame's bar of that id is shown
  // or hidden; its menu entry is ticked while the bar shows.
  void OnBarCheck(UINT nID);
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  // The menu bar filled with the menu shown, now.
  void FillMenuBar();
  DECLARE_MESSAGE_MAP()
  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  CMenu m_menuDefault;
  CMenu* m_pMenuShown = nullptr;
  unsigned m_nMenuRevisionShown = 0;
  bool m_bMenuBarPending = false;   // left for the first show
  UINT m_nIDAccel = 0;
  CString m_strIdleMessage;
  DWORD m_dwDockSides = 0;
 public:
  // The class of the floating frames of this frame's bars (a CMiniDockFrameWnd
  // kind); NULL: CMiniDockFrameWnd itself.
  const CRuntimeClass* m_pFloatingFrameClass = nullptr;
 protected:
  BOOL m_bInRecalcLayout = FALSE;
  BOOL m_bLayoutPosted = FALSE;
  int m_nDockRowBreaks = 0;   // row breaks made so far (a layout that made one lays out again)
  friend class CMDIFrameWnd;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  // Ctrl+F6 / Ctrl+Tab: the next document window (in the order they were
  // opened), and with Shift the one before.
  void MDINext();
  void MDIPrev();
  // Window/Cascade: the windows overlap, each one title bar lower, the
  // active one in front. Window/Tile: they share the area without overlapping,
  // one above the other (or, bVertical, side by side), in lines of about
  // the square root of their number.
  void MDICascade();
  void MDITile(BOOL bVertical);
  // Where document window nIndex goes when it is first restored: cascaded by
  // its index, the same size for every window (area coordinates).
  CRect GetDefaultChildRect(int nIndex) const;
  CFrameWnd* GetActiveFrame() override;
  std::vector<CMDIChildWnd*> GetChildFrames() const;
  QMdiArea* GetMdiArea() const { return m_pArea; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  // Activates the document window of a Window-menu entry (AFX_IDM_FIRST_MDICHILD + i).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateCmdUIs() override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  QWidget* GetContainerWidget() const override;
  // The popup of the shown menu that holds the window arrangement commands, or NULL.
  CMenu* GetWindowMenuPopup() const;
  // Called when the active child's view changes (NULL when none).
  virtual void OnActiveViewChanged(CView* pView) {}
  // The menu shown while no document window is open.
  CMenu* GetDefaultMenu() { return &m_menuDefault; }
  // Called by child frames.
  void OnChildCreated(CMDIChildWnd* pChild);
  void OnChildDestroyed(CMDIChildWnd* pChild);

 protected:
  void UpdateMenuForChild();
  // The Window menu ends with a separator and "&1 title", "&2 title", ... one entry per
  // document window (at most nine), the active one checked; changed only when they differ.
  void RefreshWindowMenu();
  void OnUpdateWindowEntry(CCmdUI* pCmdUI);
  // The Window menu's arrangement commands, and the active document window's
  // system menu (Restore, Minimize, Maximize, Close, Next).
  void OnMDIWindowCmd(UINT nID);
  void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  void OnChildSysCommand(UINT nID);
  void OnUpdateChildSysCommand(CCmdUI* pCmdUI);
  void MDIStep(int nStep);
  DECLARE_MESSAGE_MAP()
  QMdiArea* m_pArea = nullptr;
  CMDIChildWnd* m_pActiveChild = nullptr;
  std::vector<CMDIChildWnd*> m_children;   // creation order
  CMenu* m_pSysMenuHost = nullptr;          // the menu that carries the child's system popup
  BOOL m_bTakingOutChild = FALSE;           // a document window leaves the area: its choices are not followed
  friend class CFrameWnd;
  friend class CMDIChildWnd;
};

// TRUE when the menu's first entry is a maximised document window's system
// popup (which the menu bar does not show as a title of its own).
BOOL HasMdiSystemMenu(CMenu* pMenu);

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();
  // Shows the window restored, at rc (area coordinates), in front.
  void MDIPlace(const CRect& rc);
  void MDIDestroy() { DestroyWindow(); }
  BOOL IsMaximized() const;
  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void SetActiveView(CView* pView, BOOL bNotify = TRUE) override;
  CMenu* GetSharedMenu() const { return m_pSharedMenu; }
  void SetSharedMenu(CMenu* menu) { m_pSharedMenu = menu; }
  BOOL DestroyWindow() override;

  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  QWidget* GetContainerWidget() const override;
  QWidget* GetClientWidget() const override;

 protected:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  CMenu* m_pSharedMenu = nullptr;
  QMainWindow* m_pInner = nullptr;
  BOOL m_bPlaced = FALSE;   // restored once: the area keeps its place since
};
