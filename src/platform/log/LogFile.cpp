/*
 * Writes the daily activity log. Each Append stamps its line with the clock's time. When no file
 * is open or the day has changed, Append opens the file named for that date and writes the run's
 * header in front of the line. Prune reads the date back from each file's name to erase old files,
 * and RunHeader builds the header from the drive map.
 */
#include "platform/log/LogFile.h"

#include <chrono>
#include <cstdio>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/state/StateFolder.h"

namespace platform {

namespace {

std::string Digits(int value, int width) {
  char buf[16];
  // %0*d pads to the given width with zeros: Digits(7, 2) gives "07", and Digits(2024, 4) gives
  // "2024".
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

std::string FileName(const LocalTime& t) {
  return Digits(t.year, 4) + "-" + Digits(t.month, 2) + "-" + Digits(t.day, 2) + ".log";
}

bool SameDay(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::chrono::sys_days Days(int year, int month, int day) {
  return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{unsigned(month)} /
                               std::chrono::day{unsigned(day)}};
}

// The date of a daily file's name, YYYY-MM-DD.log exactly; false for any other name.
bool DateOfName(const char* name, std::chrono::sys_days& date) {
  const std::string_view n(name);
  // The name must be exactly 14 characters: "YYYY-MM-DD.log", with the dashes at 4 and 7 and
  // ".log" from 10.
  if (n.size() != 14 || n.substr(10) != ".log" || n[4] != '-' || n[7] != '-') return false;
  int field[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (std::size_t i = starts[f]; i < starts[f] + widths[f]; ++i) {
      if (n[i] < '0' || n[i] > '9') return false;
      field[f] = field[f] * 10 + (n[i] - '0');
    }
  }
  const std::chrono::year_month_day ymd{std::chrono::year{field[0]}, std::chrono::month{unsigned(field[1])},
                                        std::chrono::day{unsigned(field[2])}};
  // Digits alone still allow impossible dates, such as month 13 or day 31 of a 30-day month; ok()
  // rejects them, so Prune leaves such files alone.
  if (!ymd.ok()) return false;
  date = std::chrono::sys_days{ymd};
  return true;
}

// Control characters would break a line in two (a forged line in an audit log) or steer a
// terminal that shows the file; they are written as "?".
std::string Printable(std::string utf8) {
  for (char& ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b < 0x20 && b != '\t') || b == 0x7F) ch = '?';
  }
  return utf8;
}

}  // namespace

LogFile::LogFile(std::string folder, Clock& clock, std::string header)
    : folder_(std::move(folder)), clock_(clock), header_(std::move(header)) {}

LogFile::~LogFile() = default;

std::string LogFile::DefaultFolder() {
  const std::string state = StateFolder();
  return state.empty() ? state : state + kHostSeparator + "log";
}

int LogFile::OpenFor(const LocalTime& day) {
  file_.Close();
  if (folder_.empty()) return kPathNotFound;
  if (const int e = MakeOwnFolders(folder_); e != kOk) return e;
  if (const int e = file_.OpenAppend(folder_ + kHostSeparator + FileName(day)); e != kOk) return e;
  // day_ is set only after the file has opened. A failed open leaves file_ closed, so the next
  // Append tries again.
  day_ = day;
  return kOk;
}

int LogFile::Append(std::string_view line) {
  const LocalTime now = clock_.Now();
  const std::string time = Digits(now.hour, 2) + ":" + Digits(now.minute, 2) + ":" + Digits(now.second, 2) + " ";
  std::string bytes;
  // The date of each line's own time is compared, so a run that crosses midnight moves to the next
  // day's file and writes the header there as well.
  if (!file_.IsOpen() || !SameDay(now, day_)) {
    if (const int e = OpenFor(now); e != kOk) return e;
    // The header and the first line in one write: a file of this run never lacks its header.
    bytes = time + Printable(header_) + "\n";
  }
  bytes += time + Printable(Cp1250ToUtf8(line)) + "\n";
  return file_.Write(bytes);
}

int LogFile::Flush() { return file_.IsOpen() ? file_.Flush() : kOk; }

int LogFile::Prune(int days) {
  const LocalTime now = clock_.Now();
  const auto today = Days(now.year, now.month, now.day);
  std::vector<std::string> names;
  if (const int e = ListOwnFiles(folder_, names); e != kOk) return e;
  for (const std::string& name : names) {
    std::chrono::sys_days date;
    // The difference is in whole days. With days = 90, a file dated 90 days back stays and one
    // dated 91 back is erased. A file dated in the future gives a negative count and stays. A
    // failed erase is not reported.
    if (DateOfName(name.c_str(), date) && (today - date).count() > days) EraseOwnFile(folder_ + kHostSeparator + name);
  }
  return kOk;
}

std::string RunHeader(std::string_view program, std::string_view version, const DriveMap& drives) {
  std::string text = std::string(program) + " " + std::string(version) + "   dyski:";
  bool any = false;
  // A and B are never listed; when no letter is mapped, the header ends in " brak".
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (const auto root = drives.HostRoot(letter)) {
      text += std::string(any ? "   " : " ") + letter + "=" + *root;
      any = true;
    }
  }
  if (!any) text += " brak";
  return text;
}

}  // namespace platform
