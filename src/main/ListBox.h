#pragma once
// A list box that tells when the operator picks a line and when he double-clicks. A pick is a
// left press on a line, or any gesture that moves the selection to another line: a press of any
// button, a drag, a key. The line shown selected is thus always the one the operator picked.

#include <QListWidget>

namespace window {

class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent);
  // A line is selected (a double-click elsewhere on the list then has a line to act on).
  bool hasSelectedLine() const;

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
};

}  // namespace window
