// The icons the package installs for the desktop are the window's own icon: the 64 px picture
// and the scalable drawing (rendered by the browser engine, as no SVG plugin is at hand) must look
// like window::AppIcon, so that the menu, the task bar and the title bar show one picture.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWebEngineView>
#include <cstdlib>

#include "main/Pictures.h"

namespace {

const QString kPackaging = QStringLiteral(VOMAR_PACKAGING_DIR);

// The picture laid over white, so that transparent corners compare alike.
QImage OnWhite(const QImage& picture) {
  QImage out(64, 64, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(QRect(0, 0, 64, 64), picture);
  return out;
}

// The mean difference of the colour channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (64 * 64 * 3);
}

QImage WindowIcon() { return OnWhite(window::AppIcon().pixmap(64, 64).toImage()); }

TEST(PackagedIcon, ThePngIsTheWindowIconAt64Pixels) {
  QImage png(kPackaging + "/vomar-instalator.png");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(64, 64));
  EXPECT_TRUE(png.hasAlphaChannel());
  EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << "the corners are transparent";
  EXPECT_LT(MeanDifference(OnWhite(png), WindowIcon()), 2.0);
}

TEST(PackagedIcon, TheSvgDrawsTheWindowIcon) {
  QFile file(kPackaging + "/vomar-instalator.svg");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  ASSERT_GE(svg.indexOf("<svg"), 0);

  QWebEngineView view;
  view.resize(64, 64);
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  view.setHtml("<html><body style='margin:0;background:#fff;overflow:hidden'>" + svg.mid(svg.indexOf("<svg")) +
               "</body></html>");
  view.show();
  loop.exec();
  ASSERT_TRUE(loaded);
  // The drawing reaches the view's surface a moment after the load.
  QImage drawn;
  for (int i = 0; i < 50; ++i) {
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (drawn.size() == QSize(64, 64) && qBlue(drawn.pixel(32, 3)) > 120 && qRed(drawn.pixel(32, 3)) < 60) break;
  }
  ASSERT_EQ(drawn.size(), QSize(64, 64));
  EXPECT_LT(MeanDifference(drawn, WindowIcon()), 6.0);
}

}  // namespace
