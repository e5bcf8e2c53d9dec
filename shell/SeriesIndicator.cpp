/*
 * Draws a small controller button and a text label, and turns mouse clicks on either into
 * WM_COMMAND messages for the main window. The button tracks its pressed state between mouse down
 * and up, while the label reports every release. Commands are sent synchronously, and dropped if
 * no main window exists.
 */
#include "shell/SeriesIndicator.h"

#include <algorithm>

namespace {
void SendToMainWindow(UINT id) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, id, 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(CSeriesButton, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSeriesButton::Create(CWnd* pParent) {
  return CWnd::Create(nullptr, u"Button", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 0, 0}, pParent,
                      ID_SERIES_BUTTON);
}

void CSeriesButton::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  // A small controller: a grey housing with a green display, pressed in when held.
  const int off = m_bPressed ? 1 : 0;
  // In a 20 x 20 area the housing is 10 x 12 at (5, 4), or at (6, 5) while pressed.
  const int w = std::min(rc.Width(), 10), h = std::min(rc.Height(), 12);
  const int x = rc.left + (rc.Width() - w) / 2 + off, y = rc.top + (rc.Height() - h) / 2 + off;
  dc.FillSolidRect(x, y, w, h, RGB(96, 96, 96));
  dc.FillSolidRect(x + 2, y + 2, w - 4, h / 3, RGB(64, 200, 64));
  dc.FillSolidRect(x + 2, y + h - 3, w - 4, 1, RGB(200, 200, 200));
}

void CSeriesButton::OnLButtonDown(UINT, CPoint) {
  m_bPressed = TRUE;
  Invalidate(FALSE);
}

void CSeriesButton::OnLButtonUp(UINT, CPoint pt) {
  // Saved before the reset, because a release counts only after a press on this button.
  const BOOL wasPressed = m_bPressed;
  m_bPressed = FALSE;
  Invalidate(FALSE);
  CRect rc;
  GetClientRect(&rc);
  if (wasPressed && rc.PtInRect(pt)) SendToMainWindow(ID_SERIES_BUTTON);
}

BEGIN_MESSAGE_MAP(CSeriesLabel, CEmbossStatic)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSeriesLabel::Create(const CString& text, CWnd* pParent) {
  if (!CWnd::Create(u"STATIC", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 0, 0}, pParent, ID_SERIES_LABEL))
    return FALSE;
  // SetFont does not copy the font, so it lives in a member.
  m_font.CreateStockObject(DEFAULT_GUI_FONT);
  SetFont(&m_font);
  return TRUE;
}

void CSeriesLabel::OnLButtonUp(UINT, CPoint) { SendToMainWindow(ID_SERIES_LABEL); }
