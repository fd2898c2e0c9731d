// The daily log files where only a POSIX host shows it: the folder's mode, a full device, a link
// among the daily files, the base-directory rules of the state folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/errors/Errors.h"
#include "platform/log/LogFile.h"
#include "platform/log/LogFileFixture.h"

using namespace platform;

namespace {

TEST_F(LogFileTest, TheFolderIsPrivateToTheUser) {
  LogFile log(Folder(), clock, "h");
  ASSERT_EQ(log.Append("  a"), 0);
  struct stat st;
  ASSERT_EQ(stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A full disk: the day's file leads to a device that takes no byte.
TEST_F(LogFileTest, AFullDiskIsAnErrorNumber) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LogFile log(Folder(), clock, "h");
  ASSERT_EQ(log.Append("  a"), 0);
  clock.now.day = 16;
  ASSERT_EQ(symlink("/dev/full", Day("2024-06-16.log").c_str()), 0);
  EXPECT_EQ(log.Append("  b"), kDiskFull);
  EXPECT_EQ(Read(Day("2024-06-15.log")), "10:30:00 h\n10:30:00   a\n");
}

// A name in capitals is another file on this host (on Windows the same one), and not a daily file.
TEST_F(LogFileTest, PruneLeavesALinkAndANameInCapitalsAlone) {
  clock.now = {2024, 3, 31, 8, 0, 0};
  ASSERT_TRUE(fs::create_directories(Folder()));
  const std::string keep = tmp.Root() + "/keep.log";
  Touch(keep);
  ASSERT_EQ(symlink(keep.c_str(), Day("2023-11-29.log").c_str()), 0);
  Touch(Day("2023-12-31.LOG"));
  ASSERT_EQ(LogFile(Folder(), clock, "h").Prune(90), 0);
  EXPECT_TRUE(Exists(Day("2023-11-29.log")));
  EXPECT_TRUE(Exists(Day("2023-12-31.LOG")));
  EXPECT_TRUE(Exists(keep));
}

TEST(LogFileFolder, FollowsXdgStateHomeElseHome) {
  struct Case {
    const char* state;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/s", "/h", "/s/vomar-instalator/log"},
      {nullptr, "/h", "/h/.local/state/vomar-instalator/log"},
      {"", "/h", "/h/.local/state/vomar-instalator/log"},
      {"relative", "/h", "/h/.local/state/vomar-instalator/log"},
      {nullptr, nullptr, ""},
  };
  const char* keptState = std::getenv("XDG_STATE_HOME");
  const char* keptHome = std::getenv("HOME");
  const std::optional<std::string> state = keptState ? std::optional<std::string>(keptState) : std::nullopt;
  const std::optional<std::string> home = keptHome ? std::optional<std::string>(keptHome) : std::nullopt;
  auto put = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  for (const Case& c : cases) {
    put("XDG_STATE_HOME", c.state);
    put("HOME", c.home);
    EXPECT_EQ(LogFile::DefaultFolder(), c.folder) << (c.state ? c.state : "(unset)");
  }
  put("XDG_STATE_HOME", state ? state->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
