#include "main/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace window {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

bool ListBox::hasSelectedLine() const { return !selectedItems().isEmpty(); }

void ListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) emit lineClicked();
}

// The second press of a double-click is no further click: only the double-click is told.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit lineDoubleClicked();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before && currentRow() >= 0) emit lineClicked();
}

}  // namespace window
