/*
 * Adds, reads and selects lines of QListWidget lists. Each line keeps its Windows-1250 text under
 * kLineText, and an installation line also keeps its whole folder under kInstallationFolder.
 * Readers take these kept bytes back rather than the text the line shows.
 */
#include "selection/ListLines.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "selection/QtText.h"

namespace selection {

namespace {

// A line keeps the text it was made of: what it shows may not lead back to it (a name's escaped
// trailing space, a byte of a host name that is no UTF-8).
constexpr int kLineText = Qt::UserRole;
// Set only by AddInstallationLine, so ListedInstallations skips every other line.
constexpr int kInstallationFolder = Qt::UserRole + 1;

std::string TextOf(const QListWidgetItem* item) {
  const QVariant kept = item->data(kLineText);
  // A line not made by AddLine has no kept text and is read back through FromQ.
  if (kept.isValid()) return kept.toByteArray().toStdString();
  return FromQ(item->text());
}

}  // namespace

void AddLine(QListWidget* list, const std::string& line) {
  auto* item = new QListWidgetItem(ToQ(line));
  item->setData(kLineText, QByteArray::fromStdString(line));
  list->addItem(item);
}

void AddInstallationLine(QListWidget* list, const std::string& line, const std::string& folder) {
  AddLine(list, line);
  // The new line is read back as the last row, which holds only while the list does not sort its
  // items.
  list->item(list->count() - 1)->setData(kInstallationFolder, QByteArray::fromStdString(folder));
}

std::vector<std::string> ListedInstallations(const QListWidget* list) {
  std::vector<std::string> folders;
  for (int i = 0; i < list->count(); ++i) {
    const QVariant folder = list->item(i)->data(kInstallationFolder);
    if (folder.isValid()) folders.push_back(folder.toByteArray().toStdString());
  }
  return folders;
}

void SelectFirstLine(QListWidget* list) {
  if (list->count() == 0) return;
  const QSignalBlocker quiet(list);
  // Both the current row and the selection are set, because SelectedLine accepts the current item
  // only when it is also selected.
  list->setCurrentRow(0);
  list->item(0)->setSelected(true);
}

std::optional<std::string> SelectedLine(const QListWidget* list) {
  const QListWidgetItem* current = list->currentItem();
  // Prefers the current item when it is selected; otherwise takes the first of selectedItems().
  if (current && current->isSelected()) return TextOf(current);
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return TextOf(selected.front());
}

void SetListCaption(QPushButton* button, QListWidget* list, const std::string& text) {
  button->setText(ToQ(text));
  // Reads the button's text back, so the accessible name is exactly what the button shows after
  // ToQ.
  list->setAccessibleName(button->text());
}

}  // namespace selection
