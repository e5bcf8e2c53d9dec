// A memory DC writes solid wire runs and filled rectangles straight into its
// bitmap where it knows the clip and every point falls on a whole device
// pixel. These tests draw the same on a QPainter, as the DC would without
// that shortcut, and want the very same pixels: runs cut by the clip, runs
// over the bitmap's edges, zoomed mappings (on and off whole pixels),
// clips saved and restored, colours that differ in one bit.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/GdiStamp.h"

namespace {

constexpr int kWidth = 96, kHeight = 72;

// The mapping and clip of one drawing: the zoom in per cent (the view's
// isotropic mapping), the viewport origin, and a logical clip rectangle.
struct Mapping {
  int nZoom;
  QPoint origin;
  std::optional<QRect> clip;  // left, top, right, bottom as a QRect of corners
};

const Mapping kMappings[] = {
    {100, {0, 0}, std::nullopt},
    {100, {-5, 7}, std::nullopt},
    {100, {3, -2}, QRect(QPoint(10, 8), QPoint(61, 50))},   // runs cut on every side
    {100, {0, 0}, QRect(QPoint(-10, -10), QPoint(kWidth + 10, 5))},  // a band at the top edge
    {100, {0, 0}, QRect(QPoint(30, 30), QPoint(30, 60))},   // an empty clip
    {25, {0, 0}, std::nullopt},                              // whole pixels for multiples of 4
    {25, {6, 2}, QRect(QPoint(40, 20), QPoint(200, 160))},   // a clip on whole pixels
    {25, {1, 1}, QRect(QPoint(41, 22), QPoint(198, 161))},   // a clip between pixels
    {50, {-3, 0}, QRect(QPoint(12, 10), QPoint(150, 120))},
    {200, {-11, -4}, QRect(QPoint(7, 5), QPoint(45, 33))},
};

std::string Describe(const Mapping& m) {
  std::string s = "zoom " + std::to_string(m.nZoom) + "% origin " + std::to_string(m.origin.x()) + "," +
                  std::to_string(m.origin.y());
  if (m.clip)
    s += " clip " + std::to_string(m.clip->left()) + "," + std::to_string(m.clip->top()) + "-" +
         std::to_string(m.clip->right()) + "," + std::to_string(m.clip->bottom());
  return s;
}

struct Surface {
  explicit Surface(const Mapping& mapping) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(mapping.nZoom, mapping.nZoom);
    dc.SetViewportOrg(mapping.origin.x(), mapping.origin.y());
    if (mapping.clip) {
      const QRect& c = *mapping.clip;
      dc.IntersectClipRect(c.left(), c.top(), c.right(), c.bottom());
    }
  }
  const QImage& image() const { return *bitmap.GetImage(); }
  CDC dc;
  CBitmap bitmap;
};

// The same drawing made on a painter directly.
struct Reference {
  explicit Reference(const Mapping& mapping) : image(kWidth, kHeight, QImage::Format_RGB32), painter(&image) {
    image.fill(Qt::white);
    const double s = mapping.nZoom / 100.0;
    painter.setTransform(QTransform(s, 0, 0, s, mapping.origin.x(), mapping.origin.y()));
    if (mapping.clip) {
      const QRect& c = *mapping.clip;
      painter.setClipRect(QRectF(QPointF(c.left(), c.top()), QPointF(c.right(), c.bottom())).normalized(),
                          Qt::ReplaceClip);
    }
  }
  const QImage& Done() {
    painter.end();
    return image;
  }
  static QPen Hairline(COLORREF c) {
    QPen pen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
  }
  static std::vector<QPointF> PointsF(const std::vector<POINT>& pts) {
    std::vector<QPointF> f;
    for (const POINT& q : pts) f.emplace_back(q.x, q.y);
    return f;
  }
  void Polyline(const std::vector<POINT>& pts, COLORREF c) {
    painter.setPen(Hairline(c));
    const std::vector<QPointF> f = PointsF(pts);
    if (f.size() == 2) painter.drawLine(f[0], f[1]);
    else painter.drawPolyline(f.data(), static_cast<int>(f.size()));
  }
  // A frame colour or none, a fill colour or none.
  void Polygon(const std::vector<POINT>& pts, std::optional<COLORREF> frame, std::optional<COLORREF> fill) {
    painter.setPen(frame ? Hairline(*frame) : QPen(Qt::NoPen));
    painter.setBrush(fill ? QBrush(QColor(GetRValue(*fill), GetGValue(*fill), GetBValue(*fill))) : QBrush(Qt::NoBrush));
    const std::vector<QPointF> f = PointsF(pts);
    painter.drawPolygon(f.data(), static_cast<int>(f.size()));
  }
  QImage image;
  QPainter painter;
};

// Equal images, or where they differ first and in how many pixels.
::testing::AssertionResult SamePixels(const QImage& a, const QImage& b) {
  int nDiffer = 0;
  QString first;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && nDiffer++ == 0)
        first = QString("(%1,%2): %3 instead of %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
  if (!nDiffer) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << nDiffer << " pixels differ, first " << first.toStdString();
}

// Wires: runs across and down from -20 to beyond the bitmap, some of them
// one or two units long, some on multiples of 4 (whole pixels at 25 %).
std::vector<std::vector<POINT>> Routes(unsigned seed, bool bQuarterGrid) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> start(-20, 220), len(-70, 70), count(2, 6), tiny(0, 5);
  // The corners Qt leaves out: down then left, right then up, beyond the
  // left or top edge by one pixel more than the kept ones.
  std::vector<std::vector<POINT>> routes = {
      {{20, 12}, {20, 32}, {-1, 32}}, {{20, 12}, {20, 32}, {-2, 32}}, {{12, 20}, {32, 20}, {32, -1}},
      {{12, 20}, {32, 20}, {32, -2}}, {{20, 44}, {20, 32}, {-8, 32}}, {{44, 20}, {32, 20}, {32, -8}},
      {{-8, 12}, {20, 12}, {20, -12}, {-12, -12}, {-12, 40}}};
  for (int r = 0; r < 40; ++r) {
    std::vector<POINT> pts{{start(rng), start(rng) * 2 / 3}};
    const int n = count(rng);
    for (int i = 1; i < n; ++i) {
      POINT p = pts.back();
      int d = tiny(rng) == 0 ? tiny(rng) % 3 : len(rng);
      (i + r) % 2 ? p.x += d : p.y += d;
      pts.push_back(p);
    }
    if (bQuarterGrid)
      for (POINT& p : pts) p = POINT{p.x / 4 * 4, p.y / 4 * 4};
    routes.push_back(std::move(pts));
  }
  return routes;
}

// A route of two points as a line, longer ones as a polyline (as the
// reference draws them).
void DrawRoute(CDC& dc, const std::vector<POINT>& route) {
  if (route.size() == 2) {
    dc.MoveTo(route[0]);
    dc.LineTo(route[1]);
  } else {
    dc.Polyline(route.data(), static_cast<int>(route.size()));
  }
}

const COLORREF kColours[] = {RGB(1, 2, 3), RGB(255, 255, 254), RGB(200, 0, 0), RGB(0, 128, 255)};

TEST(GdiDirect, WireRunsMatchQtUnderEveryMappingAndClip) {
  AfxEnsureToolkit();
  int nCase = 0;
  for (const Mapping& mapping : kMappings) {
    for (const bool bQuarterGrid : {false, true}) {
      // Each wire on its own (no other wire hides a wrong pixel), then all
      // of them, one over the other.
      const auto routes = Routes(static_cast<unsigned>(++nCase), bQuarterGrid);
      Surface all(mapping);
      Reference allRef(mapping);
      for (size_t i = 0; i < routes.size(); ++i) {
        const COLORREF c = kColours[i % 4];
        CPen pen(PS_SOLID, 1, c);
        Surface one(mapping);
        Reference oneRef(mapping);
        for (Surface* s : {&all, &one}) {
          s->dc.SelectObject(&pen);
          DrawRoute(s->dc, routes[i]);
        }
        for (Reference* r : {&allRef, &oneRef}) r->Polyline(routes[i], c);
        std::string route;
        for (const POINT& p : routes[i]) route += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        EXPECT_TRUE(SamePixels(one.image(), oneRef.Done())) << Describe(mapping) << " route" << route;
      }
      EXPECT_TRUE(SamePixels(all.image(), allRef.Done())) << Describe(mapping) << " all wires";
    }
  }
}

TEST(GdiDirect, WireRunsThroughAPainterHandedOutMatchQt) {
  // Once the painter is handed out the DC no longer knows its state: runs
  // at scale 1 go through the painter as rectangles, the same pixels.
  AfxEnsureToolkit();
  const Mapping mapping{100, {3, -2}, QRect(QPoint(6, 4), QPoint(70, 60))};
  const auto routes = Routes(99, false);
  Surface s(mapping);
  Reference ref(mapping);
  ASSERT_NE(s.dc.GetPainter(), nullptr);
  for (size_t i = 0; i < routes.size(); ++i) {
    CPen pen(PS_SOLID, 1, kColours[i % 4]);
    s.dc.SelectObject(&pen);
    DrawRoute(s.dc, routes[i]);
    ref.Polyline(routes[i], kColours[i % 4]);
  }
  EXPECT_TRUE(SamePixels(s.image(), ref.Done()));
}

TEST(GdiDirect, SolidFillsMatchQtUnderEveryMappingAndClip) {
  AfxEnsureToolkit();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-30, 230);
  for (const Mapping& mapping : kMappings) {
    Surface s(mapping);
    Reference ref(mapping);
    for (int i = 0; i < 30; ++i) {
      RECT rc{coord(rng), coord(rng) * 2 / 3, coord(rng), coord(rng) * 2 / 3};
      if (i % 2) rc = RECT{rc.left / 4 * 4, rc.top / 4 * 4, rc.right / 4 * 4, rc.bottom / 4 * 4};
      const COLORREF c = kColours[i % 4];
      const QRectF r = QRectF(QPointF(rc.left, rc.top), QPointF(rc.right, rc.bottom)).normalized();
      const QColor q(GetRValue(c), GetGValue(c), GetBValue(c));
      if (i % 3 == 0) {
        s.dc.FillSolidRect(&rc, c);
        EXPECT_EQ(s.dc.GetBkColor(), c);
      } else {
        CBrush brush(c);
        s.dc.FillRect(&rc, &brush);
      }
      ref.painter.fillRect(r, q);
    }
    EXPECT_TRUE(SamePixels(s.image(), ref.Done())) << Describe(mapping);
  }
}

TEST(GdiDirect, RectanglePolygonsMatchQtFramedOrNotFilledOrNot) {
  AfxEnsureToolkit();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-30, 230), size(1, 90);
  for (const Mapping& mapping : kMappings) {
    for (int i = 0; i < 48; ++i) {
      // Every corner to start from, both ways round, small and large,
      // across the edges of the bitmap and the clip.
      const int x = coord(rng), y = coord(rng) * 2 / 3, w = size(rng), h = size(rng) * 2 / 3 + 1;
      std::vector<POINT> pts = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
      std::rotate(pts.begin(), pts.begin() + i % 4, pts.end());
      if (i % 8 >= 4) std::reverse(pts.begin(), pts.end());
      const std::optional<COLORREF> frame =
          i % 3 == 2 ? std::nullopt : std::optional<COLORREF>(kColours[i % 4]);
      const std::optional<COLORREF> fill =
          i % 5 == 4 ? std::nullopt : std::optional<COLORREF>(kColours[(i + 1) % 4]);
      Surface s(mapping);
      Reference ref(mapping);
      CPen pen(frame ? PS_SOLID : PS_NULL, 1, frame.value_or(0));
      CBrush brush(fill.value_or(0));
      brush.m_bHollow = !fill;
      s.dc.SelectObject(&pen);
      s.dc.SelectObject(&brush);
      s.dc.Polygon(pts.data(), 4);
      ref.Polygon(pts, frame, fill);
      std::string corners;
      for (const POINT& p : pts) corners += " " + std::to_string(p.x) + "," + std::to_string(p.y);
      EXPECT_TRUE(SamePixels(s.image(), ref.Done()))
          << Describe(mapping) << " corners" << corners << " frame " << frame.has_value() << " fill " << fill.has_value();
    }
  }
}

TEST(GdiDirect, TextsInAlternatingFontsMatchQtDrawingEachInItsFont) {
  // Texts are drawn from glyph runs that carry their font; the painter's
  // own font is not set for them, so nothing may depend on it.
  AfxEnsureToolkit();
  CFont plain, marked;
  plain.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  marked.CreateFont(-15, 0, 0, 0, FW_BOLD, 1, 1, 1, DEFAULT_CHARSET, 0, 0, 0, 0, u"Times New Roman");
  const Mapping mapping{100, {0, 0}, std::nullopt};
  Surface s(mapping);
  Reference ref(mapping);
  s.dc.SetBkMode(TRANSPARENT);
  s.dc.SetTextColor(RGB(0, 0, 160));
  ref.painter.setPen(QColor(0, 0, 160));
  for (int i = 0; i < 6; ++i) {
    CFont& font = i % 2 ? marked : plain;
    const CString text(i % 3 ? u"B12 Q1" : u"x\u22651");
    s.dc.SelectObject(&font);
    s.dc.TextOut(4 + 8 * i, 4 + 11 * i, text);
    ref.painter.setFont(font.GetQFont());
    ref.painter.drawText(QPointF(4 + 8 * i, 4 + 11 * i + QFontMetricsF(font.GetQFont()).ascent()),
                         QString::fromUtf16(text.GetString(), text.GetLength()));
  }
  EXPECT_TRUE(SamePixels(s.image(), ref.Done()));
}

// More texts than a font keeps (its tables start again, and the texts
// found last share their places): every text still measures and draws as
// Qt measures and draws it, asked for again in another order.
TEST(GdiDirect, TextsKeepTheirWidthsAndGlyphsPastWhatAFontKeeps) {
  AfxEnsureToolkit();
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  const QFontMetricsF metrics(font.GetQFont());
  const Mapping mapping{100, {0, 0}, std::nullopt};
  Surface s(mapping);
  s.dc.SelectObject(&font);
  s.dc.SetBkMode(TRANSPARENT);
  auto text = [](int n) {
    CString t;
    t.Format(u"B%d", n);
    return t;
  };
  constexpr int kTexts = 9000;
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < kTexts; ++k) {
      const int n = round == 0 ? k : (k * 7919) % kTexts;
      const CString t = text(n);
      const QString q = QString::fromUtf16(t.GetString(), t.GetLength());
      ASSERT_EQ(s.dc.GetTextExtent(t).cx, static_cast<LONG>(std::ceil(metrics.horizontalAdvance(q))))
          << t.ToUtf8() << " in round " << round;
      if (n % 1000 != 7) continue;
      // Drawn again where Qt draws it: the same pixels.
      Surface again(mapping);
      again.dc.SelectObject(&font);
      again.dc.SetBkMode(TRANSPARENT);
      Reference ref(mapping);
      again.dc.TextOut(3, 5, t);
      again.dc.TextOut(3, 25, t);  // (the second from its stamp)
      ref.painter.setFont(font.GetQFont());
      ref.painter.setPen(Qt::black);
      ref.painter.drawText(QPointF(3, 5 + metrics.ascent()), q);
      ref.painter.drawText(QPointF(3, 25 + metrics.ascent()), q);
      ASSERT_TRUE(SamePixels(again.image(), ref.Done())) << t.ToUtf8() << " in round " << round;
    }
}

// Stripes of many colours under texts and dots, so that their blend is
// tried over every kind of background; the same on both surfaces.
void Stripes(Surface& s, Reference& ref) {
  for (int i = 0; i < 24; ++i) {
    const COLORREF c = RGB((i * 67) & 255, (i * 29 + 40) & 255, (i * 113) & 255);
    s.dc.FillSolidRect(-40 + 13 * i, -40, 13, 400, c);
    ref.painter.fillRect(QRect(-40 + 13 * i, -40, 13, 400), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  }
}

TEST(GdiDirect, TextsBlendedFromTheirStampsMatchQtUnderEveryMappingAlignmentAndClip) {
  // Each text is drawn twice: the first time its coverage is rendered, the
  // second time it comes from the store; both must be the painter's pixels.
  AfxEnsureToolkit();
  CFont fixed, marked;
  fixed.CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, FIXED_PITCH, u"Arial");
  marked.CreateFont(-15, 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Times New Roman");
  const char16_t* texts[] = {u"B12 Q1", u"\u22651 20\u00B0C \u00C4", u"\u6a21\u62df 7", u"Wj"};
  const long long nBefore = gdistamp::BlendCount();
  for (const Mapping& mapping : kMappings)
    for (UINT align : {UINT(TA_LEFT | TA_TOP), UINT(TA_CENTER | TA_TOP), UINT(TA_RIGHT | TA_BASELINE)}) {
      Surface s(mapping);
      Reference ref(mapping);
      Stripes(s, ref);
      s.dc.SetBkMode(TRANSPARENT);
      s.dc.SetTextAlign(align);
      for (int i = 0; i < 8; ++i) {
        CFont& font = i % 2 ? marked : fixed;
        const QFont& q = font.GetQFont();
        const QFontMetricsF fm(q);
        const CString text(texts[i % 4]);
        const QString qtext = QString::fromUtf16(text.GetString(), text.GetLength());
        const COLORREF c = i % 3 ? RGB(0, 0, 255) : RGB(200, 30, 90 + i);
        // Logical points: some fall between pixels at the small zooms.
        const int x = 30 + 9 * (i % 4) + i / 4, y = 6 + 15 * (i % 4) + i / 2;
        s.dc.SelectObject(&font);
        s.dc.SetTextColor(c);
        s.dc.TextOut(x, y, text);
        const double w = fm.horizontalAdvance(qtext);
        const double dx = (align & TA_CENTER) == TA_CENTER ? -w / 2 : (align & TA_RIGHT) ? -w : 0;
        const double dy = (align & TA_BASELINE) == TA_BASELINE ? 0 : fm.ascent();
        ref.painter.setFont(q);
        ref.painter.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        ref.painter.drawText(QPointF(x + dx, y + dy), qtext);
      }
      EXPECT_TRUE(SamePixels(s.image(), ref.Done())) << Describe(mapping) << " align " << align;
    }
  EXPECT_GT(gdistamp::BlendCount(), nBefore) << "no text came from a stamp";
}

TEST(GdiDirect, DotsBlendedFromTheirStampsMatchQtUnderEveryMappingAndClip) {
  AfxEnsureToolkit();
  const long long nBefore = gdistamp::BlendCount();
  for (const Mapping& mapping : kMappings) {
    Surface s(mapping);
    Reference ref(mapping);
    Stripes(s, ref);
    CPen none(PS_NULL, 1, 0);
    s.dc.SelectObject(&none);
    ref.painter.setPen(Qt::NoPen);
    ref.painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 24; ++i) {
      const int d = 2 + i % 8;  // diameters of the diagram's dots and more
      const int x = 5 + 11 * (i % 8) + i / 8, y = 8 + 19 * (i / 8) + i % 3;
      const COLORREF c = i % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255);
      CBrush brush(c);
      s.dc.SelectObject(&brush);
      s.dc.Ellipse(x, y, x + d + 1, y + d + 1);
      ref.painter.setBrush(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
      ref.painter.drawEllipse(QRectF(x, y, d, d));
    }
    EXPECT_TRUE(SamePixels(s.image(), ref.Done())) << Describe(mapping);
  }
  EXPECT_GT(gdistamp::BlendCount(), nBefore) << "no dot came from a stamp";
}

TEST(GdiDirect, ClipsSavedAndRestoredAndClearedAreKept) {
  AfxEnsureToolkit();
  const Mapping mapping{100, {2, 3}, QRect(QPoint(5, 5), QPoint(80, 60))};
  Surface s(mapping);
  Reference ref(mapping);
  CPen pen(PS_SOLID, 1, RGB(10, 20, 30));
  s.dc.SelectObject(&pen);
  const std::vector<POINT> cross = {{-10, 30}, {120, 30}, {120, 40}, {-10, 40}};
  const std::vector<POINT> down = {{40, -10}, {40, 100}};
  // A narrower clip for a while: only the first cross is cut by it.
  const int nSaved = s.dc.SaveDC();
  s.dc.IntersectClipRect(20, 0, 50, 100);
  s.dc.Polyline(cross.data(), 4);
  ref.painter.save();
  ref.painter.setClipRect(QRectF(20, 0, 30, 100), Qt::IntersectClip);
  ref.Polyline(cross, RGB(10, 20, 30));
  ref.painter.restore();
  s.dc.RestoreDC(nSaved);
  s.dc.MoveTo(down[0]);
  s.dc.LineTo(down[1]);
  ref.Polyline(down, RGB(10, 20, 30));
  // No clip at all: the whole bitmap, to its edges.
  s.dc.SelectClipRgn(nullptr);
  const std::vector<POINT> frame = {{-2, -3}, {93, -3}, {93, 68}, {-2, 68}, {-2, -3}};
  s.dc.Polyline(frame.data(), 5);
  ref.painter.setClipping(false);
  ref.Polyline(frame, RGB(10, 20, 30));
  EXPECT_TRUE(SamePixels(s.image(), ref.Done()));
}


TEST(GdiDirect, CopiesBetweenBitmapsMatchQtUnderEveryMappingAndClip) {
  // A patterned bitmap (every pixel its own colour) copied in rectangles,
  // some reaching past its edges, into a white one under each mapping and
  // clip: the pixels a painter's copy of the image gives.
  AfxEnsureToolkit();
  CDC source;
  source.CreateCompatibleDC(nullptr);
  CBitmap sourceBitmap;
  sourceBitmap.CreateCompatibleBitmap(&source, kWidth, kHeight);
  source.SelectObject(&sourceBitmap);
  QImage& pattern = *sourceBitmap.GetImage();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pattern.setPixel(x, y, qRgb(x * 2, y * 3, (x * 7 + y * 5) % 256));
  const QPoint sourceOrigin(-3, 2);
  source.SetViewportOrg(sourceOrigin.x(), sourceOrigin.y());
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coord(-20, 110), size(1, 60);
  for (const Mapping& mapping : kMappings) {
    Surface s(mapping);
    Reference ref(mapping);
    ref.painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 24; ++i) {
      const int x = coord(rng), y = coord(rng), w = size(rng), h = size(rng);
      const int xSrc = coord(rng) / 2, ySrc = coord(rng) / 2;
      s.dc.BitBlt(x, y, w, h, &source, xSrc, ySrc, SRCCOPY);
      ref.painter.drawImage(QRectF(x, y, w, h), pattern,
                            QRectF(xSrc + sourceOrigin.x(), ySrc + sourceOrigin.y(), w, h));
    }
    EXPECT_TRUE(SamePixels(s.image(), ref.Done())) << Describe(mapping);
  }
}

}  // namespace

namespace {

// One channel of a coverage blend, rounded as the painter rounds it.
uint BlendChannel(uint src, uint dst, uint a) {
  auto times = [](uint v, uint k) {
    const uint t = v * k;
    return (t + (t >> 8) + 0x80) >> 8;
  };
  return times(src, a) + times(dst, 255 - a);
}

}  // namespace

// A stamp's coverage blended onto a bitmap: every pixel as its own
// coverage says, whether it goes eight, four or one at a time (runs of no
// coverage, of full coverage, and mixed ones; spans cut by the clip at every
// offset).
TEST(GdiDirect, StampCoverageBlendsEveryPixelAsItsCoverageSays) {
  gdistamp::Stamp stamp;
  std::mt19937 random(7);
  for (int y = 0; y < 6; ++y) {
    const int n = 13 + 9 * y;
    stamp.spans.push_back({y, 2, n, stamp.coverage.size()});
    for (int x = 0; x < n; ++x) {
      const int part = (x / 8 + y) % 4;
      stamp.coverage.push_back(part == 0 ? 0 : part == 1 ? 255 : static_cast<uchar>(random() & 0xff));
    }
    stamp.box |= QRect(2, y, n, 1);
  }
  stamp.usable = true;
  const QRgb colour = qRgb(200, 30, 120);
  for (int nClipLeft = 0; nClipLeft < 12; ++nClipLeft) {
    QImage image(80, 10, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 3, y * 20, (x * y) & 255));
    const QImage before = image.copy();
    const QRect clip(nClipLeft, 0, 70 - nClipLeft, 10);
    const QPoint origin(1, 2);
    gdistamp::Blend(stamp, image.bits(), image.bytesPerLine(), clip, origin, colour);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        QRgb expected = before.pixel(x, y);
        const int sy = y - origin.y();
        if (sy >= 0 && sy < static_cast<int>(stamp.spans.size()) && clip.contains(x, y)) {
          const gdistamp::Stamp::Span& span = stamp.spans[static_cast<size_t>(sy)];
          const int sx = x - origin.x() - span.x;
          if (sx >= 0 && sx < span.n) {
            const uint a = stamp.coverage[span.offset + static_cast<size_t>(sx)];
            expected = qRgb(BlendChannel(qRed(colour), qRed(expected), a),
                            BlendChannel(qGreen(colour), qGreen(expected), a),
                            BlendChannel(qBlue(colour), qBlue(expected), a));
          }
        }
        ASSERT_EQ(image.pixel(x, y), expected) << "clip from " << nClipLeft << ", pixel " << x << ", " << y;
      }
  }
}

// Pixels read and written in bulk, in device pixels whatever the mapping: a
// key bitmap of numbered runs (with a stop colour in one place) drives a
// copy that takes a palette's colours for the numbers below the palette's
// size and the source's pixels for the rest, within the target's clip; a
// rectangle's pixels go out and back in.
TEST(GdiDirect, KeyedCopiesTakeThePaletteWhereTheKeySaysAndRunsReadTheKey) {
  AfxEnsureToolkit();
  const Mapping zoomed{25, {6, 2}, std::nullopt};
  Surface key(zoomed), source(zoomed), target(zoomed);
  const COLORREF kNone = RGB(255, 255, 255), kStop = RGB(0, 0, 0);
  // Numbers 1 and 2 across row 3, number 2 down column 40 (rows 5 to 9),
  // number 7 (beyond the palette) at row 11, the stop colour at (60, 20).
  // (Drawn in device pixels.)
  for (Surface* p : {&key, &source}) {
    p->dc.SetMapMode(MM_TEXT);
    p->dc.SetViewportOrg(0, 0);
  }
  auto put = [&](int l, int t, int r, int b, COLORREF c) { key.dc.FillSolidRect(l, t, r - l, b - t, c); };
  put(10, 3, 20, 4, 1);
  put(20, 3, 25, 4, 2);
  put(40, 5, 41, 10, 2);
  put(30, 11, 34, 12, 7);
  put(60, 20, 61, 21, kStop);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) source.dc.FillSolidRect(x, y, 1, 1, RGB(x, y, 9));

  std::vector<CDC::CPixelRun> runs;
  ASSERT_TRUE(key.dc.GetPixelRuns(RECT{0, 0, kWidth, 12}, kNone, runs));
  const std::vector<std::tuple<int, int, int, COLORREF>> expected = {
      {3, 10, 20, 1}, {3, 20, 25, 2}, {5, 40, 41, 2}, {6, 40, 41, 2}, {7, 40, 41, 2},
      {8, 40, 41, 2}, {9, 40, 41, 2}, {11, 30, 34, 7}};
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t i = 0; i < runs.size(); ++i)
    EXPECT_EQ(std::make_tuple(runs[i].y, runs[i].left, runs[i].right, runs[i].color), expected[i]) << i;
  EXPECT_EQ(key.dc.CountPixels(RECT{0, 0, kWidth, kHeight}, 2), 10);
  EXPECT_EQ(key.dc.CountPixels(RECT{-5, -5, 500, 500}, kStop), 1);

  const COLORREF palette[3] = {RGB(1, 1, 1), RGB(200, 0, 0), RGB(0, 0, 200)};
  EXPECT_EQ(target.dc.CopyKeyed(RECT{0, 0, kWidth, 16}, &source.dc, &key.dc, palette, 3, kStop), 20);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const QRgb k = key.image().pixel(x, y) & 0xFFFFFF;
      QRgb want = qRgb(255, 255, 255);  // as filled: outside the rectangle
      if (y < 16) want = k == 0x010000 ? qRgb(200, 0, 0) : k == 0x020000 ? qRgb(0, 0, 200) : qRgb(x, y, 9);
      ASSERT_EQ(target.image().pixel(x, y), want) << x << ", " << y;
    }
  // The stop colour in the rectangle: no answer but -1.
  EXPECT_EQ(target.dc.CopyKeyed(RECT{50, 16, 70, 30}, &source.dc, &key.dc, palette, 3, kStop), -1);
  // Within the target's clip only.
  Surface clipped(Mapping{100, {0, 0}, QRect(QPoint(0, 0), QPoint(15, kHeight))});
  EXPECT_EQ(clipped.dc.CopyKeyed(RECT{0, 0, kWidth, 8}, &source.dc, &key.dc, palette, 3, kStop), 5);
  EXPECT_EQ(clipped.image().pixel(12, 3), qRgb(200, 0, 0));
  EXPECT_EQ(clipped.image().pixel(20, 3), qRgb(255, 255, 255));
  // A rectangle's pixels read and put back elsewhere, whatever the clip;
  // none beyond the bitmap.
  std::vector<DWORD> pixels;
  ASSERT_TRUE(source.dc.GetPixels(RECT{4, 5, 10, 8}, pixels));
  ASSERT_EQ(pixels.size(), 18u);
  EXPECT_EQ(pixels[7] & 0xFFFFFF, qRgb(5, 6, 9) & 0xFFFFFF);
  ASSERT_TRUE(target.dc.SetPixels(RECT{60, 40, 66, 43}, pixels));
  EXPECT_EQ(target.image().pixel(61, 41), qRgb(5, 6, 9));
  EXPECT_FALSE(source.dc.GetPixels(RECT{90, 5, 100, 8}, pixels));
  ASSERT_TRUE(clipped.dc.SetPixels(RECT{10, 0, 16, 3}, pixels));
  EXPECT_EQ(clipped.image().pixel(15, 2), qRgb(9, 7, 9));
  EXPECT_FALSE(target.dc.SetPixels(RECT{60, 40, 66, 44}, pixels));
  // Bitmaps of other sizes do not go together.
  CDC other;
  CBitmap otherBitmap;
  other.CreateCompatibleDC(nullptr);
  otherBitmap.CreateCompatibleBitmap(&other, 10, 10);
  other.SelectObject(&otherBitmap);
  EXPECT_EQ(other.CopyKeyed(RECT{0, 0, 10, 10}, &source.dc, &key.dc, palette, 3, kStop), -1);
}
