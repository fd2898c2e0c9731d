/*
 * Tests how DriveMap turns drive letters into host folders on a POSIX host. Parse reads a mapping
 * of "letter=folder" parts joined by ";", and MalformedPart names the first part it cannot use.
 * FromEnvironment takes VOMAR_DRIVES if it is set, even to an empty string; otherwise it reads the
 * dosdevices links of WINEPREFIX, otherwise those of ~/.wine, and otherwise it makes its own
 * dosdevices folder under XDG_DATA_HOME or ~/.local/share. EnvGuard saves each variable before a
 * test changes it and puts it back when the fixture goes, so the environment tests do not leak
 * into one another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/drives/DriveMap.h"
#include "support/TempDrives.h"

using namespace platform;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // Every call saves the current value first, so a name set twice is saved twice.
  void Set(const char* name, const char* value) {
    Remember(name);
    // A null value unsets the variable instead of setting it to "", and FromEnvironment treats
    // those two cases differently.
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    // Restoring in reverse order means that, for a name saved twice, the entry taken before the
    // test is applied last, so the test's own earlier value never survives.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  void Remember(const char* name) {
    const char* v = std::getenv(name);
    // nullopt records that the variable was absent, kept apart from an empty value so the
    // destructor can unset it rather than leave it empty.
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// stat follows a symbolic link, so a link to a folder also counts as a folder here.
bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(DriveMapParse, LettersMapToFoldersAndOthersAreIgnored) {
  // Letters are read without regard to case and a trailing "/" is dropped, except when "/" is the
  // whole folder. X has no folder, A is outside C to Z, and "garbage" has no "=", so none of them
  // map.
  DriveMap m = DriveMap::Parse("C=/srv/c;d=/media/dane/;X=;A=/floppy;garbage;Z=/");
  EXPECT_EQ(m.HostRoot('C'), "/srv/c");
  EXPECT_EQ(m.HostRoot('c'), "/srv/c");
  EXPECT_EQ(m.HostRoot('D'), "/media/dane");
  EXPECT_EQ(m.HostRoot('Z'), "/");
  EXPECT_FALSE(m.HostRoot('X'));  // empty value
  EXPECT_FALSE(m.HostRoot('A'));  // only C to Z
  EXPECT_FALSE(m.HostRoot('E'));
  EXPECT_FALSE(DriveMap::Parse("").HostRoot('C'));
}

TEST(DriveMapParse, TheFirstMalformedPartIsNamedAsItStands) {
  struct Case {
    const char* label;
    const char* mapping;
    const char* malformed;
  };
  // An empty malformed string means every part of the mapping is sound; the empty and trailing
  // parts made by ";;" count as sound.
  const Case cases[] = {
      {"sound", "C=/srv/c;d=/media/dane/;Z=/", ""},
      {"empty_and_trailing_parts", ";C=/srv/c;;", ""},
      {"colon_for_equals", "E:/srv/e", "E:/srv/e"},
      {"space_before_a_letter", "C=/a; E=/b", " E=/b"},
      {"no_folder", "C=/a;X=", "X="},
      {"no_such_letter", "A=/floppy;C=/a", "A=/floppy"},
      {"a_letter_twice", "E=/a;e=/b", "e=/b"},
      {"a_word", "garbage", "garbage"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveMap::MalformedPart(c.mapping), c.malformed) << c.label;
  // The sound parts of a malformed map still map; the first of a letter given twice holds.
  const DriveMap m = DriveMap::Parse("C=/a; E=/b;E=/e;E=/f");
  EXPECT_EQ(m.HostRoot('C'), "/a");
  EXPECT_EQ(m.HostRoot('E'), "/e");
}

class DriveMapEnvironment : public ::testing::Test {
 protected:
  // The host folder given for H is used as HOME by every test in this fixture.
  testsupport::TempDrives tmp_{'H'};
  EnvGuard env_;
  std::string home_ = tmp_.Host('H');
};

// The c: link under ~/.wine would map C. A set VOMAR_DRIVES keeps that link from being read, and
// once the variable is empty no letter maps at all.
TEST_F(DriveMapEnvironment, VariableWinsEvenWhenEmpty) {
  mkdir((home_ + "/.wine").c_str(), 0777);
  mkdir((home_ + "/.wine/dosdevices").c_str(), 0777);
  symlink("/tmp", (home_ + "/.wine/dosdevices/c:").c_str());
  env_.Set("HOME", home_.c_str());
  env_.Set("WINEPREFIX", nullptr);
  env_.Set("VOMAR_DRIVES", "D=/srv/d");
  DriveMap m = DriveMap::FromEnvironment();
  EXPECT_EQ(m.HostRoot('D'), "/srv/d");
  EXPECT_FALSE(m.HostRoot('C'));
  env_.Set("VOMAR_DRIVES", "");
  m = DriveMap::FromEnvironment();
  for (char l = 'C'; l <= 'Z'; ++l) EXPECT_FALSE(m.HostRoot(l)) << l;
}

// With both a prefix and ~/.wine present, only the prefix's links count, so the f: link under
// ~/.wine is ignored until WINEPREFIX is unset.
TEST_F(DriveMapEnvironment, WinePrefixBeforeHomeWine) {
  std::string prefix = home_ + "/prefix";
  std::string target = home_ + "/dyskE";
  for (const std::string& d : {prefix, prefix + "/dosdevices", target, home_ + "/.wine", home_ + "/.wine/dosdevices"})
    mkdir(d.c_str(), 0777);
  ASSERT_EQ(symlink(target.c_str(), (prefix + "/dosdevices/e:").c_str()), 0);
  ASSERT_EQ(symlink("/", (prefix + "/dosdevices/z:").c_str()), 0);
  ASSERT_EQ(symlink("/tmp", (prefix + "/dosdevices/com1").c_str()), 0);
  ASSERT_EQ(symlink("/tmp", (home_ + "/.wine/dosdevices/f:").c_str()), 0);
  env_.Set("VOMAR_DRIVES", nullptr);
  env_.Set("HOME", home_.c_str());
  env_.Set("WINEPREFIX", prefix.c_str());
  DriveMap m = DriveMap::FromEnvironment();
  EXPECT_EQ(m.HostRoot('E'), target);
  EXPECT_EQ(m.HostRoot('Z'), "/");
  EXPECT_FALSE(m.HostRoot('F'));

  env_.Set("WINEPREFIX", nullptr);
  m = DriveMap::FromEnvironment();
  EXPECT_EQ(m.HostRoot('F'), "/tmp");
  EXPECT_FALSE(m.HostRoot('E'));
}

// With no VOMAR_DRIVES, no WINEPREFIX and no ~/.wine, FromEnvironment has to make its own drive
// folder on this first call.
TEST_F(DriveMapEnvironment, OwnDosDevicesMadeOnFirstUse) {
  std::string xdg = home_ + "/xdg";
  env_.Set("VOMAR_DRIVES", nullptr);
  env_.Set("WINEPREFIX", nullptr);
  env_.Set("HOME", home_.c_str());  // no ~/.wine there
  env_.Set("XDG_DATA_HOME", xdg.c_str());
  DriveMap m = DriveMap::FromEnvironment();
  std::string own = xdg + "/vomar-instalator";
  ASSERT_TRUE(IsDir(own + "/drive_c"));
  char link[4096];
  ssize_t n = readlink((own + "/dosdevices/c:").c_str(), link, sizeof link);
  ASSERT_GT(n, 0);
  // The c: link is relative, pointing at drive_c beside dosdevices.
  EXPECT_EQ(std::string(link, static_cast<std::size_t>(n)), "../drive_c");
  char real[4096];
  ASSERT_TRUE(realpath((own + "/drive_c").c_str(), real));
  // HostRoot gives the resolved path, so it is compared with realpath of drive_c and not with the
  // spelled-out string.
  EXPECT_EQ(m.HostRoot('C'), std::string(real));
  EXPECT_FALSE(m.HostRoot('D'));

  // Without XDG_DATA_HOME it lives under ~/.local/share.
  env_.Set("XDG_DATA_HOME", nullptr);
  m = DriveMap::FromEnvironment();
  EXPECT_TRUE(IsDir(home_ + "/.local/share/vomar-instalator/drive_c"));
  EXPECT_TRUE(m.HostRoot('C'));
}
