#pragma once
// The real window over temporary drives, for the tests of the selection operations: a fake clock,
// the POSIX file system and shell, a fixed 24-hour time format, and helpers that read the lists
// and the log as UTF-8 and drive the window with mouse clicks.

#include <QListWidget>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "main/TFin.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

namespace seltest {

class SelectionWindow {
 public:
  explicit SelectionWindow(std::initializer_list<char> letters);
  ~SelectionWindow();

  // Builds the window (its start-up finds or makes the store): prepare the drives first.
  TFin& Open();
  TFin& fin() { return *fin_; }
  selection::Context& x() { return fin_->ctx(); }
  selection::Choices& c() { return fin_->choices(); }

  // Mouse clicks on the catalogue item, the disk letter, a line of a list.
  void ChooseProgram(int index);
  void ChooseProgram(const char* code);
  void ChooseDisk(char letter);
  void ClickLine(QListWidget* list, int row);
  // The mode as a full click on its panel does it.
  void ChooseMode(uint8_t mode);

  static std::vector<std::string> Lines(const QListWidget* list);
  static int SelectedRow(const QListWidget* list);
  int LogCount() const;
  // The log lines from line `from` on, as UTF-8.
  std::vector<std::string> LogFrom(int from) const;
  std::string StatusText() const;
  std::string Caption(const QWidget* button) const;

  // Last write time of a file, in local time.
  void SetFileTime(const std::string& winPathUtf8, int year, int month, int day, int hour, int minute,
                   int second) const;

  testsupport::TempDrives drives;
  platform::PosixFileSystem fs;
  testsupport::FakeClock clock;
  platform::PosixShell shell;

 private:
  std::optional<TFin> fin_;
};

// Windows-1250 core text as UTF-8, for readable comparisons.
std::string U8(const std::string& cp1250);
// UTF-8 test text as the core's Windows-1250.
std::string W(const std::string& utf8);

}  // namespace seltest
