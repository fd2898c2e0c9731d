#pragma once
// The list of the activity log: a list widget whose lines share one height and are placed by
// arithmetic. A plain list view lays out all its lines again whenever one is added, so with a line
// and a pump per step the log would slow down as it grows (at 100,000 lines each new line cost ten
// times what it did at the start); here a line costs the same at any length. Scrolling is by whole
// lines, lines are as wide as the list, and the looks are those of the plain list.

#include <QListWidget>

namespace window {

class LogList : public QListWidget {
  Q_OBJECT

 public:
  explicit LogList(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void reset() override;

 protected:
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;

 private:
  int Rows() const;
  // The height of every line: that of the first, as a list of uniform items has it; 0 when empty.
  int RowHeight() const;
  // Lines that fit whole into the list, at least 1.
  int FullRows() const;
  // Lines that the page keys move by.
  int PageRows() const;
  int TopRow() const;
  QModelIndex Row(int row) const;

  mutable int rowHeight_ = 0;
};

}  // namespace window
