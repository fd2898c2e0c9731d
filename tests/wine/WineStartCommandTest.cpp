// The start command of the built tool with the real Wine and real Windows programs, run as a
// desktop menu runs an entry's command: the tool's own prefix with Wine's own C: (nothing of
// Wine's on the office's C:, the office's folders reached through it), a map without C:, a
// program Wine does not run, a prefix Wine cannot start in, a start killed while the prefix is
// made; and after each command no Wine of the tool's prefix runs, while the office's own Wine does.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/XdgMenu.h"
#include "platform/errors/Errors.h"
#include "support/DesktopExec.h"
#include "support/Processes.h"
#include "support/RunCommand.h"
#include "support/StandInWine.h"
#include "support/TempDrives.h"
#include "wine/WineHome.h"
#include "wine/MenuStart.h"

using testsupport::Ran;
using testsupport::TempDrives;
using WineStartCommand = winetest::MenuStart;

namespace {

std::string WindowsProgramBytes() { return testsupport::ReadHostFile(VOMAR_WINDOWS_PROGRAM); }

bool Says(const std::string& err, const std::string& part) { return err.find(part) != std::string::npos; }

}  // namespace

TEST_F(WineStartCommand, OnTheOfficesCNothingOfWinesLandsAndTheProgramReachesItsFolders) {
  drives.WriteFile("E:\\Vomar\\VGQ\\VGi.exe", WindowsProgramBytes());
  drives.MakeDirs("C:\\Vomar");
  drives.MakeDirs("C:\\Windows");  // an office's C: copied from a Windows disk
  const testsupport::Tree before = drives.Snapshot("C:\\");
  const std::string office = wine.StartOfficeWine();
  ASSERT_FALSE(WineLeft(office).empty());
  const std::vector<std::string> argv = EntryCommand(drives.Map(), "E:\\Vomar\\VGQ\\VGi.exe");

  const auto started = std::chrono::steady_clock::now();
  Ran ran = RunAsMenu(argv);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::printf("first start with a fresh prefix: %.1f s\n", std::chrono::duration<double>(took).count());
  EXPECT_TRUE(Says(ran.err, "przygotowuję Wine")) << ran.err;
  EXPECT_TRUE(Says(ran.err, "C:\\Windows   dysku C: jest w Wine niewidoczny")) << ran.err;
  // The program ran in its folder on E:, and C:\Vomar is the office's.
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VGQ\\WYNIK.TXT"), "E:\\Vomar\\VGQ\r\n");
  testsupport::Tree after = before;
  after["Vomar/WYNIK.TXT"] = "E:\\Vomar\\VGQ\r\n";
  EXPECT_EQ(drives.Snapshot("C:\\"), after);
  const std::string prefix = wine.OwnPrefix();
  EXPECT_TRUE(WineLeft(prefix).empty());
  EXPECT_FALSE(WineLeft(office).empty());

  // The next start finds the prefix made, and a folder new on the office's C: reached.
  drives.MakeDirs("C:\\Nowy");
  ran = RunAsMenu(argv);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_FALSE(Says(ran.err, "przygotowuję Wine")) << ran.err;
  EXPECT_EQ(drives.ReadFile("C:\\Nowy\\WYNIK.TXT"), "E:\\Vomar\\VGQ\r\n");
  EXPECT_TRUE(WineLeft(prefix).empty());
  EXPECT_FALSE(WineLeft(office).empty());
}

// Without C: in the map, and then with Wine's own files of the prefix damaged: a program Wine did
// not run is a failing start with Wine's own words, and a prefix Wine cannot start in is made
// afresh by the next start, also when that start is killed while it makes the prefix.
TEST_F(WineStartCommand, AProgramWineDidNotRunFailsAndABrokenPrefixIsMadeAfresh) {
  drives.WriteFile("E:\\Vomar\\VGQ\\VGi.exe", WindowsProgramBytes());
  drives.WriteFile("E:\\Vomar\\VQI\\VQi.exe", testsupport::PeProgramBytes());
  platform::DriveMap noC;
  noC.Set('D', drives.Host('D'));
  noC.Set('E', drives.Host('E'));
  const std::vector<std::string> vgi = EntryCommand(noC, "E:\\Vomar\\VGQ\\VGi.exe");
  Ran ran = RunAsMenu(vgi);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VGQ\\WYNIK.TXT"), "E:\\Vomar\\VGQ\r\n");
  const std::string prefix = wine.OwnPrefix();
  EXPECT_TRUE(WineLeft(prefix).empty());

  ran = RunAsMenu(EntryCommand(noC, "E:\\Vomar\\VQI\\VQi.exe"));
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err,
            "vomar-instalator: nie mogę uruchomić   E:\\Vomar\\VQI\\VQi.exe   (Wine: Application could not be started, "
            "or no application associated with the specified file.)\n");
  EXPECT_TRUE(WineLeft(prefix).empty());

  std::filesystem::remove(prefix + "/drive_c/windows/system32/kernel32.dll");
  ran = RunAsMenu(vgi);
  EXPECT_EQ(ran.status, 1);
  EXPECT_TRUE(Says(ran.err, "nie mogę uruchomić   E:\\Vomar\\VGQ\\VGi.exe   (Wine: wine: could not load kernel32.dll"))
      << ran.err;
  EXPECT_TRUE(WineLeft(prefix).empty());

  // Killed while it makes the prefix afresh (the broken one cleared, Wine's files coming again):
  // nothing of it runs on, and the next start makes the prefix.
  const std::string broken = prefix + "/drive_c/windows/zepsuty";
  std::ofstream(broken) << "";
  testsupport::Running killed = StartAsMenu(vgi);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  auto making = [&] {
    return !std::filesystem::exists(broken) && std::filesystem::exists(prefix + "/drive_c/windows/system32");
  };
  while (!making() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(making());
  kill(killed.pid, SIGKILL);
  EXPECT_EQ(testsupport::Finish(killed).status, 128 + SIGKILL);
  EXPECT_TRUE(testsupport::AwaitNoneWith("WINEPREFIX=" + prefix, 15000).empty());

  std::filesystem::remove(drives.HostOf("E:\\Vomar\\VGQ\\WYNIK.TXT"));
  ran = RunAsMenu(vgi);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(Says(ran.err, "przygotowuję Wine")) << ran.err;
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VGQ\\WYNIK.TXT"), "E:\\Vomar\\VGQ\r\n");
  EXPECT_TRUE(WineLeft(prefix).empty());
}
