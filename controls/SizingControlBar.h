// Sizing control bars: bars that dock at any side of a frame or float, whose
// edges the user drags to change their size. Bars docked in one row share
// its length and thickness. CSizingControlBarG adds a gripper band with a
// close button, CSizingControlBarCF a caption band with the bar's title.
#pragma once

#include <vector>

#include "platform/ui/Afx.h"

constexpr DWORD SZBS_EDGELEFT = 0x01, SZBS_EDGERIGHT = 0x02, SZBS_EDGETOP = 0x04, SZBS_EDGEBOTTOM = 0x08,
                SZBS_EDGEALL = 0x0F, SZBS_DRAWEDGES = 0x10, SZBS_FILLCHILD = 0x20;

// --- window-free rules ---------------------------------------------------------------

// One bar of a dock row for the length distribution: a sizing bar with its
// length, minimum length, thickness and keep-size flag, or another bar with
// its fixed length.
struct SizingRowBar {
  bool sizing = true;
  int length = 0;
  int minLength = 0;
  int thickness = 0;
  bool keepSize = false;
};
struct RowDistribution {
  bool aligned = true;   // FALSE: the bar moves to a new row, nothing is aligned
  int breakAt = -1;      // index of the first bar that goes to a new row (-1: none)
};
// Shares the row length L among the row's sizing bars (self: the asking bar's index).
RowDistribution DistributeRowLength(std::vector<SizingRowBar>& row, int self, int rowLength);

// The client rectangle inside a bar's window rectangle at a dock side, and
// the edge that faces the middle of the frame (SZBS_EDGE bit, 0 floating).
DWORD SizingBarInset(RECT& rc, UINT nDockBarID);
// The rectangle of a draggable edge (hit code HTLEFT/HTTOP/HTRIGHT/HTBOTTOM)
// within the window rectangle; FALSE when that edge cannot be dragged.
BOOL SizingEdgeRect(const RECT& window, UINT nHitTest, DWORD dwStyle, BOOL bHorzDocked, int nEdgeWidth, RECT& rc);

class CSizingControlBar;

// The drag of a whole sizing bar: its drag rectangles come from the bar's sizes.
class CSizingBarDockContext : public CDockContext {
 public:
  explicit CSizingBarDockContext(CControlBar* pBar) : CDockContext(pBar) {}
  void StartDrag(CPoint pt) override;
  CRect m_rectDragHorz, m_rectDragVert, m_rectFrameDragHorz, m_rectFrameDragVert;
};

class CSizingControlBar : public CControlBar {
  DECLARE_DYNAMIC(CSizingControlBar)

 public:
  CSizingControlBar();
  ~CSizingControlBar() override;

  virtual BOOL Create(const char16_t* lpszWindowName, CWnd* pParentWnd, UINT nID,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);
  virtual void BeginEdgeDrag(UINT nHitTest, CPoint point);
  virtual void EndEdgeDrag();
  virtual void UpdateEdgeDrag(CPoint point);
  virtual void InvertEdgeTracker();
  virtual void PaintGripper(CDC* pDC, const CRect& rcClient) {}
  virtual void CalcClientInset(CRect& rc, UINT nDockBarID);
  virtual void AlignRowBars();

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void EnableDocking(DWORD dwDockStyle) override;
  BOOL IsFloating() const override { return !IsDockedHorizontally() && !IsDockedVertically(); }
  BOOL IsDockedHorizontally() const { return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM; }
  BOOL IsDockedVertically() const { return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT; }
  BOOL IsTracking() const { return m_bTracking; }
  BOOL GetSizingEdgeRect(const CRect& rcBar, CRect& rcEdge, UINT nHitTest) const;
  // The visible sizing bars of this bar's row, in order.
  std::vector<CSizingControlBar*> CollectRowSizingBars() const;
  BOOL DistributeRowLength(int nLength, BOOL bHorz);
  int GetLength() const { return IsDockedHorizontally() ? m_szHorz.cx : m_szVert.cy; }
  int GetThickness() const { return IsDockedHorizontally() ? m_szHorz.cy : m_szVert.cx; }
  int GetMinLength() const { return IsDockedHorizontally() ? m_szMinHorz.cx : m_szMinVert.cy; }
  int GetMinThickness() const { return IsDockedHorizontally() ? m_szMinHorz.cy : m_szMinVert.cx; }
  void SetLength(int n) { (IsDockedHorizontally() ? m_szHorz.cx : m_szVert.cy) = n; }
  void SetThickness(int n) { (IsDockedHorizontally() ? m_szHorz.cy : m_szVert.cx) = n; }

  DWORD m_dwSCBStyle = 0;
  UINT m_htEdge = 0;
  CSize m_szHorz{125, 125}, m_szVert{125, 125}, m_szFloat{125, 125};
  CSize m_szMinHorz{33, 32}, m_szMinVert{33, 32}, m_szMinFloat{37, 32};
  int m_nTrackPosMin = 0, m_nTrackPosMax = 0, m_nTrackPosOld = 0, m_nTrackEdgeOfs = 0;
  BOOL m_bTracking = FALSE;
  BOOL m_bKeepSize = FALSE;
  BOOL m_bParentSizing = FALSE;
  BOOL m_bDragShowContent = FALSE;
  UINT m_nDockBarID = 0;
  int m_cxEdge = 5;

 protected:
  DECLARE_MESSAGE_MAP()
  int OnCreate(LPCREATESTRUCT lpcs) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnClose() override {}
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcPaintMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcHitTestMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonDownMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcLButtonUpMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  // Hooks of the layers above (the default does nothing / answers as here).
  virtual UINT NcHitTest(CPoint point);
  virtual void OnNcLButtonUpHit(UINT nHitTest, CPoint point) {}
  virtual void OnNcPaintDC(CDC* pDC);
  BOOL IsRowwiseDrag() const;
  void ApplyWindowSize();
};

// The floating frame of sizing bars: the bar's own gripper and close button
// take the caption's place, the frame is sized at its edges and corners, and
// the size the user gives it is the bar's floating size, which the bar takes
// again each time it floats.
class CSCBMiniDockFrameWnd : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CSCBMiniDockFrameWnd)

 public:
  // The sizing bar the frame carries, else NULL.
  CSizingControlBar* GetSizingBar() const;

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  DECLARE_MESSAGE_MAP()
};

// The close button of the gripper band: state and place (no window of its own).
class CSizingBarCloseButton {
 public:
  BOOL bPushed = FALSE;
  BOOL bRaised = FALSE;
  CPoint ptOrg{0, 0};
  CRect GetRect() const { return CRect(ptOrg.x, ptOrg.y, ptOrg.x + 11, ptOrg.y + 11); }
  void Paint(CDC* pDC) const;
};

class CSizingControlBarG : public CSizingControlBar {
  DECLARE_DYNAMIC(CSizingControlBarG)

 public:
  virtual BOOL ShowsGripper() const { return TRUE; }
  void CalcClientInset(CRect& rc, UINT nDockBarID) override;
  void PaintGripper(CDC* pDC, const CRect& rcClient) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  int m_cyGripper = 12;
  CSizingBarCloseButton m_biHide;

 protected:
  UINT NcHitTest(CPoint point) override;
  void OnNcLButtonUpHit(UINT nHitTest, CPoint point) override;
};

class CSizingControlBarCF : public CSizingControlBarG {
  DECLARE_DYNAMIC(CSizingControlBarCF)

 public:
  CSizingControlBarCF();
  void PaintGripper(CDC* pDC, const CRect& rcClient) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // The caption band of the client rectangle (window coordinates).
  CRect CaptionBandRect(const CRect& rcClient) const;
  // The smallest client height of a bar docked at the top or bottom whose
  // caption, drawn up its side, shows whole.
  int CaptionFitHeight();

  BOOL m_bActive = FALSE;
  CString m_sFontFace;
};

// A caption band in the inactive (or active) caption colours, with the
// system's gradient when it is on, and its text in the caption font of the
// face: along the band, or up it when bUpwards (a band standing upright).
void PaintCaptionBand(CDC* pDC, const CRect& band, BOOL bUpwards, BOOL bActive, const CString& face,
                      const CString& text);
// "Tahoma" when that family is installed, else "Arial".
CString CaptionFontFace();

// The system settings the bars follow: whether windows show their contents
// while they are dragged, and whether captions are drawn as a gradient.
BOOL AfxDragFullWindows();
BOOL AfxGradientCaptions();
// Whether the simulation's Power button is held down: the close buttons of
// the bars do not react meanwhile. The shell installs the query.
void SetBarPowerButtonQuery(BOOL (*query)());
BOOL BarPowerButtonHeld();
