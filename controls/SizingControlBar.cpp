/*
 * Docks, sizes and paints bars that share a row, remembering a separate size for horizontal,
 * vertical and floating placement. WM_NCCALCSIZE works out the edge flags and the client inset,
 * which hit testing and painting then read. Pressing an edge starts a drag that changes the sizes
 * of the row's bars and asks the frame for a new layout. When the frame itself resizes,
 * CalcDynamicLayout marks the bar and CalcFixedLayout shares out the row. The derived classes add
 * a gripper with a close button, and a caption band in the gripper's place.
 */
#include "controls/SizingControlBar.h"

#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CSizingControlBarG, CSizingControlBar)
IMPLEMENT_DYNAMIC(CSizingControlBarCF, CSizingControlBarG)
IMPLEMENT_DYNCREATE(CSCBMiniDockFrameWnd, CMiniDockFrameWnd)

namespace {
// While no query is set, BarPowerButtonHeld answers FALSE and the close button stays usable.
BOOL (*g_powerQuery)() = nullptr;
// The product is formed in 64 bits so that it cannot overflow, and half the divisor is added to
// round; a zero divisor gives -1.
int MulDiv(int a, int b, int c) { return c ? static_cast<int>((static_cast<long long>(a) * b + c / 2) / c) : -1; }
}  // namespace

// Windows here always show their contents while dragged, and captions have gradients.
BOOL AfxDragFullWindows() { return TRUE; }
BOOL AfxGradientCaptions() { return TRUE; }
void SetBarPowerButtonQuery(BOOL (*query)()) { g_powerQuery = query; }
BOOL BarPowerButtonHeld() { return g_powerQuery ? g_powerQuery() : FALSE; }

// --- window-free rules ---------------------------------------------------------------

RowDistribution DistributeRowLength(std::vector<SizingRowBar>& row, int self, int rowLength) {
  RowDistribution r;
  // Neighbours overlap by 2, so each bar uses its length less 2, and the row needs 2 more at its
  // end. Two bars with minimums 50 and 60 need 2 + 48 + 58 = 108.
  int needed = 2, available = rowLength, actual = 0, thickness = 0;
  size_t end = row.size();
  for (size_t i = 0; i < row.size(); ++i) {
    SizingRowBar& b = row[i];
    // A sizing bar can shrink, so its minimum decides whether it fits; a fixed bar counts with its
    // full length.
    int len = b.sizing ? b.minLength : b.length;
    needed += len - 2;
    if (needed > rowLength) {
      // The row overflows before the asking bar is reached: no length is changed, and the break
      // after this bar moves the later ones to a new row.
      if (static_cast<int>(i) < self) {
        r.aligned = false;
        r.breakAt = static_cast<int>(i) + 1;
        return r;
      }
      if (static_cast<int>(i) == self) {
        // The asking bar takes its minimum; the bars after it, which cannot
        // fit beside it either, start a new row.
        b.length = b.minLength;
        if (i + 1 < row.size()) r.breakAt = static_cast<int>(i) + 1;
        return r;
      }
      // A bar after the asking one does not fit: the row is cut before it, and only the bars up to
      // here share the length.
      r.breakAt = static_cast<int>(i);
      end = i;
      break;
    }
    if (b.sizing) {
      actual += b.length - 2;
      thickness = std::max(thickness, b.thickness);
    } else {
      available -= len - 2;
    }
  }
  std::vector<SizingRowBar*> bars;
  for (size_t i = 0; i < end; ++i)
    if (row[i].sizing) bars.push_back(&row[i]);
  // What the sizing bars must gain or, if negative, lose. For a row of 200 with bars of 90 and
  // 100, actual is 88 + 98 = 186, so delta is 14 and they end at 97 and 107.
  int delta = available - actual;
  // A lone bar takes the whole difference at once. It cannot fall below its minimum, because the
  // fitting test above has already reserved that much.
  if (bars.size() == 1) {
    if (delta != 0) {
      bars[0]->keepSize = false;
      bars[0]->length += delta;
    }
    return r;
  }
  // The bars of a row share the thickness of the thickest one.
  for (SizingRowBar* b : bars) b->thickness = thickness;
  // Length is dealt out one pixel per bar in turn. With delta -5, bars of 52 and 100 and minimums
  // of 50, the first stops at 50 after two rounds and the second ends at 97.
  while (delta != 0) {
    int before = delta;
    bool changed;
    do {
      changed = false;
      for (SizingRowBar* b : bars) {
        // Bars marked keepSize sit out the first pass, so the others absorb the change if they
        // can.
        if ((b->length <= b->minLength && delta < 0) || b->keepSize) continue;
        int step = delta > 0 ? 1 : -1;
        b->length += step;
        delta -= step;
        changed = true;
        if (delta == 0) break;
      }
    } while (changed && delta != 0);
    bool kept = false;
    // Clearing the marks lets the kept bars join in the next pass when some length is still left
    // over. It also limits the mark to one sharing.
    for (SizingRowBar* b : bars) {
      kept = kept || b->keepSize;
      b->keepSize = false;
    }
    if (delta == before && !kept) break;   // nothing can absorb the rest
  }
  return r;
}

DWORD SizingBarInset(RECT& rc, UINT nDockBarID) {
  // Room for the border and the sizing edge, larger when docked. A bar of 200 x 300 docked at the
  // left gets the client (5, 5, 195, 295).
  rc.left += 3;
  rc.top += 5;
  rc.right -= 3;
  rc.bottom -= 3;
  if (nDockBarID != AFX_IDW_DOCKBAR_FLOAT) {
    rc.left += 2;
    rc.right -= 2;
    rc.bottom -= 2;
  }
  // The returned edge is the one facing away from the dock bar's side of the frame, where a drag
  // changes the row's thickness. A floating bar gets none.
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return SZBS_EDGEBOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return SZBS_EDGERIGHT;
    case AFX_IDW_DOCKBAR_RIGHT: return SZBS_EDGELEFT;
    case AFX_IDW_DOCKBAR_BOTTOM: return SZBS_EDGETOP;
    default: return 0;
  }
}

BOOL SizingEdgeRect(const RECT& window, UINT nHitTest, DWORD dwStyle, BOOL bHorz, int w, RECT& rc) {
  rc = window;
  // Drawn edges lie one pixel inside the window, so the hit area moves in with them.
  if (dwStyle & SZBS_DRAWEDGES) {
    rc.left += 1;
    rc.top += 1;
    rc.right -= 1;
    rc.bottom -= 1;
  }
  switch (nHitTest) {
    case HTLEFT:
      if (!(dwStyle & SZBS_EDGELEFT)) return FALSE;
      rc.right = rc.left + w;
      // Along a horizontal row the top and bottom edges run the full width and the side edges stop
      // w short of both ends, so a corner belongs to one edge. In a vertical row it is the other
      // way round.
      if (bHorz) { rc.top += w; rc.bottom -= w; }
      return TRUE;
    case HTRIGHT:
      if (!(dwStyle & SZBS_EDGERIGHT)) return FALSE;
      rc.left = rc.right - w;
      if (bHorz) { rc.top += w; rc.bottom -= w; }
      return TRUE;
    case HTTOP:
      if (!(dwStyle & SZBS_EDGETOP)) return FALSE;
      rc.bottom = rc.top + w;
      if (!bHorz) { rc.left += w; rc.right -= w; }
      return TRUE;
    case HTBOTTOM:
      if (!(dwStyle & SZBS_EDGEBOTTOM)) return FALSE;
      rc.top = rc.bottom - w;
      if (!bHorz) { rc.left += w; rc.right -= w; }
      return TRUE;
    default: return FALSE;
  }
}

// --- the dock context ----------------------------------------------------------------

void CSizingBarDockContext::StartDrag(CPoint pt) {
  // For a bar of another type the rectangles are left as they are and the base class starts the
  // drag.
  auto* bar = dynamic_cast<CSizingControlBar*>(m_pBar);
  if (bar) {
    CRect rc;
    bar->GetWindowRect(&rc);
    CPoint org(rc.left, rc.top);
    auto place = [&](CSize s) { return CRect(org.x, org.y, org.x + s.cx, org.y + s.cy); };
    // The length passed is 0 rather than -1, because -1 would mark the bar as being sized by its
    // parent.
    m_rectDragHorz = place(bar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK));
    m_rectDragVert = place(bar->CalcDynamicLayout(0, LM_VERTDOCK));
    m_rectFrameDragHorz = place(bar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH));
    m_rectFrameDragVert = m_rectFrameDragHorz;
    // Each outline is shifted just far enough to hold the pointer. For an outline from 0 to 200
    // and a pointer at 250 the shift is 51, since the right border lies outside the rectangle.
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert}) {
      if (pt.x < r->left) r->OffsetRect(pt.x - r->left, 0);
      if (pt.x >= r->right) r->OffsetRect(pt.x - r->right + 1, 0);
      if (pt.y < r->top) r->OffsetRect(0, pt.y - r->top);
      if (pt.y >= r->bottom) r->OffsetRect(0, pt.y - r->bottom + 1);
    }
  }
  // The base call comes last, so the rectangles are ready when the drag begins.
  CDockContext::StartDrag(pt);
}

// --- CSizingControlBar ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_CLOSE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_NCCALCSIZE, &CSizingControlBar::OnNcCalcSize)
  ON_MESSAGE(WM_NCPAINT, &CSizingControlBar::OnNcPaintMsg)
  ON_MESSAGE(WM_NCHITTEST, &CSizingControlBar::OnNcHitTestMsg)
  ON_MESSAGE(WM_NCLBUTTONDOWN, &CSizingControlBar::OnNcLButtonDownMsg)
  ON_MESSAGE(WM_NCLBUTTONUP, &CSizingControlBar::OnNcLButtonUpMsg)
  ON_MESSAGE(WM_WINDOWPOSCHANGING, &CSizingControlBar::OnWindowPosChanging)
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CSizingControlBar::OnWindowPosChanged)
  ON_MESSAGE(WM_CAPTURECHANGED, &CSizingControlBar::OnCaptureChanged)
  ON_MESSAGE(WM_SETTINGCHANGE, &CSizingControlBar::OnSettingChange)
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() { m_bNonClient = TRUE; }
CSizingControlBar::~CSizingControlBar() = default;

BOOL CSizingControlBar::Create(const char16_t* lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  // The CBRS bits are kept in the bar and taken out of the window style, so that they are not read
  // as window style bits.
  m_dwBarStyle = dwStyle & CBRS_ALL;
  DWORD style = (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN;
  return CreateEx(0, nullptr, lpszWindowName, style, RECT{0, 0, 0, 0}, pParentWnd, nID);
}

int CSizingControlBar::OnCreate(LPCREATESTRUCT) {
  m_bDragShowContent = AfxDragFullWindows();
  if (QWidget* w = GetWidget()) w->setProperty("fenraSizingBar", true);
  return 0;
}

LRESULT CSizingControlBar::OnSettingChange(WPARAM, LPARAM) {
  m_bDragShowContent = AfxDragFullWindows();
  return 0;
}

void CSizingControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
  // A second call changes the permitted sides but keeps the existing context.
  if (!m_pDockContext) m_pDockContext = new CSizingBarDockContext(this);
}

void CSizingControlBar::OnSize(UINT, int cx, int cy) {
  // The size the frame gave the bar is the size it keeps at that place.
  CRect rc;
  GetWindowRect(&rc);
  // During an edge drag or a parent resize the sizes are worked out by UpdateEdgeDrag or
  // DistributeRowLength; storing the window's interim size here would overwrite them. Empty
  // rectangles are ignored too.
  if (!m_bTracking && !m_bParentSizing && rc.Width() > 0 && rc.Height() > 0) {
    CSize s(rc.Width(), rc.Height());
    if (IsDockedHorizontally()) m_szHorz = s;
    else if (IsDockedVertically()) m_szVert = s;
    else if (m_nDockBarID == AFX_IDW_DOCKBAR_FLOAT && s.cx >= m_szMinFloat.cx && s.cy >= m_szMinFloat.cy) m_szFloat = s;
  }
  if (m_dwSCBStyle & SZBS_FILLCHILD) {
    if (QWidget* container = GetChildContainer()) {
      for (QObject* o : container->children()) {
        // The first child that has a CWnd fills the client area; the loop stops there, so further
        // children keep their places.
        if (CWnd* child = CWnd::FromWidget(qobject_cast<QWidget*>(o))) {
          child->MoveWindow(0, 0, cx, cy);
          break;
        }
      }
    }
  }
}

void CSizingControlBar::OnPaint() {
  CPaintDC dc(this);   // validates; the child covers the client area
}

LRESULT CSizingControlBar::OnWindowPosChanging(WPARAM, LPARAM lParam) {
  m_nDockBarID = GetDockBarID();
  auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
  // A docked bar that is being shown asks to keep its size, so the next sharing of the row takes
  // the change from its neighbours first.
  if (wp && !IsFloating() && (wp->flags & SWP_SHOWWINDOW)) m_bKeepSize = TRUE;
  return 0;
}

LRESULT CSizingControlBar::OnWindowPosChanged(WPARAM, LPARAM) {
  m_nDockBarID = GetDockBarID();
  ApplyWindowSize();
  return 0;
}

// The floating window takes the bar's floating size and may not be sized
// below its minimum; docked, the bar's length is its row's to share, so the
// floating minimum does not go with it into the row.
void CSizingControlBar::ApplyWindowSize() {
  QWidget* host = GetDockHost();
  if (!host) return;
  // The minimum has to be lifted on docking, or the host would still hold the bar to its floating
  // size.
  if (!IsFloating()) {
    host->setMinimumSize(0, 0);
    return;
  }
  CSize s = CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  if (host->width() != s.cx || host->height() != s.cy) host->resize(s.cx, s.cy);
  host->setMinimumSize(m_szMinFloat.cx, m_szMinFloat.cy);
}

void CSizingControlBar::CalcClientInset(CRect& rc, UINT nDockBarID) {
  // Edge bits are only added here, never cleared. A caller must therefore clear them first, as
  // OnNcCalcSize does, or restore them afterwards, as OnNcPaintDC does.
  m_dwSCBStyle |= SizingBarInset(rc, nDockBarID);
  if (m_dwSCBStyle & SZBS_DRAWEDGES) {
    if (m_dwSCBStyle & SZBS_EDGELEFT) rc.left += m_cxEdge;
    if (m_dwSCBStyle & SZBS_EDGETOP) rc.top += m_cxEdge;
    if (m_dwSCBStyle & SZBS_EDGERIGHT) rc.right -= m_cxEdge;
    if (m_dwSCBStyle & SZBS_EDGEBOTTOM) rc.bottom -= m_cxEdge;
  }
}

LRESULT CSizingControlBar::OnNcCalcSize(WPARAM, LPARAM lParam) {
  auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  m_nDockBarID = GetDockBarID();
  // The edges depend on the bar's place in the row, which may have changed, so they are worked out
  // afresh on each calculation.
  m_dwSCBStyle &= ~SZBS_EDGEALL;
  if (!IsFloating() && GetDockingFrame()) {
    std::vector<CSizingControlBar*> row = CollectRowSizingBars();
    auto it = std::find(row.begin(), row.end(), this);
    if (it != row.end()) {
      size_t k = static_cast<size_t>(it - row.begin());
      bool horz = IsDockedHorizontally();
      // A bar gets an edge towards each neighbour: the first of three has one on its far side, the
      // middle one has two, and the last has one on its near side.
      if (k > 0) m_dwSCBStyle |= horz ? SZBS_EDGELEFT : SZBS_EDGETOP;
      if (k + 1 < row.size()) m_dwSCBStyle |= horz ? SZBS_EDGERIGHT : SZBS_EDGEBOTTOM;
    }
  }
  CRect rc(p->rgrc[0]);
  // An ID of 0 means the bar is in no dock bar, and it gets the floating inset.
  CalcClientInset(rc, m_nDockBarID ? m_nDockBarID : AFX_IDW_DOCKBAR_FLOAT);
  p->rgrc[0] = rc;
  return 0;
}

BOOL CSizingControlBar::GetSizingEdgeRect(const CRect& rcBar, CRect& rcEdge, UINT nHitTest) const {
  RECT r{};
  BOOL ok = SizingEdgeRect(rcBar, nHitTest, m_dwSCBStyle, IsDockedHorizontally(), m_cxEdge, r);
  rcEdge = r;
  return ok;
}

UINT CSizingControlBar::NcHitTest(CPoint point) {
  // A floating bar has no sizing edges of its own; its size comes from the floating window around
  // it.
  if (IsFloating()) return HTCLIENT;
  CRect rc;
  GetWindowRect(&rc);
  for (UINT hit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM}) {
    CRect edge;
    if (GetSizingEdgeRect(rc, edge, hit) && edge.PtInRect(point)) return hit;
  }
  return HTCLIENT;
}

LRESULT CSizingControlBar::OnNcHitTestMsg(WPARAM, LPARAM lParam) {
  return NcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

BOOL CSizingControlBar::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  switch (nHitTest) {
    case HTLEFT: case HTRIGHT: ::SetCursor(LoadStandardCursor(IDC_SIZEWE)); return TRUE;
    case HTTOP: case HTBOTTOM: ::SetCursor(LoadStandardCursor(IDC_SIZENS)); return TRUE;
    default: return FALSE;
  }
}

void CSizingControlBar::OnNcPaintDC(CDC* pDC) {
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  // Painting works in window coordinates, so the rectangle is moved to start at 0, 0.
  rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
  CRect rcClient = rcWindow;
  {
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = rcWindow;
    // CalcClientInset is called for its rectangle only. The flags it adds are put back, so
    // painting cannot change which edges can be dragged.
    DWORD keep = m_dwSCBStyle;
    CRect inner = rcWindow;
    CalcClientInset(inner, m_nDockBarID ? m_nDockBarID : AFX_IDW_DOCKBAR_FLOAT);
    m_dwSCBStyle = keep;
    rcClient = inner;
  }
  pDC->FillSolidRect(&rcWindow, GetSysColor(COLOR_BTNFACE));
  // The bar's borders.
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  if (m_dwBarStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(0, 0, rcWindow.Width(), 1, shadow);
  if (m_dwBarStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(0, rcWindow.bottom - 1, rcWindow.Width(), 1, light);
  if (m_dwSCBStyle & SZBS_DRAWEDGES) {
    CRect screen;
    GetWindowRect(&screen);
    for (UINT hit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM}) {
      CRect edge;
      if (!GetSizingEdgeRect(screen, edge, hit)) continue;
      // The edges are computed from the screen rectangle, as in hit testing, and then moved into
      // window coordinates.
      edge.OffsetRect(-screen.left, -screen.top);
      pDC->Draw3dRect(&edge, light, shadow);
    }
  }
  PaintGripper(pDC, rcClient);
}

LRESULT CSizingControlBar::OnNcPaintMsg(WPARAM, LPARAM lParam) {
  if (auto* dc = reinterpret_cast<CDC*>(lParam)) OnNcPaintDC(dc);
  return 0;
}

LRESULT CSizingControlBar::OnNcLButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  UINT hit = static_cast<UINT>(wParam);
  // The tracking test keeps a second press from restarting a drag with new limits.
  if (!m_bTracking && !IsFloating() && hit >= HTSIZEFIRST && hit <= HTSIZELAST)
    BeginEdgeDrag(hit, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}

LRESULT CSizingControlBar::OnNcLButtonUpMsg(WPARAM wParam, LPARAM lParam) {
  OnNcLButtonUpHit(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}

void CSizingControlBar::OnLButtonDown(UINT, CPoint point) {
  // There is no dock context until EnableDocking has run; before that, a press on the bar does
  // nothing.
  if (m_pDockContext && GetDockingFrame()) {
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
  }
}

void CSizingControlBar::OnLButtonDblClk(UINT, CPoint) {
  // A double click docks a floating bar again, but does not float a docked one.
  if (m_pDockContext && GetDockingFrame() && IsFloating()) m_pDockContext->ToggleDocking();
}

void CSizingControlBar::OnMouseMove(UINT, CPoint point) {
  if (m_bTracking) {
    ClientToScreen(&point);
    UpdateEdgeDrag(point);
  }
}

void CSizingControlBar::OnLButtonUp(UINT, CPoint) {
  if (m_bTracking) EndEdgeDrag();
}

void CSizingControlBar::OnRButtonDown(UINT, CPoint) {
  // The right button ends the drag too, and the sizes reached so far stay.
  if (m_bTracking) EndEdgeDrag();
}

LRESULT CSizingControlBar::OnCaptureChanged(WPARAM, LPARAM lParam) {
  // Losing the capture to another window ends the drag, since the button release would no longer
  // arrive here. A message naming this bar itself is ignored.
  if (m_bTracking && reinterpret_cast<HWND>(lParam) != m_hWnd) EndEdgeDrag();
  return 0;
}

std::vector<CSizingControlBar*> CSizingControlBar::CollectRowSizingBars() const {
  std::vector<CSizingControlBar*> row;
  CFrameWnd* frame = GetDockingFrame();
  // An empty result stands for "not in a row"; callers that look themselves up in it must allow
  // for that.
  if (!frame || IsFloating()) return row;
  for (CControlBar* b : frame->GetDockRow(this))
    if (auto* s = dynamic_cast<CSizingControlBar*>(b)) row.push_back(s);
  return row;
}

BOOL CSizingControlBar::IsRowwiseDrag() const {
  // True for an edge between two neighbours, which moves length from one to the other; false for
  // an edge that changes the thickness of the whole row.
  bool horz = IsDockedHorizontally();
  return horz ? (m_htEdge == HTLEFT || m_htEdge == HTRIGHT) : (m_htEdge == HTTOP || m_htEdge == HTBOTTOM);
}

void CSizingControlBar::BeginEdgeDrag(UINT nHitTest, CPoint point) {
  SetCapture();
  m_htEdge = nHitTest;
  m_bTracking = TRUE;
  bool horzAxis = nHitTest == HTLEFT || nHitTest == HTRIGHT;
  // One coordinate is enough for the drag: x for a left or right edge, y for a top or bottom one.
  m_nTrackPosOld = horzAxis ? point.x : point.y;
  CRect rc, edge;
  GetWindowRect(&rc);
  GetSizingEdgeRect(rc, edge, nHitTest);
  m_nTrackEdgeOfs = m_nTrackPosOld - (horzAxis ? (edge.left + edge.right) / 2 : (edge.top + edge.bottom) / 2);
  std::vector<CSizingControlBar*> row = CollectRowSizingBars();
  int self = static_cast<int>(std::find(row.begin(), row.end(), this) - row.begin());
  m_nTrackPosMin = m_nTrackPosMax = m_nTrackPosOld;
  if (IsRowwiseDrag()) {
    // The number of bars lying before the dragged edge: for the right edge of bar 1 it is 2, for
    // its left edge 1.
    int split = self + ((nHitTest == HTRIGHT || nHitTest == HTBOTTOM) ? 1 : 0);
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      // The edge can move towards a group of bars by as much as they can shrink together. With
      // spares of 30 and 10 before it and 50 after it, an edge grabbed at 400 may travel from 360
      // to 450.
      int spare = row[i]->GetLength() - row[i]->GetMinLength();
      if (i < split) m_nTrackPosMin -= spare;
      else m_nTrackPosMax += spare;
    }
  } else {
    // The row's bars share one thickness, so the largest of their minimum thicknesses limits how
    // thin the row can become.
    int least = GetMinThickness();
    for (CSizingControlBar* b : row) least = std::max(least, b->GetMinThickness());
    int spare = GetThickness() - least;
    CRect view = GetDockingFrame() ? GetDockingFrame()->GetViewRect() : CRect(0, 0, 0, 0);
    // Growing takes space from the frame's view, of which 2 pixels are left.
    int room = (IsDockedHorizontally() ? view.Height() : view.Width()) - 2;
    // A top or left edge makes the row thicker when it moves up or left, so room and spare change
    // sides compared with the other two edges.
    if (nHitTest == HTTOP || nHitTest == HTLEFT) {
      m_nTrackPosMin -= room;
      m_nTrackPosMax += spare;
    } else {
      m_nTrackPosMin -= spare;
      m_nTrackPosMax += room;
    }
  }
  InvertEdgeTracker();
}

void CSizingControlBar::UpdateEdgeDrag(CPoint point) {
  bool horzAxis = m_htEdge == HTLEFT || m_htEdge == HTRIGHT;
  // Movement is measured from the last clamped position. A pointer beyond a limit gives no further
  // change, and the edge follows again once the pointer is back inside.
  int pos = std::clamp(static_cast<int>(horzAxis ? point.x : point.y), m_nTrackPosMin, m_nTrackPosMax);
  int delta = pos - m_nTrackPosOld;
  if (delta == 0) return;
  InvertEdgeTracker();
  m_nTrackPosOld = pos;
  bool horz = IsDockedHorizontally();
  CSize size = horz ? m_szHorz : m_szVert;
  switch (m_htEdge) {
    // Moving a left or top edge to higher coordinates makes the bar smaller, hence the minus sign
    // there.
    case HTLEFT: size.cx -= delta; break;
    case HTRIGHT: size.cx += delta; break;
    case HTTOP: size.cy -= delta; break;
    case HTBOTTOM: size.cy += delta; break;
    default: break;
  }
  std::vector<CSizingControlBar*> row = CollectRowSizingBars();
  if (!IsRowwiseDrag()) {
    // The thickness goes to the whole row at once, which keeps its bars level.
    for (CSizingControlBar* b : row) b->SetThickness(horz ? size.cy : size.cx);
  } else {
    int self = static_cast<int>(std::find(row.begin(), row.end(), this) - row.begin());
    // The bar that grows is the one the edge moves away from. If the right edge of bar 1 moves
    // left by 20, bar 2 grows by 20, bar 1 gives what it can, and bar 0 gives the rest.
    int growing = self;
    bool before = m_htEdge == HTTOP || m_htEdge == HTLEFT;
    if (before && delta > 0) growing--;
    if (!before && delta < 0) growing++;
    // When the neighbour grows instead, the bars that give lie on the opposite side, so the
    // direction of the search turns round.
    if (growing != self) before = !before;
    delta = std::abs(delta);
    if (growing >= 0 && growing < static_cast<int>(row.size())) {
      row[static_cast<size_t>(growing)]->SetLength(row[static_cast<size_t>(growing)]->GetLength() + delta);
      for (int j = before ? growing - 1 : growing + 1; delta > 0 && j >= 0 && j < static_cast<int>(row.size());
           j += before ? -1 : 1) {
        CSizingControlBar* b = row[static_cast<size_t>(j)];
        // No bar is pushed below its minimum; what it cannot give is asked of the next one. The
        // limits set in BeginEdgeDrag match the total spare, so the row's length stays the same.
        int give = std::min(delta, b->GetLength() - b->GetMinLength());
        b->SetLength(b->GetLength() - give);
        delta -= give;
      }
    }
  }
  InvertEdgeTracker();
  if (m_bDragShowContent && GetDockingFrame()) GetDockingFrame()->DelayRecalcLayout();
}

void CSizingControlBar::InvertEdgeTracker() {
  // Windows show their contents while dragged here: the bars follow the
  // mouse and no tracker is drawn.
}

void CSizingControlBar::EndEdgeDrag() {
  InvertEdgeTracker();
  // Tracking is switched off before the capture is released, because releasing it can bring
  // WM_CAPTURECHANGED, which would otherwise end the drag a second time.
  m_bTracking = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  if (GetDockingFrame()) GetDockingFrame()->DelayRecalcLayout();
}

CSize CSizingControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // A stretched bar reports 32767 as its length, meaning as long as the row allows; only the
  // thickness is its own.
  if (bStretch) return bHorz ? CSize(32767, m_szHorz.cy) : CSize(m_szVert.cx, 32767);
  m_nDockBarID = GetDockBarID();
  std::vector<CSizingControlBar*> row = CollectRowSizingBars();
  CFrameWnd* frame = GetDockingFrame();
  // The first bar shares out the length for the whole row, so it happens once per resize and not
  // once for each bar.
  if (frame && IsBarVisible() && !IsFloating() && m_bParentSizing && !row.empty() && row.front() == this) {
    // Neighbouring bars overlap by 2 pixels in the row's length; the dock
    // host puts separators between them instead.
    int n = static_cast<int>(row.size());
    // With three bars and 600 pixels of space this gives 596. Three minimums of 200 need 2 + 3 *
    // 198 = 596 as well, so they just fit.
    int length = frame->GetDockRowSpace(this) + 2 - 2 * n;
    if (DistributeRowLength(length, bHorz)) AlignRowBars();
  }
  // The mark holds for one layout pass. Later passes return the stored sizes without sharing
  // again.
  m_bParentSizing = FALSE;
  CSize s = bHorz ? m_szHorz : m_szVert;
  CSize mn = bHorz ? m_szMinHorz : m_szMinVert;
  return CSize(std::max(s.cx, mn.cx), std::max(s.cy, mn.cy));
}

CSize CSizingControlBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) {
    // A length of -1 in a dock mode marks a resize coming from the parent; CalcFixedLayout acts on
    // the mark and clears it.
    if (nLength == -1) m_bParentSizing = TRUE;
    return CControlBar::CalcDynamicLayout(nLength, dwMode);
  }
  // These modes ask for the remembered floating size and change nothing.
  if (dwMode & (LM_MRUWIDTH | LM_COMMIT)) return m_szFloat;
  // The length is a height with LM_LENGTHY and a width without it; the floating minimum holds in
  // both cases.
  if (dwMode & LM_LENGTHY) m_szFloat.cy = std::max(static_cast<int>(m_szMinFloat.cy), nLength);
  else m_szFloat.cx = std::max(static_cast<int>(m_szMinFloat.cx), nLength);
  m_szFloat.cx = std::max(m_szFloat.cx, m_szMinFloat.cx);
  m_szFloat.cy = std::max(m_szFloat.cy, m_szMinFloat.cy);
  return m_szFloat;
}

BOOL CSizingControlBar::DistributeRowLength(int nLength, BOOL bHorz) {
  std::vector<CSizingControlBar*> bars = CollectRowSizingBars();
  std::vector<SizingRowBar> row;
  int self = 0;
  for (CSizingControlBar* b : bars) {
    if (b == this) self = static_cast<int>(row.size());
    CSize sz = bHorz ? b->m_szHorz : b->m_szVert, mn = bHorz ? b->m_szMinHorz : b->m_szMinVert;
    // The rule knows only length and thickness, so cx and cy are assigned by direction: a bar of
    // 300 x 120 has length 300 in a horizontal row, but length 120 in a vertical one.
    row.push_back(SizingRowBar{true, bHorz ? sz.cx : sz.cy, bHorz ? mn.cx : mn.cy, bHorz ? sz.cy : sz.cx,
                               static_cast<bool>(b->m_bKeepSize)});
  }
  RowDistribution r = ::DistributeRowLength(row, self, nLength);
  for (size_t i = 0; i < bars.size(); ++i) {
    // Only the size for the row's direction is written back; the size for the other direction and
    // the floating size survive.
    CSize& sz = bHorz ? bars[i]->m_szHorz : bars[i]->m_szVert;
    (bHorz ? sz.cx : sz.cy) = row[i].length;
    (bHorz ? sz.cy : sz.cx) = row[i].thickness;
    bars[i]->m_bKeepSize = row[i].keepSize;
  }
  // The bars from the break on start a new row.
  if (r.breakAt > 0 && r.breakAt < static_cast<int>(bars.size()))
    if (CFrameWnd* frame = GetDockingFrame()) frame->BreakDockRow(bars[static_cast<size_t>(r.breakAt)]);
  return r.aligned;
}

void CSizingControlBar::AlignRowBars() {
  // The dock host lays the row out from the bars' sizes.
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

// --- gripper and close button --------------------------------------------------------

void CSizingBarCloseButton::Paint(CDC* pDC) const {
  CRect rc = GetRect();
  // Exchanging the light and the shadow colour turns the raised frame into a pressed one.
  if (bPushed) pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  else if (bRaised) pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  // The cross of the button, drawn as the symbol font's "r" glyph would be.
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  CPen* old = pDC->SelectObject(&pen);
  int x = ptOrg.x + 2, y = ptOrg.y + 2;
  // Two passes one pixel apart make the strokes thicker. The end points lie one pixel past the
  // cross, as LineTo does not draw its last point.
  for (int d = 0; d < 2; ++d) {
    pDC->MoveTo(x + d, y);
    pDC->LineTo(x + d + 7, y + 7);
    pDC->MoveTo(x + d + 6, y);
    pDC->LineTo(x + d - 1, y + 7);
  }
  // The old pen goes back in before the local one is destroyed.
  pDC->SelectObject(old);
}

void CSizingControlBarG::CalcClientInset(CRect& rc, UINT nDockBarID) {
  // The outer rectangle is kept because the button's origin is stored relative to the window.
  CRect window = rc;
  CSizingControlBar::CalcClientInset(rc, nDockBarID);
  if (!ShowsGripper()) return;
  bool horz = nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
  if (horz) {
    rc.left += m_cyGripper;
    // The button's place is set here and then used by hit testing and both PaintGripper versions,
    // so an inset calculation has to come before them.
    m_biHide.ptOrg = CPoint(rc.left - 13 - window.left, rc.top - window.top);
  } else {
    rc.top += m_cyGripper;
    m_biHide.ptOrg = CPoint(rc.right - 12 - window.left, rc.top - 13 - window.top);
  }
}

void CSizingControlBarG::PaintGripper(CDC* pDC, const CRect& rcClient) {
  if (!ShowsGripper()) return;
  CRect gripper = rcClient;
  gripper.DeflateRect(1, 1);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  if (IsDockedHorizontally()) {
    // The gripper consists of two ridges of 3 pixels side by side, starting below the close button
    // in the strip taken from the client.
    gripper.left -= m_cyGripper;
    gripper.right = gripper.left + 3;
    gripper.top = m_biHide.GetRect().bottom + 3;
    pDC->Draw3dRect(&gripper, light, shadow);
    gripper.OffsetRect(3, 0);
    pDC->Draw3dRect(&gripper, light, shadow);
  } else {
    gripper.top -= m_cyGripper;
    gripper.bottom = gripper.top + 3;
    gripper.right = m_biHide.GetRect().left - 3;
    pDC->Draw3dRect(&gripper, light, shadow);
    gripper.OffsetRect(0, 3);
    pDC->Draw3dRect(&gripper, light, shadow);
  }
  m_biHide.Paint(pDC);
}

UINT CSizingControlBarG::NcHitTest(CPoint point) {
  UINT hit = CSizingControlBar::NcHitTest(point);
  // Sizing edges take precedence; the button is tested only where the base class found client
  // area.
  if (hit != HTCLIENT || !ShowsGripper()) return hit;
  CRect rc;
  GetWindowRect(&rc);
  CRect button = m_biHide.GetRect();
  button.OffsetRect(rc.left, rc.top);
  // While the power button is held, the close button is out of action and the point counts as
  // client area.
  if (button.PtInRect(point) && !BarPowerButtonHeld()) return HTCLOSE;
  return hit;
}

void CSizingControlBarG::OnNcLButtonUpHit(UINT nHitTest, CPoint) {
  // Closing happens on release over the button, not on the press.
  if (nHitTest != HTCLOSE) return;
  // Hiding through the frame lets the frame deal with its own bar; without a frame the window is
  // hidden directly.
  if (CFrameWnd* frame = GetDockingFrame()) frame->ShowControlBar(this, FALSE, FALSE);
  else ShowWindow(SW_HIDE);
}

void CSizingControlBarG::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  if (!ShowsGripper() || !m_hWnd) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  // The button's look is polled from the pointer and the mouse button, and repainted only on a
  // change, since this update runs again and again.
  BOOL hit = NcHitTest(pt) == HTCLOSE;
  BOOL down = GetKeyState(VK_LBUTTON) < 0;
  BOOL pushed = hit && down, raised = hit && !down;
  if (pushed != m_biHide.bPushed || raised != m_biHide.bRaised) {
    m_biHide.bPushed = pushed;
    m_biHide.bRaised = raised;
    RedrawNonClient();
  }
}

// --- caption -------------------------------------------------------------------------

CSizingControlBarCF::CSizingControlBarCF() {
  m_sFontFace = CaptionFontFace();
}

void CSizingControlBarCF::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CSizingControlBarG::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  CWnd* focus = CWnd::GetFocus();
  BOOL active = FALSE;
  // The search climbs from the focused window through its parents, so focus in any control inside
  // the bar makes the caption active.
  for (CWnd* w = focus; w && !active; w = w->GetParent()) active = w == this;
  if (active != m_bActive) {
    m_bActive = active;
    RedrawNonClient();
  }
}

namespace {

// The caption font: 8.5 points of the caption face, turned to run upwards
// along the side of a bar docked at the top or bottom.
BOOL CreateCaptionFont(CFont& font, CDC* pDC, const CString& face, bool bUpwards) {
  LOGFONT lf{};
  // The 85 stands for tenths of a point and 720 for tenths of a point per inch. At 96 dpi this
  // gives 85 and then 11 pixels; at 192 dpi it gives 43 and again 11, as the two resolutions
  // cancel out.
  lf.lfHeight = -MulDiv(MulDiv(85, 96, pDC->GetDeviceCaps(LOGPIXELSX)), pDC->GetDeviceCaps(LOGPIXELSY), 720);
  lf.lfWeight = FW_NORMAL;
  // The angle is in tenths of a degree, so 900 is a quarter turn counter-clockwise.
  lf.lfEscapement = bUpwards ? 900 : 0;
  lf.lfOrientation = lf.lfEscapement;
  // At most 31 characters are copied, so the zeroed structure keeps its terminating null.
  std::copy_n(face.GetString(), std::min(face.GetLength(), 31), lf.lfFaceName);
  return font.CreateFontIndirect(&lf);
}

// The band starts this far below the client's top (under the close button);
// the text ends this far above the band's bottom, and keeps a little room.
constexpr int kBandTopOffset = 14, kTextBottomGap = 3, kTextEndRoom = 3, kUpwardsTextInset = 1;

}  // namespace

int CSizingControlBarCF::CaptionFitHeight() {
  CClientDC dc(this);
  CFont font;
  // Without a font the text cannot be measured, and 0 is returned.
  if (!CreateCaptionFont(font, &dc, m_sFontFace, false)) return 0;
  CFont* pOld = dc.SelectObject(&font);
  const int nLength = dc.GetTextExtent(GetWindowText()).cx;
  dc.SelectObject(pOld);
  // A caption 80 pixels long needs 14 + 3 + 80 + 3 = 100.
  return kBandTopOffset + kTextBottomGap + nLength + kTextEndRoom;
}

CRect CSizingControlBarCF::CaptionBandRect(const CRect& rcClient) const {
  CRect band;
  if (IsDockedHorizontally()) {
    // With the widening below, the band is 13 pixels across and ends one pixel before the client.
    band.left = rcClient.left - 13;
    band.right = band.left + 11;
    band.top = m_biHide.GetRect().top + kBandTopOffset;
    band.bottom = rcClient.bottom;
    band.InflateRect(1, 0);
  } else {
    band.top = rcClient.top - 13;
    band.bottom = band.top + 11;
    band.left = rcClient.left;
    // Here the button stands at the right end, so the band stops 3 pixels short of it.
    band.right = m_biHide.GetRect().left - 3;
    band.InflateRect(0, 1);
  }
  return band;
}

void CSizingControlBarCF::PaintGripper(CDC* pDC, const CRect& rcClient) {
  if (!ShowsGripper()) return;
  // The band replaces the ridges of the base class, whose version is not called; the button
  // therefore has to be painted here as well.
  PaintCaptionBand(pDC, CaptionBandRect(rcClient), IsDockedHorizontally(), m_bActive, m_sFontFace, GetWindowText());
  m_biHide.Paint(pDC);
}

CString CaptionFontFace() { return CFont::IsFamilyInstalled(u"Tahoma") ? u"Tahoma" : u"Arial"; }

void PaintCaptionBand(CDC* pDC, const CRect& band, BOOL bUpwards, BOOL bActive, const CString& face,
                      const CString& text) {
  const bool horz = bUpwards;
  COLORREF c1 = GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  if (!AfxGradientCaptions()) {
    pDC->FillSolidRect(&band, c1);
  } else {
    COLORREF c2 = GetSysColor(bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    int length = horz ? band.Height() : band.Width();
    for (int i = 0; i < 64; ++i) {
      // Mixes in 64ths: from 100 to 200, step 32 gives 150 and the last step, 63, gives 198.
      auto mix = [i](int a, int b) { return (a * 64 + i * (b - a)) >> 6; };
      COLORREF c = RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
                       mix(GetBValue(c1), GetBValue(c2)));
      // Both borders are scaled from the full length, so the strips meet without gaps. On a band
      // shorter than 64 pixels some strips come out empty and are skipped.
      int from = (i * length) >> 6, to = ((i + 1) * length) >> 6;
      if (to <= from) continue;
      CRect step = band;
      if (horz) {
        // The upward gradient starts at the bottom, where the text starts.
        step.bottom = band.bottom - from;
        step.top = band.bottom - to;
      } else {
        step.left = band.left + from;
        step.right = band.left + to;
      }
      pDC->FillSolidRect(&step, c);
    }
  }
  CFont font;
  if (CreateCaptionFont(font, pDC, face, horz)) {
    CFont* oldFont = pDC->SelectObject(&font);
    COLORREF oldColor = pDC->SetTextColor(GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The state is saved after font, colour and mode are set, so RestoreDC removes the clipping
    // and leaves those three to the calls after it.
    int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&band);
    // Upwards the text's top faces the band's left edge: it starts one pixel
    // inside it, so that ideographs, which reach higher than Latin letters,
    // are not cut by the band.
    if (horz) pDC->ExtTextOut(band.left + kUpwardsTextInset, band.bottom - kTextBottomGap, 0, &band, text);
    else pDC->ExtTextOut(band.left + 3, band.top - 1, 0, &band, text);
    pDC->RestoreDC(saved);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
  }
}

// ---- the floating frame ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSCBMiniDockFrameWnd, CMiniDockFrameWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSizingControlBar* CSCBMiniDockFrameWnd::GetSizingBar() const {
  // Null when the frame holds no bar or one of another type.
  return dynamic_cast<CSizingControlBar*>(GetFloatingBar());
}

// The frame has no border of its own: its client area is the bar's window.
void CSCBMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CSizingControlBar* pBar = GetSizingBar();
  // The user's size becomes the bar's floating size, which ApplyWindowSize later gives back to the
  // host. Sizes below the minimum, and those of a hidden bar, are not remembered.
  if (pBar && pBar->IsBarVisible() && cx >= pBar->m_szMinFloat.cx && cy >= pBar->m_szMinFloat.cy)
    pBar->m_szFloat = CSize(cx, cy);
  CMiniDockFrameWnd::OnSize(nType, cx, cy);
}
