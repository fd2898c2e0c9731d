#pragma once
// Ends the application once a top-level widget has painted for the first time: the moment the
// operator sees the window. The start benchmarks of the tool and of the minimal window share it,
// so both stop at the same point.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace bench {

class QuitWhenShown : public QObject {
 public:
  explicit QuitWhenShown(QWidget& window) : window_(window) { window_.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !done_) {
      done_ = true;
      // After the paint has reached the screen, not inside it.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  QWidget& window_;
  bool done_ = false;
};

}  // namespace bench
