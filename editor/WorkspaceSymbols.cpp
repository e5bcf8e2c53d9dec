// The palette's own small symbols: every entry's box, pictogram, label and
// name, drawn in page coordinates by CWorkspaceView::DrawCategory.
#include <algorithm>
#include <initializer_list>

#include "drawing/DrawTools.h"
#include "document/FenraDoc.h"
#include "editor/WorkspaceView.h"

using namespace drawtools;

namespace {

constexpr COLORREF kEntryFill = RGB(245, 217, 129);
constexpr COLORREF kSelection = RGB(200, 0, 0);
constexpr COLORREF kClockFill = RGB(255, 223, 140);
// The centring code uses this size, but the pictograms are literal points drawn for it: changing
// it moves the labels and leaves the pictures where they are.
constexpr int kBoxWidth = 25;
constexpr int kBoxHeight = 36;

// The font the helpers expect in the DC. Text and Extent select it again after using another, so a
// caller has to start with it selected.
CFont* BaseFont() { return ArialSwiss(14, 8); }

// A chain of points relative to the box's top-left corner.
void Poly(CDC* pDC, int x, int y, std::initializer_list<POINT> pts) {
  // The first point is read before the end is tested, so a chain needs at least one. Nothing
  // closes the figure: a closed one repeats its first point.
  const POINT* p = pts.begin();
  pDC->MoveTo(x + p->x, y + p->y);
  for (++p; p != pts.end(); ++p) pDC->LineTo(x + p->x, y + p->y);
}

void Line(CDC* pDC, int x0, int y0, int x1, int y1) {
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

// A text in a font; returns its extent. The base font comes back afterwards.
CSize Text(CDC* pDC, int x, int y, const char16_t* text, CFont* pFont = nullptr) {
  if (pFont) pDC->SelectObject(pFont);
  pDC->TextOut(x, y, CString(text));
  // Measured before the base font comes back, so the extent belongs to the font the text was drawn
  // in.
  const CSize size = pDC->GetTextExtent(CString(text));
  if (pFont) pDC->SelectObject(BaseFont());
  return size;
}

CSize Extent(CDC* pDC, const char16_t* text, CFont* pFont = nullptr) {
  if (pFont) pDC->SelectObject(pFont);
  const CSize size = pDC->GetTextExtent(CString(text));
  if (pFont) pDC->SelectObject(BaseFont());
  return size;
}

// A label centred horizontally on the box (one pixel right with bRight), top
// at y + nTop (or centred vertically when nTop < 0). Returns its height.
int Centred(CDC* pDC, int x, int y, const char16_t* text, CFont* pFont, int nTop, int nRight = 0) {
  // A label 15 wide and 16 high starts 5 from the left and, with a negative nTop, 10 from the top.
  // One wider than the box gets a negative offset and sticks out on both sides: 30 wide gives (25
  // - 30) / 2 = -2.
  const CSize size = Extent(pDC, text, pFont);
  const int top = nTop < 0 ? y + (kBoxHeight - size.cy) / 2 : y + nTop;
  Text(pDC, x + (kBoxWidth - size.cx) / 2 + nRight, top, text, pFont);
  return size.cy;
}

// Both hands have the length nHand, one straight up and one to the right, as at three o'clock. The
// fill brush is put back at once, so that later shapes are not filled with it.
void ClockFace(CDC* pDC, int l, int t, int r, int b, int nHand) {
  CBrush* pOld = pDC->SelectObject(Brush(kClockFill));
  pDC->Ellipse(l, t, r, b);
  pDC->SelectObject(pOld);
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  Line(pDC, cx, cy, cx, cy - nHand);
  Line(pDC, cx, cy, cx + nHand, cy);
}

void NegationBar(CDC* pDC, int x0, int x1, int yTop) { Line(pDC, x0, yTop - 1, x1, yTop - 1); }

// A gate label ("&", ">1", "=1", "1") with its marks, top at y + nTop
// (centred when negative).
int GateLabel(CDC* pDC, int x, int y, int nType, int nTop) {
  const char16_t* text = u"&";
  bool bNegated = false, bGe = false;
  switch (nType) {
    case 302: case 841: bNegated = true; break;
    case 304: case 839: bGe = true; text = u">1"; break;
    case 305: case 842: bGe = true; bNegated = true; text = u">1"; break;
    case 306: case 843: text = u"=1"; break;
    case 307: case 840: bNegated = true; text = u"1"; break;
    // Types without a case keep the plain "&". Among them are 301 and 303, which get their arrow
    // below.
    default: break;
  }
  const CSize size = Extent(pDC, text);
  const int left = x + (kBoxWidth - size.cx) / 2;
  const int top = nTop < 0 ? y + (kBoxHeight - size.cy) / 2 : y + nTop;
  if (nType == 301 || nType == 303) {
    // An edge arrow of the label's width before it; the pair is centred.
    const int w = size.cx, h = size.cy;
    // The pair is 2 * w wide. With w = 9 and h = 15, x0 is x + 3 and the shaft stands at x0 + 6,
    // 10 high; the barbs end at x0 + 3 and x0 + 9, 5 below the top.
    const int x0 = x + (kBoxWidth - 2 * w) / 2;
    const int sx = x0 + 2 * w / 3;
    Line(pDC, sx, top, sx, top + 2 * h / 3);
    if (nType == 301) {
      Line(pDC, sx, top, x0 + w / 3, top + h / 3);
      Line(pDC, sx, top, x0 + w, top + h / 3);
    } else {
      // The same shaft with the barbs starting from its lower end: the arrow points down for 303
      // and up for 301.
      Line(pDC, sx, top + 2 * h / 3, x0 + w / 3, top + h / 3);
      Line(pDC, sx, top + 2 * h / 3, x0 + w, top + h / 3);
      // This bar spans the arrow and the label together, while the one further down covers the
      // label alone.
      NegationBar(pDC, x0 + 3, x0 + 2 * w, top);
    }
    Text(pDC, x0 + w, top, text);
    return h;
  }
  Text(pDC, left, top, text);
  if (bNegated) NegationBar(pDC, left, left + size.cx, top);
  if (bGe) {
    // The line under the left half of ">1" makes the sign read as greater or equal. Centred, a
    // label 16 high has its top at y + 10 and the line at y + 20; with a given top the line is 12
    // below it.
    const int yLine = nTop < 0 ? y + kBoxHeight - size.cy : top + 12;
    Line(pDC, left, yLine, left + size.cx / 2, yLine);
  }
  return size.cy;
}

void OutputArrow(CDC* pDC, int x, int y) {
  // The shaft and the upper barb are one stroke; the second chain starts again at the tip for the
  // lower barb.
  Poly(pDC, x, y, {{13, 18}, {23, 18}, {19, 14}});
  Poly(pDC, x, y, {{23, 18}, {19, 22}});
}
void Pulse(CDC* pDC, int x, int y) { Poly(pDC, x, y, {{2, 27}, {7, 27}, {7, 18}, {18, 18}, {18, 27}, {23, 27}}); }
// Only the leads are shorter than in Pulse, 4 and 3 against 5 and 5. The raised part is longer, 14
// against 11, and the whole is as wide, 21.
void ShortPulse(CDC* pDC, int x, int y) { Poly(pDC, x, y, {{0, 27}, {4, 27}, {4, 18}, {18, 18}, {18, 27}, {21, 27}}); }
void TwinPulse(CDC* pDC, int x, int y) {
  Poly(pDC, x, y, {{3, 29}, {6, 29}, {6, 22}, {9, 22}, {9, 29}, {16, 29}, {16, 22}, {19, 22}, {19, 29}, {22, 29}});
}
void LetterA(CDC* pDC, int x, int y, int dx = 3, int dy = 11) { Text(pDC, x + dx, y + dy, u"A"); }

// The timers' pictograms and labels; returns the label height.
void DrawTimerSymbol(CDC* pDC, int x, int y, int nType) {
  // No height comes back from here: DrawCategory sets the names of this category at a fixed 16
  // below the box top. A type without a case leaves the box empty.
  switch (nType) {
    case 400:
      // Arrows take three chains: the shaft, then one barb after the other from the tip.
      Poly(pDC, x, y, {{6, 14}, {6, 3}}), Poly(pDC, x, y, {{6, 3}, {3, 7}}), Poly(pDC, x, y, {{6, 3}, {9, 7}});
      Poly(pDC, x, y, {{4, 21}, {14, 21}, {14, 13}, {24, 13}});
      Centred(pDC, x, y, u"ON-D", ArialSwiss(10, 5), 25);
      break;
    case 401:
      Poly(pDC, x, y, {{7, 3}, {7, 9}}), Poly(pDC, x, y, {{7, 9}, {4, 5}}), Poly(pDC, x, y, {{7, 9}, {10, 5}});
      Poly(pDC, x, y, {{5, 13}, {15, 13}, {15, 21}, {25, 21}});
      Centred(pDC, x, y, u"OFF-D", ArialSwiss(9, 4), 25);
      break;
    case 402:
      // One shaft with barbs at both ends.
      Poly(pDC, x, y, {{9, 14}, {9, 3}}), Poly(pDC, x, y, {{9, 3}, {6, 7}}), Poly(pDC, x, y, {{9, 3}, {12, 7}});
      Poly(pDC, x, y, {{9, 14}, {6, 10}}), Poly(pDC, x, y, {{9, 14}, {12, 10}});
      // The two chains overlap between x 15 and 21 and close into a loop there, with one level
      // leading in at the bottom and one leading out at the top.
      Poly(pDC, x, y, {{9, 21}, {21, 21}, {21, 13}}), Poly(pDC, x, y, {{15, 21}, {15, 13}, {25, 13}});
      Centred(pDC, x, y, u"ON/OFF", ArialSwiss(9, 3), 25);
      break;
    case 403:
      Poly(pDC, x, y, {{9, 14}, {9, 5}}), Poly(pDC, x, y, {{9, 5}, {6, 11}}), Poly(pDC, x, y, {{9, 5}, {12, 11}});
      Poly(pDC, x, y, {{9, 21}, {12, 21}, {12, 13}, {21, 13}});
      Poly(pDC, x, y, {{21, 13}, {15, 10}}), Poly(pDC, x, y, {{21, 13}, {15, 16}});
      Centred(pDC, x, y, u"R-ON-D", ArialSwiss(9, 3), 25);
      break;
    case 404:
      // Two traces, one above the other, that rise together at x 6. The lower one falls at 10
      // already, the upper one at 17.
      Poly(pDC, x, y, {{2, 13}, {6, 13}, {6, 6}, {17, 6}, {17, 13}, {23, 13}});
      Poly(pDC, x, y, {{2, 21}, {6, 21}, {6, 15}, {10, 15}, {10, 21}, {17, 21}});
      Centred(pDC, x, y, u"W-R", ArialSwiss(10, 5), 23);
      break;
    case 405:
      Poly(pDC, x, y, {{2, 12}, {6, 12}, {6, 5}, {17, 5}, {17, 12}, {23, 12}});
      // Barbs on the rising edge of the upper trace. The lower trace rises with it but falls at
      // 19, after the upper one's 17.
      Poly(pDC, x, y, {{6, 5}, {2, 10}}), Poly(pDC, x, y, {{6, 5}, {10, 10}});
      Poly(pDC, x, y, {{2, 22}, {6, 22}, {6, 16}, {19, 16}, {19, 22}, {23, 22}});
      Centred(pDC, x, y, u"ETWR", ArialSwiss(10, 4), 25);
      break;
    case 406:
      Poly(pDC, x, y, {{7, 6}, {22, 6}, {14, 3}}), Poly(pDC, x, y, {{19, 6}, {14, 9}});
      Poly(pDC, x, y, {{2, 21}, {4, 21}, {4, 12}, {7, 12}, {7, 21}, {10, 21}, {10, 12}, {12, 12}, {12, 21},
                       {15, 21}, {15, 12}, {18, 12}, {18, 21}, {21, 21}, {21, 12}, {23, 12}, {23, 21}, {25, 21}});
      Centred(pDC, x, y, u"A-P-G", ArialSwiss(10, 4), 25);
      break;
    case 407:
      Poly(pDC, x, y, {{2, 6}, {17, 6}, {9, 3}}), Poly(pDC, x, y, {{14, 6}, {9, 9}});
      Poly(pDC, x, y, {{2, 21}, {10, 21}, {10, 12}, {18, 12}, {18, 21}, {26, 21}});
      Centred(pDC, x, y, u"R-G", nullptr, 24);
      break;
    case 408: Centred(pDC, x, y, u"S-L-S", ArialSwiss(10, 5), 13); break;
    case 409: Centred(pDC, x, y, u"M-F-S", ArialSwiss(10, 5), 13); break;
    case 410:
    case 411:
      ClockFace(pDC, x + 3, y + 4, x + 17, y + 18, 7);
      Centred(pDC, x, y, nType == 410 ? u"W-T" : u"Y-T", nullptr, 20);
      break;
    case 412:
      Text(pDC, x + 1, y + 4, u"*", ArialSwiss(20, 12));
      // A smaller face than in 410, moved right to leave room for the star; 413 puts its pulse in
      // the same place. The centre is x + 17, y + 10, so hands of 6 end at x + 23 and y + 4.
      ClockFace(pDC, x + 11, y + 4, x + 24, y + 17, 6);
      Centred(pDC, x, y, u"AC", nullptr, 20);
      break;
    case 413:
      Poly(pDC, x, y, {{2, 14}, {5, 14}, {5, 5}, {8, 5}, {8, 14}, {11, 14}});
      ClockFace(pDC, x + 11, y + 4, x + 24, y + 17, 6);
      Centred(pDC, x, y, u"SW", nullptr, 20);
      break;
    default: break;
  }
}

const char16_t* IoLabel(int nType) {
  switch (nType) {
    case 600: return u"I";
    case 611: return u"F";
    case 602: return u"S";
    case 603: return u"lo";
    case 604: return u"hi";
    case 605: return u"Q";
    case 606: return u"X";
    case 607: return u"M";
    case 608: return u"AI";
    case 609: return u"AQ";
    case 610: return u"AM";
    default: return u"";
  }
}

// Filled with white and not left open, so that the mark stands out from the entry's fill. The
// former brush comes back for the next shape.
void SmallEllipse(CDC* pDC, int x, int y) {
  CBrush* pOld = pDC->SelectObject(Brush(RGB(255, 255, 255)));
  pDC->Ellipse(x + 18, y + 2, x + 25, y + 8);
  pDC->SelectObject(pOld);
}

void DrawLadderSymbol(CDC* pDC, int x, int y, int nType) {
  // Types up to 702 are two upright bars with a lead on each side at half the box height, 18. The
  // higher ones are a pair of parentheses with a lead on the left. In both groups one type adds a
  // slash and one the small ellipse.
  if (nType <= 702) {
    Line(pDC, x + 8, y, x + 8, y + kBoxHeight);
    Line(pDC, x + 16, y, x + 16, y + kBoxHeight);
    Line(pDC, x, y + 18, x + 8, y + 18);
    Line(pDC, x + 16, y + 18, x + 25, y + 18);
    if (nType == 701) Line(pDC, x + 14, y, x + 10, y + kBoxHeight);
    if (nType == 702) SmallEllipse(pDC, x, y);
    return;
  }
  Line(pDC, x, y + 18, x + 8, y + 18);
  Text(pDC, x + 6, y + 6, u"(", ArialSwiss(24, 8));
  Text(pDC, x + 19, y + 6, u")", ArialSwiss(24, 8));
  if (nType == 704) Line(pDC, x + 17, y + 11, x + 12, y + 27);
  if (nType == 705) SmallEllipse(pDC, x, y);
}

// Many entries set a mark of their own over a shared lower part: "A" with the output arrow in 815
// to 818, one of the pulses in 802 to 804, 806, 807 and 819. A change to such a helper shows in
// all of its entries.
void DrawMiscSymbol(CDC* pDC, int x, int y, int nType) {
  switch (nType) {
    case 800:
      Poly(pDC, x, y, {{4, 12}, {4, 0}}), Poly(pDC, x, y, {{4, 0}, {1, 6}}), Poly(pDC, x, y, {{4, 0}, {7, 6}});
      Text(pDC, x + 2, y + 18, u"U/D", ArialSwiss(12, 7));
      break;
    case 801: Text(pDC, x, y + 11, u"H-C"); break;
    case 802: Poly(pDC, x, y, {{3, 14}, {10, 7}, {13, 10}, {16, 7}, {23, 14}}), Pulse(pDC, x, y); break;
    case 815: Text(pDC, x + 3, y, u"+="), LetterA(pDC, x, y), OutputArrow(pDC, x, y); break;
    case 803:
      // The triangle of 807, moved 3 to the left so that the "A" fits beside it.
      Line(pDC, x + 3, y + 14, x + 12, y + 14), Poly(pDC, x, y, {{3, 14}, {8, 5}, {13, 14}});
      Text(pDC, x + 14, y + 5, u"A"), ShortPulse(pDC, x, y);
      break;
    case 804: Line(pDC, x + 7, y + 14, x + 14, y + 7), Text(pDC, x + 14, y + 5, u"A"), Pulse(pDC, x, y); break;
    case 805: LetterA(pDC, x, y), OutputArrow(pDC, x, y); break;
    case 806:
      // A wave: down through a clockwise arc, up through a counter-clockwise one.
      pDC->MoveTo(x + 3, y + 12);
      // ArcTo draws on from the current position and leaves it at the arc's end, so the order of
      // the two arcs matters. The direction is a setting of the DC; the second one is the GDI
      // default, so nothing stays changed.
      pDC->SetArcDirection(AD_CLOCKWISE);
      pDC->ArcTo(x + 3, y + 6, x + 12, y + 18, x + 3, y + 14, x + 12, y + 12);
      pDC->SetArcDirection(AD_COUNTERCLOCKWISE);
      pDC->ArcTo(x + 12, y + 6, x + 22, y + 18, x + 12, y + 12, x + 22, y + 9);
      TwinPulse(pDC, x, y);
      break;
    case 807:
      Line(pDC, x + 6, y + 14, x + 15, y + 14), Poly(pDC, x, y, {{6, 14}, {11, 5}, {16, 14}});
      ShortPulse(pDC, x, y);
      break;
    case 816:
      // Four bars, then two, then one, each at the middle height of the pair before it: 6 and 8
      // lead to 7, 10 and 12 to 11, and these two to 9.
      for (int yy : {6, 8, 10, 12}) Line(pDC, x + 4, y + yy, x + 9, y + yy);
      Line(pDC, x + 11, y + 7, x + 15, y + 7), Line(pDC, x + 11, y + 11, x + 15, y + 11);
      Line(pDC, x + 16, y + 9, x + 21, y + 9), LetterA(pDC, x, y), OutputArrow(pDC, x, y);
      break;
    case 817:
      Poly(pDC, x, y, {{3, 11}, {7, 6}, {10, 6}, {10, 11}, {20, 11}}), LetterA(pDC, x, y), OutputArrow(pDC, x, y);
      break;
    case 818:
      Poly(pDC, x, y, {{3, 11}, {7, 6}, {10, 9}, {18, 9}}), LetterA(pDC, x, y), OutputArrow(pDC, x, y);
      break;
    case 819:
      Text(pDC, x + 6, y + 5, u"~"), Poly(pDC, x, y, {{17, 14}, {24, 14}, {20, 10}});
      Poly(pDC, x, y, {{24, 14}, {20, 18}}), TwinPulse(pDC, x, y);
      break;
    case 820:
      Poly(pDC, x, y, {{6, 11}, {6, 8}, {9, 5}}), Line(pDC, x + 10, y + 5, x + 16, y + 5);
      Text(pDC, x + 6, y + 11, u"Ax");
      break;
    case 821: Text(pDC, x + 8, y - 4, u"_"), Text(pDC, x + 15, y + 1, u"_"), Text(pDC, x + 6, y + 11, u"Ax"); break;
    case 822: Line(pDC, x + 8, y + 10, x + 21, y + 10), Text(pDC, x + 6, y + 11, u"Ax"); break;
    case 808: Text(pDC, x + 1, y + 11, u"L-R"); break;
    case 809: Text(pDC, x, y + 11, u"P-R"); break;
    case 810: Text(pDC, x, y + 12, u"Text", ArialSwiss(12, 7)); break;
    case 812: Text(pDC, x + 4, y + 8, u">>"); break;
    case 823: Text(pDC, x + 3, y, u"+="), Text(pDC, x + 3, y + 11, u"E"), OutputArrow(pDC, x, y); break;
    case 813: Text(pDC, x + 2, y + 8, u"MR"); break;
    case 814: Text(pDC, x + 2, y + 8, u"MW", ArialSwiss(12, 7)); break;
    case 824: case 825: case 826: case 827: {
      CPen* pOld = pDC->SelectObject(Pen(PS_DOT, 1, kBlack));
      Line(pDC, x + 10, y + 6, x + 10, y + 10), Line(pDC, x + 3, y + 10, x + 23, y + 10);
      // pOld still holds the pen from before the dotted one, so a single restore at the end undoes
      // both selections.
      pDC->SelectObject(SolidPen(4, kBlack));
      // A line without length: the pen of width 4 leaves a dot where the dotted lines meet.
      Line(pDC, x + 10, y + 10, x + 10, y + 10);
      pDC->SelectObject(pOld);
      // The offsets centre the labels by hand: the narrow "I" starts furthest right, the
      // two-letter ones furthest left.
      static const struct { int t, dx; const char16_t* s; } kLabels[] = {
          {824, 9, u"I"}, {825, 7, u"Q"}, {826, 3, u"AI"}, {827, 3, u"AQ"}};
      for (const auto& l : kLabels)
        if (l.t == nType) Text(pDC, x + l.dx, y + 14, l.s);
      break;
    }
    default: break;
  }
}

// The "Aux" label: text, font and top.
struct AuxLabel {
  // h, w and weight go to ArialSwiss; top is the label's distance from the box top.
  const char16_t* text;
  int h, w, weight, top;
};

// Types 838 to 843 have no case here, because DrawAuxSymbol draws them as masks before it asks for
// a label.
AuxLabel GetAuxLabel(int nType) {
  switch (nType) {
    case 830: return {u"BOOL", 9, 3, FW_NORMAL, 24};
    case 831: return {u"TDT", 12, 6, FW_NORMAL, 12};
    case 832: return {u"BCD", 12, 6, FW_NORMAL, 12};
    case 833: return {u"BIN", 12, 6, FW_NORMAL, 12};
    case 834: return {u"ROL", 12, 6, FW_NORMAL, 12};
    case 835: return {u"ROR", 12, 6, FW_NORMAL, 12};
    case 836: return {u"SHL", 12, 6, FW_NORMAL, 12};
    case 837: return {u"SHR", 12, 6, FW_NORMAL, 12};
    case 844: return {u"AXIV", 12, 6, FW_NORMAL, 12};
    case 845: return {u"DXIV", 12, 5, FW_NORMAL, 12};
    case 846: return {u"Rand", 12, 5, FW_NORMAL, 12};
    case 847: return {u"MEM", 12, 6, FW_NORMAL, 12};
    case 848: return {u"ENC", 12, 6, FW_NORMAL, 12};
    case 849: return {u"SMC", 12, 6, FW_NORMAL, 12};
    case 850: return {u"SMCE", 11, 4, 900, 12};
    case 851: return {u"PTO", 12, 6, FW_NORMAL, 12};
    case 852: return {u"PTOE", 11, 4, 900, 12};
    case 853: return {u"SEG", 12, 6, FW_NORMAL, 12};
    case 854: return {u"WTB", 12, 6, FW_NORMAL, 12};
    case 855: return {u"UDC", 12, 6, FW_NORMAL, 12};
    case 856: return {u"CRC", 12, 6, FW_NORMAL, 12};
    default: return {u"", 12, 6, FW_NORMAL, 12};
  }
}

// Draws an "Aux" entry; returns the label height for the name.
int DrawAuxSymbol(CDC* pDC, int x, int y, int nType) {
  if (nType >= 838 && nType <= 843) {
    // The gate whose label and marks the mask block shows.
    static const int kGate[] = {300, 304, 307, 302, 305, 306};
    // The table turns the mask type into its gate: 840 takes entry 2, gate 307, a "1" with a bar.
    // The height returned is that of the gate label, not of "MASK", so the name is centred by it.
    const int h = GateLabel(pDC, x, y, kGate[nType - 838], 9);
    Centred(pDC, x, y, u"MASK", ArialSwiss(10, 4, 900), 24);
    return h;
  }
  const AuxLabel l = GetAuxLabel(nType);
  CFont* pFont = ArialSwiss(l.h, l.w, l.weight);
  if (nType == 830) {
    // The picture starts at the label's left edge, so the two line up. With a label 15 wide, x0 is
    // x + 5 and the output line ends at x + 25, the right edge of the box.
    const int w = Extent(pDC, l.text, pFont).cx;
    const int x0 = x + (kBoxWidth - w) / 2;
    for (int yy : {7, 10, 13, 16}) Line(pDC, x0, y + yy, x0 + 5, y + yy);
    Poly(pDC, x0, y, {{5, 5}, {5, 19}, {15, 13}, {5, 5}});
    Line(pDC, x0 + 15, y + 13, x0 + 20, y + 13);
  }
  return Centred(pDC, x, y, l.text, pFont, l.top, 1);
}

const char16_t* MathLabel(int nType) {
  static const char16_t* const kLabels[] = {u"ODD", u"EVEN", u"MOD", u"REM", u"LOG", u"SQRT", u"ABS",
                                            u"GCD", u"LCM",  u"POW2", u"EXP", u"FIX", u"round", u"SIN",
                                            u"COS", u"TAN", u"COT", u"SEC", u"CSC", u"QUAD"};
  // The position in the table is the type less 860, so the order must not change: 865 gives
  // "SQRT". The range test keeps other types from reading outside it.
  return nType >= 860 && nType <= 879 ? kLabels[nType - 860] : u"";
}

}  // namespace

void CWorkspaceView::DrawEntryBox(CDC* pDC, const CRect& rc, BOOL bOutline) {
  if (bOutline) {
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.left, rc.top);
  }
  // FillRect leaves out the right and bottom edges, and the fill starts one pixel in at the left
  // and top, so the outline drawn before it survives on all four sides.
  CRect fill(rc.left + 1, rc.top + 1, rc.right, rc.bottom);
  pDC->FillRect(&fill, Brush(kEntryFill));
}

void CWorkspaceView::DrawCategory(CDC* pDC, int nLanguage) {
  int nProgramLanguage;
  BYTE bySeries;
  GetActiveProgram(&nProgramLanguage, &bySeries);
  const std::vector<int> types = GetEntryTypes(m_nCategory, nLanguage, bySeries);
  if (types.empty()) return;
  CSelectionGuard guard(pDC);
  // The helpers draw with the pen and font set here; those that select another put it back before
  // they return, so one entry does not affect the next.
  pDC->SelectObject(SolidPen(0, kBlack));
  pDC->SelectObject(BaseFont());
  pDC->SelectObject(static_cast<CBrush*>(nullptr));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(kBlack);
  const bool bLadderIo = m_nCategory == 2 && nLanguage == LANGUAGE_LAD;
  for (size_t n = 0; n < types.size(); ++n) {
    // The same index stands for the type, the rectangle and the name, so all three must come from
    // the same category, language and series.
    const int i = static_cast<int>(n);
    const int nType = types[n];
    const CRect rc = GetEntryRect(i);
    const int x = rc.left, y = rc.top;
    DrawEntryBox(pDC, rc, !bLadderIo);
    if (nType == m_nSelectedType) {
      CPen* pOld = pDC->SelectObject(SolidPen(1, kSelection));
      CBrush* pOldBrush = pDC->SelectObject(static_cast<CBrush*>(nullptr));
      // The points are page coordinates already, hence the origin 0, 0. The frame runs 4 outside
      // the box on each side.
      Poly(pDC, 0, 0, {{x - 4, y - 4}, {rc.right + 4, y - 4}, {rc.right + 4, rc.bottom + 4}, {x - 4, rc.bottom + 4},
                       {x - 4, y - 4}});
      pDC->SelectObject(pOld);
      pDC->SelectObject(pOldBrush);
    }
    int nNameTop = -1;  // centred on the label height
    // The height of an "A" serves where no label height is set below, as for the ladder symbols.
    int nLabelHeight = Extent(pDC, u"A").cy;
    switch (m_nCategory) {
      case 0: nLabelHeight = GateLabel(pDC, x, y, nType, -1); break;
      case 1: DrawTimerSymbol(pDC, x, y, nType), nNameTop = 16; break;
      case 2:
        if (bLadderIo) DrawLadderSymbol(pDC, x, y, nType);
        else nLabelHeight = Centred(pDC, x, y, IoLabel(nType), nullptr, -1);
        break;
      case 3: DrawMiscSymbol(pDC, x, y, nType), nNameTop = 16; break;
      case 4: nLabelHeight = DrawAuxSymbol(pDC, x, y, nType); break;
      case 5: nLabelHeight = Centred(pDC, x, y, MathLabel(nType), ArialSwiss(12, 5), 12, 1); break;
      case 6: nLabelHeight = Centred(pDC, x, y, u"L", nullptr, 12, 1); break;
      default: break;
    }
    // Pictogram categories give a fixed top; otherwise the name is centred like a label of that
    // height: 16 high starts at y + 10.
    const int top = nNameTop >= 0 ? y + nNameTop : y + (kBoxHeight - nLabelHeight) / 2;
    // The gap of 5 is also in GetWidestNameRight; the two must stay equal or the measured width no
    // longer fits what is drawn.
    pDC->TextOut(rc.right + 5, top, GetEntryName(i, nLanguage, bySeries));
  }
}

// Finds the right end of the longest name over all categories, both languages and two series
// values, so the result does not depend on the category shown. A box ending at 45 with a name 80
// wide gives 45 + 5 + 80 = 130; without entries the result is 0.
int CWorkspaceView::GetWidestNameRight() {
  // Measured as the page draws: on a bitmap of the screen's kind.
  CClientDC screen(this);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 8, 8);
  CBitmap* pOld = mem.SelectObject(&bitmap);
  CDC* pDC = &mem;
  CFont* pOldFont = pDC->SelectObject(BaseFont());
  const int nShown = m_nCategory;
  int nRight = 0;
  for (int c = 0; c < CATEGORIES; ++c) {
    // GetEntryRect and GetEntryName take no category, so the member is switched for the measuring.
    // It must be put back after the loop, and a return added in between would leave the palette on
    // another category.
    m_nCategory = c;
    for (int nLanguage : {LANGUAGE_FBD, LANGUAGE_LAD})
      for (BYTE bySeries : {BYTE{0x11}, BYTE{0x51}}) {
        const size_t n = GetEntryTypes(c, nLanguage, bySeries).size();
        for (size_t i = 0; i < n; ++i) {
          const int k = static_cast<int>(i);
          nRight = std::max(nRight, GetEntryRect(k).right + 5 + pDC->GetTextExtent(GetEntryName(k, nLanguage, bySeries)).cx);
        }
      }
  }
  m_nCategory = nShown;
  pDC->SelectObject(pOldFont);
  // The bitmap has to be out of the DC before both are destroyed. It is only 8 by 8 because text
  // is measured on it and never drawn.
  mem.SelectObject(pOld);
  return nRight;
}
