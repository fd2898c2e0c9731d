// An installation that went through gives the program its entry in the desktop's menu; the
// activity log keeps exactly its lines, the status line and the log on disk tell of the entry, and
// an installation that failed gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "platform/log/LogFile.h"
#include "platform/desktop/XdgMenu.h"
#include "support/DesktopExec.h"

using installtest::InstallOnWindow;
using installtest::Unpacks;
using namespace platform::literals;

namespace {

// One installation road: what is unpacked, where to, and what the window, the menu folder and the
// on-disk log must show afterwards.
struct Road {
  const char* label;
  Unpacks unpacks;
  const char* folder;
  // Only the first byte is tested, so any empty string selects the branch that expects no entry
  // and no mention of it on disk.
  const char* target;       // what the entry starts; "" for no entry
  // Compared as a prefix only, so the text after it can vary.
  const char* statusBegin;  // Windows-1250 after conversion
  // Each line is converted from UTF-8 to Windows-1250 before comparison, and the heading is built
  // by the test rather than listed here.
  std::vector<const char*> log;  // after the heading
};

}  // namespace

// Gives the install window a real menu writer and a real log file, both under the drive root, so a
// test can read back what they wrote.
class MenuWindow : public InstallOnWindow {
 protected:
  // The log file and the menu are members of this fixture, passed by pointer; the menu is hooked
  // into the context before show().
  void OpenWindowWithMenu() {
    fin = std::make_unique<TFin>(fs, clock, shell, &disk);
    fin->ctx().menu = &menu;
    fin->show();
  }
  // Returns nothing when the folder was never made, as after a failed install. Directory order is
  // unspecified, so callers rely only on the count.
  std::vector<std::string> Entries() const {
    std::vector<std::string> files;
    if (std::filesystem::exists(menuFolder))
      for (const auto& e : std::filesystem::directory_iterator(menuFolder)) files.push_back(e.path().string());
    return files;
  }
  // Joins every file in the log folder byte for byte, so a search finds a line whichever file it
  // landed in.
  std::string DiskLog() const {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(diskFolder)) {
      std::ifstream in(e.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
  }

  std::string menuFolder = drives.Root() + "/applications";
  std::string diskFolder = drives.Root() + "/log";
  // Declared after diskFolder because members are initialised in declaration order; placed above
  // it, this would read a string not yet constructed.
  platform::LogFile disk{diskFolder, clock, "Vomar-instalator 0.1.0"};
  // The program path and drive map given here are what the test expects back in the entry's Exec
  // arguments.
  platform::XdgMenu menu{menuFolder, "/usr/bin/vomar-instalator", drives.Map()};
};

class MenuEntryRoad : public MenuWindow, public ::testing::WithParamInterface<Road> {};

TEST_P(MenuEntryRoad, EntryOnlyAfterSuccessAndTheLogKeepsItsLines) {
  const Road& r = GetParam();
  const std::string installer = PutInstaller(r.unpacks);
  OpenWindowWithMenu();
  Install(r.unpacks.prog, installer, r.folder);

  // The heading's fixed words come in Windows-1250, and the installer path and folder, plain ASCII
  // in the table, are joined to them unchanged.
  std::vector<std::string> wanted = {"  @@@   Instaluję   "_w + installer + "   w   " + r.folder + "   @@@"};
  for (const char* line : r.log) wanted.push_back(platform::Utf8ToCp1250(line));
  EXPECT_EQ(InstallLog(), wanted);
  const std::string status = StatusText();
  // rfind at position 0 matches only at the start, so this is a prefix test; on failure the status
  // is shown back in UTF-8.
  EXPECT_EQ(status.rfind(platform::Utf8ToCp1250(r.statusBegin), 0), 0u) << platform::Cp1250ToUtf8(status);

  const std::vector<std::string> entries = Entries();
  if (*r.target == '\0') {
    EXPECT_TRUE(entries.empty());
    // The disk log is searched in UTF-8, while the status line is held in Windows-1250.
    EXPECT_EQ(DiskLog().find("skrót"), std::string::npos);
    return;
  }
  // ASSERT, not EXPECT, so entries[0] below is never read from an empty vector.
  ASSERT_EQ(entries.size(), 1u);
  // A missing Exec key becomes an empty command line, which fails the comparison below instead of
  // crashing.
  const auto argv = testsupport::ExecArgv(testsupport::RawEntryValue(entries[0], "Exec").value_or(""));
  EXPECT_EQ(argv, (std::vector<std::string>{"/usr/bin/vomar-instalator", "--drives", drives.Map().Text(), "--start",
                                            r.target}));
  // An empty string means the validator found nothing to object to.
  EXPECT_EQ(testsupport::ValidateEntry(entries[0]), "");
  const std::string told = "zapisałem skrót w menu programów   " + entries[0];
  EXPECT_NE(status.find(platform::Utf8ToCp1250(told)), std::string::npos) << platform::Cp1250ToUtf8(status);
  // Two spaces before and a newline after make this match a whole log line, not text inside one.
  EXPECT_NE(DiskLog().find("  " + told + "\n"), std::string::npos) << DiskLog();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, MenuEntryRoad,
    ::testing::Values(
        Road{"dos_program",
             {"VJC", "JC"},
             "D:\\Vomar\\VJC",
             "D:\\Vomar\\VJC\\JC.bat",
             " zainstalowany D:\\Vomar\\VJC   zapisałem skrót w menu programów   ",
             {"  rozpakowanie trwało 1 s", "  instalacja zakończona sukcesem"}},
        Road{"windows_program",
             {"VGi", "GQ"},
             "D:\\Vomar\\VGQ",
             "D:\\Vomar\\VGQ\\VGi.exe",
             " zapisałem skrót w menu programów   ",
             {"  stworzyłem folder   D:\\Vomar", "  stworzyłem folder   D:\\Vomar\\VGQ", "  instalacja zakończona sukcesem"}},
        Road{"installer_that_ends_without_unpacking",
             {"VJC", "JC", "1-20", /*marker=*/false},
             "D:\\Vomar\\VJC",
             "",
             " nie zainstalowany D:\\Vomar\\VJC",
             {"  rozpakowanie trwało 2 s", "  ",
              "  >>> instalator nie rozpakował programu w ciągu 2 s: zakończył pracę bez rozpakowania <<<", "  ",
              "  INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A menu folder that cannot be made: the install still stands, and the status line says why
// there is no entry.
TEST_F(InstallOnWindow, AnEntryThatCannotBeWrittenIsToldOnTheStatusLineOnly) {
  // A plain file named plik, so the menu folder under it cannot be created.
  std::ofstream(drives.Root() + "/plik") << "x";
  platform::XdgMenu menu(drives.Root() + "/plik/applications", "/usr/bin/vomar-instalator", drives.Map());
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindow();
  fin->ctx().menu = &menu;
  Install("VJC", installer, "D:\\Vomar\\VJC");
  EXPECT_EQ(InstallLog().back(), "  instalacja zakończona sukcesem"_w);
  // The prefix stops at "(błąd " so any error number passes.
  EXPECT_EQ(StatusText().rfind(" zainstalowany D:\\Vomar\\VJC   nie zapisałem skrótu w menu programów   D:\\Vomar\\VJC\\JC.bat   (błąd "_w, 0), 0u)
      << platform::Cp1250ToUtf8(StatusText());
}

// A drive whose host folder's name is no UTF-8: the desktop would refuse the entry, so it is not
// written, and the status line and the log on disk say why.
TEST_F(MenuWindow, AnEntryThatCannotBeUtf8IsNotWrittenAndTheLogSaysWhy) {
  platform::DriveMap map = drives.Map();
  // 0xB1 is a UTF-8 continuation byte, and after ASCII letters it cannot form valid UTF-8.
  map.Set('D', drives.Host('D') + "/dysk\xB1");
  platform::XdgMenu bytes(menuFolder, "/usr/bin/vomar-instalator", map);
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindowWithMenu();
  // Replaces the menu set by OpenWindowWithMenu; it writes into the same folder, so Entries()
  // still sees anything written.
  fin->ctx().menu = &bytes;
  Install("VJC", installer, "D:\\Vomar\\VJC");
  EXPECT_EQ(InstallLog().back(), "  instalacja zakończona sukcesem"_w);
  EXPECT_TRUE(Entries().empty());
  const std::string why = "nie zapisałem skrótu w menu programów   D:\\Vomar\\VJC\\JC.bat   (błąd 1113: nazwy nie da "
                          "się zapisać w UTF-8)";
  EXPECT_NE(StatusText().find(platform::Utf8ToCp1250(why)), std::string::npos) << platform::Cp1250ToUtf8(StatusText());
  EXPECT_NE(DiskLog().find("  " + why + "\n"), std::string::npos) << DiskLog();
}
