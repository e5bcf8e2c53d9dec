// Points, sizes and rectangles with Win32 semantics: a rectangle contains its
// left and top edges but not its right and bottom ones.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/Types.h"

// Plain coordinate structs, and classes derived from them that add construction, arithmetic and
// rectangle operations. The classes add no fields, so a RECT converts to a CRect and back by
// copying four edges, which is how the free functions at the end reach the class's logic. Moves
// and size changes work in place on the edges, while + and - return a changed copy. Nothing puts
// the edges in order by itself: a rectangle whose right lies before its left counts as empty until
// NormalizeRect swaps them.
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

class CSize;

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x_, int y_) : POINT{x_, y_} {}
  CPoint(const POINT& p) : POINT(p) {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void SetPoint(int x_, int y_) { x = x_; y = y_; }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  CPoint& operator+=(const POINT& o) { x += o.x; y += o.y; return *this; }
  CPoint& operator-=(const POINT& o) { x -= o.x; y -= o.y; return *this; }
  CPoint& operator+=(const SIZE& s) { x += s.cx; y += s.cy; return *this; }
  CPoint& operator-=(const SIZE& s) { x -= s.cx; y -= s.cy; return *this; }
  CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
  // Only declared here because CSize is still incomplete; the body follows that class. Point minus
  // point gives a size, point minus size a point.
  inline CSize operator-(const POINT& p) const;
  CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  CSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
  CSize operator+(const SIZE& o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(const SIZE& o) const { return CSize(cx - o.cx, cy - o.cy); }
  CSize& operator+=(const SIZE& o) { cx += o.cx; cy += o.cy; return *this; }
  CSize& operator-=(const SIZE& o) { cx -= o.cx; cy -= o.cy; return *this; }
};

inline CSize CPoint::operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT tl, POINT br) : RECT{tl.x, tl.y, br.x, br.y} {}
  CRect(POINT tl, SIZE sz) : RECT{tl.x, tl.y, tl.x + sz.cx, tl.y + sz.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Inverted edges count as empty too. CRect(5, 0, 5, 10) is empty but not null.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT* r) { *static_cast<RECT*>(this) = *r; }
  BOOL EqualRect(const RECT* r) const {
    return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }
  // Each axis is swapped on its own: (10, 0, 2, 5) becomes (2, 0, 10, 5).
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Both opposite edges move, so the width grows by twice dx: (10, 10, 20, 20) inflated by 2, 3 is
  // (8, 7, 22, 23).
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // Does not stop at zero: edges 0 and 10 deflated by 6 become 6 and 4, an inverted rectangle.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }

  // Empty rectangles never intersect; touching edges are not an intersection.
  BOOL IntersectRect(const RECT& a, const RECT& b) {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty() || rb.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    // The later left and top with the earlier right and bottom: (0, 0, 10, 10) and (5, 5, 20, 20)
    // give (5, 5, 10, 10). Built in a local, since a may be this very rectangle (operator&=).
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Rectangles that lie apart give inverted edges here; the caller gets zeros instead.
    if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    *this = r;
    return TRUE;
  }
  // The smallest rectangle around both. An empty one is passed over, so a union can be gathered
  // starting from (0, 0, 0, 0) without being stretched to the origin.
  BOOL UnionRect(const RECT& a, const RECT& b) {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) { *this = rb; }
    else if (rb.IsRectEmpty()) { *this = ra; }
    else *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
    // Reached with both empty: the copied edges may not be zero, so they are cleared.
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
  }

  // Compares edges, not areas: two empty rectangles at different places are unequal.
  bool operator==(const RECT& r) const { return EqualRect(&r); }
  bool operator!=(const RECT& r) const { return !EqualRect(&r); }
  CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
  CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
  CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
  CRect& operator&=(const RECT& o) { IntersectRect(*this, o); return *this; }
  CRect& operator|=(const RECT& o) { UnionRect(*this, o); return *this; }
};

inline BOOL PtInRect(const RECT* r, POINT p) { return CRect(*r).PtInRect(p); }
// out may be the same rectangle as a or b, and is written on FALSE too, with zeros.
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  CRect r;
  BOOL ok = r.IntersectRect(*a, *b);
  *out = r;
  return ok;
}
