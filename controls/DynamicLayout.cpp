/*
 * Moves and resizes the registered children of a dialog as its client area grows. StartLayout
 * records the client size that counts as zero growth; AddControl and SetControlLayout fill a map
 * from window handle to edges and percentages. On a size message ApplyLayout takes the growth
 * since the start, has CalcControlRect work out the rectangle of each registered child, and moves
 * those that differ. Results come from the stored rectangle and not from the last position, so
 * rounding does not build up. A timer marks the end of a sizing drag.
 */
#include "controls/DynamicLayout.h"

#include <QtWidgets/QWidget>

IMPLEMENT_DYNAMIC(cdxCDynamicLayoutInfo, CObject)

namespace {
// QRect::right() is left + width - 1, so the exclusive edges of CRect are built from width and
// height.
CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
}  // namespace

// Each edge moves by its percentage of the growth: with left 10 at 0 and right 110 at 100, a
// growth of 50 gives 10..160. Negative growth is ignored, so the stored edges hold.
CRect CalcLayoutRect(const cdxControlLayout& l, CSize g) {
  CRect rc(l.left, l.top, l.right, l.bottom);
  if (g.cx >= 0) {
    rc.left += g.cx * l.pctLeft / 100;
    rc.right += g.cx * l.pctRight / 100;
  }
  if (g.cy >= 0) {
    rc.top += g.cy * l.pctTop / 100;
    rc.bottom += g.cy * l.pctBottom / 100;
  }
  // A control no wider than its minimum is parked outside the client area instead of being
  // squeezed: with a minimum of 20 it lies at -30..-10. The height is tested separately in the
  // same way.
  if (rc.left + l.minWidth >= rc.right) {
    rc.right = -10;
    rc.left = -10 - l.minWidth;
  }
  if (rc.top + l.minHeight >= rc.bottom) {
    rc.bottom = -10;
    rc.top = -10 - l.minHeight;
  }
  return rc;
}

cdxCDynamicLayoutEngine::cdxCDynamicLayoutEngine(DWORD dwDirections, DWORD dwOptions)
    : m_dwDirections(dwDirections), m_dwOptions(dwOptions) {
  m_map.reserve(17);
}
cdxCDynamicLayoutEngine::~cdxCDynamicLayoutEngine() { StopLayout(); }

BOOL cdxCDynamicLayoutEngine::HasWindow() const { return m_pWnd && m_pWnd->m_hWnd; }

void cdxCDynamicLayoutEngine::StartLayout(CWnd* pWnd) {
  m_pWnd = pWnd;
  m_szInitial = m_szMin = GetClientSize();
  m_idSizingTimer = IDT_LAYOUT_SIZING;
  m_bClassStyleSwitched = FALSE;
  m_dwSavedRedrawStyles = m_dwClassStyle & (CS_HREDRAW | CS_VREDRAW);
}

// The raised m_iDisabled makes the size, sizing and min-max hooks return at once, and without
// m_pWnd the timer hook finds no window.
void cdxCDynamicLayoutEngine::StopLayout() {
  m_iDisabled = 1;
  m_pWnd = nullptr;
  m_map.clear();
}

CSize cdxCDynamicLayoutEngine::GetClientSize() const {
  if (!HasWindow()) return CSize(0, 0);
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  return CSize(rc.Width(), rc.Height());
}

// geometry() is relative to the parent widget, so this gives client coordinates for direct
// children of the dialog's container.
BOOL cdxCDynamicLayoutEngine::ControlRect(HWND hWnd, CRect& rc) {
  auto* w = reinterpret_cast<QWidget*>(hWnd);
  if (!w) return FALSE;
  rc = FromQRect(w->geometry());
  return TRUE;
}

// An entry whose widget has been deleted counts as unregistered, so a handle left in the map is
// not laid out.
const cdxControlLayout* cdxCDynamicLayoutEngine::FindLayout(HWND hWnd) const {
  auto it = m_map.find(hWnd);
  return it == m_map.end() || !it->second.widget ? nullptr : &it->second.layout;
}

BOOL cdxCDynamicLayoutEngine::SetControlLayout(HWND hWnd, const cdxControlLayout& layout, BOOL bUpdate) {
  if (!HasWindow() || !hWnd) return FALSE;
  m_map[hWnd] = Entry{layout, QPointer<QWidget>(reinterpret_cast<QWidget*>(hWnd))};
  if (bUpdate) UpdateControl(hWnd);
  return TRUE;
}

void cdxCDynamicLayoutEngine::MakeControlLayout(cdxControlLayout& l, const RECT& rc, int8_t pl, int8_t pt, int8_t pr,
                                                int8_t pb, CSize szMin) {
  l.left = rc.left;
  l.top = rc.top;
  l.right = rc.right;
  l.bottom = rc.bottom;
  l.pctLeft = pl;
  l.pctTop = pt;
  l.pctRight = pr;
  l.pctBottom = pb;
  l.minWidth = szMin.cx;
  l.minHeight = szMin.cy;
}

// The current geometry is stored as the one at zero growth, so controls are to be added while the
// dialog has its initial size.
BOOL cdxCDynamicLayoutEngine::AddControl(HWND hWnd, int8_t pl, int8_t pt, int8_t pr, int8_t pb, CSize szMin,
                                         BOOL bUpdate) {
  CRect rc;
  if (!ControlRect(hWnd, rc)) return FALSE;
  cdxControlLayout l;
  MakeControlLayout(l, rc, pl, pt, pr, pb, szMin);
  return SetControlLayout(hWnd, l, bUpdate);
}

// Along one axis, 1 stretches the control, 2 moves it with the far edge, 3 shifts it by half the
// growth, and other values leave it in place.
void cdxCDynamicLayoutEngine::LayoutModeToPercents(int nMode, int8_t& first, int8_t& second) {
  switch (nMode) {
    case 1: first = 0; second = 100; break;
    case 2: first = 100; second = 100; break;
    case 3: first = 50; second = 50; break;
    default: first = 0; second = 0; break;
  }
}

// The caller owns the result. For a minimized window the sizes stay zero, which counts as no
// growth.
cdxCDynamicLayoutInfo* cdxCDynamicLayoutEngine::CreateLayoutInfo() const {
  auto* info = new cdxCDynamicLayoutInfo;
  if (HasWindow() && !m_pWnd->GetWidget()->isMinimized()) {
    info->m_szCurrent = GetClientSize();
    info->m_szInitial = m_szInitial;
    info->m_szDelta = CSize(info->m_szCurrent.cx - m_szInitial.cx, info->m_szCurrent.cy - m_szInitial.cy);
    info->m_nCtrlCnt = GetControlCount();
  }
  return info;
}

BOOL cdxCDynamicLayoutEngine::CalcControlRect(HWND hWnd, UINT, CRect& rc, const cdxCDynamicLayoutInfo& info) {
  const cdxControlLayout* l = FindLayout(hWnd);
  if (!l) return FALSE;
  rc = CalcLayoutRect(*l, info.m_szDelta);
  return TRUE;
}

void cdxCDynamicLayoutEngine::MoveControl(HWND hWnd, const CRect& rc) {
  auto* w = reinterpret_cast<QWidget*>(hWnd);
  w->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
}

void cdxCDynamicLayoutEngine::ApplyLayout() {
  if (!HasWindow()) return;
  std::unique_ptr<cdxCDynamicLayoutInfo> info(CreateLayoutInfo());
  QWidget* container = m_pWnd->GetChildContainer();
  // The dialog's children in z-order; unregistered ones stay where they are.
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    HWND h = reinterpret_cast<HWND>(w);
    CRect now = FromQRect(w->geometry()), rc = now;
    if (!CalcControlRect(h, static_cast<UINT>(w->property("fenraCtrlId").toInt()), rc, *info)) continue;
    if (rc != now) MoveControl(h, rc);
  }
}

BOOL cdxCDynamicLayoutEngine::UpdateControl(HWND hWnd) {
  if (!HasWindow() || !FindLayout(hWnd)) return FALSE;
  std::unique_ptr<cdxCDynamicLayoutInfo> info(CreateLayoutInfo());
  if (info->m_szCurrent == info->m_szInitial) return TRUE;
  CRect rc, now;
  ControlRect(hWnd, now);
  if (CalcControlRect(hWnd, 0, rc, *info) && rc != now) MoveControl(hWnd, rc);
  return TRUE;
}

void cdxCDynamicLayoutEngine::RemoveControl(HWND hWnd) {
  m_map.erase(hWnd);
  if (m_map.empty()) m_map = {};
}

void cdxCDynamicLayoutEngine::RemoveAllControls() { m_map = {}; }

// Each call restarts the 120 ms timer, so it fires once the sizing messages pause. The redraw
// styles switch on the first call of a drag, according to the edge dragged then.
void cdxCDynamicLayoutEngine::BeginSizing(BOOL bTopLeftFixed) {
  if (!HasWindow() || !m_idSizingTimer) return;
  m_pWnd->KillTimer(m_idSizingTimer);
  m_pWnd->SetTimer(m_idSizingTimer, 120);
  if (!m_bClassStyleSwitched) {
    if (bTopLeftFixed) m_dwClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
    else m_dwClassStyle |= CS_HREDRAW | CS_VREDRAW;
    m_bClassStyleSwitched = TRUE;
  }
}

void cdxCDynamicLayoutEngine::OnSizeHook(UINT nType) {
  if (m_iDisabled > 0 || !HasWindow() || nType == SIZE_MINIMIZED) return;
  ApplyLayout();
}

void cdxCDynamicLayoutEngine::OnSizingHook(UINT nEdge) {
  if (m_iDisabled > 0 || !HasWindow() || !m_idSizingTimer || !(m_dwOptions & flSWPCopyBits)) return;
  BeginSizing(nEdge == WMSZ_RIGHT || nEdge == WMSZ_BOTTOM || nEdge == WMSZ_BOTTOMRIGHT);
}

// FALSE hands timers other than the engine's own back to the dialog.
BOOL cdxCDynamicLayoutEngine::OnTimerHook(UINT_PTR nIDEvent) {
  if (!HasWindow() || !m_idSizingTimer || nIDEvent != m_idSizingTimer) return FALSE;
  m_pWnd->KillTimer(m_idSizingTimer);
  if (m_bClassStyleSwitched) {
    m_dwClassStyle = (m_dwClassStyle & ~(CS_HREDRAW | CS_VREDRAW)) | m_dwSavedRedrawStyles;
    m_bClassStyleSwitched = FALSE;
  }
  return TRUE;
}

void cdxCDynamicLayoutEngine::OnGetMinMaxInfoHook(MINMAXINFO* pMMI) {
  if (m_iDisabled > 0 || !HasWindow() || !pMMI) return;
  CRect window, client;
  m_pWnd->GetWindowRect(&window);
  m_pWnd->GetClientRect(&client);
  CSize border(0, 0);
  if (!m_pWnd->GetWidget()->isMinimized())
    border = CSize(window.Width() - client.Width(), window.Height() - client.Height());
  // The minimum is kept as a client size but the message wants a window size: a client of 300 by
  // 200 in a window of 316 by 239 adds 16 by 39.
  pMMI->ptMinTrackSize = POINT{m_szMin.cx + border.cx, m_szMin.cy + border.cy};
}

void cdxCDynamicLayoutEngine::OnParentNotifyHook(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<DWORD>(wParam)) == WM_DESTROY && lParam) RemoveControl(reinterpret_cast<HWND>(lParam));
}
