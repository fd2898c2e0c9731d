#pragma once
// A list box that tells when the operator picks a line and when he double-clicks. A pick is a
// left press on a line, or any gesture that moves the selection to another line: a press of any
// button, a drag, a key. The line shown selected is thus always the one the operator picked.
// While an operation runs the lists take no choice, so they then ignore the operator's presses,
// drags and keys altogether (scrolling stays): the selection cannot move away from the choice.

#include <QListWidget>
#include <functional>

namespace window {

class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent);
  // A line is selected (a double-click elsewhere on the list then has a line to act on).
  bool hasSelectedLine() const;
  // While busy() answers true, mouse presses, drags, releases, double-clicks and keys are ignored.
  void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

 signals:
  void lineClicked();
  void lineDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int selectedRow() const;
  // Tells a pick when the selection is on another line than `before`.
  void tellIfMoved(int before);
  bool ignoring() const { return busy_ && busy_(); }

  std::function<bool()> busy_;
};

}  // namespace window
