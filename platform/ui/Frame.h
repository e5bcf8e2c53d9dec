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

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  DWORD m_dwBarStyle = 0;
  void SetBarStyle(DWORD style) { m_dwBarStyle = style; }
  DWORD GetBarStyle() const { return m_dwBarStyle; }
  void EnableDocking(DWORD) {}
  // Runs the update handlers of the bar's items through the target (a frame).
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}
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
  void SetTitle(const CString& title) { m_strTitle = title; }
  const CString& GetTitle() const { return m_strTitle; }
  CMenu* GetMenu() const override { return m_pMenuShown; }
  virtual void SetMenu(CMenu* pMenu);
  void DrawMenuBar();
  BOOL LoadAccelTable(UINT nID);
  BOOL TranslateAccelerator(MSG* pMsg);
  void EnableDocking(DWORD) {}
  void DockControlBar(CControlBar*, UINT = 0) {}
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void RecalcLayout() {}
  void SetMessageText(const char16_t* text);
  void SetMessageText(UINT nID);
  CControlBar* GetControlBar(UINT nID) const;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnClose() override;
  void PostNcDestroy() override;
  void OnUpdateCmdUIs() override;
  int OnCreate(LPCREATESTRUCT lpcs) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  // Where child windows go, and how they are placed (view, bars).
  virtual QWidget* GetContainerWidget() const;
  virtual void AdoptChild(CWnd* pChild);
  QMainWindow* GetMainWindow() const;
  BOOL m_bAutoMenuEnable = TRUE;

 protected:
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  // The lock-key panes stay empty: the lock state is not known on every display.
  void OnUpdateKeyIndicator(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  CMenu m_menuDefault;
  CMenu* m_pMenuShown = nullptr;
  unsigned m_nMenuRevisionShown = 0;
  UINT m_nIDAccel = 0;
  CString m_strIdleMessage;
  friend class CMDIFrameWnd;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDINext();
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
  DECLARE_MESSAGE_MAP()
  QMdiArea* m_pArea = nullptr;
  CMDIChildWnd* m_pActiveChild = nullptr;
  std::vector<CMDIChildWnd*> m_children;   // creation order
  CMenu* m_pSysMenuHost = nullptr;          // the menu that carries the child's system popup
  friend class CFrameWnd;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  void MDIMaximize();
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
};
