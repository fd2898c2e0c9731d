#pragma once
// The new accounting year on the real window: an installation of D:, its folder list and data
// folders by name, the choices of the new-year mode, and the log lines the run writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QString>
#include <ctime>
#include <string>
#include <vector>

#include "main/ErrorReport.h"
#include "operations/OperationWindow.h"
#include "operations/UnfinishedMark.h"
#include "platform/text/Cp1250.h"

namespace nytest {

using namespace platform::literals;
using optest::Lines;
using testsupport::Tree;

inline constexpr const char* kInst = R"(D:\Vomar\VGL)";
inline constexpr const char* kList = R"(D:\Vomar\VGL\#\#.#)";
inline constexpr const char* kBak = R"(D:\Vomar\VGL\#\#.BAK)";
inline constexpr const char* kNewList = R"(D:\Vomar\VGL\#\##)";
inline constexpr const char* kOld = R"(D:\Vomar\VGL\dane23)";
inline constexpr const char* kNew = R"(D:\Vomar\VGL\dane24)";

inline std::string Utf8(const std::string& cp1250) { return platform::Cp1250ToUtf8(cp1250); }

class NewYearOnWindow : public optest::OperationWindow {
 protected:
  std::vector<QString> reports;

  void SetUp() override {
    clock.now = {2024, 1, 5, 9, 15, 0};
    SetErrorReportHook([this](const QString& text) { reports.push_back(text); });
  }
  void TearDown() override { SetErrorReportHook({}); }

  // The choices of an installation on D:, then "wykonaj" in the new-year mode.
  void Choose(const std::string& prog, const std::string& mainCode, const std::string& dataDir) {
    fin.SelectMode(2);
    c().Prog = prog;
    c().MainCode = mainCode;
    c().Disk = "D";
    c().InstDir = kInst;
    c().DataDir = dataDir;
  }
  std::string Host(const std::string& win) const { return drives.HostOf(Utf8(win)); }
  void Write(const std::string& win, const std::string& bytes) const { drives.WriteFile(Utf8(win), bytes); }
  std::string Read(const std::string& win) const { return drives.ReadFile(Utf8(win)); }
  bool There(const std::string& win) const { return drives.PathExists(Utf8(win)); }

  Tree Snapshot(const std::string& win) const { return drives.Snapshot(Utf8(win)); }

  // The modification time of a file, as a local date and time.
  void SetLocalTime(const std::string& win, const platform::LocalTime& t) const {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host(win).c_str(), times, 0), 0);
  }

  Lines Heading(const std::string& prog, const std::string& newDir = kNew) const {
    return {"", "@@@   otwieram nowy rok w programie   "_w + prog + "   @@@", "stary rok:   "_w + kOld,
            "nowy rok:   "_w + newDir};
  }
  static Lines Plus(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

// An installation's folder list before and after the new year dane24 of dane23 (VGL), and what
// that year holds once opened from OldYear of the resume and durability tests.
inline const std::string kOldList = "1,DANE23\r\n2,INNE\r\n";
inline const std::string kDoneList = "1,dane24\r\n1,DANE23\r\n8,dane24\r\n2,INNE\r\n";
inline const std::string kMark = std::string(kNew) + "\\" + operations::kUnfinishedMark;
inline const Tree kNewYear = {{"druki", "<dir>"}, {"druki/a.txt", "A"}, {"form", "<dir>"}, {"prawa", "<dir>"},
                              {"setup", "<dir>"}, {"k.#gl", "K"},       {"w.wzo", "W"}};

inline const std::string kSuccess = "otwarcie nowego roku zakończone sukcesem"_w;
inline const std::string kWithErrors = "otwarcie nowego roku zakończone z błędami - sprawdź komunikaty powyżej"_w;

inline std::string P(const std::string& t) { return "###   " + t + "   ###"; }

}  // namespace nytest
