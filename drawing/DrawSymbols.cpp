// The symbols inside the block bodies, one painter per block family.
#include <map>
#include <utility>

#include "blocks/BlockObj.h"
#include "drawing/DrawTools.h"
#include "blocks/BlockDocument.h"

using namespace drawtools;

namespace {

// A painter's view of one block: coordinates relative to its top left corner.
struct Canvas {
  // Borrowed from the caller, who must keep it valid while the Canvas is in use. The helpers draw
  // with the pen and font selected on it at that moment, so painters select first and draw
  // afterwards.
  CDC* pDC;
  // The corner in drawing coordinates and the body size, copied as plain numbers: a Canvas does
  // not follow a block that moves or is resized later.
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
    // The first pair is read without a test, so a call needs at least two numbers. {2, 14, 5, 14,
    // 5, 5} moves to (2, 14) and draws to (5, 14) and (5, 5); an unpaired last number would be
    // ignored.
    MoveTo(it[0], it[1]);
    for (it += 2; it + 1 < ab.end(); it += 2) LineTo(it[0], it[1]);
  }
  void Text(int a, int b, const CString& s) const { pDC->TextOut(x + a, y + b, s); }
  CSize Extent(const CString& s) const { return pDC->GetTextExtent(s); }
  // The extent of a fixed text in the selected font, measured once.
  CSize Extent(const char16_t* psz) const {
    // The key holds two addresses, not contents. Texts must therefore be literals or other strings
    // that stay put and unchanged, and fonts must live as long as the cache, since entries are
    // never removed. One text in two fonts gets two entries.
    static std::map<std::pair<const CFont*, const char16_t*>, CSize> cache;
    const CFont* pFont = pDC->SelectObject(static_cast<CFont*>(nullptr));
    auto it = cache.find({pFont, psz});
    if (it == cache.end()) it = cache.emplace(std::make_pair(pFont, psz), pDC->GetTextExtent(CString(psz))).first;
    return it->second;
  }
  void ArrowUp(int a, int b) const {
    // y grows downwards, so barbs at b + 4 hang below the tip and the arrow points up; ArrowDown
    // mirrors this with b - 4.
    Line(a, b, a - 3, b + 4);
    Line(a, b, a + 3, b + 4);
  }
  void ArrowDown(int a, int b) const {
    Line(a, b, a - 3, b - 4);
    Line(a, b, a + 3, b - 4);
  }
  // Barbs from the tip (a, b) back to (a2, b - d) and (a2, b + d).
  void Barbs(int a, int b, int a2, int d) const {
    // The side on which a2 lies gives the direction: a2 left of a makes an arrow pointing right. d
    // is half the height of the head.
    Line(a, b, a2, b - d);
    Line(a, b, a2, b + d);
  }
  void Ellipse(int l, int t, int r, int b, COLORREF fill) const {
    CSelectionGuard guard(pDC);
    // Only the brush changes here; the outline is drawn in the pen the caller has selected.
    pDC->SelectObject(Brush(fill));
    pDC->Ellipse(x + l, y + t, x + r, y + b);
  }
  // The text centred on the body, measured in the selected font.
  void TextCentred(const char16_t* s) const {
    // Passing a char16_t pointer picks the cached Extent, so the rule for lasting texts applies to
    // s too. A text wider than the body gets a negative offset and sticks out evenly on both
    // sides.
    const CSize sz = Extent(s);
    Text((W - sz.cx) / 2, (H - sz.cy) / 2, s);
  }
  // The text centred by character count in a font of the given cell.
  void TextCentredByCount(const char16_t* s, int nCharWidth, int nHeight) const {
    const CString str(s);
    // Nothing is measured, so the cell passed in must agree with the selected font. "Text" with
    // 6-unit cells in a body 32 wide starts at (32 - 24) / 2 = 4.
    Text((W - str.GetLength() * nCharWidth) / 2, (H - nHeight) / 2, str);
  }
};

Canvas CanvasOf(const CBlockObj* b, CDC* pDC) { return Canvas{pDC, b->m_ptPos.x, b->m_ptPos.y, b->m_nWidth, b->m_nHeight}; }

int Len(const char16_t* s) {
  // Counts up to the terminating zero. DrawTimerSymbol multiplies the result by a cell width to
  // centre its labels.
  int n = 0;
  while (s[n]) ++n;
  return n;
}

// The word, arithmetic and data-log symbols belong to the newer series.
bool NewerSeries(const CBlockObj* b) { return GetDocumentSeries(b->GetDocument()) >= SERIES_NEWER; }

}  // namespace

// ---- logic gates ----------------------------------------------------------------

void CBlockObj::DrawLogicSymbol(CDC* pDC) {
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(ArialFixed(12, 8));
  const Canvas c = CanvasOf(this, pDC);
  const int t = m_nType;
  // Indexed by the distance from BLOCK_TYPE_AND, with no range test as in the other painters:
  // callers must make sure that the type is one of the eight consecutive values starting there.
  // The order of the signs must follow the order of the types.
  static const char16_t* const kSigns[] = {u"&", u"&", u"&", u"&", u">1", u">1", u"=1", u"1"};
  const char16_t* strSign = kSigns[t - BLOCK_TYPE_AND];
  const CSize sz = c.Extent(strSign);
  const int cx = sz.cx, cy = sz.cy;
  if (t == BLOCK_TYPE_AND_EDGE || t == BLOCK_TYPE_NAND_EDGE) {
    // Arrow and sign form one group 2 * cx wide. With W = 30, H = 36 and a sign 9 by 12 the group
    // starts at (6, 12), the shaft stands at x = 12 with barbs reaching 9 and 15, and the sign
    // follows at 15.
    const int x0 = (c.W - 2 * cx) / 2;
    const int y0 = (c.H - cy) / 2;
    // Moves the whole downward arrow two units left, shaft and barbs alike, away from the sign.
    const int d = t == BLOCK_TYPE_NAND_EDGE ? -2 : 0;
    const int ax = x0 + 2 * cx / 3 + d;
    if (t == BLOCK_TYPE_AND_EDGE) {
      c.Line(ax, y0, ax, y0 + 2 * cy / 3);
      c.Line(ax, y0, x0 + cx / 3, y0 + cy / 3);
      c.Line(ax, y0, x0 + cx, y0 + cy / 3);
    } else {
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
  // The bar above the sign marks the negated gates.
  if (t == BLOCK_TYPE_NAND || t == BLOCK_TYPE_NOR || t == BLOCK_TYPE_NOT) c.Line(x0, y0 - 1, x0 + cx, y0 - 1);
  // Underlines only the left half of ">1", which turns the ">" into a greater-or-equal sign.
  if (t == BLOCK_TYPE_OR || t == BLOCK_TYPE_NOR) c.Line(x0, y0 + cy, x0 + cx / 2, y0 + cy);
}

// ---- I/O-like blocks --------------------------------------------------------------

void CBlockObj::DrawIoSymbol(CDC* pDC) {
  // One text per type from BLOCK_TYPE_IN to BLOCK_TYPE_FKEY, in the order of the type values; a
  // new type inside that range needs its entry at the same place.
  static const char16_t* const kPrefixes[] = {u"I", u"C", u"S", u"lo", u"hi", u"Q",
                                              u"X", u"M", u"AI", u"AQ", u"AM", u"F"};
  if (m_nType < BLOCK_TYPE_IN || m_nType > BLOCK_TYPE_FKEY) return;
  // No font is selected here: the text is measured and drawn in the one the caller left on the
  // device context.
  CanvasOf(this, pDC).TextCentred(kPrefixes[m_nType - BLOCK_TYPE_IN]);
}

// ---- timers and clocks ----------------------------------------------------------

namespace {

void ClockFace(const Canvas& c) {
  // Fixed coordinates that ignore the block size. The hands meet at (17, 10) and reach the rim at
  // the top and close to it on the right; the area left of 11 stays free for the mark that the AC
  // and SW cases draw there.
  c.Ellipse(11, 4, 24, 17, kClockFaceFill);
  c.Line(17, 10, 17, 4);
  c.Line(17, 10, 23, 10);
}

}  // namespace

void CBlockObj::DrawTimerSymbol(CDC* pDC) {
  static const char16_t* const kLabels[] = {u"ON-D",  u"OFF-D", u"ON/OFF", u"R-ON-D", u"W-R",  u"ETWR", u"A-P-G",
                                            u"R-G",   u"S-L-S", u"M-F-S",  u"W-T",    u"Y-T",  u"AC",   u"SW"};
  const int t = m_nType;
  // Keeps the table index within the fourteen labels; other types draw nothing.
  if (t < BLOCK_TYPE_DPR || t > BLOCK_TYPE_SW) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  // The default font for the cases that select none of their own; they count 7 units per character
  // to match it. Any case that picks another font has to change its multiplier of n as well.
  pDC->SelectObject(ArialSwiss(12, 7));
  const Canvas c = CanvasOf(this, pDC);
  const int W = c.W, H = c.H;
  const char16_t* label = kLabels[t - BLOCK_TYPE_DPR];
  const int n = Len(label);
  // The two levels of the step curves. For H = 36, low is 36 - 13 - 2 = 21 and high is 36 - 22 - 1
  // = 13; the smaller number lies further up. Integer division happens before the subtraction, so
  // reordering the terms shifts the lines by a unit.
  const int low = H - 3 * H / 8 - 2;
  const int high = H - 5 * H / 8 - 1;
  const int d = 5 * W / 12;
  switch (t) {
    case BLOCK_TYPE_DPR: {
      // With W = 26 and H = 36 the arrow stands at x = 7 with its tip at 3, and the step runs at
      // 21 from x = 4 to 14, then at 13 up to 24.
      const int a = (W - 12) / 2, s = (W - 17) / 2;
      c.Line(a, H - 5 * H / 8, a, H - 15 * H / 16);
      c.ArrowUp(a, H - 15 * H / 16);
      c.Path({s, low, s + d, low, s + d, high, s + 2 * d, high});
      pDC->SelectObject(ArialSwiss(10, 5));
      c.Text((W - 5 * n) / 2 - 2, H - H / 4 - 2, label);
      break;
    }
    case BLOCK_TYPE_DDR: {
      const int a = (W - 7) / 2, s = (W - 10) / 2;
      c.Line(a, H - 15 * H / 16, a, H - 3 * H / 4);
      c.ArrowDown(a, H - 3 * H / 4);
      // The same step with the levels swapped, so it falls where the DPR curve rises.
      c.Path({s, high, s + d, high, s + d, low, s + 2 * d, low});
      pDC->SelectObject(ArialFixed(10, 3));
      c.Text((W - 3 * n) / 2, H - H / 4 - 2, label);
      break;
    }
    case BLOCK_TYPE_MPLR: {
      const int a = (W - 7) / 2, s = (W - 12) / 2;
      c.Line(a, H - 5 * H / 8, a, H - 15 * H / 16);
      c.ArrowUp(a, H - 15 * H / 16);
      c.ArrowDown(a, H - 5 * H / 8);
      // The two steps overlap. With W = 26 the low line runs from 7 to 20 and the high line from
      // 13 to 26, joined by risers at 13 and 20.
      c.Path({s, low, s + W / 2, low, s + W / 2, high});
      c.Path({s + W / 4, low, s + W / 4, high, s + W / 4 + W / 2, high});
      pDC->SelectObject(ArialFixed(10, 3));
      c.Text((W - 3 * n) / 2, H - H / 4 - 2, label);
      break;
    }
    case BLOCK_TYPE_PLR: {
      const int a = (W - 7) / 2, top = H - 7 * H / 8;
      c.Line(a, H - 5 * H / 8, a, top);
      c.Line(a, top, a - 3, top + 6);
      c.Line(a, top, a + 3, top + 6);
      c.Path({a, low, W / 2, low, W / 2, high, 7 * W / 8, high});
      c.Barbs(7 * W / 8, high, 7 * W / 8 - 6, 3);
      pDC->SelectObject(ArialSwiss(9, 3));
      c.Text((W - 3 * n) / 2 - 2, H - H / 4 - 2, label);
      break;
    }
    case BLOCK_TYPE_CPG:
      // The upper trace is high from W / 4 to W - W / 3; the lower one rises at the same x but
      // falls after only W / 6. With W = 24 that is 6 to 16 against 6 to 10.
      c.Path({W / 10, 3 * H / 10, W / 4, 3 * H / 10, W / 4, H / 10, W - W / 3, H / 10, W - W / 3, 3 * H / 10, W - W / 10,
              3 * H / 10});
      // The base line at H - 13 is tied to the label, which starts at H - 12, so the two stay one
      // unit apart at any height.
      c.Path({W / 10, H - 13, W / 4, H - 13, W / 4, 2 * H / 5, W / 4 + W / 6, 2 * H / 5, W / 4 + W / 6, H - 13,
              W - W / 3, H - 13});
      pDC->SelectObject(ArialSwiss(12, 6));
      c.Text((W - 6 * n) / 2, H - 12, label);
      break;
    case BLOCK_TYPE_RPR: {
      // Base and top of the upper pulse, then of the lower one. H = 36 gives 12 and 5, then 22 and
      // 16.
      const int p = 2 * H / 5 - 2, q = H / 5 - 2, r = 2 * H / 3 - 2, u = H / 2 - 2;
      c.Path({W / 10, p, W / 4, p, W / 4, q, W - W / 3, q, W - W / 3, p, W - W / 10, p});
      // These two strokes form an arrowhead on the upper pulse's rising edge.
      c.Line(W / 4, q, W / 4 - W / 6, H / 3 - 2);
      c.Line(W / 4, q, W / 4 + W / 6, H / 3 - 2);
      c.Path({W / 10, r, W / 4, r, W / 4, u, W - W / 4, u, W - W / 4, r, W - W / 10, r});
      pDC->SelectObject(ArialSwiss(10, 4));
      c.Text((W - 4 * n) / 2 - 2, H - H / 4 - 2, label);
      break;
    }
    case BLOCK_TYPE_APG: {
      // The pulse train uses fixed distances from the bottom to stay clear of the label at H - 10,
      // while its x values are twentieths of W. That gives four pulses, each two twentieths wide.
      const int s = (W - 10) / 2, y = H - 5 * H / 6, L = H - 12, Hh = H - 20;
      c.Line(s, y, s + 5 * W / 8, y);
      // The head sits at W / 2 from the start, short of the shaft's end at 5 * W / 8, so the line
      // runs on beyond the tip.
      c.Barbs(s + W / 2, y, s + W / 2 - 5, 3);
      c.Path({W / 20, L, 3 * W / 20, L, 3 * W / 20, Hh, 5 * W / 20, Hh, 5 * W / 20, L, 7 * W / 20, L, 7 * W / 20, Hh,
              9 * W / 20, Hh, 9 * W / 20, L, 11 * W / 20, L, 11 * W / 20, Hh, 13 * W / 20, Hh, 13 * W / 20, L,
              15 * W / 20, L, 15 * W / 20, Hh, 17 * W / 20, Hh, 17 * W / 20, L, 19 * W / 20, L});
      pDC->SelectObject(FixedFont(10, 4));
      c.Text((W - 4 * n) / 2, H - 10, label);
      break;
    }
    case BLOCK_TYPE_RG: {
      const int s = (W - 17) / 2, y = H - 5 * H / 6, L = H - 7 * H / 16;
      c.Line(s, y, s + 5 * W / 8, y);
      c.Barbs(s + W / 2, y, s + W / 2 - 5, 3);
      // The pulse has fixed steps of 7 units and is 21 wide, as wide as its three-character label
      // in the 7-unit font.
      c.Path({s, L, s + 7, L, s + 7, L - H / 4, s + 14, L - H / 4, s + 14, L, s + 21, L});
      c.Text((W - 7 * n) / 2, H - 3 - H / 4, label);
      break;
    }
    case BLOCK_TYPE_SLS:
    case BLOCK_TYPE_MFS:
      pDC->SelectObject(FixedFont(10, 4));
      c.TextCentredByCount(label, 4, 10);
      break;
    case BLOCK_TYPE_WT:
    case BLOCK_TYPE_YT: {
      // A circle about H / 2 across, centred in the width. With W = 26 and H = 36, cc is 4, r is 9
      // and cy is 11: the circle fills 4 to 22 by 2 to 20 and the hands run from (13, 11) to the
      // rim.
      const int cc = (W - H / 2) / 2, r = (W - 2 * cc) / 2, cy = (H / 2 + 4) / 2;
      c.Ellipse(cc, 2, W - cc, H / 2 + 2, kClockFaceFill);
      c.Line(W / 2, cy, W / 2, cy - r);
      c.Line(W / 2, cy, W / 2 + r, cy);
      c.Text((W - 7 * n) / 2, H - 12, label);
      break;
    }
    case BLOCK_TYPE_AC:
    case BLOCK_TYPE_SW:
      if (t == BLOCK_TYPE_AC) {
        CFont* pOld = pDC->SelectObject(ArialSwiss(20, 12));
        c.Text(1, 4, u"*");
        // The label below is measured and drawn in the 12 by 7 font, so the large font for the
        // star must not stay selected.
        pDC->SelectObject(pOld);
      } else {
        // A small pulse that ends at x = 11, where the clock face begins.
        c.Path({2, 14, 5, 14, 5, 5, 8, 5, 8, 14, 11, 14});
      }
      ClockFace(c);
      // Centred in a width of 25 units, not in W, to go with the fixed clock face.
      c.Text(1 + (25 - c.Extent(label).cx) / 2, H - 15, label);
      break;
    default:
      break;
  }
}

// ---- counters, triggers, the analog family and the device blocks -----------------

void CBlockObj::DrawSpecialSymbol(CDC* pDC) {
  const int t = m_nType;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  // The cell of this font is what the TextCentredByCount calls below pass as 6 and 12; change them
  // together.
  CFont* pFirst = FixedFont(12, 6);
  pDC->SelectObject(pFirst);
  const Canvas c = CanvasOf(this, pDC);
  const int W = c.W, H = c.H;
  // The height is fixed at H - 18, level with the letter that the callers put at H - 24. aBarb
  // must be less than a2 for the arrow to point right.
  auto analogArrow = [&](int a1, int a2, int aBarb) {
    c.Line(a1, H - 18, a2, H - 18);
    c.Line(a2, H - 18, aBarb, H - 22);
    c.Line(a2, H - 18, aBarb, H - 14);
  };
  // Only the rising edge varies between callers; the fall stays at 7 * W / 10, so rise has to be
  // smaller. With H = 36 the pulse goes from 27 up to 18.
  auto pulse = [&](int rise) {
    c.Path({W / 10, H - H / 4, rise, H - H / 4, rise, H - H / 2, 7 * W / 10, H - H / 2, 7 * W / 10, H - H / 4,
            9 * W / 10, H - H / 4});
  };
  switch (t) {
    case BLOCK_TYPE_COUNTER: {
      const int a = (W - 15) / 2;
      c.Line(a, H - 24, a, H - 36);
      c.Line(a, H - 36, a - 3, H - 30);
      c.Line(a, H - 36, a + 3, H - 30);
      c.Text((W - 6 * 3) / 2, H - 12, u"U/D");
      break;
    }
    case BLOCK_TYPE_HCOUNTER: c.TextCentredByCount(u"H-C", 6, 12); break;
    case BLOCK_TYPE_LR: c.TextCentredByCount(u"L-R", 6, 12); break;
    case BLOCK_TYPE_PR: c.TextCentredByCount(u"P-R", 6, 12); break;
    case BLOCK_TYPE_MSGTEXT: c.TextCentredByCount(u"Text", 6, 12); break;
    case BLOCK_TYPE_SREG: c.TextCentredByCount(u">>", 6, 12); break;
    case BLOCK_TYPE_MR: c.TextCentredByCount(u"MR", 6, 12); break;
    case BLOCK_TYPE_MW: c.TextCentredByCount(u"MW", 6, 12); break;
    case BLOCK_TYPE_THTRG: {
      const int l = H - 3 * H / 5 - 1;
      // Two peaks with a dip between them. For W = 30 and H = 36 the points are (3, 14), (12, 7),
      // (15, 10), (18, 7) and (27, 14).
      c.Path({W / 10, l, 4 * W / 10, l - H / 5, W / 2, l + H / 10 - H / 5, 6 * W / 10, l - H / 5, 9 * W / 10, l});
      pulse(3 * W / 10);
      break;
    }
    case BLOCK_TYPE_ACOMP:
      // A closed triangle: 5 * W / 20 lies half way between the base ends W / 10 and 4 * W / 10.
      c.Path({W / 10, H - 9 * H / 16, 4 * W / 10, H - 9 * H / 16, 5 * W / 20, H - 12 * H / 16, W / 10, H - 9 * H / 16});
      c.Text(5 * W / 10, H - 15 * H / 16, u"A");
      pulse(W / 2);
      break;
    case BLOCK_TYPE_ATHTRG:
      c.Line(3 * W / 10, H - 3 * H / 5 - 1, 6 * W / 10, H - 3 * H / 10 - 3 * H / 5 - 1);
      c.Text(6 * W / 10 + 2, H - 15 * H / 16, u"A");
      pulse(3 * W / 10);
      break;
    case BLOCK_TYPE_AAMP: {
      const int a = (W - 12) / 2;
      c.Text(a - 3, (H - 12) / 2, u"A");
      c.Line(a + 6, H / 2, a + 15, H / 2);
      c.Line(a + 15, H / 2, a + 9, H / 2 - 4);
      c.Line(a + 15, H / 2, a + 9, H / 2 + 4);
      break;
    }
    case BLOCK_TYPE_AWDOG: {
      // Two half waves: over the top on the left, under on the right.
      pDC->Arc(c.x + 3, c.y + H / 6, c.x + W / 2, c.y + H / 2, c.x + W / 2, c.y + H / 3, c.x + 3, c.y + H / 3 + 2);
      // Arc takes absolute coordinates, so the corner is added by hand here. It runs
      // counterclockwise from the start point to the end point: starting on the right, as in the
      // first call, goes over the top, and starting on the left goes under. Swapping the points
      // would draw the other half.
      pDC->Arc(c.x + W / 2, c.y + H / 6, c.x + W - 3, c.y + H / 2, c.x + W / 2, c.y + H / 3, c.x + W - 3,
               c.y + H / 3 - 3);
      const int L = H - H / 5, Hh = H - 2 * H / 5;
      // Two short pulses at the ends of a long low stretch, from 5 to 15 twentieths of W.
      c.Path({W / 20, L, 3 * W / 20, L, 3 * W / 20, Hh, 5 * W / 20, Hh, 5 * W / 20, L, 15 * W / 20, L, 15 * W / 20, Hh,
              17 * W / 20, Hh, 17 * W / 20, L, 19 * W / 20, L});
      break;
    }
    case BLOCK_TYPE_ADTRG:
      c.Path({4 * W / 14, H - 5 * H / 8, 10 * W / 14, H - 5 * H / 8, 7 * W / 14, H - 7 * H / 8, 4 * W / 14,
              H - 5 * H / 8});
      // Written as 2 * (H / 4) so that the pulse is exactly as high as the gap below it: for H =
      // 39 both are 9, where H / 2 would make the pulse 10.
      c.Path({W / 14, H - H / 4, 3 * W / 14, H - H / 4, 3 * W / 14, H - 2 * (H / 4), 11 * W / 14, H - 2 * (H / 4),
              11 * W / 14, H - H / 4, 13 * W / 14, H - H / 4});
      break;
    case BLOCK_TYPE_AMATH:
      pDC->SelectObject(FixedFont(12, 7));
      c.Text(6, 0, u"+=");
      c.Text(6, H - 24, u"A");
      analogArrow(15, 22, 18);
      break;
    case BLOCK_TYPE_AMUX:
      // Four strokes, then two, then one, narrowing from left to right. The coordinates are fixed,
      // and the "A" keeps the 6-unit font selected at the top.
      for (int y : {6, 8, 10, 12}) c.Line(7, y, 12, y);
      c.Line(14, 7, 18, 7);
      c.Line(14, 11, 18, 11);
      c.Line(19, 9, 24, 9);
      c.Text(6, H - 24, u"A");
      analogArrow(14, 24, 20);
      break;
    case BLOCK_TYPE_ARAMP:
    case BLOCK_TYPE_PI:
      pDC->SelectObject(FixedFont(12, 7));
      // Only the curve differs between the two types: this one drops back to its starting level,
      // the other settles 2 units above it.
      if (t == BLOCK_TYPE_ARAMP) c.Path({3, H - 25, 7, H - 30, 10, H - 30, 10, H - 25, 20, H - 25});
      else c.Path({3, H - 25, 7, H - 30, 10, H - 27, 18, H - 27});
      c.Text(3, H - 24, u"A");
      analogArrow(12, 22, 18);
      break;
    case BLOCK_TYPE_PWM:
      pDC->SelectObject(ArialFixed(12, 7));
      c.Text(6, H - 30, u"~");
      // Drawn by hand because analogArrow is bound to H - 18, while this arrow has to clear the
      // pulse train whose top is at H - 14.
      c.Line(16, H - 22, 23, H - 22);
      c.Line(23, H - 22, 19, H - 26);
      c.Line(23, H - 22, 19, H - 18);
      // The first pulse is measured from the left edge and the second from the right, so a wider
      // block only stretches the gap between them.
      c.Path({3, H - 7, 6, H - 7, 6, H - 14, 9, H - 14, 9, H - 7, W - 9, H - 7, W - 9, H - 14, W - 6, H - 14, W - 6, H - 7,
              W - 3, H - 7});
      break;
    case BLOCK_TYPE_AFILTER:
    case BLOCK_TYPE_MAXMIN:
    case BLOCK_TYPE_AVGVAL:
      pDC->SelectObject(FixedFont(12, 7));
      if (t == BLOCK_TYPE_AFILTER) {
        c.Path({6, H - 25, 6, H - 28, 9, H - 31});
        c.Line(10, H - 31, 16, H - 31);
      } else if (t == BLOCK_TYPE_MAXMIN) {
        // An underscore sits at the foot of its character cell, so the dashes appear well below
        // the given offsets, one higher than the other.
        c.Text(8, H - 40, u"_");
        c.Text(15, H - 35, u"_");
      } else {
        c.Line(8, H - 26, 21, H - 26);
      }
      c.Text(6, H - 24, u"Ax");
      break;
    case BLOCK_TYPE_MATHERR:
      pDC->SelectObject(FixedFont(12, 7));
      c.Text(3, 0, u"+=");
      c.Text(3, H - 24, u"E");
      analogArrow(12, 22, 18);
      break;
    default:
      // The four types are consecutive and share one picture; their distance from
      // BLOCK_TYPE_WIFIIN picks the text. All remaining types draw nothing.
      if (t >= BLOCK_TYPE_WIFIIN && t <= BLOCK_TYPE_WIFIAOUT) {
        static const char16_t* const kTexts[] = {u"I", u"Q", u"AI", u"AQ"};
        pDC->SelectObject(Pen(PS_DOT, 1, kBlack));
        // The short upright ends on the horizontal line, and the dot below marks that junction;
        // all three use 2 * W / 5, which is 10 for W = 26.
        c.Line(2 * W / 5, H - 29, 2 * W / 5, H - 25);
        c.Line(3, H - 25, 23, H - 25);
        DrawDot(pDC, c.x + 2 * W / 5, c.y + H - 25, 4, kBlack);
        pDC->SelectObject(pFirst);
        c.Text(2 * W / 5 - 2, H - 21, kTexts[t - BLOCK_TYPE_WIFIIN]);
      }
      break;
  }
}

// ---- word, bit and device blocks ------------------------------------------------

void CBlockObj::DrawWordSymbol(CDC* pDC) {
  // In order of the type values from BLOCK_TYPE_BOOLEAN to BLOCK_TYPE_CRC16. The bare type numbers
  // below match this table when BLOCK_TYPE_BOOLEAN is 830: 838 to 843 are then the six signs from
  // "&" to "=1".
  static const char16_t* const kTexts[] = {u"BOOL", u"TDT",  u"BCD", u"BIN", u"ROL", u"ROR", u"SHL", u"SHR", u"&",
                                           u">1",   u"1",    u"&",   u">1",  u"=1",  u"AXIV", u"DXIV", u"Rand", u"MEM",
                                           u"ENC",  u"SMC",  u"SMCE", u"PTO", u"PTOE", u"SEG", u"WTB", u"UDC", u"CRC"};
  const int t = m_nType;
  if (t < BLOCK_TYPE_BOOLEAN || t > BLOCK_TYPE_CRC16 || !NewerSeries(this)) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(ArialFixed(12, 8));
  const Canvas c = CanvasOf(this, pDC);
  const char16_t* text = kTexts[t - BLOCK_TYPE_BOOLEAN];
  auto textAt = [&](CFont* pFont, int nCells, int nShift) {
    // The font must be selected before the text is measured. nCells is the width in drawing units
    // to centre in, not a number of characters.
    pDC->SelectObject(pFont);
    c.Text((nCells - c.Extent(text).cx) / 2 + nShift, 12, text);
  };
  if (t == BLOCK_TYPE_BOOLEAN) {
    // The gate picture hangs on a, the left edge of the centred label, so a different font here
    // moves the picture along with the text.
    pDC->SelectObject(ArialSwiss(9, 3));
    const int a = (25 - c.Extent(text).cx) / 2;
    for (int y : {7, 10, 13, 16}) c.Line(a, y, a + 5, y);
    c.Path({a + 5, 5, a + 5, 19, a + 15, 13, a + 5, 5});
    c.Line(a + 15, 13, a + 20, 13);
    c.Text(a, 24, text);
  } else if ((t >= 831 && t <= 837) || (t >= 844 && t <= 846)) {
    textAt(ArialSwiss(12, 5), 25, 1);
  } else if (t >= 838 && t <= 843) {
    // Measured in the 12 by 8 font selected at the top; the sign must be drawn before the smaller
    // font for "MASK" replaces it.
    const CSize sz = c.Extent(text);
    const int a = (25 - sz.cx) / 2;
    // With the numbering noted at the table, 842 is ">1" with a bar on top and a line under its
    // left half, 839 has only that lower line, and 840 and 841 have only the bar.
    if (t == 842) c.Line(a, 8, a + sz.cx, 8);
    c.Text(a + 1, 9, text);
    if (t == 839 || t == 842) c.Line(a, sz.cy + 7, a + sz.cx / 2, sz.cy + 7);
    if (t == 840 || t == 841) c.Line(a, 8, a + sz.cx + 1, 8);
    pDC->SelectObject(ArialSwiss(10, 4, FW_HEAVY));
    c.Text((25 - c.Extent(u"MASK").cx) / 2 + 1, 24, u"MASK");
  } else if (t == 847) {
    // The remaining branches differ only in the font; the narrower cells make room for the longer
    // texts.
    textAt(ArialSwiss(10, 5), 26, 0);
  } else if (t == 850 || t == 852) {
    textAt(ArialSwiss(11, 4), 26, 0);
  } else {
    textAt(ArialSwiss(12, 5), 26, 0);
  }
}

void CBlockObj::DrawMathSymbol(CDC* pDC) {
  static const char16_t* const kTexts[] = {u"ODD", u"EVEN", u"MOD", u"REM", u"LOG", u"SQRT",  u"ABS",
                                           u"GCD", u"LCM",  u"POW2", u"EXP", u"FIX", u"round", u"SIN",
                                           u"COS", u"TAN",  u"COT", u"SEC", u"CSC", u"QUAD"};
  const int t = m_nType;
  // The range test guards the table index. Documents of an older series get no symbol, even for a
  // type within the range.
  if (t < BLOCK_TYPE_ODD || t > BLOCK_TYPE_QUAD || !NewerSeries(this)) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(ArialFixed(12, 5));
  const Canvas c = CanvasOf(this, pDC);
  const char16_t* text = kTexts[t - BLOCK_TYPE_ODD];
  // Centred in 25 units plus one, whatever the block width: a text 15 wide starts at 5 + 1 = 6.
  c.Text((25 - c.Extent(text).cx) / 2 + 1, 12, text);
}

void CBlockObj::DrawDataLogSymbol(CDC* pDC) {
  // Only the series is tested, not the type, so the caller decides which blocks get this letter.
  if (!NewerSeries(this)) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(ArialFixed(12, 5));
  const Canvas c = CanvasOf(this, pDC);
  c.Text((25 - c.Extent(u"L").cx) / 2 + 1, 12, u"L");
}
