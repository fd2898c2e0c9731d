#pragma once
// A blank white stand-in for the browser view until the view is first shown. Showing a browser
// view starts its engine, which takes longer than the whole rest of the window's start, so the
// view stays hidden until an operation sends it a page; the stand-in keeps its place, its size and
// its blank look meanwhile, and goes when the view appears.

#include <QWidget>

namespace window {

class BrowserStandIn : public QWidget {
 public:
  // view: the hidden browser view, whose place the stand-in takes and follows.
  explicit BrowserStandIn(QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* view_;
};

}  // namespace window
