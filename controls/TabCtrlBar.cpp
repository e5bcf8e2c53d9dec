/*
 * Implements a dock bar that can be resized by dragging one edge, and a tabbed version that shows
 * one page window at a time. The dock bar ID read into m_nParentId decides the side, and with it
 * the sizing edge, cursor, drag axis and page layout. A drag runs from the non-client button press
 * through captured mouse moves to EndEdgeDrag, which stores a new docked size and asks the frame
 * for a layout; CalcFixedLayout then reports that size. In the tabbed bar, a page's position in
 * m_tabItems must equal its index in the tab control, because selection looks pages up by that
 * number.
 */
#include "controls/TabCtrlBar.h"

#include <algorithm>

#include "controls/SizingControlBar.h"

IMPLEMENT_DYNAMIC(CCJControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CCJTabCtrlBar, CCJControlBar)

namespace {
// Shared by the control's creation and the TCN_SELCHANGE map entry; if the two differed, tab
// clicks would never reach OnSelChange.
constexpr UINT kTabCtrlId = 1000;
void (*g_buttonUpHook)() = nullptr;
}  // namespace

// One hook serves every tab bar; passing null removes it, since OnNcLButtonUp tests it before
// calling.
void SetTabBarButtonUpHook(void (*hook)()) { g_buttonUpHook = hook; }

// --- CCJControlBar -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCJControlBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CCJControlBar::OnWindowPosChanged)
  ON_MESSAGE(WM_NCCALCSIZE, &CCJControlBar::OnNcCalcSize)
  ON_MESSAGE(WM_NCPAINT, &CCJControlBar::OnNcPaintMsg)
  ON_MESSAGE(WM_NCHITTEST, &CCJControlBar::OnNcHitTestMsg)
  ON_MESSAGE(WM_NCLBUTTONDOWN, &CCJControlBar::OnNcLButtonDownMsg)
  ON_MESSAGE(WM_CAPTURECHANGED, &CCJControlBar::OnCaptureChanged)
END_MESSAGE_MAP()

CCJControlBar::CCJControlBar() { m_bNonClient = TRUE; }

// The window starts as an empty rectangle, and cx and cy become the docked sizes for both
// orientations. Only the child and visible bits go to CreateEx; the CBRS bits are kept in
// m_dwBarStyle.
BOOL CCJControlBar::Create(CWnd* pParentWnd, UINT nID, const char16_t* lpszWindowName, int cx, int cy,
                           DWORD dwStyle) {
  m_dwBarStyle = dwStyle & CBRS_ALL;
  m_sizeHorzDocked = m_sizeVertDocked = CSize(cx, cy);
  return CreateEx(0, nullptr, lpszWindowName, dwStyle & (WS_CHILD | WS_VISIBLE), RECT{0, 0, 0, 0}, pParentWnd, nID);
}

// The bar only stores the pointer and never deletes the list, so the caller keeps ownership; the
// previous list is handed back.
CImageList* CCJControlBar::SetButtonImageList(CImageList* pImageList) {
  CImageList* old = m_pButtonImages;
  m_pButtonImages = pImageList;
  return old;
}

// Across the docking side the bar takes its stored docked size. Along it, the length is 32767 when
// stretched, otherwise 4 more than the frame's site or view. Without a frame those rectangles are
// empty and the length is 4.
CSize CCJControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CFrameWnd* frame = GetDockingFrame();
  CRect site = frame ? frame->GetDockSiteRect() : CRect(0, 0, 0, 0);
  CRect view = frame ? frame->GetViewRect() : CRect(0, 0, 0, 0);
  if (bHorz) return CSize(bStretch ? 32767 : site.Width() + 4, m_sizeHorzDocked.cy);
  return CSize(m_sizeVertDocked.cx, bStretch ? 32767 : view.Height() + 4);
}

CSize CCJControlBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (nLength == -1 && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) && GetDockingFrame()) GetDockingFrame()->DelayRecalcLayout();
  return CalcFixedLayout(static_cast<BOOL>(dwMode & LM_STRETCH), static_cast<BOOL>(dwMode & LM_HORZ));
}

void CCJControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// The dock bar ID is read again first because the bar may have moved to another side, and
// everything below depends on it. m_bFrameChanging stops a nested position message from starting a
// second non-client recalculation.
LRESULT CCJControlBar::OnWindowPosChanged(WPARAM, LPARAM) {
  m_nParentId = GetDockBarID();
  if (!m_bFrameChanging) {
    m_bFrameChanging = TRUE;
    RecalcNonClient();
    m_bFrameChanging = FALSE;
  }
  OnBarWindowPosChanged();
  Invalidate(TRUE);
  return 0;
}

// Splits the window into client area and sizing edge, the edge lying on the side that faces the
// frame's middle. For a 400 by 200 bar docked at the top with an edge width of 6, m_rectEdge
// becomes (1, 193, 399, 199) and the client loses 8 at the bottom and 2 on the other sides. A
// floating bar gets an empty edge, so it is neither painted nor hit.
LRESULT CCJControlBar::OnNcCalcSize(WPARAM, LPARAM lParam) {
  auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  m_nParentId = GetDockBarID();
  CRect window(p->rgrc[0]);
  m_rectEdge = CRect(0, 0, window.Width(), window.Height());
  m_rectEdge.DeflateRect(1, 1);
  CRect& rc = *reinterpret_cast<CRect*>(&p->rgrc[0]);
  DWORD borders = CBRS_BORDER_ANY;
  int e = m_nEdgeWidth;
  switch (m_nParentId) {
    case AFX_IDW_DOCKBAR_TOP:
      rc.DeflateRect(2, 2, 2, e + 2);
      m_rectEdge.top = m_rectEdge.bottom - e;
      borders &= ~CBRS_BORDER_BOTTOM;
      break;
    case AFX_IDW_DOCKBAR_BOTTOM:
      rc.DeflateRect(2, e + 2, 2, 2);
      m_rectEdge.bottom = m_rectEdge.top + e;
      borders &= ~CBRS_BORDER_TOP;
      break;
    case AFX_IDW_DOCKBAR_LEFT:
      rc.DeflateRect(2, 2, e + 2, 6);
      m_rectEdge.left = m_rectEdge.right - e;
      borders &= ~CBRS_BORDER_RIGHT;
      break;
    case AFX_IDW_DOCKBAR_RIGHT:
      rc.DeflateRect(e + 2, 2, 2, 6);
      m_rectEdge.right = m_rectEdge.left + e;
      borders &= ~CBRS_BORDER_LEFT;
      break;
    default: m_rectEdge = CRect(0, 0, 0, 0); break;
  }
  m_dwBarStyle = (m_dwBarStyle & ~CBRS_BORDER_ANY) | borders;
  return 0;
}

// Here lParam is read as a CDC pointer, and nothing is painted when it is null. Coordinates start
// at the window's corner, as those of m_rectEdge do.
LRESULT CCJControlBar::OnNcPaintMsg(WPARAM, LPARAM lParam) {
  auto* dc = reinterpret_cast<CDC*>(lParam);
  if (!dc) return 0;
  CRect rc;
  GetWindowRect(&rc);
  dc->FillSolidRect(0, 0, rc.Width(), rc.Height(), GetSysColor(COLOR_BTNFACE));
  if (!m_rectEdge.IsRectEmpty())
    dc->Draw3dRect(&m_rectEdge, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  return 0;
}

LRESULT CCJControlBar::OnNcHitTestMsg(WPARAM, LPARAM lParam) {
  if (IsFloating()) return HTCLIENT;
  CRect rc;
  GetWindowRect(&rc);
  // The hit point arrives in screen coordinates and must be made window-relative to compare with
  // m_rectEdge. The macros keep the sign, which matters on monitors left of or above the primary
  // one.
  CPoint pt(GET_X_LPARAM(lParam) - rc.left, GET_Y_LPARAM(lParam) - rc.top);
  return m_rectEdge.PtInRect(pt) ? HTSIZE : HTCLIENT;
}

BOOL CCJControlBar::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (nHitTest != HTSIZE || m_bDragging) return FALSE;
  ::SetCursor(LoadStandardCursor(IsDockedTopBottom() ? IDC_SIZENS : IDC_SIZEWE));
  return TRUE;
}

LRESULT CCJControlBar::OnNcLButtonDownMsg(WPARAM wParam, LPARAM) {
  if (wParam == HTSIZE && !IsFloating() && !m_bDragging) BeginEdgeDrag();
  return 0;
}

// The start point is taken from m_rectEdge before m_rectDrag is shortened. That trimming shifts
// only the vertical centre, which a side-docked bar never uses.
void CCJControlBar::BeginEdgeDrag() {
  SetCapture();
  RedrawWindow();
  m_ptDragStart = m_rectEdge.CenterPoint();
  m_bDragging = TRUE;
  m_rectDrag = m_rectEdge;
  if (!IsDockedTopBottom()) m_rectDrag.bottom -= 4;
}

// Undoes the insets of OnNcCalcSize. Only at the right and bottom does the edge lie before the
// client area: docked right with an edge width of 6, client (0, 0) is window (8, 2).
CPoint CCJControlBar::ClientToWindowPoint(CPoint pt) const {
  pt.x += 2;
  pt.y += 2;
  if (m_nParentId == AFX_IDW_DOCKBAR_RIGHT) pt.x += m_nEdgeWidth;
  if (m_nParentId == AFX_IDW_DOCKBAR_BOTTOM) pt.y += m_nEdgeWidth;
  return pt;
}

// Moves only m_rectDrag, centring it on the pointer along one axis; the bar itself keeps its size
// until EndEdgeDrag.
void CCJControlBar::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging || IsFloating()) return;
  CPoint pt = ClientToWindowPoint(point);
  CPoint centre = m_rectDrag.CenterPoint();
  if (IsDockedTopBottom()) {
    if (pt.y != centre.y) m_rectDrag.OffsetRect(0, pt.y - centre.y);
  } else if (pt.x != centre.x) {
    m_rectDrag.OffsetRect(pt.x - centre.x, 0);
  }
}

void CCJControlBar::OnLButtonUp(UINT, CPoint) {
  if (m_bDragging) EndEdgeDrag(TRUE);
}

// Losing the capture to another window cancels the drag and leaves the docked size as it was.
LRESULT CCJControlBar::OnCaptureChanged(WPARAM, LPARAM lParam) {
  if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd) EndEdgeDrag(FALSE);
  return 0;
}

void CCJControlBar::EndEdgeDrag(BOOL bAccept) {
  // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; with the flag still set,
  // OnCaptureChanged would enter here again as a cancel.
  m_bDragging = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  if (!bAccept) return;
  CFrameWnd* frame = GetDockingFrame();
  CRect client(0, 0, 0, 0);
  if (frame) frame->GetClientRect(&client);
  bool horz = IsDockedTopBottom();
  int size = horz ? m_sizeHorzDocked.cy : m_sizeVertDocked.cx;
  int largest = size + (horz ? client.Height() : client.Width());
  int smallest = horz ? m_sizeMinDocked.cy : m_sizeMinDocked.cx;
  CPoint centre = m_rectDrag.CenterPoint();
  // The sign follows the side, so that dragging towards the frame's middle enlarges the bar.
  // Docked left at width 200, a move from x 195 to 245 gives 250; docked right, the same move
  // gives 150.
  switch (m_nParentId) {
    case AFX_IDW_DOCKBAR_TOP: size += centre.y - m_ptDragStart.y; break;
    case AFX_IDW_DOCKBAR_BOTTOM: size += m_ptDragStart.y - centre.y; break;
    case AFX_IDW_DOCKBAR_LEFT: size += centre.x - m_ptDragStart.x; break;
    default: size += m_ptDragStart.x - centre.x; break;
  }
  // The minimum is applied last, so it wins if the two limits conflict.
  size = std::max(std::min(size, largest), smallest);
  (horz ? m_sizeHorzDocked.cy : m_sizeVertDocked.cx) = size;
  if (frame) frame->DelayRecalcLayout();
}

void CCJControlBar::OnPaint() {
  CPaintDC dc(this);
  PaintGripper(&dc);
}

void CCJControlBar::PaintGripper(CDC* pDC) {
  if (IsFloating()) return;
  // A caption band with the bar's title where the grip lines would be: along
  // the top of a bar docked at a side, up the left of one docked at the top
  // or bottom.
  PaintCaptionBand(pDC, GetCaptionBandRect(), IsDockedTopBottom(), FALSE, CaptionFontFace(), GetWindowText());
}

// The band is 13 pixels thick, and LayoutTabs leaves room for it. The lower bound of 4 gives an
// empty rectangle instead of an inverted one in a tiny bar.
CRect CCJControlBar::GetCaptionBandRect() const {
  CRect rc;
  GetClientRect(&rc);
  if (IsDockedTopBottom()) return CRect(3, 4, 16, std::max(4, rc.Height() - 4));
  return CRect(4, 4, std::max(4, rc.Width() - 4), 17);
}

// --- CCJTabCtrlBar -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCJTabCtrlBar, CCJControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCLBUTTONUP()
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, kTabCtrlId, &CCJTabCtrlBar::OnSelChange)
END_MESSAGE_MAP()

CCJTabCtrlBar::CCJTabCtrlBar() = default;
CCJTabCtrlBar::~CCJTabCtrlBar() { FreeItems(); }

// Deletes the records but not the page windows they point to. Clearing the list lets both
// OnDestroy and the destructor call this.
void CCJTabCtrlBar::FreeItems() {
  for (TabViewItem* item : m_tabItems) delete item;
  m_tabItems.clear();
}

int CCJTabCtrlBar::OnCreate(LPCREATESTRUCT) {
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | TCS_TOOLTIPS | TCS_BOTTOM, RECT{0, 0, 0, 0}, this, kTabCtrlId)) return -1;
  // The tabs name their pages in the system's font for controls.
  if (m_font.CreateStockObject(DEFAULT_GUI_FONT)) m_tabs.SetFont(&m_font, TRUE);
  return 0;
}

void CCJTabCtrlBar::OnDestroy() { FreeItems(); }

void CCJTabCtrlBar::OnNcLButtonUp(UINT, CPoint) {
  if (g_buttonUpHook) g_buttonUpHook();
}

BOOL CCJTabCtrlBar::AddView(const char16_t* lpszLabel, const CRuntimeClass* pViewClass, CCreateContext* pContext) {
  if (!pViewClass) return FALSE;
  CObject* obj = nullptr;
  try {
    obj = pViewClass->CreateObject();
  } catch (...) {
    obj = nullptr;
  }
  auto* view = dynamic_cast<CWnd*>(obj);
  if (!view) {
    // The class made an object that is not a CWnd, so it is still owned here; deleting null is
    // harmless when creation failed.
    delete obj;
    return FALSE;
  }
  CCreateContext none;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 0, 0}, this, 0,
                    pContext ? pContext : &none)) {
    return FALSE;   // a view deletes itself when its window cannot be made
  }
  return AddWindow(lpszLabel, view);
}

BOOL CCJTabCtrlBar::AddWindow(const char16_t* lpszLabel, CWnd* pWnd) {
  if (!pWnd || !pWnd->m_hWnd) return FALSE;
  auto* item = new TabViewItem;
  item->pWnd = pWnd;
  CString label(lpszLabel ? lpszLabel : u"");
  // Copies at most 15 characters into the zero-filled array of 16, so a terminator remains:
  // "Semiconductor Parts" becomes "Semiconductor P".
  std::copy_n(label.GetString(), std::min(label.GetLength(), 15), item->szLabel);
  // The first page becomes the shown one, matching the initial m_nShownTab of 0; later pages start
  // disabled and hidden.
  if (m_tabItems.empty()) m_pShownView = pWnd;
  m_tabItems.push_back(item);
  int index = static_cast<int>(m_tabItems.size()) - 1;
  if (index > 0) {
    pWnd->EnableWindow(FALSE);
    pWnd->ShowWindow(SW_HIDE);
  }
  TCITEM tci;
  tci.mask = TCIF_TEXT | TCIF_IMAGE;
  tci.pszText = item->szLabel;
  // The tab's image has the same index as the tab, so the image list must follow the order in
  // which pages are added.
  tci.iImage = index;
  m_tabs.InsertItem(index, &tci);
  LayoutTabs();
  return TRUE;
}

CImageList* CCJTabCtrlBar::SetTabImageList(CImageList* pImageList) { return m_tabs.SetImageList(pImageList); }

CWnd* CCJTabCtrlBar::GetView(int nView) const {
  if (nView < 0 || nView >= static_cast<int>(m_tabItems.size())) return nullptr;
  auto it = m_tabItems.begin();
  std::advance(it, nView);
  return (*it)->pWnd;
}

CString CCJTabCtrlBar::GetTabLabel(int nView) const {
  if (nView < 0 || nView >= static_cast<int>(m_tabItems.size())) return CString();
  auto it = m_tabItems.begin();
  std::advance(it, nView);
  return CString((*it)->szLabel);
}

int CCJTabCtrlBar::GetTabsWidth() const {
  int nWidth = 0;
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    CRect rc;
    if (m_tabs.GetItemRect(i, &rc)) nWidth += rc.Width();
  }
  return nWidth;
}

// An unknown index returns before the old page is hidden, so the bar is not left blank. The new
// page is enabled before SetFocus because a disabled window cannot take the focus.
void CCJTabCtrlBar::ShowTab(int nNewTab) {
  if (nNewTab == -1 || nNewTab == m_nShownTab) return;
  CWnd* next = GetView(nNewTab);
  if (!next) return;
  if (m_nShownTab != -1)
    if (CWnd* old = GetView(m_nShownTab)) {
      old->EnableWindow(FALSE);
      old->ShowWindow(SW_HIDE);
    }
  next->EnableWindow(TRUE);
  next->ShowWindow(SW_SHOW);
  next->SetFocus();
  m_nShownTab = nNewTab;
  m_pShownView = next;
  m_tabs.SetCurSel(nNewTab);
}

// The control has already changed its selection when this arrives. The page is told even if
// ShowTab found nothing to change, and before the main window gets its message. The cast succeeds
// only for pages that also derive from CTabPageHook.
void CCJTabCtrlBar::OnSelChange(NMHDR*, LRESULT* pResult) {
  int n = m_tabs.GetCurSel();
  ShowTab(n);
  if (auto* page = dynamic_cast<CTabPageHook*>(GetView(n))) {
    page->OnTabShown(n);
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_TOOLBOX_SELECT, 0, 0);
  }
  Invalidate(TRUE);
  if (pResult) *pResult = 0;
}

void CCJTabCtrlBar::OnBarWindowPosChanged() { LayoutTabs(); }

void CCJTabCtrlBar::OnSize(UINT, int, int) {
  // A size the frame or the user gave the docked bar is the size it keeps.
  CRect rc;
  GetWindowRect(&rc);
  // Sizes seen during a drag are ignored, as EndEdgeDrag computes the new one, and an empty window
  // must not overwrite the stored size.
  if (!m_bDragging && rc.Width() > 0 && rc.Height() > 0) {
    if (IsDockedLeftRight()) m_sizeVertDocked.cx = rc.Width();
    else if (IsDockedTopBottom()) m_sizeHorzDocked.cy = rc.Height();
  }
  LayoutTabs();
}

// Positions the tab control and all pages, hidden ones included, so ShowTab needs no layout. It
// can run before the tab control exists, hence the first test.
void CCJTabCtrlBar::LayoutTabs() {
  if (!m_hWnd || !m_tabs.m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  int w = rc.Width(), h = rc.Height();
  CRect tab, view;
  // Each case leaves 24 pixels below the page for the tabs. Floating at 300 by 200, the tab
  // control ends at y 198 and the page at 174. The docked cases also leave space for the caption
  // band, at the left or at the top.
  if (IsFloating()) {
    tab = CRect(5, 5, 5 + w - 10, 5 + h - 7);
    view = CRect(8, 8, 8 + w - 16, 8 + h - 34);
  } else if (IsDockedTopBottom()) {
    tab = CRect(17, 5, 17 + w - 25, 5 + h - 17);
    view = CRect(20, 8, 20 + w - 31, 8 + h - 44);
  } else {
    tab = CRect(5, 20, 5 + w - 17, 20 + h - 31);
    view = CRect(8, 23, 8 + w - 23, 23 + h - 58);
  }
  m_tabs.MoveWindow(tab.left, tab.top, std::max(0, tab.Width()), std::max(0, tab.Height()));
  for (TabViewItem* item : m_tabItems)
    if (item->pWnd && item->pWnd->m_hWnd)
      item->pWnd->MoveWindow(view.left, view.top, std::max(0, view.Width()), std::max(0, view.Height()));
}
