// The docking tab bar that hosts the toolbox: CCJControlBar docks at one side
// and changes its docked width (or height) by the sizing edge that faces the
// frame's middle; CCJTabCtrlBar holds a tab control (tabs at the bottom) and
// one view per tab, of which only the selected one is shown.
#pragma once

#include <list>

#include "platform/ui/Afx.h"

class CCJControlBar : public CControlBar {
  DECLARE_DYNAMIC(CCJControlBar)

 public:
  CCJControlBar();
  virtual BOOL Create(CWnd* pParentWnd, UINT nID, const char16_t* lpszWindowName, int cx, int cy, DWORD dwStyle);
  BOOL IsFloating() const override { return !IsDockedTopBottom() && !IsDockedLeftRight(); }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  CImageList* SetButtonImageList(CImageList* pImageList);
  BOOL IsDockedTopBottom() const { return m_nParentId == AFX_IDW_DOCKBAR_TOP || m_nParentId == AFX_IDW_DOCKBAR_BOTTOM; }
  BOOL IsDockedLeftRight() const { return m_nParentId == AFX_IDW_DOCKBAR_LEFT || m_nParentId == AFX_IDW_DOCKBAR_RIGHT; }
  // A client point in window coordinates.
  CPoint ClientToWindowPoint(CPoint pt) const;

  BOOL m_bFrameChanging = FALSE;
  BOOL m_bDragging = FALSE;
  int m_nEdgeWidth = 6;
  UINT m_nParentId = 0;
  CSize m_sizeMinDocked{32, 32};
  CSize m_sizeHorzDocked{200, 200};
  CSize m_sizeVertDocked{200, 200};
  CRect m_rectEdge{0, 0, 0, 0};
  CRect m_rectDrag{0, 0, 0, 0};
  CPoint m_ptDragStart{0, 0};
  CImageList* m_pButtonImages = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint() override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override {}
  void OnLButtonDblClk(UINT nFlags, CPoint point) override {}
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcPaintMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcHitTestMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDownMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  virtual void OnBarWindowPosChanged() {}
  void BeginEdgeDrag();
  void EndEdgeDrag(BOOL bAccept);
  void PaintGripper(CDC* pDC);

 public:
  // Where the bar's title is drawn, in client coordinates (docked only).
  CRect GetCaptionBandRect() const;
};

// A palette page hosted in a tab: told when its tab becomes the selected one.
class CTabPageHook {
 public:
  virtual ~CTabPageHook() = default;
  // The page shows the category of tab nTab with nothing picked.
  virtual void OnTabShown(int nTab) = 0;
};

struct TabViewItem {
  CWnd* pWnd = nullptr;
  char16_t szLabel[16] = {};
};

class CCJTabCtrlBar : public CCJControlBar {
  DECLARE_DYNAMIC(CCJTabCtrlBar)

 public:
  CCJTabCtrlBar();
  ~CCJTabCtrlBar() override;
  // Adds a tab whose view is made from the run-time class (a CWnd).
  BOOL AddView(const char16_t* lpszLabel, const CRuntimeClass* pViewClass, CCreateContext* pContext = nullptr);
  // Adds a tab holding a window the caller made as a child of this bar.
  BOOL AddWindow(const char16_t* lpszLabel, CWnd* pWnd);
  CImageList* SetTabImageList(CImageList* pImageList);
  CWnd* GetActiveView() const { return m_pShownView; }
  CWnd* GetView(int nView) const;
  int GetTabCount() const { return static_cast<int>(m_tabItems.size()); }
  CString GetTabLabel(int nView) const;
  // The width of all tabs side by side: what the tab control needs to show
  // every one of them whole.
  int GetTabsWidth() const;
  void ShowTab(int nNewTab);
  int GetShownTab() const { return m_nShownTab; }
  CTabCtrl& GetTabCtrl() { return m_tabs; }

  CFont m_font;   // the tabs' font, kept as long as the tab control
  CTabCtrl m_tabs;
  int m_nShownTab = 0;
  CWnd* m_pShownView = nullptr;
  std::list<TabViewItem*> m_tabItems;

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnDestroy() override;
  void OnNcLButtonUp(UINT nHitTest, CPoint point) override;
  void OnSelChange(NMHDR* pNotify, LRESULT* pResult);
  void OnSize(UINT nType, int cx, int cy) override;
  void OnBarWindowPosChanged() override;
  void LayoutTabs();
  void FreeItems();
};

// Ends a held Power button of a running simulation when a button is released
// over the toolbox's frame; installed by the shell.
void SetTabBarButtonUpHook(void (*hook)());
