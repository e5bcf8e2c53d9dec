// The pictures of message texts, drawn once into icon resources: the thirty
// graph pictures a graph element shows (386-415, 32 x 21, black on white as
// the LCD shows them) and the scope and pointer buttons' icons (422, 420).
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <functional>

#include "messagetext/CharacterPalette.h"
#include "platform/ui/Gdi.h"

namespace {

// Picture n gets the ID 386 + n, so the case order in GraphPicture fixes which picture stands
// behind which ID.
constexpr UINT kFirstGraphIcon = 386;
constexpr UINT kPointerIcon = 420;
constexpr UINT kScopeIcon = 422;

// Runs paint on a fresh canvas with its own painter, so a pen or brush changed for one picture
// does not reach the next. The white fill is needed because a new QImage starts with undefined
// pixels. Unless paint changes it, shapes are black outlines 1.5 wide with no filling.
QImage Draw(int cx, int cy, const std::function<void(QPainter&)>& paint) {
  QImage image(cx, cy, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  paint(p);
  return image;
}

// The bitmap is created empty at the image's size, then its whole image is replaced by the
// drawing. The colour passed along is a magenta that none of the drawings uses.
void SetIconImage(UINT nID, const QImage& image) {
  CBitmap bitmap;
  bitmap.CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
  if (QImage* pImage = bitmap.GetImage()) *pImage = image;
  AfxSetIconResource(nID, bitmap, RGB(255, 0, 254));
}

// Joins the points in order and closes the shape. A filled one is outlined as well, so it grows by
// half the pen width, 0.75, on each side.
void Poly(QPainter& p, std::initializer_list<QPointF> pts, bool bFill) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : pts) {
    if (first) path.moveTo(pt);
    else path.lineTo(pt);
    first = false;
  }
  path.closeSubpath();
  if (bFill) p.fillPath(path, Qt::black);
  p.drawPath(path);
}

// The shape is defined pointing up around (0, 0), then moved to the centre of the 32 x 21 picture
// and turned there. Angles run clockwise because y points down: at 90 the tip (0, -8) turns to (8,
// 0) and lands at (24, 10.5), pointing right.
void Arrow(QPainter& p, double angle) {
  p.save();
  p.translate(16, 10.5);
  p.rotate(angle);
  Poly(p, {{0, -8}, {6, -1}, {2, -1}, {2, 8}, {-2, 8}, {-2, -1}, {-6, -1}}, true);
  p.restore();
}

// Level runs from 0 to 1 and fills from the bottom edge at y = 19. At 0.5 the filled part starts
// at 2 + 8.5 = 10.5 and is 8.5 high.
void Tank(QPainter& p, double level) {
  p.drawRect(QRectF(10, 2, 12, 17));
  if (level > 0) p.fillRect(QRectF(10, 2 + 17 * (1 - level), 12, 17 * level), Qt::black);
}

// Picture n of the graph elements.
void GraphPicture(QPainter& p, int n) {
  switch (n) {
    case 0: Arrow(p, 0); break;
    case 1: Arrow(p, 180); break;
    case 2: Arrow(p, 270); break;
    case 3: Arrow(p, 90); break;
    case 4: p.drawEllipse(QPointF(16, 10.5), 7, 7); break;  // lamp off
    case 5:                                                  // lamp on
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(16, 10.5), 5, 5);
      // Eight rays 45 degrees apart, from radius 7 to 9.5, leaving a gap around the disc of radius
      // 5. The ray for i = 2 points down and ends at y = 20, still inside the height of 21.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(16 + 7 * std::cos(a), 10.5 + 7 * std::sin(a)),
                   QPointF(16 + 9.5 * std::cos(a), 10.5 + 9.5 * std::sin(a)));
      }
      break;
    case 6:  // fan
      p.drawEllipse(QPointF(16, 10.5), 9, 9);
      // Three blades 120 degrees apart with their tips at the hub. Saving and restoring inside the
      // loop keeps one blade's rotation from adding to the next.
      for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(16, 10.5);
        p.rotate(i * 120);
        Poly(p, {{0, 0}, {-3, -7}, {3, -7}}, true);
        p.restore();
      }
      break;
    case 7:  // motor
      p.drawEllipse(QPointF(16, 10.5), 9, 9);
      p.drawPolyline(QPolygonF({{11, 15}, {11, 6}, {16, 12}, {21, 6}, {21, 15}}));
      break;
    case 8:  // pump
      p.drawEllipse(QPointF(16, 10.5), 9, 9);
      Poly(p, {{12, 4}, {24, 10.5}, {12, 17}}, false);
      break;
    // The corner order makes the outline cross itself at (16, 10.5), which gives two triangles
    // meeting at their points.
    case 9: Poly(p, {{7, 4}, {25, 17}, {25, 4}, {7, 17}}, false); break;  // valve
    case 10: Tank(p, 0); break;
    case 11: Tank(p, 0.5); break;
    case 12: Tank(p, 1); break;
    case 13:  // thermometer
      // The tube is drawn before the brush is set and so stays hollow; the bulb below it is
      // filled.
      p.drawRoundedRect(QRectF(14, 1.5, 4, 13), 2, 2);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
      p.drawLine(QPointF(16, 7), QPointF(16, 14));
      break;
    case 14:  // bell
      p.drawPolyline(QPolygonF({{9, 16}, {11, 13}, {11, 7}, {16, 3}, {21, 7}, {21, 13}, {23, 16}, {9, 16}}));
      p.drawEllipse(QPointF(16, 18), 1.5, 1.5);
      break;
    case 15:  // clock
      p.drawEllipse(QPointF(16, 10.5), 9, 9);
      p.drawLine(QPointF(16, 10.5), QPointF(16, 4));
      p.drawLine(QPointF(16, 10.5), QPointF(21, 12));
      break;
    case 16:  // key
      p.drawEllipse(QPointF(9, 10.5), 4, 4);
      p.drawLine(QPointF(13, 10.5), QPointF(26, 10.5));
      p.drawLine(QPointF(22, 10.5), QPointF(22, 14));
      p.drawLine(QPointF(25, 10.5), QPointF(25, 14));
      break;
    case 17:  // lock closed
      p.drawRect(QRectF(10, 9, 12, 10));
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
      // 16 is the upper half of the oval. The shackle spans x 12 to 20, centred over the body.
      p.drawArc(QRectF(12, 2, 8, 12), 0, 180 * 16);
      break;
    case 18:  // lock open
      p.drawRect(QRectF(10, 9, 12, 10));
      // The same shackle moved to x 16 to 24, so its right end hangs past the body's edge at 22.
      p.drawArc(QRectF(16, 1, 8, 12), 0, 180 * 16);
      break;
    case 19: Poly(p, {{6, 10}, {16, 2}, {26, 10}, {23, 10}, {23, 19}, {9, 19}, {9, 10}}, false); break;  // house
    case 20:                                                                                                 // sun
      p.drawEllipse(QPointF(16, 10.5), 4.5, 4.5);
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(16 + 6.5 * std::cos(a), 10.5 + 6.5 * std::sin(a)),
                   QPointF(16 + 9.5 * std::cos(a), 10.5 + 9.5 * std::sin(a)));
      }
      break;
    case 21: {  // moon
      // The crescent is what remains of a disc of radius 8 after a smaller one, shifted right and
      // up, is cut out of it.
      QPainterPath moon;
      moon.addEllipse(QPointF(16, 10.5), 8, 8);
      QPainterPath cut;
      cut.addEllipse(QPointF(20, 8), 7, 7);
      p.fillPath(moon.subtracted(cut), Qt::black);
      break;
    }
    case 22: {  // drop
      QPainterPath drop;
      drop.moveTo(16, 2);
      // The two curves mirror each other about x = 16, so a change to one side needs the same
      // change in the other.
      drop.cubicTo(22, 10, 22, 18, 16, 18);
      drop.cubicTo(10, 18, 10, 10, 16, 2);
      p.fillPath(drop, Qt::black);
      break;
    }
    case 23: {  // flame
      QPainterPath flame;
      flame.moveTo(16, 1);
      flame.cubicTo(24, 9, 22, 19, 16, 19);
      flame.cubicTo(10, 19, 8, 12, 13, 7);
      flame.cubicTo(13, 11, 15, 12, 16, 1);
      p.fillPath(flame, Qt::black);
      break;
    }
    case 24: Poly(p, {{18, 1}, {10, 12}, {16, 12}, {13, 20}, {22, 8}, {16, 8}}, true); break;  // lightning
    case 25: p.drawPolyline(QPolygonF({{8, 11}, {14, 17}, {25, 4}})); break;                       // check
    case 26:                                                                                        // cross
      p.drawLine(QPointF(9, 4), QPointF(23, 17));
      p.drawLine(QPointF(23, 4), QPointF(9, 17));
      break;
    case 27:  // warning
      Poly(p, {{16, 2}, {26, 19}, {6, 19}}, false);
      p.drawLine(QPointF(16, 8), QPointF(16, 13));
      p.drawPoint(QPointF(16, 16));
      break;
    case 28:  // door
      p.drawRect(QRectF(10, 2, 12, 17));
      p.drawEllipse(QPointF(19, 11), 1, 1);
      break;
    // Takes number 29, the last one the registration loop asks for.
    default:  // person
      p.drawEllipse(QPointF(16, 4.5), 3, 3);
      p.drawLine(QPointF(16, 7.5), QPointF(16, 14));
      p.drawLine(QPointF(10, 10), QPointF(22, 10));
      p.drawLine(QPointF(16, 14), QPointF(12, 20));
      p.drawLine(QPointF(16, 14), QPointF(20, 20));
      break;
  }
}

}  // namespace

void RegisterMessagePictures() {
  // Later calls return at once, so the icons are drawn a single time per run.
  static bool done = false;
  if (done) return;
  done = true;
  for (int n = 0; n < 30; ++n)
    SetIconImage(kFirstGraphIcon + static_cast<UINT>(n), Draw(32, 21, [n](QPainter& p) { GraphPicture(p, n); }));
  // The scope button: a trace over axes; the pointer button: a dial.
  SetIconImage(kScopeIcon, Draw(16, 16, [](QPainter& p) {
                 p.setPen(QPen(Qt::black, 1));
                 p.drawLine(QPointF(2, 1), QPointF(2, 14));
                 p.drawLine(QPointF(2, 14), QPointF(15, 14));
                 p.setPen(QPen(QColor(0, 0, 200), 1.3));
                 p.drawPolyline(QPolygonF({{3, 10}, {6, 5}, {9, 11}, {12, 4}, {15, 8}}));
               }));
  SetIconImage(kPointerIcon, Draw(16, 16, [](QPainter& p) {
                 p.setPen(QPen(Qt::black, 1));
                 // The box is centred on (8, 10), so the half circle ends at (1, 10) and (15, 10),
                 // exactly where the base line runs. The needle starts from that same centre.
                 p.drawArc(QRectF(1, 3, 14, 14), 0, 180 * 16);
                 p.drawLine(QPointF(1, 10), QPointF(15, 10));
                 p.setPen(QPen(QColor(200, 0, 0), 1.5));
                 p.drawLine(QPointF(8, 10), QPointF(12, 4.5));
               }));
}
