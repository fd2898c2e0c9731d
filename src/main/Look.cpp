#include "main/Look.h"

#include <QFontDatabase>
#include <QWidget>

namespace window {

QFont WindowFont() {
  const QStringList families = QFontDatabase::families();
  QFont font;
  if (families.contains(QStringLiteral("Tahoma"))) {
    font = QFont(QStringLiteral("Tahoma"));
  } else {
    // DejaVu Sans runs wider than Tahoma; its condensed cut, a little narrower still, keeps the
    // catalogue items inside their group.
    font = QFont(QStringLiteral("DejaVu Sans"));
    font.setStretch(82);
  }
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPixelSize(13);
  return font;
}

void UseFaceColour(QWidget* widget, QPalette::ColorRole role) {
  QPalette pal = widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, role, pal.color(group, QPalette::Button));
  widget->setPalette(pal);
  widget->setAutoFillBackground(true);
}

}  // namespace window
