/*
 * Keeps child windows lying over the panes of a status bar and lets panes be inserted and removed
 * at run time. A control is tied to its pane by ID rather than index, so it finds the pane again
 * after the indicators are rebuilt. RepositionPaneControls places the controls; it is called
 * directly, from OnSize, from an event filter on the pane widgets and from a posted call. The last
 * two may come after the bar is gone, so they hold a weak pointer to m_self and do nothing once it
 * has expired.
 */
#include "controls/CtrlStatusBar.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>
#include <algorithm>

namespace {
constexpr int kCxEdge = 2, kCxSmIcon = 16;
// A pane control's window, while it exists.
CWnd* ControlWnd(const StatusPaneControl* c) { return c->widget ? CWnd::FromHandle(c->hWnd) : nullptr; }
}  // namespace

// Panes move within the bar without the bar changing size: a pane's width set
// anew, the size grip shown or hidden once the window manager has answered.
// The window side lays the panes out later; the controls follow each move.
class CCtrlStatusBar::PaneWatcher : public QObject {
 public:
  PaneWatcher(QObject* parent, std::weak_ptr<CCtrlStatusBar*> bar) : QObject(parent), m_bar(std::move(bar)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
      if (std::shared_ptr<CCtrlStatusBar*> bar = m_bar.lock()) (*bar)->RepositionPaneControls();
    // The base class result lets the event go on to the pane, which still has to handle its own
    // move or resize.
    return QObject::eventFilter(watched, e);
  }

 private:
  std::weak_ptr<CCtrlStatusBar*> m_bar;
};

BEGIN_MESSAGE_MAP(CCtrlStatusBar, CStatusBar)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCtrlStatusBar::~CCtrlStatusBar() { FreeControls(); }

void CCtrlStatusBar::OnDestroy() {
  FreeControls();
  CStatusBar::OnDestroy();
}

// Runs from both OnDestroy and the destructor; the emptied list makes the second run do nothing. A
// window without bAutoDestroy is hidden and stays the caller's to destroy.
void CCtrlStatusBar::FreeControls() {
  for (StatusPaneControl* c : m_arrPaneControls) {
    if (CWnd* w = ControlWnd(c)) {
      w->ShowWindow(SW_HIDE);
      if (c->bAutoDestroy) w->DestroyWindow();
    }
    delete c;
  }
  m_arrPaneControls.clear();
}

BOOL CCtrlStatusBar::GetPane(int nIndex, StatusPaneInfo& info) const {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  GetPaneInfo(nIndex, info.nID, info.nStyle, info.cxWidth);
  info.strText = GetPaneText(nIndex);
  return TRUE;
}

BOOL CCtrlStatusBar::SetPane(int nIndex, const StatusPaneInfo& info) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  SetPaneInfo(nIndex, info.nID, info.nStyle, info.cxWidth);
  // A control follows the SBPS_DISABLED state of its pane and is matched by the ID in info, not by
  // the index.
  for (StatusPaneControl* c : m_arrPaneControls)
    if (c->nPaneID == info.nID)
      if (CWnd* w = ControlWnd(c)) w->EnableWindow(!(info.nStyle & SBPS_DISABLED));
  SetPaneText(nIndex, info.strText, TRUE);
  RepositionLater();
  return TRUE;
}

// SetIndicators builds the panes anew, so the old ones are saved first and written back around the
// new one. Inserting at 1 among three panes, new indices 0, 2 and 3 take saved panes 0, 1 and 2,
// while index 1 keeps what SetIndicators gave it. An ID already in the bar is refused, since
// controls look up their pane by ID.
BOOL CCtrlStatusBar::AddPane(UINT nID, int nIndex) {
  int count = GetCount();
  if (nIndex < 0 || nIndex > count || CommandToIndex(nID) >= 0) return FALSE;
  std::vector<StatusPaneInfo> panes;
  for (int i = 0; i < count; ++i) {
    StatusPaneInfo info;
    GetPane(i, info);
    panes.push_back(info);
  }
  std::vector<UINT> ids;
  for (const StatusPaneInfo& p : panes) ids.push_back(p.nID);
  ids.insert(ids.begin() + nIndex, nID);
  SetIndicators(ids.data(), static_cast<int>(ids.size()));
  for (int i = 0, j = 0; i < static_cast<int>(ids.size()); ++i) {
    if (i == nIndex) continue;
    SetPane(i, panes[static_cast<size_t>(j++)]);
  }
  RepositionPaneControls();
  return TRUE;
}

BOOL CCtrlStatusBar::RemovePane(UINT nID) {
  int index = CommandToIndex(nID);
  if (index < 0 || GetCount() <= 1) return FALSE;
  std::vector<StatusPaneInfo> panes;
  for (int i = 0; i < GetCount(); ++i) {
    if (i == index) continue;
    StatusPaneInfo info;
    GetPane(i, info);
    panes.push_back(info);
  }
  std::vector<UINT> ids;
  for (const StatusPaneInfo& p : panes) ids.push_back(p.nID);
  SetIndicators(ids.data(), static_cast<int>(ids.size()));
  for (size_t i = 0; i < panes.size(); ++i) SetPane(static_cast<int>(i), panes[i]);
  auto it = std::find_if(m_arrPaneControls.begin(), m_arrPaneControls.end(),
                         [nID](const StatusPaneControl* c) { return c->nPaneID == nID; });
  if (it != m_arrPaneControls.end()) {
    StatusPaneControl* c = *it;
    m_arrPaneControls.erase(it);
    if (CWnd* w = ControlWnd(c)) {
      w->ShowWindow(SW_HIDE);
      if (c->bAutoDestroy) w->DestroyWindow();
    }
    delete c;
  }
  RepositionPaneControls();
  return TRUE;
}

BOOL CCtrlStatusBar::AddPaneControl(HWND hWnd, UINT nPaneID, BOOL bAutoDestroy) {
  if (CommandToIndex(nPaneID) < 0) return FALSE;
  m_arrPaneControls.push_back(
      new StatusPaneControl{hWnd, nPaneID, bAutoDestroy, QPointer<QWidget>(reinterpret_cast<QWidget*>(hWnd))});
  RepositionPaneControls();
  return TRUE;
}

CRect CCtrlStatusBar::PaneControlRect(int nIndex) const {
  CRect rc;
  GetItemRect(nIndex, &rc);
  UINT id, style;
  int width;
  GetPaneInfo(nIndex, id, style, width);
  // The last pane's right edge is worked out here. A stretching pane ends 18 pixels before the
  // client's right edge; a fixed one with left 100 and width 50 ends at 156, and the deflation
  // below then leaves 102..154.
  if (nIndex == GetCount() - 1) {
    CRect client;
    GetClientRect(&client);
    if (style & SBPS_STRETCH) rc.right = client.right - (kCxEdge + kCxSmIcon);
    else rc.right = rc.left + width + 3 * kCxEdge;
  }
  if (style & SBPS_NOBORDERS) rc.DeflateRect(kCxEdge, 1);
  else rc.DeflateRect(kCxEdge, kCxEdge);
  return rc;
}

void CCtrlStatusBar::RepositionPaneControls() {
  for (StatusPaneControl* c : m_arrPaneControls) {
    int index = CommandToIndex(c->nPaneID);
    CWnd* w = ControlWnd(c);
    if (index < 0 || !w) continue;
    if (QWidget* pane = GetPaneWidget(index); pane && GetWidget()) {
      // The watcher is a child of the bar's widget, so the QPointer turns null with that widget
      // and a later widget gets a new watcher.
      if (!m_pWatcher) m_pWatcher = new PaneWatcher(GetWidget(), m_self);
      pane->installEventFilter(m_pWatcher);   // once: installing again only moves it first
    }
    CRect rc = PaneControlRect(index);
    w->MoveWindow(rc);
    w->ShowWindow(SW_SHOW);
    if (QWidget* qw = w->GetWidget()) {
      qw->raise();
      qw->repaint();
    }
  }
}

// Panes are laid out anew by the window side after a change: the controls
// follow once that is done.
void CCtrlStatusBar::RepositionLater() {
  // The flag folds a burst of changes into one posted call, as when AddPane writes back several
  // panes.
  if (m_bRepositionPosted || !m_hWnd) return;
  m_bRepositionPosted = TRUE;
  AfxPostCall(
      [](void* arg) {
        // The argument is a heap copy of the weak pointer; a unique_ptr takes it first so that the
        // early return frees it too.
        std::unique_ptr<std::weak_ptr<CCtrlStatusBar*>> self(static_cast<std::weak_ptr<CCtrlStatusBar*>*>(arg));
        std::shared_ptr<CCtrlStatusBar*> bar = self->lock();
        if (!bar) return;
        (*bar)->m_bRepositionPosted = FALSE;
        (*bar)->RepositionPaneControls();
      },
      new std::weak_ptr<CCtrlStatusBar*>(m_self));
}

void CCtrlStatusBar::OnSize(UINT nType, int cx, int cy) {
  CStatusBar::OnSize(nType, cx, cy);
  RepositionPaneControls();
}
