// The menu entries of installed programs: valid entries whose command is exactly the start command
// with the map they were made under, whatever the paths hold; one entry per installation and map,
// the folder in the name when a program has several; and the removal of entries whose program is
// gone for certain under their own map, and of no other.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/desktop/XdgMenu.h"
#include "platform/files/FaultyFileSystem.h"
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

std::vector<std::string> Command(const std::string& file) {
  return testsupport::ExecArgv(testsupport::RawEntryValue(file, "Exec").value_or("")).value_or(std::vector<std::string>{});
}

MenuItem Vjc(const std::string& folder) { return {"VJC", "faktury-magazyny", folder, folder + "\\JC.bat"}; }

DriveMap MapOf(char letter, const std::string& root) {
  DriveMap map;
  map.Set(letter, root);
  return map;
}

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
    XdgMenu menu(Folder(), c.tool, MapOf('E', c.drive));
    std::string written;
    ASSERT_EQ(menu.Add(Vjc(c.folder), written), kOk) << c.label;
    EXPECT_EQ(testsupport::ValidateEntry(written), "") << c.label;
    const std::vector<std::string> expected = {c.tool, "--drives", "E=" + c.drive, "--start",
                                               Cp1250ToUtf8(c.folder + "\\JC.bat")};
    EXPECT_EQ(Command(written), expected) << c.label;
    EXPECT_EQ(testsupport::RawEntryValue(written, "Categories"), "Office;Finance;");
    EXPECT_EQ(testsupport::RawEntryValue(written, "Icon"), "vomar-instalator");
    EXPECT_EQ(Name(written), "VJC faktury-magazyny") << c.label;
    std::filesystem::remove(written);
  }
}

// A menu starts the command with none of the tool's environment and in a folder of its own: the
// map travels whole, wherever it came from, with its folders absolute.
TEST_F(XdgMenuTest, TheMapTravelsWithTheEntryWhereverItCameFrom) {
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  const std::string prefix = drives_.Root() + "/p1";
  std::filesystem::create_directories(prefix + "/dosdevices");
  std::filesystem::create_symlink(drives_.Host('E'), prefix + "/dosdevices/e:");
  struct Case {
    const char* label;
    DriveMap map;
    std::string carried;
  };
  const Case cases[] = {
      {"from_a_wine_prefix", DriveMap::FromDosDevices(prefix + "/dosdevices"), "E=" + drives_.Host('E')},
      {"relative_from_the_variable", DriveMap::Parse("E=demo/e"), "E=" + std::string(cwd) + "/demo/e"},
  };
  for (const Case& c : cases) {
    XdgMenu menu(Folder(), "/t/vomar-instalator", c.map);
    std::string written;
    ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), written), kOk) << c.label;
    EXPECT_EQ(Command(written), (std::vector<std::string>{"/t/vomar-instalator", "--drives", c.carried, "--start",
                                                          "E:\\Vomar\\VJC\\JC.bat"}))
        << c.label;
    std::filesystem::remove(written);
  }
}

TEST_F(XdgMenuTest, OneEntryPerInstallationAndTheFolderNamedWhenAProgramHasSeveral) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Filia\\VJC\\JC.bat", "@echo off\r\n");
  drives_.MakeDirs("E:\\Filia\\Archiwum");  // so that E:\Filia is no empty mount point
  drives_.WriteFile("E:\\Vomar\\VGL\\GL.bat", "@echo off\r\n");
  XdgMenu menu(Folder(), "/t/vomar-instalator", drives_.Map());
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
  std::filesystem::remove_all(drives_.HostOf("E:\\Filia\\VJC"));
  EXPECT_EQ(menu.RemoveGone(), std::vector<std::string>{"VJC   E:\\Filia\\VJC\\JC.bat"});
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(Name(first), "VJC faktury-magazyny");
  EXPECT_EQ(EntryFiles(Folder()).size(), 2u);
}

// The office's entries and those of a run under another map (the demo's, a second prefix's) live
// side by side: neither replaces the other, and each is judged under its own map only.
TEST_F(XdgMenuTest, EntriesOfAnotherMapAreNeitherReplacedNorJudgedByIt) {
  testsupport::TempDrives demo{'E'};
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Vomar\\VGL\\GL.bat", "@echo off\r\n");
  demo.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  demo.MakeDirs("E:\\Vomar\\VGL");
  XdgMenu office(Folder(), "/t/v", drives_.Map());
  XdgMenu other(Folder(), "/t/v", demo.Map());
  std::string officeVjc, officeVgl, demoVjc;
  ASSERT_EQ(office.Add(Vjc("E:\\Vomar\\VJC"), officeVjc), kOk);
  ASSERT_EQ(office.Add({"VGL", "stara GL", "E:\\Vomar\\VGL", "E:\\Vomar\\VGL\\GL.bat"}, officeVgl), kOk);
  ASSERT_EQ(other.Add(Vjc("E:\\Vomar\\VJC"), demoVjc), kOk);
  EXPECT_NE(demoVjc, officeVjc);
  EXPECT_EQ(Command(officeVjc)[2], "E=" + drives_.Host('E'));
  EXPECT_EQ(Command(demoVjc)[2], "E=" + demo.Host('E'));
  // Two entries of one folder: each name also says which drive it is on.
  EXPECT_EQ(Name(officeVjc), "VJC faktury-magazyny (E:\\Vomar\\VJC, "_w + drives_.Host('E') + ")");
  EXPECT_EQ(Name(demoVjc), "VJC faktury-magazyny (E:\\Vomar\\VJC, "_w + demo.Host('E') + ")");

  // Under the other map E:\Vomar\VGL is not there at all: that says nothing of the office's.
  EXPECT_TRUE(other.RemoveGone().empty());
  EXPECT_EQ(EntryFiles(Folder()).size(), 3u);
  std::filesystem::remove_all(demo.HostOf("E:\\Vomar\\VJC"));
  EXPECT_EQ(office.RemoveGone(), std::vector<std::string>{"VJC   E:\\Vomar\\VJC\\JC.bat"});
  EXPECT_FALSE(std::filesystem::exists(demoVjc));
  EXPECT_TRUE(std::filesystem::exists(officeVjc));
  EXPECT_EQ(Name(officeVjc), "VJC faktury-magazyny");
}

// What is left of an installation, and whether the entries of E:\Vomar\VJC and E:\VJC go.
struct GoneCase {
  const char* label;
  std::function<void(testsupport::TempDrives&)> leave;
  bool nestedRemoved, inRootRemoved;
};

class EntryRemoval : public XdgMenuTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(EntryRemoval, OnlyAProgramGoneForCertainTakesItsEntry) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\VJC\\JC.bat", "@echo off\r\n");
  XdgMenu menu(Folder(), "/t/v", drives_.Map());
  std::string nested, inRoot;
  ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), nested), kOk);
  ASSERT_EQ(menu.Add(Vjc("E:\\VJC"), inRoot), kOk);
  GetParam().leave(drives_);
  const std::vector<std::string> removed = menu.RemoveGone();
  EXPECT_EQ(removed.size(), std::size_t(GetParam().nestedRemoved) + GetParam().inRootRemoved)
      << (removed.empty() ? "" : removed[0]);
  EXPECT_EQ(std::filesystem::exists(nested), !GetParam().nestedRemoved);
  EXPECT_EQ(std::filesystem::exists(inRoot), !GetParam().inRootRemoved);
}

namespace {

void EraseAll(const std::string& host) {
  for (const auto& e : std::filesystem::directory_iterator(host)) std::filesystem::remove_all(e.path());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    WhatIsLeft, EntryRemoval,
    ::testing::Values(
        GoneCase{"program_file_erased",
                 [](testsupport::TempDrives& d) {
                   std::filesystem::remove(d.HostOf("E:\\Vomar\\VJC\\JC.bat"));
                   std::filesystem::remove(d.HostOf("E:\\VJC\\JC.bat"));
                   d.WriteFile("E:\\Vomar\\VJC\\DANE.DBF", "");
                   d.WriteFile("E:\\VJC\\DANE.DBF", "");
                 },
                 true, true},
        GoneCase{"installation_folder_removed",
                 [](testsupport::TempDrives& d) {
                   std::filesystem::remove_all(d.HostOf("E:\\Vomar\\VJC"));
                   std::filesystem::remove_all(d.HostOf("E:\\VJC"));
                   d.MakeDirs("E:\\Vomar\\Dane");
                 },
                 true, true},
        // The mount point of a share that is not up yet: an empty folder, at the drive's root ...
        GoneCase{"share_at_the_root_not_mounted", [](testsupport::TempDrives& d) { EraseAll(d.Host('E')); }, false,
                 false},
        // ... or below it (E:\Vomar), while the root shows other things.
        GoneCase{"share_below_the_root_not_mounted",
                 [](testsupport::TempDrives& d) {
                   EraseAll(d.HostOf("E:\\Vomar"));
                   std::filesystem::remove_all(d.HostOf("E:\\VJC"));
                   d.MakeDirs("E:\\Dane");
                 },
                 false, true},
        // ... or the installation's folder itself.
        GoneCase{"share_of_the_installation_not_mounted",
                 [](testsupport::TempDrives& d) {
                   EraseAll(d.HostOf("E:\\Vomar\\VJC"));
                   EraseAll(d.HostOf("E:\\VJC"));
                 },
                 false, false},
        GoneCase{"drive_folder_missing",
                 [](testsupport::TempDrives& d) { std::filesystem::remove_all(d.Host('E')); }, false, false},
        // Of the installation in E:\Vomar nothing can be told; the one in the root is there.
        GoneCase{"parent_folder_missing",
                 [](testsupport::TempDrives& d) { std::filesystem::remove_all(d.HostOf("E:\\Vomar")); }, false,
                 false}),
    [](const auto& info) { return std::string(info.param.label); });

// A drive that answers with an error tells nothing about the program: the entry stays.
TEST_F(XdgMenuTest, AnErrorOfTheDriveKeepsTheEntry) {
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  drives_.WriteFile("E:\\Vomar\\VJC\\DANE.DBF", "");
  XdgMenu menu(Folder(), "/t/v", drives_.Map());
  std::string entry;
  ASSERT_EQ(menu.Add(Vjc("E:\\Vomar\\VJC"), entry), kOk);
  std::filesystem::remove(drives_.HostOf("E:\\Vomar\\VJC\\JC.bat"));
  std::unique_ptr<FaultyFileSystem> faulty;
  for (const int error : {int(kAccessDenied), WinErrorOfErrno(EIO), WinErrorOfErrno(ESTALE), int(kNotReady)}) {
    menu.LookThrough([&faulty, error](FileSystem& fs) -> FileSystem& {
      faulty = std::make_unique<FaultyFileSystem>(fs);
      faulty->Fail(FsCall::GetAttributes, "", error);
      return *faulty;
    });
    EXPECT_TRUE(menu.RemoveGone().empty()) << error;
    EXPECT_TRUE(std::filesystem::exists(entry)) << error;
  }
  menu.LookThrough({});
  EXPECT_EQ(menu.RemoveGone().size(), 1u);
}

// As an ordinary user, with the installation's parent folder closed to the user (EACCES).
TEST_F(XdgMenuTest, AFolderTheUserCannotReadKeepsTheEntry) {
  constexpr uid_t kNobody = 65534;
  drives_.WriteFile("E:\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
  std::string entry;
  ASSERT_EQ(XdgMenu(Folder(), "/t/v", drives_.Map()).Add(Vjc("E:\\Vomar\\VJC"), entry), kOk);
  ASSERT_EQ(chmod(drives_.HostOf("E:\\Vomar").c_str(), 0), 0);
  auto check = [&] {
    XdgMenu menu(Folder(), "/t/v", drives_.Map());
    return menu.RemoveGone().empty() && std::filesystem::exists(entry);
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(check());
  } else {
    // The menu folder is the user's; the drive stays root's, and only E:\Vomar is closed to the user.
    ASSERT_EQ(chmod(drives_.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(drives_.Host('E').c_str(), 0755), 0);
    ASSERT_EQ(chown(Folder().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(entry.c_str(), kNobody, kNobody), 0);
    EXPECT_EXIT(
        {
          if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
          _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
  chmod(drives_.HostOf("E:\\Vomar").c_str(), 0755);
}

// An entry of the tool that carries no map (written before entries carried one) cannot be judged.
TEST_F(XdgMenuTest, AnEntryWithoutAMapIsLeftAlone) {
  std::filesystem::create_directories(Folder());
  const std::string old = Folder() + "/vomar-instalator-vjc-0badc0de.desktop";
  std::ofstream(old) << "[Desktop Entry]\nType=Application\nName=VJC\nExec=/t/v --start E:\\\\Brak\\\\JC.bat\n"
                        "X-Vomar-Code=VJC\nX-Vomar-Target=E:\\\\Brak\\\\JC.bat\n";
  drives_.MakeDirs("E:\\Vomar");
  EXPECT_TRUE(XdgMenu(Folder(), "/t/v", drives_.Map()).RemoveGone().empty());
  EXPECT_TRUE(std::filesystem::exists(old));
  // Files of the folder that are not entries of installed programs are none of the tool's business.
  const std::string foreign = Folder() + "/vomar-instalator-notatka.desktop";
  std::ofstream(foreign) << "[Desktop Entry]\nType=Application\nName=x\nExec=x\n";
  EXPECT_TRUE(XdgMenu(Folder(), "/t/v", drives_.Map()).RemoveGone().empty());
  EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(XdgMenuTest, ControlCharactersAreRefusedAndNothingIsWritten) {
  XdgMenu menu(Folder(), "/t/vomar-instalator", drives_.Map());
  std::string written;
  for (const std::string& folder : {std::string("E:\\a\nExec=rm"), std::string("E:\\a\rb"), std::string("E:\\a\x1b")}) {
    EXPECT_EQ(menu.Add(Vjc(folder), written), kInvalidName);
    EXPECT_TRUE(written.empty());
  }
  EXPECT_TRUE(EntryFiles(Folder()).empty());
}

// The desktop reads only UTF-8 and passes over an entry that is not: such an entry is not written.
TEST_F(XdgMenuTest, AnEntryThatCannotBeValidUtf8IsNotWritten) {
  struct Case {
    const char* label;
    std::string tool;
    std::string drive;
  };
  const Case cases[] = {
      {"drive_folder", "/usr/bin/vomar-instalator", "/srv/dysk\xB1"},
      {"tool_path", "/opt/vomar\xB1/vomar-instalator", "/srv/e"},
      {"cut_sequence", "/usr/bin/vomar-instalator", "/srv/dysk\xC5"},
  };
  for (const Case& c : cases) {
    std::string written;
    EXPECT_EQ(XdgMenu(Folder(), c.tool, MapOf('E', c.drive)).Add(Vjc("E:\\Vomar\\VJC"), written),
              kNoUnicodeTranslation)
        << c.label;
    EXPECT_TRUE(written.empty()) << c.label;
  }
  EXPECT_TRUE(EntryFiles(Folder()).empty());
}
