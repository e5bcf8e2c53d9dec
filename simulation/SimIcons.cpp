/*
 * Paints the small pictures of the simulation buttons and lamps in code and registers each under
 * its icon id. RegisterSimulationIcons hands a paint function to Draw, which runs it on a
 * transparent 16 by 16 image; SetIconImage puts the result into a 32-bit bitmap and passes that to
 * AfxSetIconResource. Icons that differ only in state share one painter, which takes the colour,
 * the phase or an open flag as its argument.
 */
#include "simulation/SimIcons.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <functional>

#include "platform/ui/Gdi.h"

namespace {

QImage Draw(const std::function<void(QPainter&)>& paint) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so without this fill the parts that no painter covers
  // would show random colours.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return image;
}

void Power(QPainter& p, QColor c) {
  p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. Starting
  // at 120 and sweeping 300 degrees ends at 60, which leaves a gap of 60 degrees at the top for
  // the line drawn next.
  p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
  p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
}

void Lamp(QPainter& p, QColor fill) {
  // The gradient's centre lies up and left of the disc's centre (8, 8), which gives the lamp a
  // highlight.
  QRadialGradient g(QPointF(6, 6), 8);
  g.setColorAt(0, fill.lighter(160));
  g.setColorAt(1, fill);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// The Step button: a bar and a triangle; while a step runs, one of four
// dots around it marks the phase.
void Step(QPainter& p, int nPhase) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawRect(QRectF(3, 4, 2, 8));
  QPainterPath tri;
  tri.moveTo(6, 4);
  tri.lineTo(12, 8);
  tri.lineTo(6, 12);
  tri.closeSubpath();
  p.drawPath(tri);
  // A negative phase is the button at rest, which has no dot.
  if (nPhase < 0) return;
  // Clockwise from the top left, so phase 2 marks the bottom right corner. nPhase must not exceed
  // 3, the last index.
  static const QPointF dots[4] = {{2, 2}, {14, 2}, {14, 14}, {2, 14}};
  p.setBrush(QColor(230, 120, 0));
  p.drawEllipse(dots[nPhase], 1.8, 1.8);
}

void Clock(QPainter& p, bool bOpen) {
  p.setPen(QPen(QColor(30, 30, 30), 1.2));
  p.setBrush(bOpen ? QColor(255, 240, 160) : QColor(255, 255, 255));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.drawLine(QPointF(8, 8), QPointF(8, 4));
  p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

// An icon resource from the drawn image (its transparent parts stay so).
void SetIconImage(UINT nID, const QImage& image) {
  CBitmap bitmap;
  bitmap.CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
  if (QImage* pImage = bitmap.GetImage()) *pImage = image;
  AfxSetIconResource(nID, bitmap, RGB(255, 0, 254));
}

}  // namespace

void RegisterSimulationIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  SetIconImage(IDI_SIM_POWER, Draw([](QPainter& p) { Power(p, QColor(0, 140, 0)); }));
  SetIconImage(IDI_SIM_POWER_DOWN, Draw([](QPainter& p) { Power(p, QColor(200, 0, 0)); }));
  SetIconImage(IDI_SIM_START, Draw([](QPainter& p) {
                         QPainterPath tri;
                         tri.moveTo(4, 2);
                         tri.lineTo(13, 8);
                         tri.lineTo(4, 14);
                         tri.closeSubpath();
                         p.fillPath(tri, QColor(0, 150, 0));
                       }));
  SetIconImage(IDI_SIM_STOP, Draw([](QPainter& p) { p.fillRect(QRectF(3, 3, 10, 10), QColor(190, 0, 0)); }));
  SetIconImage(IDI_SIM_SUSPEND, Draw([](QPainter& p) {
                         p.fillRect(QRectF(3, 3, 3.5, 10), QColor(0, 0, 160));
                         p.fillRect(QRectF(9.5, 3, 3.5, 10), QColor(0, 0, 160));
                       }));
  SetIconImage(IDI_SIM_RESUME, Draw([](QPainter& p) {
                         p.fillRect(QRectF(2, 3, 3, 10), QColor(0, 0, 160));
                         QPainterPath tri;
                         tri.moveTo(7, 3);
                         tri.lineTo(14, 8);
                         tri.lineTo(7, 13);
                         tri.closeSubpath();
                         p.fillPath(tri, QColor(0, 150, 0));
                       }));
  SetIconImage(IDI_SIM_STEP, Draw([](QPainter& p) { Step(p, -1); }));
  // The array index is the phase: phase 0 goes to icon 197 and phase 1 to 196, so the ids do not
  // ascend with the phase.
  for (int i = 0; i < 4; ++i) SetIconImage(kSimStepPhaseImages[i], Draw([i](QPainter& p) { Step(p, i); }));
  SetIconImage(IDI_SIM_CLOCK, Draw([](QPainter& p) { Clock(p, false); }));
  SetIconImage(IDI_SIM_CLOCK_OPEN, Draw([](QPainter& p) { Clock(p, true); }));
  SetIconImage(IDI_LAMP_ON, Draw([](QPainter& p) { Lamp(p, QColor(240, 200, 0)); }));
  SetIconImage(IDI_LAMP_OFF, Draw([](QPainter& p) { Lamp(p, QColor(110, 110, 110)); }));
}
