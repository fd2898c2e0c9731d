#pragma once
// A panel that acts as a button of the work modes: a caption, an outer bevel that is raised or
// lowered, a border width and a caption colour, and the mouse press and release of its own.

#include <QColor>
#include <QString>
#include <QWidget>

namespace selection {

class ModePanel : public QWidget {
  Q_OBJECT

 public:
  enum class Bevel { Raised, Lowered };

  ModePanel(const QString& caption, QWidget* parent);

  QString caption() const { return caption_; }
  Bevel bevelOuter() const { return bevel_; }
  void setBevelOuter(Bevel bevel);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);
  // Until a colour is set the caption takes the window's text colour. A disabled panel keeps its
  // caption colour.
  QColor captionColor() const;
  void setCaptionColor(const QColor& colour);

  // A button other than the left one went up over this panel, wherever it went down.
  void deliverRelease(Qt::MouseButton button);

 signals:
  // Any mouse button, whatever the keys held and the pointer's place.
  void pressed(Qt::MouseButton button);
  void released(Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  Bevel bevel_ = Bevel::Raised;
  int borderWidth_ = 1;
  QColor captionColour_;  // invalid: the window's text colour
  bool leftHeld_ = false;
};

}  // namespace selection
