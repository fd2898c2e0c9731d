/*
 * Draws the activity log as a list whose lines all share one height, so positions come from
 * arithmetic rather than a layout pass. The height is measured once from the first line's delegate
 * and cached in rowHeight_; it is cleared on reset and on font or style changes. The vertical
 * scroll bar's value is the index of the top line. Every geometry method derives pixels as (row −
 * top) × height, and painting visits only the lines in the damaged rectangle.
 */
#include "main/LogList.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

namespace window {

LogList::LogList(QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  setVerticalScrollMode(ScrollPerItem);
}

int LogList::Rows() const { return model()->rowCount(rootIndex()); }

QModelIndex LogList::Row(int row) const { return model()->index(row, modelColumn(), rootIndex()); }

int LogList::RowHeight() const {
  // The height stays 0 while the list is empty, so the first call after lines arrive measures it.
  // max(1, …) keeps every division by the height safe.
  if (rowHeight_ == 0 && Rows() > 0) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    rowHeight_ = std::max(1, itemDelegate()->sizeHint(option, Row(0)).height());
  }
  return rowHeight_;
}

int LogList::FullRows() const {
  const int h = RowHeight();
  // With a viewport of 200 pixels and lines of 18, 11 lines fit whole.
  return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

// As the plain list pages: the line a page away stays in view with the line left.
int LogList::PageRows() const {
  const int h = RowHeight();
  if (h == 0) return 0;
  // With the same 200 and 18, the page keys move 11 − 1 = 10 lines. A line taller than the
  // viewport still moves 1.
  return h >= viewport()->height() ? 1 : viewport()->height() / h - 1;
}

int LogList::TopRow() const { return verticalScrollBar()->value(); }

int LogList::horizontalOffset() const { return 0; }

int LogList::verticalOffset() const { return TopRow() * RowHeight(); }

QRect LogList::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn()) return {};
  const int h = RowHeight();
  return {0, index.row() * h - verticalOffset(), viewport()->width(), h};
}

QModelIndex LogList::indexAt(const QPoint& point) const {
  const int h = RowHeight();
  if (h == 0 || point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
  // The x check also rejects points right of the viewport, since lines are exactly as wide as it.
  const int row = TopRow() + point.y() / h;
  return row < Rows() ? Row(row) : QModelIndex();
}

void LogList::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.parent() != rootIndex() || RowHeight() == 0) return;
  const int row = index.row();
  const int full = FullRows();
  int top = TopRow();
  switch (hint) {
    case EnsureVisible:
      // With 11 full lines, top 0 and target row 15, the top becomes 15 − 11 + 1 = 5. A negative
      // top from the bottom or center hints is clamped by the scroll bar's range.
      if (row < top) top = row;
      else if (row > top + full - 1) top = row - full + 1;
      break;
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - full + 1;
      break;
    case PositionAtCenter:
      top = row - full / 2;
      break;
  }
  verticalScrollBar()->setValue(top);
}

// The plain view's layout of every line is what this list does without.
void LogList::doItemsLayout() { QAbstractItemView::doItemsLayout(); }

void LogList::rowsInserted(const QModelIndex& parent, int start, int end) {
  // Calls QAbstractItemView's handler and skips QListWidget's, which would lay out every line
  // again.
  QAbstractItemView::rowsInserted(parent, start, end);
  if (parent != rootIndex()) return;
  // The scroll range first: a line added is selected, and so scrolled to, at once.
  updateGeometries();
  viewport()->update();
}

void LogList::reset() {
  // A new model may hold lines of another height, so the cached height is measured again.
  rowHeight_ = 0;
  QListWidget::reset();
}

void LogList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    rowHeight_ = 0;
    // A new font or style can change the line height, so the cache is dropped and geometry redone.
    scheduleDelayedItemsLayout();
  }
  QListWidget::changeEvent(event);
}

void LogList::updateGeometries() {
  const int full = FullRows();
  QScrollBar* v = verticalScrollBar();
  v->setSingleStep(1);
  v->setPageStep(full);
  // The top line can go no further than leaves the last line at the bottom; 100 lines with 11 full
  // give a range of 0 to 89.
  v->setRange(0, RowHeight() > 0 ? std::max(0, Rows() - full) : 0);
  // Lines are as wide as the list, so there is never horizontal scrolling.
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

// Pixels are never shifted: painting reads TopRow(), so a repaint is all a scroll needs.
void LogList::scrollContentsBy(int, int) { viewport()->update(); }

QModelIndex LogList::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = Rows();
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  // With no current line, any key lands on the first.
  if (!current.isValid()) return Row(0);
  int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= PageRows();
      break;
    case MovePageDown:
      row += PageRows();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = rows - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  // Clamping keeps page and arrow moves at either end on the first or last line.
  return Row(std::clamp(row, 0, rows - 1));
}

void LogList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int h = RowHeight();
  const QRect r = rect.normalized();
  if (h == 0 || r.right() < 0 || r.left() >= viewport()->width()) {
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  // Integer division truncates toward zero, so negative coordinates are floored by hand. For
  // r.top() = −5 and h = 18, (−5 − 17) / 18 = −1, the line above the top one.
  const int first = std::max(0, TopRow() + (r.top() < 0 ? (r.top() - h + 1) / h : r.top() / h));
  const int last = std::min(Rows() - 1, TopRow() + (r.bottom() < 0 ? (r.bottom() - h + 1) / h : r.bottom() / h));
  if (first > last) {
    // An empty selection is still passed with the command, so flags such as Clear still take
    // effect.
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  selectionModel()->select(QItemSelection(Row(first), Row(last)), command);
}

QRegion LogList::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int h = RowHeight();
  if (h == 0) return region;
  // Only the lines in view: a selection far off it has nothing to repaint.
  const int top = TopRow();
  // The +1 takes in a line that is only partly shown at the bottom.
  const int bottom = top + viewport()->height() / h + 1;
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex() || range.left() > modelColumn() || range.right() < modelColumn()) continue;
    const int first = std::max(range.top(), top);
    const int last = std::min(range.bottom(), bottom);
    if (first <= last) region += QRect(0, (first - top) * h, viewport()->width(), (last - first + 1) * h);
  }
  return region;
}

void LogList::paintEvent(QPaintEvent* event) {
  const int h = RowHeight();
  if (h == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QPainter painter(viewport());

  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  // Hover is worked out from the cursor's current position, because this view keeps no hover index
  // of its own.
  const QModelIndex hover =
      viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
  const QStyle::State base = option.state;
  const bool enabled = (base & QStyle::State_Enabled) != 0;

  const QRect area = event->rect();
  // Only lines that meet the damaged rectangle are painted, so cost does not grow with the log's
  // length.
  const int first = TopRow() + std::max(0, area.top()) / h;
  const int last = std::min(Rows() - 1, TopRow() + std::max(0, area.bottom()) / h);
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = Row(row);
    option.rect = visualRect(index);
    option.state = base;
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (enabled) {
      const bool itemEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
      // A disabled line is painted disabled only while the list itself is enabled; otherwise the
      // base state already says so.
      if (!itemEnabled) option.state &= ~QStyle::State_Enabled;
      option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    option.state.setFlag(QStyle::State_MouseOver, index == hover);
    // Odd rows are marked alternate only when alternating colours are turned on.
    option.features.setFlag(QStyleOptionViewItem::Alternate, alternatingRowColors() && row % 2 == 1);
    itemDelegate()->paint(&painter, option, index);
  }
}

}  // namespace window
