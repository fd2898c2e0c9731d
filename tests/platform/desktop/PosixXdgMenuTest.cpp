// The menu entries of installed programs: valid entries whose command is exactly the start command
// whatever the paths hold, one entry per installation, the folder in the name when a program has
// several, and the removal of entries whose program has gone (but not of those that cannot be
// checked now).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/desktop/XdgMenu.h"
#include "support/DesktopExec.h"
#include "support/TempDrives.h"

using namespace platform;
using namespace platform::literals;

namespace {

std::vector<std::string> EntryFiles(const std::string& folder) {
  std::vector<std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
  return files;
}

std::string Name(const std::string& file) {
  return Utf8ToCp1250(testsupport::UnescapeString(testsupport::RawEntryValue(file, "Name").value_or("")).value_or(""));
}

MenuItem Vjc(const std::string& folder) { return {"VJC", "faktury-magazyny", folder, folder + "\\JC.bat"}; }

}  // namespace

class XdgMenuTest : public ::testing::Test {
 protected:
  std::string Folder() const { return drives_.Root() + "/applications"; }

  testsupport::TempDrives drives_{'E'};
};

TEST_F(XdgMenuTest, EntryIsValidAndItsCommandIsExactlyTheStartCommandWhateverThePathsHold) {
  struct Case {
    const char* label;
    std::string tool;
    std::string folder;  // Windows-1250
    std::string drive;   // the host folder of E:
  };
  const Case cases[] = {
      {"plain", "/usr/bin/vomar-instalator", "E:\\Vomar\\VJC", "/srv/e"},
      {"shell_characters", "/opt/my tools/$HOME `id` 'a' \"b\" 100%/vomar-instalator",
       "E:\\Biuro \"Nowa\" $HOME `id` 'x' 50%u ;|&<>~*?#()"_w, "/srv/dysk e $x `id` \"q\" 'a' %f"},
      {"polish_letters_and_backslashes", "/home/księgowa/bin/vomar-instalator", "E:\\Księgowość\\Rok 2024\\\\"_w,
       "/srv/zażółć\\gęślą"},
  };
  for (const Case& c : cases) {
    DriveMap map;
    map.Set('E', c.drive);
    XdgMenu menu(Folder(), c.tool, map, true);
    std::string written;
    ASSERT_EQ(menu.Add(Vjc(c.folder), written), kOk) << c.label;
    EXPECT_EQ(testsupport::ValidateEntry(written), "") << c.label;
    const auto argv = testsupport::ExecArgv(testsupport::RawEntryValue(written, "Exec").value_or(""));
    ASSERT_TRUE(argv) << c.label;
    const std::vector<std::string> expected = {c.tool, "--drives", "E=" + c.drive, "--start",
                                               Cp1250ToUtf8(c.folder + "\\JC.bat")};
    EXPECT_EQ(*argv, expected) << c.label;
    EXPECT_EQ(testsupport::RawEntryValue(written, "Categories"), "Office;Finance;");
    EXPECT_EQ(testsupport::RawEntryValue(written, "Icon"), "vomar-instalator");
    EXPECT_EQ(Name(written), "VJC faktury-magazyny") << c.label;
    std::filesystem::remove(written);
  }
}

TEST_F(XdgMenuTest, DrivesFromDosDevicesStayOutOfTheCommandAndRelativeOnesBecomeAbsolute) {
  DriveMap relative = DriveMap::Parse("E=demo/e");
  struct Case {
    bool carry;
    std::vector<std::string> expected;
  };
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  for (const Case& c : {Case{false, {"/t/vomar-instalator", "--start", "E:\\Vomar\\VJC\\JC.bat"}},
                        Case{true, {"/t/vomar-instalator", "--drives", "E=" + std::string(cwd) + "/demo/e", "--start",
                                    "E:\\Vomar\\VJC\\JC.bat"}}}) {
    XdgMenu menu(Folder(), "/t/vomar-instalator", relative, c.carry);
    std::string written;
    ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), written), kOk);
    EXPECT_EQ(testsupport::ExecArgv(testsupport::RawEntryValue(written, "Exec").value_or("")), c.expected);
  }
}

TEST_F(XdgMenuTest, OneEntryPerInstallationAndTheFolderNamedWhenAProgramHasSeveral) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Filia\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Vomar\\VGL\\GL.bat", "@echo off\r\n");
  XdgMenu menu(Folder(), "/t/vomar-instalator", drives_.Map(), false);
  std::string first, again, second, other;
  ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), first), kOk);
  // The same installation spelt in another letter case is the same entry, replaced.
  ASSERT_EQ(menu.Add(Vjc("e:\\VOMAR\\vjc"), again), kOk);
  EXPECT_EQ(again, first);
  EXPECT_EQ(EntryFiles(Folder()).size(), 1u);
  EXPECT_EQ(Name(first), "VJC faktury-magazyny");

  ASSERT_EQ(menu.Add(Vjc("E:\\Filia\\VJC"), second), kOk);
  ASSERT_EQ(menu.Add({"VGL", "stara GL do 2oo8 r.", "E:\\Vomar\\VGL", "E:\\Vomar\\VGL\\GL.bat"}, other), kOk);
  EXPECT_EQ(EntryFiles(Folder()).size(), 3u);
  EXPECT_EQ(Name(first), "VJC faktury-magazyny (e:\\VOMAR\\vjc)");
  EXPECT_EQ(Name(second), "VJC faktury-magazyny (E:\\Filia\\VJC)");
  EXPECT_EQ(Name(other), "VGL stara GL do 2oo8 r.");

  // Once one installation has gone, the other is alone again.
  std::filesystem::remove_all(drives_.HostOf("E:\\Filia"));
  EXPECT_EQ(menu.RemoveGone(), std::vector<std::string>{"VJC   E:\\Filia\\VJC\\JC.bat"});
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(Name(first), "VJC faktury-magazyny");
  EXPECT_EQ(EntryFiles(Folder()).size(), 2u);
}

TEST_F(XdgMenuTest, OnlyEntriesWhoseProgramIsSurelyGoneAreRemoved) {
  testsupport::TempDrives other{'E'};
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  other.WriteFile("E:\\Filia\\VJC\\JC.bat", "@echo off\r\n");
  // Written under a map of its own, which the entry carries: checked under that map.
  DriveMap own;
  own.Set('E', other.Host('E'));
  std::string carried;
  ASSERT_EQ(XdgMenu(Folder(), "/t/v", own, true).Add(Vjc("E:\\Filia\\VJC"), carried), kOk);
  // Its drive is not there now (a share not mounted yet): it cannot be told gone.
  DriveMap absent;
  absent.Set('E', drives_.Root() + "/nie-podlaczony");
  std::string unmounted;
  ASSERT_EQ(XdgMenu(Folder(), "/t/v", absent, true).Add(Vjc("E:\\Biuro\\VJC"), unmounted), kOk);

  XdgMenu menu(Folder(), "/t/v", drives_.Map(), false);
  std::string kept, gone;
  ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), kept), kOk);
  ASSERT_EQ(menu.Add(Vjc("E:\\Stary\\VJC"), gone), kOk);
  // Files of the folder that are not entries of installed programs are none of the tool's business.
  const std::string foreign = Folder() + "/vomar-instalator-notatka.desktop";
  std::ofstream(foreign) << "[Desktop Entry]\nType=Application\nName=x\nExec=x\n";
  std::ofstream(Folder() + "/vomar-instalator.desktop") << "[Desktop Entry]\nType=Application\nName=x\nExec=x\n";

  EXPECT_EQ(menu.RemoveGone(), std::vector<std::string>{"VJC   E:\\Stary\\VJC\\JC.bat"});
  std::set<std::string> left;
  for (const auto& f : EntryFiles(Folder())) left.insert(f);
  EXPECT_EQ(left, (std::set<std::string>{carried, unmounted, kept, foreign, Folder() + "/vomar-instalator.desktop"}));
}

TEST_F(XdgMenuTest, ControlCharactersAreRefusedAndNothingIsWritten) {
  XdgMenu menu(Folder(), "/t/vomar-instalator", drives_.Map(), false);
  std::string written;
  for (const std::string& folder : {std::string("E:\\a\nExec=rm"), std::string("E:\\a\rb"), std::string("E:\\a\x1b")}) {
    EXPECT_EQ(menu.Add(Vjc(folder), written), kInvalidName);
    EXPECT_TRUE(written.empty());
  }
  EXPECT_TRUE(EntryFiles(Folder()).empty());
}
