// Two installs of one DOS program share its unpack folder in the store: while one runs, another
// (another window, here a real second process holding what it holds) changes nothing; once the
// holder is gone, the next install runs whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "operations/InstallFixture.h"
#include "operations/InstallProgram.h"
#include "support/OtherHolder.h"

using namespace platform::literals;

namespace installtest {
namespace {

const std::string kHold = operations::InstallHoldPath("C:\\Veks", "VJC");

TEST_F(InstallOnWindow, ProgramBeingInstalledElsewhereIsLeftAlone) {
  drives.WriteFile("C:\\Veks\\VJC\\!JC!\\program.dat", "rozpakowany przez tamto okno");
  const std::string installer = PutInstaller({"VJC", "JC"});
  testsupport::OtherHolder other('C', drives.HostOf("C:\\"), kHold);
  ASSERT_EQ(other.Answer(), "held");
  const testsupport::Tree store = drives.Snapshot("C:\\Veks");
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "  ###   program   VJC   instaluje właśnie inne okno - nic nie zmieniam w   C:\\Veks   ###"_w);
  EXPECT_EQ(shell.opened, 0);
  EXPECT_EQ(drives.Snapshot("C:\\Veks"), store);
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC"));
  EXPECT_FALSE(fin->choices().Busy);
}

TEST_F(InstallOnWindow, InstallWhoseHolderDiedIsNoObstacle) {
  const std::string installer = PutInstaller({"VJC", "JC"});
  testsupport::OtherHolder other('C', drives.HostOf("C:\\"), kHold);
  ASSERT_EQ(other.Answer(), "held");
  other.Kill();
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");
  const std::vector<std::string> log = InstallLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "  instalacja zakończona sukcesem"_w), log.end());
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\!JC!\\program.dat"));
  EXPECT_FALSE(drives.PathExists(kHold));
}

}  // namespace
}  // namespace installtest
