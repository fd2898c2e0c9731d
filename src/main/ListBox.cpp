#include "main/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace window {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

bool ListBox::hasSelectedLine() const { return !selectedItems().isEmpty(); }

int ListBox::selectedRow() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::tellIfMoved(int before) {
  const int now = selectedRow();
  if (now >= 0 && now != before) emit lineClicked();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  if (ignoring()) return event->accept();
  const int before = selectedRow();
  QListWidget::mousePressEvent(event);
  // A left press on a line picks it even when it was selected already.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    emit lineClicked();
    return;
  }
  tellIfMoved(before);
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
  if (ignoring()) return event->accept();
  const int before = selectedRow();
  QListWidget::mouseMoveEvent(event);
  tellIfMoved(before);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (ignoring()) return event->accept();
  const int before = selectedRow();
  QListWidget::mouseReleaseEvent(event);
  tellIfMoved(before);
}

// The second press of a double-click is no further click: only the double-click is told.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (ignoring()) return event->accept();
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit lineDoubleClicked();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  // Tab still moves the focus on; every other key is ignored while busy.
  if (ignoring() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) return event->accept();
  const int before = currentRow();
  const int selectedBefore = selectedRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before && currentRow() >= 0)
    emit lineClicked();
  else
    tellIfMoved(selectedBefore);
}

}  // namespace window
