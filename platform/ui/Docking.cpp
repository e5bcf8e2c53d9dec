// Docking of control bars: each docked or floating bar sits in a QDockWidget
// of its frame's QMainWindow (the dock host), whose own title bar is empty:
// the bars draw their grippers, captions and edges in their own non-client
// area, and the frame places them from their sizes (RecalcLayout).
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <memory>
#include <QtWidgets/QToolBar>
#include <algorithm>
#include <map>

#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtBridge.h"

namespace {

// The window of a bar with a non-client area: the client widget is a child
// placed where WM_NCCALCSIZE says; the rest is painted and hit-tested by the bar.
class NcBarWidget : public QWidget {
 public:
  NcBarWidget(QWidget* parent, CControlBar* bar) : QWidget(parent), m_bar(bar) {
    client = new QWidget(this);
    client->setObjectName("BarClient");
    setProperty("fenraNcFrame", true);
    setMouseTracking(true);
  }
  QWidget* client;

  void Layout() {
    if (!IsLiveWnd(m_bar) || !m_bar->m_hWnd) return;
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = RECT{0, 0, width(), height()};
    m_bar->SendMessage(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p));
    QRect r = ToQRect(p.rgrc[0]);
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    if (client->geometry() != r) client->setGeometry(r);
    update();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Layout();
  }
  void paintEvent(QPaintEvent*) override {
    if (!IsLiveWnd(m_bar)) return;
    QPainter painter(this);
    CDC dc;
    dc.AttachPainter(&painter);
    m_bar->SendMessage(WM_NCPAINT, 0, reinterpret_cast<LPARAM>(&dc));
  }
  // Mouse input on the non-client area, as Windows delivers it.
  UINT HitTest(QMouseEvent* e, CPoint& screen) {
    QPoint g = e->globalPosition().toPoint();
    screen = CPoint(g.x(), g.y());
    return static_cast<UINT>(m_bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(g.x(), g.y())));
  }
  void Deliver(QMouseEvent* e, UINT ncMsg, UINT clientMsg) {
    if (!IsLiveWnd(m_bar) || !m_bar->m_hWnd) return;
    NoteInputState(e->modifiers(), e->buttons());
    CPoint screen;
    UINT hit = HitTest(e, screen);
    if (!IsLiveWnd(m_bar)) return;
    if (ncMsg == WM_NCMOUSEMOVE) {
      if (!m_bar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_bar->m_hWnd), MAKELPARAM(hit, WM_MOUSEMOVE)))
        unsetCursor();
    }
    if (!IsLiveWnd(m_bar)) return;
    if (hit == HTCLIENT && clientMsg) {
      QPoint c = client->mapFromGlobal(e->globalPosition().toPoint());
      WPARAM flags = 0;
      if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
      if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
      m_bar->SendMessage(clientMsg, flags, MAKELPARAM(c.x(), c.y()));
    } else {
      m_bar->SendMessage(ncMsg, hit, MAKELPARAM(screen.x, screen.y));
    }
    e->accept();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Deliver(e, WM_NCLBUTTONDOWN, WM_LBUTTONDOWN);
    else if (e->button() == Qt::RightButton) Deliver(e, WM_NCMOUSEMOVE, WM_RBUTTONDOWN);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Deliver(e, WM_NCLBUTTONUP, WM_LBUTTONUP);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Deliver(e, WM_NCLBUTTONDBLCLK, WM_LBUTTONDBLCLK);
  }
  void mouseMoveEvent(QMouseEvent* e) override { Deliver(e, WM_NCMOUSEMOVE, WM_MOUSEMOVE); }

 private:
  CControlBar* m_bar;
};

// The empty title bar of a dock host: no size at all (a plain widget's
// size hint of -1 would give the host a negative minimum height).
class NoTitleBar : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return QSize(0, 0); }
  QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// The dock host of one bar. It has no title bar of its own, refuses to be
// closed by the window system (a close request leaves a bar in place) and
// tells the bar when it moves between sides, floats or is shown.
class DockHost : public QDockWidget {
 public:
  DockHost(QMainWindow* mw, CControlBar* bar) : QDockWidget(mw), m_bar(bar) {
    setObjectName("DockHost");
    setTitleBarWidget(new NoTitleBar(this));
    setFeatures(QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { Changed(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { Changed(); });
  }
  ~DockHost() override {
    if (m_frame) m_frame->Detach();
  }
  void Changed() {
    if (!IsLiveWnd(m_bar) || !m_bar->m_hWnd) return;
    WINDOWPOS wp{m_bar->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER};
    m_bar->SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    m_bar->RecalcNonClient();
  }
  CControlBar* m_bar;
  // The host's place at its side: its row (rows in the order they were made)
  // and its order along the row. A floating host keeps the place it left,
  // which the toolkit keeps for it too.
  int m_nRow = 0;
  int m_nPos = 0;
  // The floating frame object (of the docking frame's floating frame class),
  // made when the bar first floats: this host is its window.
  std::unique_ptr<CMiniDockFrameWnd> m_frame;

 protected:
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
  void showEvent(QShowEvent* e) override {
    if (IsLiveWnd(m_bar) && m_bar->m_hWnd) {
      WINDOWPOS wp{m_bar->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW};
      m_bar->SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    }
    QDockWidget::showEvent(e);
  }
};

Qt::DockWidgetArea AreaOf(UINT id) {
  switch (id) {
    case AFX_IDW_DOCKBAR_TOP: return Qt::TopDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    default: return Qt::NoDockWidgetArea;
  }
}
UINT IdOf(Qt::DockWidgetArea a) {
  switch (a) {
    case Qt::TopDockWidgetArea: return AFX_IDW_DOCKBAR_TOP;
    case Qt::LeftDockWidgetArea: return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightDockWidgetArea: return AFX_IDW_DOCKBAR_RIGHT;
    case Qt::BottomDockWidgetArea: return AFX_IDW_DOCKBAR_BOTTOM;
    default: return 0;
  }
}
DWORD AlignOf(UINT id) {
  switch (id) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    default: return 0;
  }
}
bool IsHorz(UINT id) { return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM; }
constexpr int kDockZone = 24;   // pixels inside a side's edge that dock a dragged bar there

// The hosts docked at a side (not floating), row by row and along each row;
// only the shown ones when bShownOnly.
std::vector<DockHost*> SideHosts(QMainWindow* mw, Qt::DockWidgetArea area, bool bShownOnly) {
  std::vector<DockHost*> hosts;
  for (auto* host : mw->findChildren<DockHost*>(Qt::FindDirectChildrenOnly)) {
    if (!host->m_bar || host->isFloating() || mw->dockWidgetArea(host) != area) continue;
    if (bShownOnly && host->isHidden()) continue;
    hosts.push_back(host);
  }
  std::stable_sort(hosts.begin(), hosts.end(), [](const DockHost* a, const DockHost* b) {
    return a->m_nRow != b->m_nRow ? a->m_nRow < b->m_nRow : a->m_nPos < b->m_nPos;
  });
  return hosts;
}

// Puts the host into the toolkit's layout right after another host of its row.
void PlaceAfter(QMainWindow* mw, DockHost* after, DockHost* host, bool bHorz) {
  const bool bShown = !host->isHidden();
  mw->removeDockWidget(host);
  mw->splitDockWidget(after, host, bHorz ? Qt::Horizontal : Qt::Vertical);
  host->setVisible(bShown);
}

// Docks the host at the end of the last row of a side.
void PlaceAtEnd(QMainWindow* mw, DockHost* host, UINT nDockBarID) {
  std::vector<DockHost*> others = SideHosts(mw, AreaOf(nDockBarID), false);
  others.erase(std::remove(others.begin(), others.end(), host), others.end());
  if (others.empty()) {
    mw->addDockWidget(AreaOf(nDockBarID), host);
    host->m_nRow = host->m_nPos = 0;
    return;
  }
  DockHost* last = others.back();
  PlaceAfter(mw, last, host, IsHorz(nDockBarID));
  host->m_nRow = last->m_nRow;
  host->m_nPos = last->m_nPos + 1;
}
}  // namespace

// --- control bar ------------------------------------------------------------------

CControlBar::~CControlBar() {
  delete m_pDockContext;
  m_pDockContext = nullptr;
  if (m_pDockHost) {
    auto* host = static_cast<DockHost*>(m_pDockHost);
    host->m_bar = nullptr;
    if (m_hWnd) {
      // The host goes with the bar: take the bar's window out first, so that
      // the window is destroyed by the bar's own destruction.
      host->setWidget(nullptr);
    }
    host->deleteLater();
    m_pDockHost = nullptr;
  }
}

QWidget* CControlBar::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  if (m_bNonClient) return new NcBarWidget(parent, this);
  return CWnd::CreateWidget(parent, cs);
}

QWidget* CControlBar::GetClientWidget() const {
  if (auto* nc = dynamic_cast<NcBarWidget*>(GetWidget())) return nc->client;
  return CWnd::GetClientWidget();
}
QWidget* CControlBar::GetChildContainer() const {
  if (auto* nc = dynamic_cast<NcBarWidget*>(GetWidget())) return nc->client;
  return CWnd::GetChildContainer();
}

void CControlBar::RecalcNonClient() {
  if (auto* nc = dynamic_cast<NcBarWidget*>(GetWidget())) nc->Layout();
}
void CControlBar::RedrawNonClient() {
  if (QWidget* w = GetWidget()) w->repaint();
}

QWidget* CControlBar::GetDockHost() const { return m_pDockHost; }

UINT CControlBar::GetDockBarID() const {
  auto* host = static_cast<QDockWidget*>(m_pDockHost);
  if (!host || !m_pDockSite || !IsLiveWnd(m_pDockSite)) return 0;
  if (host->isFloating()) return AFX_IDW_DOCKBAR_FLOAT;
  QMainWindow* mw = m_pDockSite->GetMainWindow();
  return mw ? IdOf(mw->dockWidgetArea(host)) : 0;
}

BOOL CControlBar::IsBarVisible() const {
  if (m_pDockHost) return !m_pDockHost->isHidden() && m_hWnd && !GetWidget()->isHidden();
  return IsWindowVisible();
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
  QWidget* w = GetWidget();
  return w ? CSize(w->width(), w->height()) : CSize(0, 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout(static_cast<BOOL>(dwMode & LM_STRETCH), static_cast<BOOL>(dwMode & LM_HORZ));
}

// --- frame -------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_dwDockSides |= dwDockStyle & CBRS_ALIGN_ANY;
  if (QMainWindow* mw = GetMainWindow()) mw->setDockOptions(QMainWindow::AllowNestedDocks);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const RECT*) {
  QMainWindow* mw = GetMainWindow();
  if (!pBar || !pBar->m_hWnd || !mw) return;
  if (nDockBarID == 0) {
    DWORD allowed = pBar->m_dwDockStyle & m_dwDockSides;
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
      if (allowed & AlignOf(id)) { nDockBarID = id; break; }
    if (nDockBarID == 0) nDockBarID = AFX_IDW_DOCKBAR_TOP;
  }
  auto* host = static_cast<DockHost*>(pBar->m_pDockHost);
  bool wasVisible = host ? !host->isHidden() : !pBar->GetWidget()->isHidden();
  if (!host) {
    host = new DockHost(mw, pBar);
    pBar->m_pDockHost = host;
    pBar->m_pDockSite = this;
    host->setWidget(pBar->GetWidget());
    pBar->GetWidget()->show();
  }
  // A floating bar docked back at the side it came from takes its old place
  // in that side's row again (the toolkit keeps the place while it floats);
  // else it goes to the end of the side's row.
  const bool bWasFloating = host->isFloating();
  host->setFloating(false);
  if (!bWasFloating || mw->dockWidgetArea(host) != AreaOf(nDockBarID)) PlaceAtEnd(mw, host, nDockBarID);
  pBar->m_nLastDockBarID = nDockBarID;
  host->setVisible(wasVisible);
  host->Changed();
  RecalcLayout();
}

void CFrameWnd::DockControlBarAfter(CControlBar* pBar, CControlBar* pAfter) {
  if (!pBar || !pAfter) return;
  UINT nSide = pAfter->GetDockBarID();
  if (nSide == 0 || nSide == AFX_IDW_DOCKBAR_FLOAT) nSide = AFX_IDW_DOCKBAR_BOTTOM;
  // The bars are laid out once the bar has its place beside pAfter.
  const BOOL bInLayout = m_bInRecalcLayout;
  m_bInRecalcLayout = TRUE;
  DockControlBar(pBar, nSide);
  m_bInRecalcLayout = bInLayout;
  auto* host = static_cast<DockHost*>(pBar->m_pDockHost);
  auto* after = static_cast<DockHost*>(pAfter->m_pDockHost);
  QMainWindow* mw = GetMainWindow();
  if (!mw || !host || !after || host == after || after->isFloating()) {
    RecalcLayout();
    return;
  }
  for (DockHost* other : SideHosts(mw, AreaOf(nSide), false))
    if (other != host && other->m_nRow == after->m_nRow && other->m_nPos > after->m_nPos) ++other->m_nPos;
  PlaceAfter(mw, after, host, IsHorz(nSide));
  host->m_nRow = after->m_nRow;
  host->m_nPos = after->m_nPos + 1;
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD) {
  if (!pBar || !pBar->m_hWnd) return;
  if (!pBar->m_pDockHost) DockControlBar(pBar, 0);
  auto* host = static_cast<DockHost*>(pBar->m_pDockHost);
  if (!host) return;
  UINT side = pBar->GetDockBarID();
  if (side && side != AFX_IDW_DOCKBAR_FLOAT) pBar->m_nLastDockBarID = side;
  // A place on no screen cannot show the bar: it stays at (or returns to) its side.
  if (!QGuiApplication::screenAt(QPoint(point.x, point.y))) {
    if (side == AFX_IDW_DOCKBAR_FLOAT || side == 0) DockControlBar(pBar, pBar->m_nLastDockBarID);
    return;
  }
  CSize size = pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  if (!host->m_frame) {
    const CRuntimeClass* pClass = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    std::unique_ptr<CObject> object(pClass->CreateObject());
    if (auto* frame = dynamic_cast<CMiniDockFrameWnd*>(object.get())) {
      object.release();
      host->m_frame.reset(frame);
      frame->Attach(host);
    }
  }
  host->setFloating(true);
  if (size.cx > 0 && size.cy > 0) host->resize(size.cx, size.cy);
  host->move(point.x, point.y);
  host->show();
  host->Changed();
  // The bars left docked keep their sizes: their rows close up.
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
  if (!pBar) return;
  if (!bShow) {
    // A bar closed while it is dragged ends the drag first.
    if (pBar->m_pDockContext) pBar->m_pDockContext->CancelDrag();
    if (CWnd::GetCapture() == pBar) CWnd::ReleaseCapture();
  }
  if (QWidget* host = pBar->m_pDockHost) {
    host->setVisible(bShow);
    if (bShow && pBar->m_hWnd) pBar->GetWidget()->show();
    RecalcLayout();
  } else {
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  }
  AfxMarkIdleDirty();
}

std::vector<CControlBar*> CFrameWnd::GetDockedBars(UINT nDockBarID) const {
  std::vector<CControlBar*> bars;
  if (QMainWindow* mw = GetMainWindow())
    for (DockHost* host : SideHosts(mw, AreaOf(nDockBarID), true)) bars.push_back(host->m_bar);
  return bars;
}

std::vector<std::vector<CControlBar*>> CFrameWnd::GetDockRows(UINT nDockBarID) const {
  std::vector<std::vector<CControlBar*>> rows;
  QMainWindow* mw = GetMainWindow();
  if (!mw) return rows;
  int nRow = 0;
  for (DockHost* host : SideHosts(mw, AreaOf(nDockBarID), true)) {
    if (rows.empty() || host->m_nRow != nRow) rows.emplace_back();
    nRow = host->m_nRow;
    rows.back().push_back(host->m_bar);
  }
  return rows;
}

std::vector<CControlBar*> CFrameWnd::GetDockRow(const CControlBar* pBar) const {
  const UINT nSide = pBar ? pBar->GetDockBarID() : 0;
  if (nSide == 0 || nSide == AFX_IDW_DOCKBAR_FLOAT) return {};
  for (std::vector<CControlBar*>& row : GetDockRows(nSide))
    if (std::find(row.begin(), row.end(), pBar) != row.end()) return row;
  return {};
}

void CFrameWnd::BreakDockRow(CControlBar* pBar) {
  QMainWindow* mw = GetMainWindow();
  auto* host = pBar ? static_cast<DockHost*>(pBar->m_pDockHost) : nullptr;
  const UINT nSide = pBar ? pBar->GetDockBarID() : 0;
  if (!mw || !host || nSide == 0 || nSide == AFX_IDW_DOCKBAR_FLOAT) return;
  const std::vector<DockHost*> side = SideHosts(mw, AreaOf(nSide), false);
  std::vector<DockHost*> moving;
  for (DockHost* other : side)
    if (other->m_nRow == host->m_nRow && other->m_nPos >= host->m_nPos) moving.push_back(other);
  if (moving.size() == side.size()) return;   // the bar already starts its side's only row
  const int nNewRow = side.back()->m_nRow + 1;

  // The toolkit starts a new row of a side when a dock is added across the
  // side's rows; the rest of the row follows it.
  const bool bHorz = IsHorz(nSide);
  for (size_t i = 0; i < moving.size(); ++i) {
    DockHost* h = moving[i];
    const bool bShown = !h->isHidden();
    if (i == 0) {
      mw->removeDockWidget(h);
      mw->addDockWidget(AreaOf(nSide), h, bHorz ? Qt::Vertical : Qt::Horizontal);
      h->setVisible(bShown);
    } else {
      PlaceAfter(mw, moving[i - 1], h, bHorz);
    }
    h->m_nRow = nNewRow;
    h->m_nPos = static_cast<int>(i);
  }
  ++m_nDockRowBreaks;
  for (DockHost* h : moving) h->Changed();
}

std::vector<CControlBar*> CFrameWnd::GetHostedBars() const {
  std::vector<CControlBar*> bars;
  if (QMainWindow* mw = GetMainWindow())
    for (auto* host : mw->findChildren<DockHost*>(Qt::FindDirectChildrenOnly))
      if (host->m_bar) bars.push_back(host->m_bar);
  return bars;
}

CRect CFrameWnd::GetViewRect() const {
  QMainWindow* mw = GetMainWindow();
  QWidget* central = mw ? mw->centralWidget() : nullptr;
  if (!central) return CRect(0, 0, 0, 0);
  QPoint p = central->mapToGlobal(QPoint(0, 0));
  return CRect(p.x(), p.y(), p.x() + central->width(), p.y() + central->height());
}

CRect CFrameWnd::GetDockSiteRect() const {
  QMainWindow* mw = GetMainWindow();
  if (!mw) return CRect(0, 0, 0, 0);
  QRect r = mw->rect();
  if (QWidget* mb = mw->menuWidget(); mb && mb->isVisible()) r.setTop(std::max(r.top(), mb->geometry().bottom() + 1));
  for (QToolBar* tb : mw->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (tb->isVisible() && !tb->isFloating() && mw->toolBarArea(tb) == Qt::TopToolBarArea)
      r.setTop(std::max(r.top(), tb->geometry().bottom() + 1));
  if (QStatusBar* sb = mw->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); sb && sb->isVisible())
    r.setBottom(std::min(r.bottom(), sb->geometry().top() - 1));
  QPoint p = mw->mapToGlobal(r.topLeft());
  return CRect(p.x(), p.y(), p.x() + r.width(), p.y() + r.height());
}

int CFrameWnd::GetDockRowSpace(const CControlBar* pBar) const {
  QMainWindow* mw = GetMainWindow();
  if (!mw || !pBar) return 0;
  const UINT nDockBarID = pBar->GetDockBarID();
  int n = static_cast<int>(GetDockRow(pBar).size());
  int separator = mw->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, mw);
  int length = IsHorz(nDockBarID) ? GetDockSiteRect().Width() : GetViewRect().Height();
  return length - separator * std::max(0, n - 1);
}

UINT CFrameWnd::DockBarAt(CPoint pt, DWORD dwAllowed) const {
  CRect site = GetDockSiteRect();
  CRect view = GetViewRect();
  if (!site.PtInRect(pt)) return 0;
  dwAllowed &= m_dwDockSides;
  // A side's zone: its docked bars plus a strip inside the view's edge.
  struct Zone {
    UINT id;
    int dist;
  };
  std::vector<Zone> zones;
  if (dwAllowed & CBRS_ALIGN_LEFT) zones.push_back({AFX_IDW_DOCKBAR_LEFT, pt.x - site.left});
  if (dwAllowed & CBRS_ALIGN_RIGHT) zones.push_back({AFX_IDW_DOCKBAR_RIGHT, site.right - pt.x});
  if (dwAllowed & CBRS_ALIGN_TOP) zones.push_back({AFX_IDW_DOCKBAR_TOP, pt.y - site.top});
  if (dwAllowed & CBRS_ALIGN_BOTTOM) zones.push_back({AFX_IDW_DOCKBAR_BOTTOM, site.bottom - pt.y});
  UINT best = 0;
  int bestDist = 0;
  for (const Zone& z : zones) {
    int depth = kDockZone;
    switch (z.id) {
      case AFX_IDW_DOCKBAR_LEFT: depth += view.left - site.left; break;
      case AFX_IDW_DOCKBAR_RIGHT: depth += site.right - view.right; break;
      case AFX_IDW_DOCKBAR_TOP: depth += view.top - site.top; break;
      default: depth += site.bottom - view.bottom; break;
    }
    if (z.dist < depth && (best == 0 || z.dist < bestDist)) {
      best = z.id;
      bestDist = z.dist;
    }
  }
  return best;
}

void CFrameWnd::RecalcLayout(BOOL) {
  QMainWindow* mw = GetMainWindow();
  if (!mw || m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    const bool horz = IsHorz(id);
    // The bars' sizes; a bar that breaks its row (its row is too short for
    // the bars' least lengths) moves bars to a new row, whose sizes are
    // asked for again.
    std::map<CControlBar*, CSize> sizes;
    for (size_t nPass = 0; nPass <= GetDockedBars(id).size(); ++nPass) {
      const int nBreaks = m_nDockRowBreaks;
      sizes.clear();
      for (CControlBar* bar : GetDockedBars(id))
        if (IsLiveWnd(bar)) sizes[bar] = bar->CalcDynamicLayout(-1, horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
      if (nBreaks == m_nDockRowBreaks) break;
    }
    for (const std::vector<CControlBar*>& row : GetDockRows(id)) {
      QList<QDockWidget*> docks;
      QList<int> thickness, lengths;
      for (CControlBar* bar : row) {
        auto it = sizes.find(bar);
        if (it == sizes.end()) continue;
        docks << static_cast<QDockWidget*>(bar->m_pDockHost);
        thickness << (horz ? it->second.cy : it->second.cx);
        lengths << (horz ? it->second.cx : it->second.cy);
      }
      if (docks.isEmpty()) continue;
      // A row has one thickness: its thickest bar's, so that none is cut.
      const int nRowThickness = *std::max_element(thickness.begin(), thickness.end());
      for (int& t : thickness) t = nRowThickness;
      mw->resizeDocks(docks, thickness, horz ? Qt::Vertical : Qt::Horizontal);
      if (docks.size() > 1) mw->resizeDocks(docks, lengths, horz ? Qt::Horizontal : Qt::Vertical);
    }
  }
  m_bInRecalcLayout = FALSE;
  // Each bar's frame follows its place in its row (the edges it may drag),
  // once the window side has placed the bars.
  AfxPostCall(
      [](void* arg) {
        auto* frame = static_cast<CFrameWnd*>(arg);
        if (!IsLiveWnd(frame)) return;
        for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
          for (CControlBar* bar : frame->GetDockedBars(id))
            if (IsLiveWnd(bar)) bar->RecalcNonClient();
      },
      this);
}


void CFrameWnd::DelayRecalcLayout(BOOL) {
  if (m_bInRecalcLayout || m_bLayoutPosted) return;
  m_bLayoutPosted = TRUE;
  AfxPostCall(
      [](void* arg) {
        auto* frame = static_cast<CFrameWnd*>(arg);
        if (!IsLiveWnd(frame)) return;
        frame->m_bLayoutPosted = FALSE;
        frame->RecalcLayout();
      },
      this);
}

// --- dragging a whole bar ---------------------------------------------------------

namespace {
// Follows the mouse anywhere on the screen while a bar is dragged (the bar's
// window may change from docked to floating under the pointer).
class DragTracker : public QObject {
 public:
  explicit DragTracker(CDockContext* ctx) : m_ctx(ctx) { qApp->installEventFilter(this); }
  ~DragTracker() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove: {
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        m_ctx->Move(CPoint(g.x(), g.y()));
        return true;
      }
      case QEvent::MouseButtonRelease: {
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        m_ctx->EndDrag(CPoint(g.x(), g.y()), static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
        return true;
      }
      case QEvent::MouseButtonPress:
        m_ctx->CancelDrag();
        return true;
      default: return false;
    }
  }

 private:
  CDockContext* m_ctx;
};
constexpr int kDragThreshold = 3;
}  // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar) {}
CDockContext::~CDockContext() { delete m_pTracker; }

void CDockContext::StartDrag(CPoint pt) {
  if (!m_pBar || !m_pBar->m_hWnd || m_pTracker) return;
  m_ptStart = m_ptLast = pt;
  CRect rc;
  m_pBar->GetWindowRect(&rc);
  m_ptOffset = CPoint(pt.x - rc.left, pt.y - rc.top);
  m_bMoved = FALSE;
  m_pTracker = new DragTracker(this);
}

void CDockContext::Move(CPoint pt) {
  if (!m_pTracker || !IsLiveWnd(m_pBar)) return;
  if (!m_pBar->IsBarVisible()) {
    CancelDrag();
    return;
  }
  m_ptLast = pt;
  if (!m_bMoved && std::abs(pt.x - m_ptStart.x) < kDragThreshold && std::abs(pt.y - m_ptStart.y) < kDragThreshold) return;
  m_bMoved = TRUE;
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  if (!frame) return;
  CPoint corner(pt.x - m_ptOffset.x, pt.y - m_ptOffset.y);
  if (!m_pBar->IsFloating()) {
    // A docked bar comes loose once the pointer leaves its side's zone.
    if (frame->DockBarAt(pt, m_pBar->m_dwDockStyle) == m_pBar->GetDockBarID()) return;
    CSize floating = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    m_ptOffset.x = std::clamp(static_cast<int>(m_ptOffset.x), 0, std::max(0, static_cast<int>(floating.cx) - 1));
    m_ptOffset.y = std::clamp(static_cast<int>(m_ptOffset.y), 0, std::max(0, static_cast<int>(floating.cy) - 1));
    corner = CPoint(pt.x - m_ptOffset.x, pt.y - m_ptOffset.y);
    frame->FloatControlBar(m_pBar, corner);
  } else if (QWidget* host = m_pBar->GetDockHost()) {
    host->move(corner.x, corner.y);
  }
}

void CDockContext::EndDrag(CPoint pt, BOOL bAccept) {
  if (!m_pTracker) return;
  Move(pt);
  if (!m_pTracker) return;   // the drag ended while moving (the bar was closed)
  QObject* tracker = m_pTracker;
  m_pTracker = nullptr;
  tracker->deleteLater();
  if (!bAccept || !m_bMoved || !IsLiveWnd(m_pBar)) return;
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  UINT side = frame ? frame->DockBarAt(pt, m_pBar->m_dwDockStyle) : 0;
  if (side && side != m_pBar->GetDockBarID()) frame->DockControlBar(m_pBar, side);
}

void CDockContext::CancelDrag() {
  if (!m_pTracker) return;
  QObject* tracker = m_pTracker;
  m_pTracker = nullptr;
  tracker->deleteLater();
}

void CDockContext::ToggleDocking() {
  if (!IsLiveWnd(m_pBar)) return;
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  if (!frame) return;
  if (m_pBar->IsFloating()) {
    UINT side = m_pBar->m_nLastDockBarID ? m_pBar->m_nLastDockBarID : 0;
    frame->DockControlBar(m_pBar, side);
  } else {
    CRect rc;
    m_pBar->GetWindowRect(&rc);
    frame->FloatControlBar(m_pBar, CPoint(rc.left, rc.top));
  }
}

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

CControlBar* CMiniDockFrameWnd::GetFloatingBar() const {
  auto* host = dynamic_cast<DockHost*>(GetWidget());
  return host && host->isFloating() ? host->m_bar : nullptr;
}

CMiniDockFrameWnd* CControlBar::GetFloatingFrame() const {
  auto* host = static_cast<DockHost*>(m_pDockHost);
  return host && host->isFloating() ? host->m_frame.get() : nullptr;
}
