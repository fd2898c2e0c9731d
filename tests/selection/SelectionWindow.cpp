/*
 * Drives the real TFin window over temporary drives. The POSIX file system and shell are built on
 * the drive map, the window is built only by Open, and every other member that uses fin_ needs
 * Open to have run. Clicks go through QTest, and list and log lines are read back as text.
 */
#include "SelectionWindow.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ctime>
#include <stdexcept>

#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/ModePanel.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"

namespace seltest {

// The members are built in the order the header declares them, so drives exists before fs and
// shell take its map.
SelectionWindow::SelectionWindow(std::initializer_list<char> letters)
    : drives(letters), fs(drives.Map()), shell(fs, drives.Map()) {}

SelectionWindow::~SelectionWindow() = default;

TFin& SelectionWindow::Open() {
  // Open called again replaces the window with a new one, which runs start-up again over the same
  // drives.
  fin_.emplace(fs, clock, shell);
  // With a fixed format, the dates in list lines and log lines do not depend on the host's
  // settings.
  fin_->ctx().timeFormat = platform::TimeFormat{};  // 24 hours, leading zero, ":"
  return *fin_;
}

void SelectionWindow::ChooseProgram(int index) {
  QTest::mouseClick(fin_->Vxx->button(index), Qt::LeftButton);
}

void SelectionWindow::ChooseProgram(const char* code) {
  const auto& items = selection::CatalogueItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].compare(0, 3, code) == 0) return ChooseProgram(int(i));
  throw std::invalid_argument(code);
}

// The disk buttons are indexed from C, so 'D' clicks button 1.
void SelectionWindow::ChooseDisk(char letter) { QTest::mouseClick(fin_->Dsk->button(letter - 'C'), Qt::LeftButton); }

void SelectionWindow::ClickLine(QListWidget* list, int row) {
  // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on that
  // line.
  list->scrollToItem(list->item(row));
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void SelectionWindow::ChooseMode(uint8_t mode) {
  fin_->SelectMode(mode);
  // Selecting the mode and then releasing its panel does what a full click on that panel does.
  fin_->ReleasePanel(fin_->PanelOf(mode));
}

std::vector<std::string> SelectionWindow::Lines(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

int SelectionWindow::SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  // Returns -1 when nothing is selected, otherwise the row of the first selected item.
  return selected.isEmpty() ? -1 : list->row(selected.front());
}

int SelectionWindow::LogCount() const { return fin_->Rap->count(); }

// Lines from from up to the end; from equal to LogCount() gives an empty vector.
std::vector<std::string> SelectionWindow::LogFrom(int from) const {
  std::vector<std::string> out;
  for (int i = from; i < fin_->Rap->count(); ++i) out.push_back(fin_->Rap->item(i)->text().toStdString());
  return out;
}

std::string SelectionWindow::StatusText() const { return fin_->Status->text().toStdString(); }

std::string SelectionWindow::Caption(const QWidget* button) const {
  return static_cast<const QAbstractButton*>(button)->text().toStdString();
}

void SelectionWindow::SetFileTime(const std::string& winPathUtf8, int year, int month, int day, int hour,
                                  int minute, int second) const {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A value of -1 lets mktime decide whether daylight saving applies on that date, so the local
  // time given is the one the file ends up with.
  tm.tm_isdst = -1;
  // Access and modification times are both set to the same moment; a failure throws
  // std::runtime_error naming the path.
  const struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
  if (utimensat(AT_FDCWD, drives.HostOf(winPathUtf8).c_str(), times, 0) != 0)
    throw std::runtime_error("utimensat " + winPathUtf8);
}

std::string U8(const std::string& cp1250) { return platform::Cp1250ToUtf8(cp1250); }
std::string W(const std::string& utf8) { return platform::Utf8ToCp1250(utf8); }

}  // namespace seltest
