#pragma once
// A group box of radio buttons with one chosen item, laid out in columns: the catalogue, the
// disk group and the site group of the window.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <QVector>

class QRadioButton;

namespace selection {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

  int count() const { return buttons_.size(); }
  QString itemText(int index) const;
  // -1 when no item is chosen.
  int itemIndex() const;
  // Chooses an item without emitting clicked.
  void setItemIndex(int index);
  QRadioButton* button(int index) const { return buttons_.value(index); }

 signals:
  // The operator chose an item (by mouse or keys); not emitted for the item already chosen.
  void clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutButtons();
  QButtonGroup group_;
  QVector<QRadioButton*> buttons_;
  int columns_;
};

}  // namespace selection
