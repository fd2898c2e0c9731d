/*
 * A push button that lays out its picture above or beside its caption itself. sizeHint adds
 * picture, gap and caption plus four margins. paintEvent draws the style's bevel alone, then
 * places picture and caption within the style's contents area. makeWindowDefault marks the button
 * as the window's default, and focusOutEvent restores that mark after each loss of focus.
 */
#include "main/GlyphButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace window {

namespace {
constexpr int kMargin = 4;
}

GlyphButton::GlyphButton(const QString& text, const QIcon& picture, QSize pictureSize, Place place,
                         int gap, QWidget* parent)
    : QPushButton(text, parent), place_(place), gap_(gap) {
  setIcon(picture);
  setIconSize(pictureSize);
  // Enter on a focused button presses that button, as in a dialog.
  setAutoDefault(true);
}

void GlyphButton::makeWindowDefault() {
  windowDefault_ = true;
  setDefault(true);
}

// Outside a dialog Qt takes the default look away from a button that loses the focus.
void GlyphButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  // Only a button made default by makeWindowDefault gets the default back; other buttons keep Qt's
  // behaviour.
  if (windowDefault_) setDefault(true);
}

QSize GlyphButton::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  const QSize pic = iconSize();
  if (place_ == Place::Above)
    return {std::max(text.width(), pic.width()) + 4 * kMargin, pic.height() + gap_ + text.height() + 4 * kMargin};
  return {pic.width() + gap_ + text.width() + 4 * kMargin, std::max(text.height(), pic.height()) + 4 * kMargin};
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The bevel is drawn without text or icon so that the style does not draw them a second time.
  QStyleOptionButton bevel = opt;
  bevel.text.clear();
  bevel.icon = QIcon();
  p.drawControl(QStyle::CE_PushButtonBevel, bevel);

  QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
  // When pressed or checked, the contents shift by the style's own amount, as on a plain button.
  if (isDown() || isChecked())
    area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));

  const QPixmap pic = icon().pixmap(iconSize(), devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QSize picSize = iconSize();
  const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());

  QRect picRect, textRect;
  if (place_ == Place::Above) {
    const int total = picSize.height() + gap_ + textSize.height();
    // Picture, gap and caption are centred vertically as one block, never starting above the
    // area's top.
    const int top = area.top() + std::max(0, (area.height() - total) / 2);
    picRect = QRect(area.left() + (area.width() - picSize.width()) / 2, top, picSize.width(), picSize.height());
    textRect = QRect(area.left(), picRect.bottom() + 1 + gap_, area.width(), textSize.height());
  } else {
    const int total = picSize.width() + gap_ + textSize.width();
    // Centred while it fits; otherwise the caption starts after the picture and is cut at the right.
    const int left = area.left() + std::max(kMargin, (area.width() - total) / 2);
    picRect = QRect(left, area.top() + (area.height() - picSize.height()) / 2, picSize.width(), picSize.height());
    // The caption gets the rest of the width, from after the gap to the area's right edge.
    textRect = QRect(picRect.right() + 1 + gap_, area.top(), area.right() - picRect.right() - gap_, area.height());
  }
  p.drawPixmap(picRect.topLeft(), pic);
  const int align = place_ == Place::Above ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter;
  // TextShowMnemonic draws the & shortcut as an underline, matching the size measured with the
  // same flag.
  p.drawItemText(textRect, align | Qt::TextShowMnemonic, palette(), isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace window
