#pragma once
// How the children of a container follow a change of its size. Each rule applies the change in
// size since the last one, so a child that was moved or grown in between keeps that change.

#include <QObject>
#include <QSize>
#include <QVector>

class QWidget;

namespace window {

class Anchors : public QObject {
  Q_OBJECT

 public:
  enum class Rule {
    Fixed,  // keeps its place and size
    Width,  // keeps its left side and its distance to the right edge
    Right,  // keeps its size and its distance to the right edge
    All,    // keeps its distances to all four edges
  };

  // designed: the size the children's places were given for.
  Anchors(QWidget* container, QSize designed);
  void add(QWidget* child, Rule rule);
  // Applies the change of the container's size since the last call.
  void follow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QWidget* child;
    Rule rule;
  };
  QWidget* container_;
  QSize last_;
  QVector<Entry> entries_;
};

}  // namespace window
