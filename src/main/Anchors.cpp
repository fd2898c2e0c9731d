/*
 * Moves and resizes a container's registered children whenever it is resized. An event filter on
 * the container calls follow. follow compares the new size with the last size seen and applies the
 * difference to each child by its rule.
 */
#include "main/Anchors.h"

#include <QEvent>
#include <QWidget>

namespace window {

Anchors::Anchors(QWidget* container, QSize designed) : QObject(container), container_(container), last_(designed) {
  container->installEventFilter(this);
}

void Anchors::add(QWidget* child, Rule rule) { entries_.push_back({child, rule}); }

void Anchors::follow() {
  const QSize now = container_->size();
  // Example: designed 800 wide, resized to 900: dw is 100, so a Width child 200 wide becomes 300
  // and a Right child moves 100 to the right.
  const int dw = now.width() - last_.width();
  const int dh = now.height() - last_.height();
  last_ = now;
  // last_ is already updated, so a resize that returns to the same size leaves every child as it
  // is.
  if (dw == 0 && dh == 0) return;
  for (const Entry& e : entries_) {
    QRect g = e.child->geometry();
    switch (e.rule) {
      case Rule::Fixed:
        continue;
      case Rule::Width:
        g.setWidth(g.width() + dw);
        break;
      case Rule::Right:
        g.moveLeft(g.left() + dw);
        break;
      case Rule::All:
        g.setWidth(g.width() + dw);
        g.setHeight(g.height() + dh);
        break;
    }
    e.child->setGeometry(g);
  }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == container_ && event->type() == QEvent::Resize) follow();
  return false;
}

}  // namespace window
