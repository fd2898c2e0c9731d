#pragma once
// A list box that tells when the operator picks a line (mouse press on a line, or a key that
// moves the selection) and when he double-clicks.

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
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace window
