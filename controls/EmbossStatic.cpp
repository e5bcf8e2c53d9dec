/*
 * Draws a static control's text with a raised look, as three slightly shifted passes over a
 * button-face background, laid out according to the control's style.
 */
#include "controls/EmbossStatic.h"

BEGIN_MESSAGE_MAP(CEmbossStatic, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

UINT CEmbossStatic::TextFormat(DWORD dwStyle, const CString& text) {
  UINT format;
  switch (dwStyle & 0x1F) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_WORDBREAK; break;
  }
  if (text.Find(u'\t') >= 0) format |= DT_EXPANDTABS;
  // SS_CENTERIMAGE replaces the format built so far: text without CR LF is drawn as one centred
  // line, text with it stays multi-line.
  if (dwStyle & SS_CENTERIMAGE) format = text.Find(u"\r\n") < 0 ? (DT_SINGLELINE | DT_CENTER | DT_VCENTER) : DT_CENTER;
  return format | DT_VCENTER | DT_END_ELLIPSIS;
}

void CEmbossStatic::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.IntersectClipRect(&rc);
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  CString text = GetWindowText();
  UINT format = TextFormat(GetStyle(), text);
  int oldMode = dc.SetBkMode(TRANSPARENT);
  CFont font;
  LOGFONT lf{};
  lf.lfHeight = 16;
  lf.lfWeight = 600;
  lf.lfQuality = PROOF_QUALITY;
  std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  COLORREF oldColor = dc.GetTextColor();
  struct Pass {
    COLORREF color;
    int dx, dy;
  };
  // The blue pass comes last to lie on top, its offset of 1, -2 halfway between the highlight at
  // 0, -3 and the shadow at 2, -1.
  for (const Pass& p : {Pass{GetSysColor(COLOR_BTNHIGHLIGHT), 0, -3}, Pass{GetSysColor(COLOR_BTNSHADOW), 2, -1},
                        Pass{RGB(0, 0, 255), 1, -2}}) {
    CRect r = rc;
    r.left += p.dx;
    r.top += p.dy;
    dc.SetTextColor(p.color);
    dc.DrawText(text, &r, format);
  }
  // The old font goes back before the local one is destroyed, as a font must not be deleted while
  // selected into a device context.
  dc.SelectObject(oldFont);
  dc.SetBkMode(oldMode);
  dc.SetTextColor(oldColor);
}
