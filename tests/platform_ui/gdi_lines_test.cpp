// Lines and text on a memory DC give the pixels Qt gives for the same
// drawing made directly on a painter (the DC takes shortcuts for wires and
// labels; the look must not change).
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <vector>

#include "platform/ui/Afx.h"

namespace {

struct Surface {
  Surface() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 160, 120);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 160, 120, RGB(255, 255, 255));
  }
  const QImage &image() const { return *bitmap.GetImage(); }
  CDC dc;
  CBitmap bitmap;
};

// A GDI pen of that width as Qt draws it: 1 and less cosmetic, flat ends.
QPen GdiPen(int nWidth, const QColor& color) {
  QPen pen(color);
  pen.setWidth(nWidth <= 1 ? 0 : nWidth);
  pen.setCosmetic(nWidth <= 1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QImage Reference(const std::vector<POINT> &pts, int nWidth, QPoint origin) {
  QImage img(160, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
  p.setPen(GdiPen(nWidth, QColor(200, 0, 0)));
  std::vector<QPointF> f;
  for (const POINT &q : pts)
    f.emplace_back(q.x, q.y);
  p.drawPolyline(f.data(), static_cast<int>(f.size()));
  return img;
}

TEST(GdiLines, PolylinesMatchQtInEveryDirectionWidthAndOrigin) {
  AfxEnsureToolkit();
  const std::vector<std::vector<POINT>> routes = {
      {{10, 10}, {60, 10}, {60, 50}, {100, 50}}, // right, down, right
      {{100, 20}, {40, 20}, {40, 80}, {12, 80}}, // left, down, left
      {{20, 90}, {20, 30}, {90, 30}, {90, 100}}, // up, right, down
      {{50, 60},
       {52, 60},
       {52, 62},
       {55, 62}},                     // the shortest runs taken by the shortcut
      {{30, 30}, {31, 30}, {31, 40}}, // a one-unit run
      {{70, 70}, {70, 70}, {70, 40}, {110, 40}}, // a repeated point
      {{10, 100}, {60, 70}, {90, 70}},           // a slanted segment
      {{15, 15}, {140, 15}, {140, 110}, {15, 110}, {15, 15}}, // closed
  };
  for (int nWidth : {1, 2}) {
    for (const QPoint origin : {QPoint(0, 0), QPoint(-7, 5)}) {
      for (size_t i = 0; i < routes.size(); ++i) {
        Surface s;
        s.dc.SetViewportOrg(origin.x(), origin.y());
        CPen pen(PS_SOLID, nWidth, RGB(200, 0, 0));
        s.dc.SelectObject(&pen);
        s.dc.Polyline(routes[i].data(), static_cast<int>(routes[i].size()));
        EXPECT_EQ(s.image(), Reference(routes[i], nWidth, origin))
            << "route " << i << " width " << nWidth;
      }
    }
  }
}

TEST(GdiLines, SingleLinesMatchQtInEveryDirection) {
  AfxEnsureToolkit();
  const struct {
    POINT a, b;
  } lines[] = {{{10, 10}, {60, 10}}, {{60, 20}, {10, 20}}, {{30, 90}, {30, 30}}, {{40, 30}, {40, 90}},
               {{50, 50}, {52, 50}}, {{70, 50}, {71, 50}}, {{80, 80}, {80, 80}}, {{10, 100}, {70, 60}}};
  for (int nWidth : {0, 1, 2}) {
    for (const auto& l : lines) {
      Surface s;
      s.dc.SetViewportOrg(3, -2);
      CPen pen(PS_SOLID, nWidth, RGB(0, 0, 200));
      s.dc.SelectObject(&pen);
      s.dc.MoveTo(l.a);
      s.dc.LineTo(l.b);
      EXPECT_EQ(s.dc.GetCurrentPosition(), CPoint(l.b));

      QImage ref(160, 120, QImage::Format_RGB32);
      ref.fill(Qt::white);
      QPainter p(&ref);
      p.setTransform(QTransform::fromTranslate(3, -2));
      p.setPen(GdiPen(nWidth, QColor(0, 0, 200)));
      p.drawLine(QPointF(l.a.x, l.a.y), QPointF(l.b.x, l.b.y));
      p.end();
      EXPECT_EQ(s.image(), ref) << l.a.x << "," << l.a.y << " - " << l.b.x << "," << l.b.y << " width " << nWidth;
    }
  }
}

TEST(GdiLines, TextDrawsAsQtWithAndWithoutBackgroundAndAlignment) {
  AfxEnsureToolkit();
  CFont font;
  font.CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                  OUT_TT_PRECIS, 0, 0, FIXED_PITCH, u"Arial");
  const QFont &q = font.GetQFont();
  const QFontMetricsF fm(q);
  for (const char16_t *psz :
       {u"B123 Rem=off", u"\u22651 20\u00B0C \u00C4", u"a\tb"}) {
    for (UINT align :
         {TA_LEFT | TA_TOP, TA_CENTER | TA_TOP, TA_RIGHT | TA_BASELINE}) {
      for (int mode : {OPAQUE, TRANSPARENT}) {
        Surface s;
        s.dc.SelectObject(&font);
        s.dc.SetTextAlign(align);
        s.dc.SetBkMode(mode);
        s.dc.SetBkColor(RGB(255, 255, 204));
        s.dc.SetTextColor(RGB(0, 0, 255));
        s.dc.TextOut(80, 40, CString(psz));
        s.dc.TextOut(
            80, 70,
            CString(psz)); // the measured width again, from the font's store

        QImage ref(160, 120, QImage::Format_RGB32);
        ref.fill(Qt::white);
        QPainter p(&ref);
        const QString text = QString::fromUtf16(psz);
        const double w = fm.horizontalAdvance(text);
        const double dx = (align & TA_CENTER) == TA_CENTER ? -w / 2
                          : (align & TA_RIGHT)             ? -w
                                                           : 0;
        const double dy =
            (align & TA_BASELINE) == TA_BASELINE ? 0 : fm.ascent();
        for (int y : {40, 70}) {
          p.save();
          p.translate(80, y);
          if (mode == OPAQUE)
            p.fillRect(
                QRectF(dx, dy - fm.ascent(), w, fm.ascent() + fm.descent()),
                QColor(255, 255, 204));
          p.setFont(q);
          p.setPen(QColor(0, 0, 255));
          p.drawText(QPointF(dx, dy), text);
          p.restore();
        }
        p.end();
        EXPECT_EQ(s.image(), ref) << "align " << align << " mode " << mode
                                  << " text " << text.toStdString();
      }
    }
  }
}

} // namespace

namespace {

// Whether any pixel of a small box around (x, y) is not white.
bool InkNear(const QImage& img, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (QColor(img.pixel(x + dx, y + dy)) != QColor(Qt::white)) return true;
  return false;
}

// An arc from the left end of an ellipse to its right end takes its lower
// half counter-clockwise (the default: nine, six, three o'clock) and its
// upper half clockwise; ArcTo
// joins it to the current position and moves that to the arc's end.
TEST(GdiArcs, TheArcDirectionChoosesTheHalf) {
  AfxEnsureToolkit();
  for (const int nDirection : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
    Surface s;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    s.dc.SelectObject(&pen);
    if (nDirection == AD_CLOCKWISE) EXPECT_EQ(s.dc.SetArcDirection(nDirection), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(s.dc.GetArcDirection(), nDirection);
    s.dc.MoveTo(10, 100);
    s.dc.ArcTo(20, 20, 100, 80, 20, 50, 100, 50);  // centre (60, 50), from the left end to the right end
    const bool bUpper = nDirection == AD_CLOCKWISE;
    EXPECT_EQ(InkNear(s.image(), 60, 21), bUpper) << nDirection;
    EXPECT_EQ(InkNear(s.image(), 60, 79), !bUpper) << nDirection;
    EXPECT_TRUE(InkNear(s.image(), 15, 75));  // the joining line from (10, 100) to (20, 50)
    EXPECT_EQ(s.dc.GetCurrentPosition(), CPoint(100, 50));
  }
  Surface s;
  EXPECT_EQ(s.dc.SetArcDirection(7), 0);  // no such direction: unchanged
  EXPECT_EQ(s.dc.GetArcDirection(), AD_COUNTERCLOCKWISE);
}

}  // namespace
