// The daily log files on disk: their lines and times, the run's header, the change of day, the
// removal of old files, failures as error numbers, and lines kept through a kill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/log/LogFile.h"
#include "platform/log/LogFileFixture.h"
#include "support/HelperProcess.h"

using namespace platform;
using namespace platform::literals;

namespace {

TEST_F(LogFileTest, LinesFollowTheHeaderWithTheirTimesInUtf8) {
  LogFile log(Folder(), clock, "Vomar-instalator 0.1.0   dyski: C=/x");
  ASSERT_EQ(log.Append("  "), 0);
  clock.now.second = 7;
  ASSERT_EQ(log.Append("  @@@   witam w instalatorze Vomar-programów   @@@"_w), 0);
  clock.now.hour = 9;  // an hour goes back (a clock set back): lines are still only appended
  ASSERT_EQ(log.Append("  >>> zażółć <<<"_w), 0);
  EXPECT_EQ(Read(Day("2024-06-15.log")),
            "10:30:00 Vomar-instalator 0.1.0   dyski: C=/x\n"
            "10:30:00   \n"
            "10:30:07   @@@   witam w instalatorze Vomar-programów   @@@\n"
            "09:30:07   >>> zażółć <<<\n");
}

TEST_F(LogFileTest, ANewRunAppendsToTheDaysFileWithItsOwnHeader) {
  {
    LogFile first(Folder(), clock, "run 1");
    ASSERT_EQ(first.Append("  a"), 0);
  }
  LogFile second(Folder(), clock, "run 2");
  ASSERT_EQ(second.Append("  b"), 0);
  EXPECT_EQ(Read(Day("2024-06-15.log")), "10:30:00 run 1\n10:30:00   a\n10:30:00 run 2\n10:30:00   b\n");
}

// A run past midnight goes on in the new day's file, which opens with the run's header too.
TEST_F(LogFileTest, ARunPastMidnightGoesOnInTheNextDaysFile) {
  clock.now = {2024, 12, 31, 23, 59, 59};
  LogFile log(Folder(), clock, "run");
  ASSERT_EQ(log.Append("  before"), 0);
  clock.now = {2025, 1, 1, 0, 0, 1};
  ASSERT_EQ(log.Append("  after"), 0);
  EXPECT_EQ(Read(Day("2024-12-31.log")), "23:59:59 run\n23:59:59   before\n");
  EXPECT_EQ(Read(Day("2025-01-01.log")), "00:00:01 run\n00:00:01   after\n");
}

// A name with a line break must not make two lines of the file, one of them forged.
TEST_F(LogFileTest, ControlCharactersCannotBreakALine) {
  LogFile log(Folder(), clock, "h\nx");
  ASSERT_EQ(log.Append("  kopiuję C:\\a\n10:00:00   zainstalowany\r\x1b[2J\tkoniec\x7f"_w), 0);
  EXPECT_EQ(Read(Day("2024-06-15.log")),
            "10:30:00 h?x\n10:30:00   kopiuję C:\\a?10:00:00   zainstalowany??[2J\tkoniec?\n");
}

// Root passes every permission check, so the folder is made impossible for everyone: its parent
// is a regular file.
TEST_F(LogFileTest, AFolderThatCannotBeMadeIsAnErrorNumber) {
  Touch(tmp.Root() + kHostSeparator + "state");
  LogFile log(Folder(), clock, "h");
  EXPECT_EQ(log.Append("  a"), kPathNotFound);
  EXPECT_EQ(log.Append("  b"), kPathNotFound);
  LogFile none("", clock, "h");
  EXPECT_EQ(none.Append("  a"), kPathNotFound);
}

TEST_F(LogFileTest, PruneRemovesOnlyDailyFilesOlderThanItsDays) {
  clock.now = {2024, 3, 31, 8, 0, 0};
  ASSERT_EQ(LogFile(Folder(), clock, "h").Prune(90), 0);  // no folder yet: nothing to do
  ASSERT_TRUE(fs::create_directories(Path(Folder())));
  struct Case {
    const char* name;
    bool removed;
  };
  // 2024-03-31 less 90 days is 2024-01-01 (a leap year).
  const Case cases[] = {
      {"2023-12-31.log", true},   {"2020-02-29.log", true},  {"2024-01-01.log", false},
      {"2024-03-31.log", false},  {"2025-01-01.log", false}, {"2023-02-29.log", false},
      {"2023-13-01.log", false},  {"2023-1-01.log", false},  {"2023-12-31.log.bak", false},
      {"notes.txt", false},       {"x023-12-31.log", false},
  };
  for (const Case& c : cases) Touch(Day(c.name));
  ASSERT_TRUE(fs::create_directory(Path(Day("2023-11-30.log"))));  // a folder of that name

  ASSERT_EQ(LogFile(Folder(), clock, "h").Prune(90), 0);
  for (const Case& c : cases) EXPECT_EQ(Exists(Day(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(Exists(Day("2023-11-30.log")));
}

// Lines are handed to the host as they are logged: a run killed without warning leaves all it
// logged in the file (a buffered writer loses them here).
TEST_F(LogFileTest, AKilledRunKeepsEveryLineItLogged) {
  constexpr int kLines = 500;
  testsupport::HelperProcess run(VOMAR_OWN_FILES_PROGRAM, {"log", Folder(), std::to_string(kLines)});
  ASSERT_EQ(run.Answer(), "done");
  run.Kill();
  std::string expected = "10:30:00 run\n";
  for (int i = 0; i < kLines; ++i) expected += "10:30:00   linia " + std::to_string(i) + "\n";
  EXPECT_EQ(Read(Day("2024-06-15.log")), expected);
}

TEST(RunHeader, NamesTheVersionAndEveryMappedDrive) {
  EXPECT_EQ(RunHeader("Vomar-instalator", "0.1.0", DriveMap::Parse("")), "Vomar-instalator 0.1.0   dyski: brak");
  EXPECT_EQ(RunHeader("Vomar-instalator", "0.1.0", DriveMap::Parse("E=/mnt/e;C=/home/ąę/drive_c/")),
            "Vomar-instalator 0.1.0   dyski: C=/home/ąę/drive_c   E=/mnt/e");
}

}  // namespace
