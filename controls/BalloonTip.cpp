/*
 * Shows a small text popup near the pointer for registered areas of an owner window. The owner's
 * messages go through RelayEvent, which finds the tool under the pointer and starts the show
 * timer; OnTimer then shows the tip and polls with the check timer until it has to go. m_pCurrent
 * and m_bHidden carry the state between these steps. Create must run before AddTool, because tool
 * rectangles are stored in the owner's client coordinates.
 */
#include "controls/BalloonTip.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

IMPLEMENT_DYNAMIC(CBalloonTip, CWnd)

namespace {
// The status-bar font of the system: 8-point sans serif.
LOGFONT StatusFont() {
  LOGFONT lf;
  // A negative height means character height: 8 points at 96 dpi are 8 * 96 / 72 = 10.7, rounded
  // to 11 pixels.
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return lf;
}

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfHeight == b.lfHeight &&
         a.lfCharSet == b.lfCharSet && CString(a.lfFaceName) == CString(b.lfFaceName);
}

bool IsAncestorOrSelf(const QWidget* maybeAncestor, const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (w == maybeAncestor) return true;
  return false;
}
}  // namespace

BEGIN_MESSAGE_MAP(CBalloonTip, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MOUSEACTIVATE, &CBalloonTip::OnMouseActivate)
  ON_MESSAGE(WM_SETTINGCHANGE, &CBalloonTip::OnSettingChange)
  ON_MESSAGE(WM_SETFONT, &CBalloonTip::OnSetFontMsg)
  ON_MESSAGE(WM_GETFONT, &CBalloonTip::OnGetFont)
END_MESSAGE_MAP()

CBalloonTip::CBalloonTip() = default;

// The tools are freed and m_pCurrent cleared before the window goes, so a handler that runs during
// DestroyWindow finds no current tool instead of a freed one.
CBalloonTip::~CBalloonTip() {
  for (CBalloonTipTool* t : m_tools) delete t;
  m_tools.clear();
  m_pCurrent = nullptr;
  if (m_hWnd) DestroyWindow();
}

QWidget* CBalloonTip::CreateWidget(QWidget*, const CREATESTRUCT&) {
  // A plain popup that never takes the activation: a tool-tip window.
  auto* w = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                     Qt::WindowDoesNotAcceptFocus);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  return w;
}

BOOL CBalloonTip::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  // The 10 x 10 size is only a start value; ShowAt sets the real place and size each time.
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0)) return FALSE;
  SetTipFont(StatusFont(), FALSE);
  return TRUE;
}

void CBalloonTip::SetTipFont(const LOGFONT& lf, BOOL bRedraw) {
  m_lf = lf;
  // Worked out from the font itself, so a caller who passes a font equal to the status font also
  // gets it reset on WM_SETTINGCHANGE.
  m_bSystemFont = SameFont(lf, StatusFont());
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&m_lf);
  if (bRedraw && m_hWnd) Invalidate();
}

LRESULT CBalloonTip::OnSettingChange(WPARAM, LPARAM) {
  Default();
  if (m_bSystemFont) SetTipFont(StatusFont(), TRUE);
  return 0;
}

LRESULT CBalloonTip::OnSetFontMsg(WPARAM wParam, LPARAM) {
  Default();
  LOGFONT lf;
  // wParam is taken as a CFont pointer, not as a font handle. Null, or a font whose description
  // cannot be read, brings back the status font.
  auto* f = reinterpret_cast<CFont*>(wParam);
  if (f && f->GetLogFont(&lf)) SetTipFont(lf, TRUE);
  else SetTipFont(StatusFont(), TRUE);
  return 0;
}

// The rectangle is given in client coordinates of pWnd; null takes the whole window. It is
// converted once, through the screen, to the owner's client coordinates, in which ToolFromPoint
// tests it. A null text is stored as an empty one, and ShowAt shows no tip for that.
BOOL CBalloonTip::AddTool(CWnd* pWnd, const char16_t* text, const RECT* rect, UINT id) {
  if (!pWnd || !pWnd->m_hWnd) return FALSE;
  auto* tool = new CBalloonTipTool;
  tool->m_hWnd = pWnd->m_hWnd;
  tool->m_nId = id;
  if (text == LPSTR_TEXTCALLBACK) tool->m_bTextFromOwner = TRUE;
  else tool->m_strText = text ? text : u"";
  CRect rc;
  if (rect) {
    rc = *rect;
    pWnd->ClientToScreen(&rc);
  } else {
    pWnd->GetWindowRect(&rc);
  }
  if (m_pOwner) m_pOwner->ScreenToClient(&rc);
  tool->m_rect = rc;
  m_tools.push_back(tool);
  return TRUE;
}

void CBalloonTip::RemoveTool(CWnd* pWnd, UINT id) {
  if (!pWnd) return;
  for (auto it = m_tools.begin(); it != m_tools.end(); ++it) {
    if ((*it)->m_hWnd != pWnd->m_hWnd || (*it)->m_nId != id) continue;
    // The tip is hidden and m_pCurrent cleared before the delete, since the timers and OnPaint
    // would otherwise use a freed tool.
    if (*it == m_pCurrent) {
      Hide();
      m_pCurrent = nullptr;
    }
    delete *it;
    m_tools.erase(it);
    return;
  }
}

// Takes a point in the owner's client coordinates. The tip's own window does not count as covering
// the owner, so a tool beneath the tip is still found.
CBalloonTipTool* CBalloonTip::ToolFromPoint(CPoint pt) const {
  if (!m_pOwner || !m_pOwner->m_hWnd) return nullptr;
  QWidget* owner = m_pOwner->GetClientWidget();
  // A window in front of the owner's window hides its tools.
  QPoint screen = owner->mapToGlobal(QPoint(pt.x, pt.y));
  if (QWidget* top = QApplication::topLevelAt(screen); top && top != owner->window() && top != GetWidget()) return nullptr;
  // The child under the point, disabled controls included.
  QWidget* w = owner->childAt(QPoint(pt.x, pt.y));
  if (!w || w == owner) return nullptr;
  CBalloonTipTool* found = nullptr;
  for (CBalloonTipTool* t : m_tools) {
    // The search climbs from the child to its parents, so a tool set on a compound control also
    // answers for the widgets inside it.
    if (IsAncestorOrSelf(reinterpret_cast<QWidget*>(t->m_hWnd), w)) {
      found = t;
      break;
    }
  }
  if (!found || !found->m_rect.PtInRect(pt)) return nullptr;
  for (CBalloonTipTool* t : m_tools)
    if (t->m_hWnd == found->m_hWnd && t->m_nId == found->m_nId) return t;
  return nullptr;
}

CPoint CBalloonTip::CursorPos() const {
  // The relayed mouse position, unless the pointer has moved since without
  // passing over the owner (then the system's pointer position).
  QPoint real = QCursor::pos();
  // m_ptRealAtRelay is the system position noted at the last relayed move; while the system still
  // reports it, the relayed point is used.
  if (CPoint(real.x(), real.y()) != m_ptRealAtRelay || m_ptCursor.x == -100000) return CPoint(real.x(), real.y());
  return m_ptCursor;
}

BOOL CBalloonTip::CursorOverTool(CBalloonTipTool* tool) const {
  if (!tool || !m_pOwner) return FALSE;
  CPoint pt = CursorPos();
  m_pOwner->ScreenToClient(&pt);
  return ToolFromPoint(pt) == tool;
}

BOOL CBalloonTip::CursorInTip() const {
  // A hidden window keeps its last rectangle, so without the visibility test the pointer could
  // seem to be in a tip that is not shown.
  if (!m_hWnd || !IsWindowVisible()) return FALSE;
  CRect rc;
  GetWindowRect(&rc);
  return rc.PtInRect(CursorPos());
}

// Leaves m_pCurrent set, so further moves over the same tool do not bring the tip back; RelayEvent
// clears it once the pointer is over no tool. Timers are not stopped here: the next OnTimer sees
// m_bHidden and kills its own.
void CBalloonTip::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
  m_bHidden = TRUE;
}

void CBalloonTip::RelayEvent(MSG* pMsg) {
  if (!pMsg || !m_hWnd || !m_pOwner) return;
  switch (pMsg->message) {
    case WM_MOUSEMOVE: {
      CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
      // The message's coordinates are relative to the window that received it, so they are mapped
      // to the screen before the owner's coordinates are derived.
      if (QWidget* from = reinterpret_cast<QWidget*>(pMsg->hwnd)) {
        QPoint g = from->mapToGlobal(QPoint(pt.x, pt.y));
        pt = CPoint(g.x(), g.y());
      } else {
        pt = pMsg->pt;
      }
      m_ptCursor = pt;
      QPoint real = QCursor::pos();
      m_ptRealAtRelay = CPoint(real.x(), real.y());
      CPoint client = pt;
      m_pOwner->ScreenToClient(&client);
      CBalloonTipTool* tool = ToolFromPoint(client);
      if (!tool) {
        if (m_bHidden) m_pCurrent = nullptr;   // coming back to the same tool starts over
        return;
      }
      if (tool == m_pCurrent || CursorInTip()) return;
      KillTimer(kShowTimer);
      KillTimer(kCheckTimer);
      Hide();
      // Must follow Hide, which sets the flag; otherwise the first OnTimer would take the tip for
      // dismissed and never show it.
      m_bHidden = FALSE;
      m_pCurrent = tool;
      SetTimer(kShowTimer, m_nInitialDelay);
      return;
    }
    case WM_LBUTTONDOWN:
      // A click on the tip itself leaves it up, and OnLButtonDown handles the focus. The other
      // mouse buttons and double clicks below hide it wherever they fall.
      if (!CursorInTip()) Hide();
      return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      Hide();
      return;
    default:
      if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) Hide();
      return;
  }
}

void CBalloonTip::OnTimer(UINT_PTR nIDEvent) {
  if (!m_pCurrent || m_bHidden) {
    KillTimer(nIDEvent);
    Hide();
    return;
  }
  if (nIDEvent == kShowTimer) {
    KillTimer(kShowTimer);
    if (!CursorOverTool(m_pCurrent)) return;
    ShowAt(CursorPos() + m_ptOffset);
    m_nElapsed = 0;
    SetTimer(kCheckTimer, m_nCheckPeriod);
  } else if (nIDEvent == kCheckTimer) {
    // Time is counted in timer periods, not read from a clock, so late timer messages lengthen the
    // display.
    m_nElapsed += m_nCheckPeriod;
    CPoint pt = CursorPos();
    m_pOwner->ScreenToClient(&pt);
    CBalloonTipTool* under = ToolFromPoint(pt);
    if (under && under != m_pCurrent) {
      KillTimer(kCheckTimer);
      Hide();
      return;
    }
    // Over its own tool the tip stays until m_nHideTime is reached; with the pointer inside the
    // tip that limit does not apply.
    bool stay = (under == m_pCurrent && m_nElapsed < m_nHideTime) || CursorInTip();
    if (!stay) {
      KillTimer(kCheckTimer);
      Hide();
    }
  }
}

// A callback tool asks the owner by WM_NOTIFY, with the tool's id in wParam and the control's id
// in idFrom. Both ShowAt and OnPaint call this, so the owner must give the same text each time:
// the window is sized for the first answer. An owner that fills in nothing yields an empty text,
// hence no tip.
CString CBalloonTip::GetToolText(CBalloonTipTool* tool) {
  if (!tool) return CString();
  if (!tool->m_bTextFromOwner) return tool->m_strText;
  if (!m_pOwner) return CString();
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = m_hWnd;
  CWnd* ctrl = CWnd::FromHandle(tool->m_hWnd);
  info.hdr.idFrom = ctrl ? static_cast<UINT_PTR>(ctrl->GetDlgCtrlID()) : 0;
  info.hdr.code = TTN_GETDISPINFOW;
  m_pOwner->SendMessage(WM_NOTIFY, tool->m_nId, reinterpret_cast<LPARAM>(&info));
  if (info.hinst) {
    CString s;
    // With hinst set, lpszText holds a string resource number instead of a pointer.
    if (!LoadResString(s, static_cast<UINT>(reinterpret_cast<uintptr_t>(info.lpszText)))) return CString();
    return s.Left(511);
  }
  if (info.lpszText) return CString(info.lpszText);
  info.szText[79] = 0;
  return CString(info.szText);
}

CSize CBalloonTip::CalcTextSize(const CString& text) {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  int width = 0, start = 0;
  for (;;) {
    int nl = text.Find(u'\n', start);
    CString line = nl < 0 ? text.Mid(start) : text.Mid(start, nl - start);
    // Each line is measured with two extra spaces to leave some room at the right; the widest one
    // sets the width from which DrawText then computes the height.
    width = std::max(width, static_cast<int>(dc.GetTextExtent(line + u"  ").cx));
    if (nl < 0) break;
    start = nl + 1;
  }
  CRect rc(0, 0, width, 0);
  dc.DrawText(text, &rc, m_nFormat | DT_CALCRECT);
  dc.SelectObject(old);
  return CSize(rc.Width() + m_rcMargins.left + m_rcMargins.right, rc.Height() + m_rcMargins.top + m_rcMargins.bottom);
}

CRect CBalloonTip::FitToScreen(CPoint pt, CBalloonTipTool* tool, CSize size) {
  CRect rc(pt.x, pt.y, pt.x + size.cx, pt.y + size.cy);
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
  // Right edge first, then left, so a tip wider than the screen keeps the start of its text
  // visible. On a screen 1024 wide, a tip of 100 at x = 1000 moves left by 76 to 924.
  if (rc.right > screen.width()) rc.OffsetRect(screen.width() - rc.right, 0);
  if (rc.left < 0) rc.OffsetRect(-rc.left, 0);
  if (rc.bottom > screen.height() && tool) {
    // Above the tool instead.
    CRect toolRc;
    if (CWnd* w = CWnd::FromHandle(tool->m_hWnd)) w->GetWindowRect(&toolRc);
    rc.OffsetRect(0, toolRc.top - rc.bottom);
  }
  return rc;
}

void CBalloonTip::ShowAt(CPoint ptScreen) {
  CString text = GetToolText(m_pCurrent);
  if (text.IsEmpty()) return;
  CSize size = CalcTextSize(text);
  CRect rc = FitToScreen(ptScreen, m_pCurrent, size);
  Hide();
  // Hide has just set the flag; it is cleared again so the check timer keeps running for the tip
  // now shown.
  m_bHidden = FALSE;
  SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
}

void CBalloonTip::OnPaint() {
  CPaintDC dc(this);
  if (!m_pCurrent) return;
  CString text = GetToolText(m_pCurrent);
  if (text.IsEmpty()) return;
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_INFOBK));
  int saved = dc.SaveDC();
  // The empty brush makes Rectangle draw only the border and keep the background filled above.
  dc.SelectStockObject(NULL_BRUSH);
  dc.SelectStockObject(BLACK_PEN);
  dc.Rectangle(&rc);
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  // Takes off the same margins that CalcTextSize added, so the text gets just the area measured
  // for it.
  CRect text_rc(rc.left + m_rcMargins.left, rc.top + m_rcMargins.top, rc.right - m_rcMargins.right,
                rc.bottom - m_rcMargins.bottom);
  dc.DrawText(text, &text_rc, m_nFormat);
  dc.SelectObject(oldFont);
  dc.RestoreDC(saved);
}

// Gives the focus back to the window that OnSetFocus noted as its previous holder.
void CBalloonTip::OnLButtonDown(UINT, CPoint) {
  if (IsTipShown() && m_hFocusWnd)
    if (CWnd* w = CWnd::FromHandle(m_hFocusWnd)) w->SetFocus();
}

void CBalloonTip::OnSetFocus(CWnd* pOld) {
  Default();
  m_hFocusWnd = pOld ? pOld->m_hWnd : nullptr;
}

void CBalloonTip::OnDestroy() {
  KillTimer(kShowTimer);
  KillTimer(kCheckTimer);
  Default();
}
