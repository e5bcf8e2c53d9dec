// The symbols inside the block bodies, one painter per block family.
#include "blocks/DrawTools.h"
#include "blocks/BlockObj.h"
#include "document/FenraDoc.h"

using namespace drawtools;

namespace {

// A painter's view of one block: coordinates relative to its top left corner.
struct Canvas {
  CDC* pDC;
  // CanvasOf fills these members by position, so their order must match its initialiser.
  int x, y, W, H;
  void Line(int a1, int b1, int a2, int b2) const {
    pDC->MoveTo(x + a1, y + b1);
    pDC->LineTo(x + a2, y + b2);
  }
  void MoveTo(int a, int b) const { pDC->MoveTo(x + a, y + b); }
  void LineTo(int a, int b) const { pDC->LineTo(x + a, y + b); }
  // A polyline through the points given as (a, b) pairs.
  void Path(std::initializer_list<int> ab) const {
    auto it = ab.begin();
    MoveTo(it[0], it[1]);
    // The list needs at least one pair; a trailing value without a partner is ignored.
    for (it += 2; it + 1 < ab.end(); it += 2) LineTo(it[0], it[1]);
  }
  void Text(int a, int b, const CString& s) const { pDC->TextOut(x + a, y + b, s); }
  CSize Extent(const CString& s) const { return pDC->GetTextExtent(s); }
  // The text centred on the body, measured in the selected font.
  void TextCentred(const CString& s) const {
    const CSize sz = Extent(s);
    Text((W - sz.cx) / 2, (H - sz.cy) / 2, s);
  }
  // The text centred by character count in a font of the given cell.
  void TextCentredByCount(const CString& s, int nCharWidth, int nHeight) const {
    // Nothing is measured here, so the text sits centred only if the selected font really has that
    // cell.
    Text((W - s.GetLength() * nCharWidth) / 2, (H - nHeight) / 2, s);
  }
};

Canvas CanvasOf(const CBlockObj* b, CDC* pDC) { return Canvas{pDC, b->m_ptPos.x, b->m_ptPos.y, b->m_nWidth, b->m_nHeight}; }

}  // namespace

// ---- logic gates ----------------------------------------------------------------

void CBlockObj::DrawLogicSymbol(CDC* pDC) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  // The font must be selected before Extent below, because all positions derive from the measured
  // sign.
  pDC->SelectObject(ArialFixed(12, 8));
  const Canvas c = CanvasOf(this, pDC);
  const int t = m_nType;
  static const char16_t* const kSigns[] = {u"&", u"&", u"&", u"&", u">1", u">1", u"=1", u"1"};
  // Indexed by distance from BLOCK_TYPE_AND: the table order must follow the type numbers, and
  // only these eight types may come here.
  const CString strSign = kSigns[t - BLOCK_TYPE_AND];
  const CSize sz = c.Extent(strSign);
  const int cx = sz.cx, cy = sz.cy;
  if (t == BLOCK_TYPE_AND_EDGE || t == BLOCK_TYPE_NAND_EDGE) {
    // Arrow and sign share a field two sign widths wide, arrow left, sign right. With W = 48 and
    // cx = 8, x0 is 16, the AND shaft stands at 21 between head ends 18 and 24, and the sign
    // starts at 24.
    const int x0 = (c.W - 2 * cx) / 2;
    const int y0 = (c.H - cy) / 2;
    // The NAND arrow moves 2 units left; its head ends below repeat that 2 and must change with
    // it.
    const int d = t == BLOCK_TYPE_NAND_EDGE ? -2 : 0;
    const int ax = x0 + 2 * cx / 3 + d;
    if (t == BLOCK_TYPE_AND_EDGE) {
      c.Line(ax, y0, ax, y0 + 2 * cy / 3);
      c.Line(ax, y0, x0 + cx / 3, y0 + cy / 3);
      c.Line(ax, y0, x0 + cx, y0 + cy / 3);
    } else {
      // The tip is at the bottom here, so the arrow points down, while the AND arrow points up.
      const int tipY = y0 + 2 * cy / 3;
      c.Line(ax, y0, ax, tipY);
      c.Line(ax, tipY, x0 + cx / 3 - 2, y0 + cy / 3);
      c.Line(ax, tipY, x0 + cx - 2, y0 + cy / 3);
    }
    c.Text(x0 + cx, y0, strSign);
    // The negation bar spans the arrow as well as the sign.
    if (t == BLOCK_TYPE_NAND_EDGE) c.Line(x0, y0, x0 + 2 * cx, y0);
    return;
  }
  const int x0 = (c.W - cx) / 2;
  const int y0 = (c.H - cy) / 2;
  c.Text(x0, y0, strSign);
  if (t == BLOCK_TYPE_NAND || t == BLOCK_TYPE_NOR || t == BLOCK_TYPE_NOT) c.Line(x0, y0 - 1, x0 + cx, y0 - 1);
  // Underlining the left half of ">1" turns its first character into a greater-or-equal sign.
  if (t == BLOCK_TYPE_OR || t == BLOCK_TYPE_NOR) c.Line(x0, y0 + cy, x0 + cx / 2, y0 + cy);
}

// ---- I/O-like blocks --------------------------------------------------------------

void CBlockObj::DrawIoSymbol(CDC* pDC) {
  static const char16_t* const kPrefixes[] = {u"I", u"C", u"S", u"lo", u"hi", u"Q",
                                              u"X", u"M", u"AI", u"AQ", u"AM", u"F"};
  // This test keeps the table index in range; other types draw nothing.
  if (m_nType < BLOCK_TYPE_IN || m_nType > BLOCK_TYPE_FKEY) return;
  // No font is selected here, so the prefix is measured and drawn in whatever font the caller left
  // in pDC.
  CanvasOf(this, pDC).TextCentred(kPrefixes[m_nType - BLOCK_TYPE_IN]);
}

void CBlockObj::DrawTimerSymbol(CDC* pDC) {}
void CBlockObj::DrawSpecialSymbol(CDC* pDC) {}
void CBlockObj::DrawWordSymbol(CDC* pDC) {}
void CBlockObj::DrawMathSymbol(CDC* pDC) {}
void CBlockObj::DrawDataLogSymbol(CDC* pDC) {}
void CBlockObj::DrawParamText(CDC* pDC, int nPin, int nSpacing, int nCharWidth, int nCharHeight) {}
