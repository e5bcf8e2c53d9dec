// How a value element of a message text paints itself: in design mode a box
// with its block family's icon, a reference label and a description line; in
// value mode the block's value as LCD characters, one per cell.
#include <cstring>
#include <vector>

#include "blocks/BlockObj.h"
#include "document/FenraDoc.h"
#include "messagetext/GridCell.h"
#include "messagetext/WidgetText.h"
#include "messagetext/core/Widget.h"
#include "messagetext/core/WidgetIcon.h"
#include "platform/ui/Afx.h"

namespace {

constexpr COLORREF kIconColor = RGB(245, 217, 129);
constexpr COLORREF kLcdBackColor = RGB(85, 157, 85);

// The font comes from a cache, so callers select it into a DC but do not delete it. A positive
// height is the height of the character cell, a negative one that of the characters themselves.
// The face name is cut at 31 characters.
CFont* MakeFont(int nHeight, int nWidth, int nWeight, const char16_t* face, BYTE pitch = DEFAULT_PITCH) {
  LOGFONT lf;
  lf.lfHeight = nHeight;
  lf.lfWidth = nWidth;
  lf.lfWeight = nWeight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfPitchAndFamily = pitch;
  for (int i = 0; face[i] && i < 31; ++i) lf.lfFaceName[i] = face[i];
  return GetCachedFont(lf);
}

// The type the reference label and icon go by: the block's, or one derived
// from the block number of an I/O without a block.
int LabelType(const CWidget& w) {
  if (w.m_pBlock) return w.m_pBlock->m_nType;
  const int n = w.m_nBlockId;
  // The tests run from the highest start down, so a number falls into the first range it reaches:
  // 1320 is 607, while 1310 is 611. Changing the order would let a lower range take the numbers of
  // a higher one.
  if (n >= 4288) return 610;
  if (n >= 4000) return 608;
  if (n >= 1316) return 607;
  if (n >= 1300) return 611;
  if (n >= 1000) return 602;
  if (n >= 600) return 605;
  if (n >= 100) return 600;
  return 0;
}

// Fits a text into a width by its average character width.
CString CutToWidth(CDC* pDC, const CString& text, int nWidth) {
  if (text.IsEmpty()) return text;
  const CSize size = pDC->GetTextExtent(text);
  // Ten characters 60 pixels wide average 6, so a width of 40 keeps 6 of them. The text is
  // measured in the font now selected, which must therefore be the one it is drawn in. A negative
  // width keeps nothing.
  const int nAvg = size.cx / text.GetLength();
  if (nAvg <= 0) return text;
  const int nKeep = std::max(0, nWidth / nAvg);
  return nKeep < text.GetLength() ? text.Left(nKeep) : text;
}

// The icon box of the block's family: a small pictogram and the caption.
void DrawIcon(CDC* pDC, const CRect& box, int nType) {
  pDC->FillSolidRect(&box, kIconColor);
  const WidgetIcon icon = WidgetIconOf(nType);
  if (icon.IsEmpty()) return;
  // The saved state brings back the clip region and the text colours, which are not reset one by
  // one below.
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(&box);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&pen);
  const CPoint origin(box.left, box.top);
  for (const std::vector<CPoint>& line : icon.lines) {
    std::vector<POINT> pts;
    // The icon's points are relative to the box's top-left corner.
    for (const CPoint& p : line) pts.push_back({origin.x + p.x, origin.y + p.y});
    pDC->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
  CBrush face(RGB(255, 223, 140));
  CBrush* pOldBrush = pDC->SelectObject(&face);
  for (CRect rc : icon.faces) {
    rc.OffsetRect(origin.x, origin.y);
    pDC->Ellipse(&rc);
  }
  pDC->SelectObject(pOldBrush);
  pDC->SetBkColor(kIconColor);
  pDC->SetTextColor(RGB(0, 0, 0));
  CFont* pOldFont = nullptr;
  for (const IconText& t : icon.texts) {
    const IconFont& f = t.font;
    CFont* pFont = MakeFont(f.nHeight, f.nWidth, f.nWeight ? f.nWeight : FW_NORMAL, f.pszFace,
                            f.bFixed ? FIXED_PITCH : DEFAULT_PITCH);
    CFont* pPrev = pDC->SelectObject(pFont);
    // Only the font found before the first text is kept, so that the DC gets its own font back and
    // not one of the icon's.
    if (!pOldFont) pOldFont = pPrev;
    // For a centred text t.x is the middle, so half of the width measured in its own font is taken
    // off.
    const int x = t.bCentred ? t.x - pDC->GetTextExtent(t.text).cx / 2 : t.x;
    pDC->TextOut(origin.x + x, origin.y + t.y, t.text);
  }
  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->SelectObject(pOldPen);
  pDC->RestoreDC(nSaved);
}

}  // namespace

CString GetWidgetReferenceLabel(const CWidget& w) {
  // Blocks of category 2 are labelled by their own number and text; other elements get a label
  // worked out from the range their number lies in.
  if (w.m_pBlock && CFenraDoc::GetBlockCategory(w.m_pBlock->m_nType) == 2)
    return CString::Formatted(u"B%d - %s", w.m_pBlock->m_nId - 9000, w.m_strText.GetString());
  const int n = w.m_pBlock ? w.m_pBlock->m_nId : w.m_nBlockId;
  switch (LabelType(w)) {
    // Number 133 is 33 past the start: 33 / 32 is 1 and the rest is 1, which gives "I101". The
    // cases below work alike with their own start and group size, so 617 gives "Q101" and 1017
    // gives "S1.1".
    case 600: return CString::Formatted(u"I%d%02d", (n - 100) / 32, (n - 100) % 32);
    case 602: return CString::Formatted(u"S%d.%d", (n - 1000) / 16, (n - 1000) % 16);
    case 605: return CString::Formatted(u"Q%d%02d", (n - 600) / 16, (n - 600) % 16);
    case 607: return CString::Formatted(u"M%d", n - 1316);
    case 608: return CString::Formatted(u"AI%d%02d", (n - 4000) / 8, (n - 4000) % 8);
    case 610: return CString::Formatted(u"AM%d", n - 4288);
    case 611: return CString::Formatted(u"F%d", n - 1300);
    default: break;
  }
  // Reached when the number belongs to no known range, so a graph without a block still has a
  // label.
  if (w.m_nKind == WIDGET_GRAPH && !w.m_pBlock) return CString(u"[Graph]");
  return CString();
}

void CWidget::Draw(CView* pView, CDC* pDC, BOOL bDesign) {
  if (!pDC) return;
  const CRect rc(m_rect);
  // The state is restored at the end, so colours and background mode set on the way do not reach
  // the next element painted.
  const int nSaved = pDC->SaveDC();
  if (bDesign) {
    CBrush fill(m_crFill);
    CBrush* pOldBrush = pDC->SelectObject(&fill);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    pDC->Polygon(corners, 4);
    pDC->SelectObject(pOldBrush);
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&black);
    const int nType = LabelType(*this);
    CFont* pLabelFont = nullptr;
    const bool bFunctionBlock = m_pBlock && CFenraDoc::GetBlockCategory(m_pBlock->m_nType) == 2;
    if (m_nKind == WIDGET_ONOFF) {
      pLabelFont = bFunctionBlock ? MakeFont(10, 4, FW_BOLD, u"Arial") : MakeFont(12, 8, FW_BOLD, u"Arial");
    } else if (m_nKind == WIDGET_GRAPH) {
      pLabelFont = MakeFont(12, 8, FW_BOLD, u"Arial");
    } else {
      // The icon takes a column 25 pixels wide, and shrinking its box by 1 leaves the element's
      // frame visible. Label and description start at the same 25 pixels, so these numbers have to
      // change together.
      CRect box(rc.left, rc.top, rc.left + 25, rc.top + 36);
      box.DeflateRect(1, 1);
      DrawIcon(pDC, box, nType);
      pLabelFont = MakeFont(10, 4, FW_BOLD, u"Arial", VARIABLE_PITCH | FF_SWISS);
    }
    CFont* pOldFont = pDC->SelectObject(pLabelFont);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkColor(m_crFill);
    const CString label = CutToWidth(pDC, GetWidgetReferenceLabel(*this), rc.Width() - 25);
    // An empty label is measured as "X", so that the line height used to place the state texts is
    // not that of an empty string.
    const CSize labelSize = pDC->GetTextExtent(label.IsEmpty() ? CString(u"X") : label);
    if (m_nKind == WIDGET_ONOFF) {
      pDC->TextOut(rc.left + 2, rc.top + (rc.Height() - labelSize.cy) / 2, label);
      pDC->SelectObject(MakeFont(8, 4, FW_BOLD, u"Arial"));
      CString off(u"0:"), on(u"1:");
      // Column 0 is left out of both texts; row 1 is shown behind "0:" and row 2 behind "1:".
      for (int c = 1; c < STATE_COLUMNS; ++c) {
        off += m_strStateText[1][c];
        on += m_strStateText[2][c];
      }
      // The texts start near the middle of the element, 48 pixels in at a width of 100. The first
      // is centred on the upper half and the second is drawn half the height lower.
      const int x = rc.left + 4 * (rc.Width() / 8), y = rc.top + (rc.Height() / 2 - labelSize.cy) / 2;
      pDC->TextOut(x, y, off);
      pDC->TextOut(x, y + rc.Height() / 2, on);
      pDC->SelectObject(pLabelFont);
    } else {
      pDC->TextOut(rc.left + 25, rc.top + 2, label);
      CString desc;
      if (m_nKind == WIDGET_TIME) {
        static const char16_t* const kForms[] = {u"00", u"00:00", u"00:00:00", u"00:00:00:00"};
        if (m_nOption >= 0 && m_nOption <= 3) desc = kForms[m_nOption];
      } else if (m_nKind == WIDGET_GRAPH) {
        desc = u"Graph 12 X 4";
      } else if (m_pBlock) {
        FormatWidgetText(m_pBlock, pView, desc, m_nParamId, m_nKind);
      } else if (auto* pDoc = dynamic_cast<CFenraDoc*>(m_pDoc); pDoc && m_nBlockId >= 4000) {
        if (CBlockObj* pEl = pDoc->FindLinkedBlock(m_nBlockId, m_nBlockId >= 4288 ? 705 : 702))
          desc.Format(u"%6.1f", static_cast<double>(pEl->m_nAnalogValue));
      }
      pDC->SelectObject(MakeFont(-12, 0, FW_BOLD, u"Arial"));
      if (!desc.IsEmpty() && pDC->GetTextExtent(desc).cx != 0) desc = CutToWidth(pDC, desc, rc.Width() - 25);
      pDC->TextOut(rc.left + 25, rc.top + 18, desc);
    }
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
  } else {
    const int nCells = std::max(1, m_nWidth);
    // The rectangle is one pixel short of its cells: a width of 39 with 4 cells gives 40 / 4, so
    // 10 pixels for each cell.
    const int cw = (rc.Width() + 1) / nCells, ch = rc.Height() + 1;
    // The lower bound of 1 matters because a font height or width of 0 asks for a default size
    // instead of a tiny one.
    CFont* pOldFont = pDC->SelectObject(MakeFont(std::max(1, ch - 3), std::max(1, cw - 3), FW_NORMAL, u"", FIXED_PITCH));
    pDC->SetBkColor(kLcdBackColor);
    pDC->SetBkMode(OPAQUE);
    pDC->SetTextColor(RGB(0, 0, 0));
    CString value;
    if (m_nKind != WIDGET_GRAPH && m_pBlock) FormatWidgetValue(m_pBlock, pView, value, m_nParamId, m_nKind);
    // Blanks on the left align the value to the right: "12" in 5 cells gets three. They are drawn
    // like other characters, so they paint the LCD colour.
    if (value.GetLength() < m_nWidth) value = CString(u' ', m_nWidth - value.GetLength()) + value;
    for (int i = 0; i < value.GetLength(); ++i) {
      const CString one(value[i]);
      const CSize size = pDC->GetTextExtent(one);
      pDC->TextOut(rc.left + i * cw + (cw - size.cx) / 2, rc.top, one);
    }
    pDC->SelectObject(pOldFont);
  }
  pDC->RestoreDC(nSaved);
}

void CWidget::DrawSelected(CView* pView, CDC* pDC, BOOL bDesign) {
  Draw(pView, pDC, bDesign);
  DrawSelectionFrame(pDC);
}

void CWidget::DrawSelectionFrame(CDC* pDC) {
  if (!pDC) return;
  CPen red(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* pOld = pDC->SelectObject(&red);
  // A polyline does not close itself, so the first corner is repeated at the end.
  const POINT path[5] = {{m_rect.left, m_rect.top},
                         {m_rect.left, m_rect.bottom - 1},
                         {m_rect.right - 1, m_rect.bottom - 1},
                         {m_rect.right - 1, m_rect.top},
                         {m_rect.left, m_rect.top}};
  pDC->Polyline(path, 5);
  pDC->SelectObject(pOld);
}

void CWidget::DrawOutline(CDC* pDC, const POINT* pTopLeft) {
  if (!pDC || !pTopLeft) return;
  // R2_NOT inverts the pixels, so a second call at the same place removes the outline again. The
  // empty brush keeps the inside from being inverted as well.
  const int nOldRop = pDC->SetROP2(R2_NOT);
  CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
  const int x = pTopLeft->x, y = pTopLeft->y, w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
  const POINT corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  pDC->Polygon(corners, 4);
  if (auto* pBrush = dynamic_cast<CBrush*>(pOldBrush)) pDC->SelectObject(pBrush);
  pDC->SetROP2(nOldRop);
}
