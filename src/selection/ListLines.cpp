#include "selection/ListLines.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "selection/QtText.h"

namespace selection {

void AddLine(QListWidget* list, const std::string& line) { list->addItem(ToQ(line)); }

void SelectFirstLine(QListWidget* list) {
  if (list->count() == 0) return;
  const QSignalBlocker quiet(list);
  list->setCurrentRow(0);
  list->item(0)->setSelected(true);
}

std::optional<std::string> SelectedLine(const QListWidget* list) {
  const QListWidgetItem* current = list->currentItem();
  if (current && current->isSelected()) return FromQ(current->text());
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return FromQ(selected.front()->text());
}

void SetListCaption(QPushButton* button, QListWidget* list, const std::string& text) {
  button->setText(ToQ(text));
  list->setAccessibleName(button->text());
}

}  // namespace selection
