#include "main/BrowserStandIn.h"

#include <QEvent>
#include <QMetaObject>

namespace window {

BrowserStandIn::BrowserStandIn(QWidget* view) : QWidget(view->parentWidget()), view_(view) {
  setObjectName(view->objectName() + QStringLiteral("StandIn"));
  QPalette pal = palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  setGeometry(view->geometry());
  stackUnder(view);
  view->installEventFilter(this);
  parentWidget()->installEventFilter(this);
}

bool BrowserStandIn::eventFilter(QObject* watched, QEvent* event) {
  // A hidden view gets its resize event only when shown, so the window's own resize, once its
  // handlers have placed the view, is the moment to follow.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    QMetaObject::invokeMethod(this, [this] { setGeometry(view_->geometry()); }, Qt::QueuedConnection);
    return false;
  }
  if (watched == view_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        setGeometry(view_->geometry());
        break;
      case QEvent::Show:
        view_->removeEventFilter(this);
        parentWidget()->removeEventFilter(this);
        deleteLater();
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace window
