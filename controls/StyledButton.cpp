/*
 * Draws an owner-drawn push button or check box with flat, hover, pressed, focused and disabled
 * looks, up to two icons, a wrapped caption and a tooltip. Mouse, focus, activation and check
 * events change a few state flags and invalidate the window. The next paint copies the item state
 * into the members that the drawing helpers read, so DrawItem must set them before it calls any
 * helper. Painting then runs from face to edges, icon, caption and focus rectangle, each over the
 * one before. Since the owner-draw type replaces the button's own type bits, the check box and
 * default-button roles live in members and are answered from there.
 */
#include "controls/StyledButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStyledButton, CButton)

BEGIN_MESSAGE_MAP(CStyledButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_KILLFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CStyledButton::CStyledButton() { SetDefaultColors(FALSE); }

// The icons may already be gone through OnDestroy, or OnDestroy may follow from the DestroyWindow
// call here. Either order works, because FreeIcons clears each record it frees.
CStyledButton::~CStyledButton() {
  FreeIcons();
  if (m_hWnd) DestroyWindow();
}

// Resets the whole colour table, so earlier ShiftColor results are lost. This also happens on a
// system colour change.
void CStyledButton::SetDefaultColors(BOOL bRepaint) {
  for (int i = 0; i < BTNST_MAX_COLORS; ++i)
    m_clrState[i] = (i % 2 == 0) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_BTNTEXT);
  if (bRepaint) Invalidate();
}

void CStyledButton::FreeIcons() {
  for (IconRec& icon : m_icons) {
    if (icon.hIcon) DestroyIcon(icon.hIcon);
    // Clearing the record keeps a second call from destroying the same handle again.
    icon = IconRec{};
  }
}

// --- setters -------------------------------------------------------------------------

DWORD CStyledButton::SetIcon(UINT nIconIn, UINT nIconOut) {
  // The old icons go first, so after a failed load the button shows none rather than the previous
  // pair.
  FreeIcons();
  const UINT ids[2] = {nIconIn, nIconOut};
  for (int i = 0; i < 2; ++i) {
    HICON h = AfxLoadIconResource(ids[i]);
    if (!h) {
      if (i == 0) break;   // no in-icon: the button stays without icons
      continue;
    }
    ICONINFO info;
    if (!GetIconInfo(h, &info)) {
      // This handle is not yet in m_icons and must be destroyed separately. FreeIcons then drops
      // the first icon too when it was the second that failed.
      DestroyIcon(h);
      FreeIcons();
      Invalidate();
      return BTNST_INVALIDRESOURCE;
    }
    // An icon's hot spot is its centre, so twice the hot spot gives the size: a hot spot of 16, 16
    // means 32 by 32.
    m_icons[i] = IconRec{h, static_cast<int>(info.xHotspot * 2), static_cast<int>(info.yHotspot * 2)};
  }
  Invalidate();
  return BTNST_OK;
}

DWORD CStyledButton::SetFlat(BOOL bFlat, BOOL bRepaint) {
  m_bFlat = bFlat;
  if (bRepaint) Invalidate();
  return BTNST_OK;
}

DWORD CStyledButton::SetAlign(BYTE byAlign, BOOL bRepaint) {
  if (byAlign > ST_ALIGN_VERT_BOTTOM) return BTNST_INVALIDALIGN;
  m_nAlign = byAlign;
  if (bRepaint) Invalidate();
  return BTNST_OK;
}

// On a button that is not a check box this changes nothing, yet still returns BTNST_OK.
DWORD CStyledButton::SetCheck(int nCheck, BOOL bRepaint) {
  if (m_bCheckBox) {
    m_nCheckState = nCheck != 0;
    if (bRepaint) Invalidate();
  }
  return BTNST_OK;
}

DWORD CStyledButton::ShiftColor(BYTE byColorIndex, short shOffset, BOOL bRepaint) {
  if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  if (shOffset < -255 || shOffset > 255) return BTNST_BADPARAM;
  COLORREF c = m_clrState[byColorIndex];
  const int parts[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  // One amount for all three parts, so that none leaves 0..255 and the hue stays.
  int amount = shOffset;
  // Each part can only shrink the amount. Parts 200, 100, 50 with offset 80 are limited to 55 by
  // the first and become 255, 155, 105; with offset -80 the last part limits it to -50, giving
  // 150, 50, 0.
  for (int part : parts) amount = shOffset > 0 ? std::min(amount, 255 - part) : std::max(amount, -part);
  m_clrState[byColorIndex] = RGB(parts[0] + amount, parts[1] + amount, parts[2] + amount);
  if (bRepaint) Invalidate();
  return BTNST_OK;
}

// Creates the tip on first need and leaves it inactive until SetTooltipText switches it on. If
// creation fails the flag stays false and the next call tries again.
void CStyledButton::EnsureToolTip() {
  if (m_bTipCreated) return;
  m_bTipCreated = m_tip.Create(this);
  m_tip.Activate(FALSE);
  m_tip.SetMaxTipWidth(400);
}

void CStyledButton::SetTooltipText(const char16_t* lpszText, BOOL bActivate) {
  if (!lpszText) return;
  EnsureToolTip();
  // The tool is registered once, under id 1; later calls only replace its text.
  if (m_tip.GetToolCount() == 0) {
    CRect rc;
    GetClientRect(&rc);
    m_tip.AddTool(this, lpszText, &rc, 1);
  }
  m_tip.UpdateTipText(lpszText, this, 1);
  m_tip.Activate(bActivate);
}

// --- window messages ---------------------------------------------------------------------

void CStyledButton::PreSubclassWindow() {
  // The type bits must be read before ModifyStyle overwrites them with the owner-draw type.
  DWORD style = GetStyle();
  if (style & BS_CHECKBOX) m_bCheckBox = TRUE;
  if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_bDefaultButton = TRUE;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  if (m_hWnd) SetButtonStyle(GetStyle() & 0xFFFF, TRUE);   // keeps the owner-draw type
  CButton::PreSubclassWindow();
}

BOOL CStyledButton::PreTranslateMessage(MSG* pMsg) {
  EnsureToolTip();
  m_tip.RelayEvent(pMsg);
  // Turns the second click of a quick pair into an ordinary press, so fast clicking toggles a
  // check box every time.
  if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(pMsg);
}

BOOL CStyledButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The check state flips before the notice goes on, so a parent that asks for it in its click
  // handler gets the new value.
  if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
    SetFocus();
    if (m_bCheckBox) {
      m_nCheckState = !m_nCheckState;
      Invalidate();
    }
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);   // the parent hears it too
}

// The brush is static because the caller uses the returned pointer after this method ends.
CBrush* CStyledButton::CtlColor(CDC*, UINT) {
  static CBrush hollow;
  if (hollow.IsNull()) hollow.CreateStockObject(HOLLOW_BRUSH);
  return &hollow;
}

LRESULT CStyledButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // The dialog manager learns from this answer which button is the default, which the
      // owner-draw type no longer tells it.
      return CButton::DefWindowProc(message, wParam, lParam) |
             (m_bDefaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
      // A request to become or stop being the default button is recorded in the member, while the
      // type passed on stays owner-draw. Other types leave the flag as it is.
      UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bDefaultButton = type == BS_DEFPUSHBUTTON;
      return CButton::DefWindowProc(message, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
    }
    case BM_SETCHECK:
      SetCheck(wParam == BST_CHECKED || wParam == BST_INDETERMINATE, TRUE);
      return 0;
    case BM_GETCHECK: return m_nCheckState;
    case WM_SYSCOLORCHANGE: {
      LRESULT r = CButton::DefWindowProc(message, wParam, lParam);
      SetDefaultColors(TRUE);
      return r;
    }
    default: return CButton::DefWindowProc(message, wParam, lParam);
  }
}

void CStyledButton::OnMouseMove(UINT nFlags, CPoint pt) {
  CButton::OnMouseMove(nFlags, pt);
  CPoint screen = pt;
  ClientToScreen(&screen);
  CWnd* under = WindowFromPoint(screen);
  // A press that began elsewhere and is dragged onto the button starts no hover, and neither does
  // a button that is not flat.
  if (((nFlags & MK_LBUTTON) && !m_bHover) || !m_bFlat) return;
  if (under == this && (m_bTrackInactive || GetActiveWindow())) {
    if (!m_bHover) {
      m_bHover = TRUE;
      Invalidate();   // the leave notice comes without asking (WM_MOUSELEAVE)
    }
  } else {
    StopHover();
  }
}

// Repaints only when a hover really ends, so the several handlers that call this cause no extra
// drawing.
void CStyledButton::StopHover() {
  if (m_bFlat && m_bHover) {
    m_bHover = FALSE;
    Invalidate();
  }
}

void CStyledButton::OnMouseLeave() {
  CButton::OnMouseLeave();
  StopHover();
}

void CStyledButton::OnKillFocus(CWnd* pNew) {
  CButton::OnKillFocus(pNew);
  StopHover();
}

void CStyledButton::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CButton::OnActivate(nState, pOther, bMinimized);
  if (nState == WA_INACTIVE) StopHover();
}

void CStyledButton::OnEnable(BOOL bEnable) {
  CButton::OnEnable(bEnable);
  if (bEnable) return;
  if (CWnd* parent = GetParent()) {
    // The focus is handed on because a disabled window cannot take keyboard input.
    if (CWnd* next = parent->GetNextDlgTabItem(this)) next->SetFocus();
    else parent->SetFocus();
  }
  StopHover();
}

void CStyledButton::OnDestroy() {
  CButton::OnDestroy();
  FreeIcons();
}

// --- drawing -------------------------------------------------------------------------

int CStyledButton::GetShownIcon() const {
  if (!m_icons[0].hIcon) return -1;
  // A check box picks its icon by pressed or checked state alone; other buttons also show the
  // first icon while hovered. Without a second icon the first serves for both.
  bool in = m_bCheckBox ? m_bPressed : (m_bPressed || m_bHover);
  return in ? 0 : (m_icons[1].hIcon ? 1 : 0);
}

void CStyledButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  // A checked box is drawn as pressed, even when the mouse is not holding it down.
  m_bPressed = m_bCheckBox ? (selected || m_nCheckState) : selected;
  m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
  m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;

  CRect rcItem = lpDIS->rcItem;
  pDC->SetBkMode(TRANSPARENT);
  DrawFace(pDC, rcItem);
  DrawEdgeLines(pDC, rcItem);

  CString caption;
  GetWindowText(caption);
  CRect rcCaption = lpDIS->rcItem;
  // The icon comes before the caption because placing it cuts its space out of rcCaption.
  if (m_icons[0].hIcon) DrawIconImage(pDC, caption, lpDIS->rcItem, rcCaption);
  if (!caption.IsEmpty()) DrawCaption(pDC, caption, rcCaption);

  if ((!m_bFlat || m_bFlatFocus) && m_bFocused) {
    CRect rcFocus = lpDIS->rcItem;
    rcFocus.DeflateRect(3, 3);
    pDC->DrawFocusRect(&rcFocus);
  }
}

void CStyledButton::DrawFace(CDC* pDC, CRect& rcItem) {
  if (!m_bFlat && (m_bFocused || m_bDefaultButton)) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&rcItem, &black);
    // Shrinks the caller's rectangle, so the face and the edge lines drawn next stay inside the
    // black frame.
    rcItem.DeflateRect(1, 1);
  }
  COLORREF face = (m_bHover || m_bPressed) ? m_clrState[BTNST_COLOR_BK_IN]
                  : m_bFocused             ? m_clrState[BTNST_COLOR_BK_FOCUS]
                                           : m_clrState[BTNST_COLOR_BK_OUT];
  pDC->FillSolidRect(&rcItem, face);
}

void CStyledButton::DrawEdgeLines(CDC* pDC, const CRect& rc) {
  if (m_bPressed) {
    if (!m_bFlat) {
      CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(&rc, &shadow);
    } else if (m_bShowBorder) {
      pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    return;
  }
  if (!m_bFlat) {
    // The raised edge: light outer and inner lines along the left and top,
    // dark ones along the bottom and right.
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = pDC->SelectObject(&highlight);
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->SelectObject(&light);
    pDC->MoveTo(rc.left + 1, rc.bottom - 2);
    pDC->LineTo(rc.left + 1, rc.top + 1);
    pDC->LineTo(rc.right, rc.top + 1);
    // LineTo leaves out its end point, hence the targets one pixel past the corner. The dark and
    // shadow lines come last and take over the corner pixels they share with the light ones.
    pDC->SelectObject(&dark);
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.right - 1, rc.top - 1);
    pDC->SelectObject(&shadow);
    pDC->MoveTo(rc.left + 1, rc.bottom - 2);
    pDC->LineTo(rc.right - 2, rc.bottom - 2);
    pDC->LineTo(rc.right - 2, rc.top);
    pDC->SelectObject(old);
  } else if (m_bHover && m_bShowBorder) {
    pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
}

// With a caption the image sits at one side and the caption gives up that space; without one it
// stays centred. For an item from 0 to 100, a 16-pixel icon and a margin of 4, ST_ALIGN_HORIZ puts
// the image at 4 to 20 and starts the caption at 20, while ST_ALIGN_HORIZ_RIGHT puts it at 80 to
// 96 and ends the caption at 80.
void CStyledButton::PlaceImage(const CString& strCaption, const CRect& rcItem, int cx, int cy, CRect& rcImage,
                               CRect& rcCaption) const {
  const bool caption = !strCaption.IsEmpty();
  int x = rcItem.left + (rcItem.Width() - cx) / 2;
  int y = rcItem.top + (rcItem.Height() - cy) / 2;
  switch (m_nAlign) {
    case ST_ALIGN_HORIZ:
      if (caption) {
        x = rcItem.left + m_ptIconMargin.x;
        rcCaption.left += m_ptIconMargin.x + cx;
      }
      break;
    case ST_ALIGN_VERT:
      if (caption) {
        y = rcItem.top + m_ptIconMargin.y;
        rcCaption.top += cy;
      }
      break;
    case ST_ALIGN_HORIZ_RIGHT:
      if (caption) {
        x = rcItem.right - m_ptIconMargin.x - cx;
        rcCaption.right -= m_ptIconMargin.x + cx;
      }
      break;
    case ST_ALIGN_VERT_BOTTOM:
      if (caption) {
        y = rcItem.bottom - m_ptIconMargin.y - cy;
        rcCaption.bottom -= cy;
      }
      break;
    default: break;
  }
  rcImage = CRect(x, y, x + cx, y + cy);
  // A check box does not shift, since its pressed state may simply mean checked. DrawCaption
  // follows the same rule, so icon and text move together.
  if (m_bPressed && !m_bCheckBox) rcImage.OffsetRect(m_ptPressShift.x, m_ptPressShift.y);
}

void CStyledButton::DrawIconImage(CDC* pDC, const CString& strCaption, const CRect& rcItem, CRect& rcCaption) {
  int index = GetShownIcon();
  if (index < 0) return;
  const IconRec& icon = m_icons[index];
  CRect rcImage;
  PlaceImage(strCaption, rcItem, icon.cx, icon.cy, rcImage, rcCaption);
  pDC->DrawState(rcImage.TopLeft(), CSize(icon.cx, icon.cy), icon.hIcon,
                 DST_ICON | (m_bDisabled ? DSS_DISABLED : DSS_NORMAL));
}

void CStyledButton::DrawCaption(CDC* pDC, const CString& strCaption, CRect& rcCaption) {
  if (m_bPressed && !m_bCheckBox) rcCaption.OffsetRect(m_ptPressShift.x, m_ptPressShift.y);
  CRect rcText = rcCaption;
  // This call only measures the wrapped text; the offset then centres the result. Text of 40 by 13
  // in a 100 by 30 area lands 30 from its left and 8 from its top.
  pDC->DrawText(strCaption, &rcText, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  rcText.OffsetRect((rcCaption.Width() - rcText.Width()) / 2 + rcCaption.left - rcText.left,
                    (rcCaption.Height() - rcText.Height()) / 2 + rcCaption.top - rcText.top);
  pDC->SetBkMode(TRANSPARENT);
  if (m_bDisabled) {
    // Engraved: a highlight copy one pixel right and down under the shadow text.
    rcText.OffsetRect(1, 1);
    pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    pDC->DrawText(strCaption, &rcText, DT_WORDBREAK | DT_CENTER);
    rcText.OffsetRect(-1, -1);
    pDC->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    pDC->DrawText(strCaption, &rcText, DT_WORDBREAK | DT_CENTER);
    return;
  }
  const bool in = m_bHover || m_bPressed;
  pDC->SetTextColor(in ? m_clrState[BTNST_COLOR_FG_IN] : m_bFocused ? m_clrState[BTNST_COLOR_FG_FOCUS]
                                                                     : m_clrState[BTNST_COLOR_FG_OUT]);
  pDC->SetBkColor(in ? m_clrState[BTNST_COLOR_BK_IN] : m_bFocused ? m_clrState[BTNST_COLOR_BK_FOCUS]
                                                                   : m_clrState[BTNST_COLOR_BK_OUT]);
  pDC->DrawText(strCaption, &rcText, DT_WORDBREAK | DT_CENTER);
}
