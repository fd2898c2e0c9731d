#pragma once
// A push button with a picture beside or above its caption, a fixed gap between the two, and the
// greyed picture while it is disabled.

#include <QPushButton>

namespace window {

class GlyphButton : public QPushButton {
  Q_OBJECT

 public:
  enum class Place { Left, Above };

  GlyphButton(const QString& text, const QIcon& picture, QSize pictureSize, Place place, int gap,
              QWidget* parent);

  Place place() const { return place_; }
  int gap() const { return gap_; }
  QSize sizeHint() const override;
  // The window's default button: it keeps the default look also after it had the focus.
  void makeWindowDefault();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Place place_;
  int gap_;
  bool windowDefault_ = false;
};

}  // namespace window
