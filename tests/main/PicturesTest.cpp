// The pictures of the buttons as they are drawn, normal and greyed.
#include <QImage>
#include <QPixmap>

#include "WindowFixture.h"

namespace {

// Counts the pixels of a region that pass a colour test.
template <class Test>
int Count(const QImage& image, QRect region, Test test) {
  int n = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) n += test(QColor(image.pixel(x, y))) ? 1 : 0;
  return n;
}

bool Green(const QColor& c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; }
bool Blue(const QColor& c) { return c.blue() > 120 && c.red() < 60 && c.green() < 60; }

using Pictures = WindowFixture;

}  // namespace

TEST_F(Pictures, GoShowsAGreenTickBesideItsCaptionUntilDisabled) {
  QImage go = fin->Go->grab().toImage();
  const QRect left(0, 0, go.width() / 3, go.height());
  const QRect rest(go.width() / 3, 0, go.width() - go.width() / 3, go.height());
  EXPECT_GT(Count(go, left, Green), 10);
  EXPECT_EQ(Count(go, rest, Green), 0);
  fin->SetControlsEnabled(false);
  go = fin->Go->grab().toImage();
  EXPECT_EQ(Count(go, go.rect(), Green), 0);
}

TEST_F(Pictures, DownShowsItsArrowAboveTheCaptionUntilDisabled) {
  QImage down = fin->Down->grab().toImage();
  const QRect top(0, 0, down.width(), down.height() / 2);
  const QRect bottom(0, down.height() / 2, down.width(), down.height() - down.height() / 2);
  EXPECT_GT(Count(down, top, Blue), 10);
  EXPECT_EQ(Count(down, bottom, Blue), 0);
  fin->SelectMode(2);
  fin->SetControlsEnabled(true);
  down = fin->Down->grab().toImage();
  EXPECT_EQ(Count(down, down.rect(), Blue), 0);
}

// The look of the whole window; VOMAR_WINDOW_PNG names a file that receives it.
TEST_F(Pictures, TheWindowDrawsEveryControl) {
  const QImage whole = fin->grab().toImage();
  EXPECT_EQ(whole.size(), fin->size() * whole.devicePixelRatio());
  // The chosen panel's olive caption is on screen.
  const QRect bIns = fin->bIns->geometry().translated(fin->Panelo->pos());
  EXPECT_GT(Count(whole, bIns, [](const QColor& c) { return c.red() > 90 && c.green() > 90 && c.blue() < 40; }), 5);
  if (const QByteArray out = qgetenv("VOMAR_WINDOW_PNG"); !out.isEmpty()) {
    EXPECT_TRUE(whole.save(QString::fromLocal8Bit(out)));
  }
}
