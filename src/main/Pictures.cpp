/*
 * Paints the window's pictures in code. Each one is drawn with antialiasing onto a transparent
 * square image of the requested size. The down and go pictures become icons paired with a greyed
 * copy for the disabled state. The application icon is drawn at four sizes from one 32-unit
 * design.
 */
#include "main/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace window {

namespace {

template <class Draw>
QImage Paint(int size, Draw draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

// Grey of the same brightness, faded, alpha kept: the look of a picture on a disabled button.
QImage Greyed(const QImage& source) {
  // The image is converted to non-premultiplied ARGB so the grey and alpha values written below
  // are stored as they are.
  QImage out = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x];
      // Brightness is halved into the upper range 128 to 255: black becomes 128 and white 255.
      // Full opacity drops to 170.
      const int grey = 128 + qGray(c) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(c) * 2 / 3);
    }
  }
  return out;
}

QIcon WithGreyed(const QImage& image) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(Greyed(image)), QIcon::Disabled);
  return icon;
}

}  // namespace

QIcon DownPicture() {
  return WithGreyed(Paint(16, [](QPainter& p) {
    // Antialiasing is off for this picture, so its rectangles and triangle keep hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor square(0, 96, 0);
    p.fillRect(QRect(0, 10, 4, 4), square);
    p.fillRect(QRect(12, 10, 4, 4), square);
    const QColor arrow(0, 0, 160);
    p.fillRect(QRect(6, 1, 4, 8), arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    // The head spans x 3 to 13 at y 8, the foot of the shaft, and narrows to a point at y 14.
    const QPoint head[] = {QPoint(3, 8), QPoint(13, 8), QPoint(8, 14)};
    p.drawPolygon(head, 3);
  }));
}

QIcon GoPicture() {
  return WithGreyed(Paint(18, [](QPainter& p) {
    QPen pen(QColor(0, 150, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF tick[] = {QPointF(2.5, 9.5), QPointF(7, 14.5), QPointF(15.5, 3.5)};
    p.drawPolyline(tick, 3);
  }));
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    const QImage image = Paint(size, [size](QPainter& p) {
      // The design is laid out on a 32-unit grid; at size 16, s is 0.5, so the rounded square is
      // 15 pixels wide.
      const qreal s = size / 32.0;
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(24, 72, 150));
      p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 5 * s, 5 * s);
      // A white V with a green tick through its right arm.
      QPainterPath v;
      v.moveTo(6 * s, 6 * s);
      v.lineTo(16 * s, 26 * s);
      v.lineTo(26 * s, 6 * s);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::white, 4.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(v);
      p.setPen(QPen(QColor(90, 200, 90), 2.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QPointF tick[] = {QPointF(17 * s, 19 * s), QPointF(21 * s, 23 * s), QPointF(28 * s, 14 * s)};
      p.drawPolyline(tick, 3);
    });
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace window
