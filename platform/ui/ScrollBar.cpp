/*
 * Gives a window Win32-style scroll bars built from QScrollBar children, created when first set or
 * shown and found again by object name, so the bar widgets themselves hold the state. User actions
 * on a bar go to the window as scroll messages, and the window answers by setting range, page and
 * position. Win32's inclusive maximum and Qt's last reachable position differ by the page, so
 * setting and reading convert between them.
 */
#include "platform/ui/ScrollBar.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include "platform/ui/Wnd.h"

namespace {

const char* const kBarNames[2] = {"fenraHorzBar", "fenraVertBar"};

QScrollBar* FindBar(CWnd* pWnd, int nBar, bool bCreate) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  if (!w || nBar < 0 || nBar > 1) return nullptr;
  // Direct children only, so a nested child window's bar of the same name is not taken for this
  // one.
  if (auto* bar = w->findChild<QScrollBar*>(kBarNames[nBar], Qt::FindDirectChildrenOnly)) return bar;
  if (!bCreate) return nullptr;
  auto* bar = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, w);
  bar->setObjectName(kBarNames[nBar]);
  bar->setRange(0, 0);   // a new bar has no range and no page
  bar->setPageStep(0);
  // An explicit hide keeps Qt from showing the bar along with its parent.
  bar->hide();
  const UINT msg = nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  // The window moves the bar itself: the bar's own step is taken back.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, pWnd, msg](int action) {
    UINT code = SB_ENDSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    if (code == SB_THUMBTRACK) {
      bar->setProperty("fenraTrack", bar->sliderPosition());
      pWnd->SendMessage(msg, MAKEWPARAM(static_cast<int>(code), bar->sliderPosition()), 0);
      return;
    }
    // Qt emits actionTriggered before it adopts the new slider position as the value. Resetting
    // must precede the message, or it would undo a position the window sets while handling it.
    bar->setSliderPosition(bar->value());
    pWnd->SendMessage(msg, MAKEWPARAM(static_cast<int>(code), 0), 0);
  });
  return bar;
}

}  // namespace

int GetScrollBarSize() { return 16; }

BOOL SetWndScrollInfo(CWnd* pWnd, int nBar, const SCROLLINFO* pInfo) {
  QScrollBar* bar = FindBar(pWnd, nBar, true);
  if (!bar || !pInfo) return FALSE;
  const QSignalBlocker block(bar);
  // The bar keeps the last position (nMax - nPage + 1); what is not given stays.
  const int nMin = (pInfo->fMask & SIF_RANGE) ? pInfo->nMin : bar->minimum();
  // Recovers the old nMax when only the page changes: maximum 90 with page 10 gives 99, and a new
  // page of 20 then makes the maximum 80.
  const int nMax = (pInfo->fMask & SIF_RANGE) ? pInfo->nMax : bar->maximum() + std::max(bar->pageStep() - 1, 0);
  const int nPage = (pInfo->fMask & SIF_PAGE) ? static_cast<int>(pInfo->nPage) : bar->pageStep();
  if (pInfo->fMask & (SIF_RANGE | SIF_PAGE)) {
    bar->setPageStep(nPage);
    bar->setRange(nMin, std::max(nMin, nMax - std::max(nPage - 1, 0)));
  }
  // Comes after the range, because setValue clamps to the range in force.
  if (pInfo->fMask & SIF_POS) bar->setValue(pInfo->nPos);
  return TRUE;
}

BOOL GetWndScrollInfo(CWnd* pWnd, int nBar, SCROLLINFO* pInfo) {
  QScrollBar* bar = FindBar(pWnd, nBar, false);
  if (!bar || !pInfo) return FALSE;
  pInfo->nMin = bar->minimum();
  pInfo->nMax = bar->maximum() + std::max(bar->pageStep() - 1, 0);
  pInfo->nPage = static_cast<UINT>(bar->pageStep());
  pInfo->nPos = bar->value();
  pInfo->nTrackPos = bar->sliderPosition();
  return TRUE;
}

void ShowWndScrollBar(CWnd* pWnd, int nBar, BOOL bShow) {
  for (int i = 0; i < 2; ++i) {
    if (nBar != SB_BOTH && nBar != i) continue;
    // Passing bShow as the create flag means hiding a missing bar creates none.
    if (QScrollBar* bar = FindBar(pWnd, i, bShow)) bar->setVisible(bShow);
  }
  LayoutWndScrollBars(pWnd);
}

BOOL IsWndScrollBarShown(CWnd* pWnd, int nBar) {
  QScrollBar* bar = FindBar(pWnd, nBar, false);
  // Tests the bar's own hidden flag, so a bar counts as shown even while its window is not on
  // screen.
  return bar && !bar->isHidden();
}

void LayoutWndScrollBars(CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  if (!w) return;
  QScrollBar* h = FindBar(pWnd, SB_HORZ, false);
  QScrollBar* v = FindBar(pWnd, SB_VERT, false);
  const int s = GetScrollBarSize();
  const bool bH = h && !h->isHidden(), bV = v && !v->isHidden();
  // With both bars in a 200 by 100 window, each stops 16 pixels short (184 wide, 84 high), leaving
  // the corner free.
  if (bH) h->setGeometry(0, w->height() - s, w->width() - (bV ? s : 0), s);
  if (bV) v->setGeometry(w->width() - s, 0, s, w->height() - (bH ? s : 0));
}
