#include "selection/RadioGroup.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

namespace selection {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), columns_(std::max(1, columns)) {
  group_.setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_.addButton(b, i);
    buttons_.push_back(b);
  }
  // Only the operator's choice reaches clicked: setItemIndex blocks the group's signals.
  connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) emit clicked();
  });
  layoutButtons();
}

QString RadioGroup::itemText(int index) const {
  QRadioButton* b = buttons_.value(index);
  return b ? b->text() : QString();
}

int RadioGroup::itemIndex() const { return group_.checkedId(); }

void RadioGroup::setItemIndex(int index) {
  QSignalBlocker quiet(group_);
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last button.
  group_.setExclusive(false);
  for (QRadioButton* b : buttons_) b->setChecked(false);
  group_.setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  layoutButtons();
}

// Items fill the columns top to bottom; the rows share the height below the caption evenly.
void RadioGroup::layoutButtons() {
  if (buttons_.isEmpty()) return;
  const int perColumn = (int(buttons_.size()) + columns_ - 1) / columns_;
  const int textHeight = fontMetrics().height();
  const int columnWidth = (width() - 10) / columns_;
  const int free = height() - textHeight - 5;
  const int rowHeight = std::max(1, free / perColumn);
  const int topMargin = textHeight + 1 + (free % perColumn) / 2;
  for (int i = 0; i < buttons_.size(); ++i) {
    const int left = (i / perColumn) * columnWidth + 8;
    const int top = (i % perColumn) * rowHeight + topMargin;
    buttons_[i]->setGeometry(left, top, columnWidth, rowHeight);
  }
}

}  // namespace selection
