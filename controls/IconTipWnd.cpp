/*
 * Shows a bubble after a delay and hides it when the cursor leaves the anchor point. ShowTip
 * records text and anchor and starts SHOW_TIMER; OnTimer then sizes, shapes, places and shows the
 * window and changes to CHECK_TIMER, which polls the cursor. RelayEvent can hide it sooner, from
 * the messages the owner passes in. Create must come before ShowTip, which starts no timer without
 * a window.
 */
#include "controls/IconTipWnd.h"

BEGIN_MESSAGE_MAP(CIconTipWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CIconTipWnd::CIconTipWnd() : m_strClass(u"FenraIconTip") {}

CIconTipWnd::~CIconTipWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CIconTipWnd::Create(CWnd* pParent) {
  const BOOL bOk = CreateEx(0, m_strClass, u"", WS_POPUP, CRect(0, 0, 0, 0), pParent, 0);
  m_font.CreateStockObject(DEFAULT_GUI_FONT);
  return bOk;
}

void CIconTipWnd::SetIcon(HICON hIcon) {
  m_hIcon = hIcon;
  ICONINFO info{};
  if (!hIcon || !GetIconInfo(hIcon, &info)) {
    m_cxIcon = m_cyIcon = 0;
  } else {
    // The hot spot is the icon's centre.
    m_cxIcon = static_cast<int>((info.xHotspot * 2) & 0xFF);
    m_cyIcon = static_cast<int>((info.yHotspot * 2) & 0xFF);
  }
  if (GetSafeHwnd()) RedrawWindow();
}

void CIconTipWnd::ShowTip(const CString& strText, POINT* pPoint) {
  if (pPoint) m_ptAnchor = *pPoint;
  else ::GetCursorPos(&m_ptAnchor);
  m_strText = strText;
  if (strText.IsEmpty()) {
    KillRecordedTimer();
    return;
  }
  if (GetSafeHwnd()) m_nTimer = SetTimer(SHOW_TIMER, SHOW_DELAY);
}

void CIconTipWnd::RelayEvent(MSG* pMsg) {
  if (!pMsg || !GetSafeHwnd()) return;
  switch (pMsg->message) {
    case WM_MOUSEMOVE: {
      POINT pt;
      ::GetCursorPos(&pt);
      // The cursor is compared with the anchor because WM_MOUSEMOVE can also arrive when the mouse
      // has not moved.
      if (pt.x != m_ptAnchor.x || pt.y != m_ptAnchor.y) ShowWindow(SW_HIDE);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      ShowWindow(SW_HIDE);
      break;
    default:
      break;
  }
}

CSize CIconTipWnd::GetBodySize(CSize sizeText) const {
  // A text of 100 by 16 with a 16 by 16 icon gives 100 + 24 + 16 + 5 = 145 wide and max(16 + 20,
  // 16) = 36 high.
  int w = sizeText.cx + 24;
  if (m_hIcon) w += m_cxIcon + 5;
  const int h = std::max<int>(sizeText.cy + 20, m_cyIcon);
  return CSize(w, h);
}

// The tail's point is at (w - 12, h + 15), and OnTimer subtracts the same offsets to place the
// window, so change both together. pRgn needs a region of its own before CombineRgn can write to
// it.
void CIconTipWnd::BuildShape(CRgn* pRgn, int w, int h) {
  CRgn body, tail;
  body.CreateRoundRectRgn(0, 0, w, h, 12, 10);
  const POINT tip[3] = {{w - 12, h - 10}, {w - 12, h + 15}, {w - 37, h - 10}};
  tail.CreatePolygonRgn(tip, 3, ALTERNATE);
  pRgn->CreateRectRgn(0, 0, w, h + 25);
  pRgn->CombineRgn(&body, &tail, RGN_OR);
}

CSize CIconTipWnd::MeasureText(CDC* pDC) const {
  CFont* pOld = pDC->SelectObject(const_cast<CFont*>(&m_font));
  CRect rc(0, 0, 0, 0);
  pDC->DrawText(m_strText, &rc, DT_CALCRECT);
  pDC->SelectObject(pOld);
  return CSize(rc.Width(), rc.Height());
}

void CIconTipWnd::KillRecordedTimer() {
  if (m_nTimer && GetSafeHwnd()) KillTimer(m_nTimer);
  m_nTimer = 0;
}

void CIconTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == SHOW_TIMER) {
    // A window timer repeats until killed, so the show timer stops here before the check timer
    // takes its place.
    KillRecordedTimer();
    CClientDC dc(this);
    const CSize body = GetBodySize(MeasureText(&dc));
    CRgn shape;
    BuildShape(&shape, body.cx, body.cy);
    SetWindowRgn(&shape, TRUE);
    // The tail's point lies on the anchor.
    MoveWindow(m_ptAnchor.x - body.cx + 12, m_ptAnchor.y - (body.cy + 25) + 10, body.cx, body.cy + 25, TRUE);
    ShowWindow(SW_SHOWNOACTIVATE);
    m_nTimer = SetTimer(CHECK_TIMER, CHECK_PERIOD);
  } else if (nIDEvent == CHECK_TIMER) {
    POINT pt;
    ::GetCursorPos(&pt);
    if (pt.x != m_ptAnchor.x || pt.y != m_ptAnchor.y) {
      KillRecordedTimer();
      ShowWindow(SW_HIDE);
    }
  }
  CWnd::OnTimer(nIDEvent);
}

void CIconTipWnd::OnPaint() {
  CPaintDC dc(this);
  CBrush fill, band, outline;
  fill.CreateSysColorBrush(COLOR_WINDOW);
  band.CreateSysColorBrush(COLOR_SCROLLBAR);
  outline.CreateSysColorBrush(COLOR_WINDOWTEXT);
  // Recomputed from the same text, font and icon as in OnTimer, so the frame follows the edge of
  // the window region.
  const CSize body = GetBodySize(MeasureText(&dc));
  CRgn shape;
  BuildShape(&shape, body.cx, body.cy);
  dc.FillRgn(&shape, &fill);
  dc.FrameRgn(&shape, &band, 3, 3);
  dc.FrameRgn(&shape, &outline, 1, 1);
  CRect rc;
  GetClientRect(&rc);
  rc.left += 12;
  rc.top += 10;
  if (m_hIcon) rc.left += m_cxIcon + 5;
  CFont* pOld = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(m_strText, &rc, 0);
  dc.SelectObject(pOld);
  if (m_hIcon) dc.DrawIconEx(12, 10, m_hIcon, m_cxIcon, m_cyIcon, DI_NORMAL);
}

void CIconTipWnd::OnDestroy() {
  KillRecordedTimer();
  CWnd::OnDestroy();
}
