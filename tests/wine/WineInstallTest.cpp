// The window's install of a DOS program whose installer is a Windows self-extractor, with the real
// Wine and the real clock: the tool's own prefix is made first (told on the status line, its time
// in the log), then the installer unpacks within the install's own wait, into the store on the
// office's C:, which gets nothing of Wine's; no Wine of the prefix runs on after the install.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "operations/InstallFixture.h"
#include "platform/time/Clock.h"
#include "support/Processes.h"
#include "support/StandInWine.h"
#include "wine/WineHome.h"

using namespace platform::literals;

class WineInstall : public installtest::InstallOnWindow {};

TEST_F(WineInstall, AWindowsSelfExtractorUnpacksInAFreshPrefixWithinTheInstallsWait) {
  winetest::WineHome wine{drives.Root()};
  drives.WriteFile("C:\\Veks\\VJC-1-20.exe", testsupport::ReadHostFile(VOMAR_WINDOWS_INSTALLER));
  platform::SystemClock realClock;
  platform::PosixShell realShell{posix, drives.Map()};
  fin = std::make_unique<TFin>(fs, realClock, realShell);
  fin->show();
  Install("VJC", "VJC-1-20.exe", "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  ASSERT_EQ(log.size(), 4u) << platform::Cp1250ToUtf8(log.back());
  EXPECT_EQ(log[1].rfind("  przygotowanie Wine trwało "_w, 0), 0u) << platform::Cp1250ToUtf8(log[1]);
  EXPECT_EQ(log[2].rfind("  rozpakowanie trwało "_w, 0), 0u) << platform::Cp1250ToUtf8(log[2]);
  EXPECT_LT(std::stoi(log[2].substr(log[2].rfind("trwało "_w) + 7)), 30) << platform::Cp1250ToUtf8(log[2]);
  EXPECT_EQ(log[3], "  instalacja zakończona sukcesem"_w);
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt"), "wzor");
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\JC.bat"));
  // The store keeps its installer and nothing else: no unpack folder, no PIF, nothing of Wine's.
  testsupport::Tree store = drives.Snapshot("C:\\");
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store.count("Veks/VJC-1-20.exe"), 1u);
  EXPECT_TRUE(testsupport::AwaitNoneWith("WINEPREFIX=" + wine.OwnPrefix(), 5000).empty());
}
