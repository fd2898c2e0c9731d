#include "selection/ModePanel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace selection {

namespace {

// Assistive technology sees a panel as the button it acts as.
QAccessibleInterface* PanelAccessible(const QString&, QObject* object) {
  if (auto* panel = qobject_cast<ModePanel*>(object)) return new QAccessibleWidget(panel, QAccessible::Button);
  return nullptr;
}

}  // namespace

ModePanel::ModePanel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
  static const bool factoryInstalled = (QAccessible::installFactory(PanelAccessible), true);
  (void)factoryInstalled;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(caption);
}

void ModePanel::setBevelOuter(Bevel bevel) {
  bevel_ = bevel;
  update();
}

void ModePanel::setBorderWidth(int width) {
  borderWidth_ = width;
  update();
}

QColor ModePanel::captionColor() const {
  return captionColour_.isValid() ? captionColour_ : palette().color(QPalette::Active, QPalette::WindowText);
}

void ModePanel::setCaptionColor(const QColor& colour) {
  captionColour_ = colour;
  update();
}

void ModePanel::deliverRelease(Qt::MouseButton button) { emit released(button); }

void ModePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  qDrawShadePanel(&p, rect(), palette(), bevel_ == Bevel::Lowered, 1);
  // The border width keeps the caption off the bevel.
  const int inset = 1 + borderWidth_;
  QRect inner = rect().adjusted(inset, inset, -inset, -inset);
  p.setPen(captionColor());
  p.setFont(font());
  p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void ModePanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftHeld_ = true;
  event->accept();
  emit pressed(event->button());
}

// The second press of a double click is a press like any other.
void ModePanel::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ModePanel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A left press holds the mouse: its release belongs to this panel wherever the pointer is. Any
  // other button holds nothing; the window gives its release to the panel under the pointer.
  if (event->button() == Qt::LeftButton && leftHeld_) {
    leftHeld_ = false;
    emit released(event->button());
  }
}

}  // namespace selection
