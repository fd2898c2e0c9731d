// Installation under faults, on the real window with stand-in installers: a full disk, a file
// locked while the unpacked program is moved in or its unpack folder cleared, a store that goes
// away after its installers were listed. Nothing of the store or of an earlier installation is
// lost, the window says what happened, and the controls come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "operations/InstallFixture.h"
#include "platform/errors/Errors.h"

using namespace platform::literals;
using platform::FsCall;

namespace reltest {
namespace {

const std::string kFailure = "  INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w;
const std::string kSuccess = "  instalacja zakończona sukcesem"_w;

class InstallFaults : public installtest::InstallOnWindow {
 protected:
  bool ControlsBack() const { return !fin->choices().Busy && fin->Go->isEnabled() && fin->Vxx->isEnabled(); }
  bool Logged(const std::string& line) const {
    const std::vector<std::string> log = InstallLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // A report of the general error report carries the error's number and text.
  bool ReportOf(int code) const {
    return errorReports.size() == 1 && errorReports[0].rfind(platform::IoError(code).what(), 0) == 0;
  }
};

TEST_F(InstallFaults, DiskFullWhileAWindowsProgramIsCopiedIn) {
  const std::string installer = PutInstaller({"VQi", "QE"});
  const std::string bytes = drives.ReadFile("C:\\Veks\\" + installer);
  fs.Fail(FsCall::Write, "D:\\Vomar\\VQE\\VQi.exe", platform::kDiskFull);
  OpenWindow();
  Install("VQi", installer, "D:\\Vomar\\VQE");

  EXPECT_TRUE(ReportOf(platform::kDiskFull)) << (errorReports.empty() ? "no report" : errorReports[0]);
  EXPECT_FALSE(Logged(kSuccess));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\" + installer), bytes);
  EXPECT_TRUE(ControlsBack());
}

// The move of the unpacked program copies each file across the disks and then erases it; a file
// that will not be erased ends the run at once, with both copies still there.
TEST_F(InstallFaults, LockedFileWhileTheUnpackedProgramIsMovedIn) {
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\Helpy\\z.z", "");
  const std::string installer = PutInstaller({"VJC", "JC"});
  fs.Fail(FsCall::Erase, "C:\\Veks\\VJC\\!JC!\\Wzory\\wzor.txt", platform::kSharingViolation, 0, 1);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  EXPECT_TRUE(ReportOf(platform::kSharingViolation)) << (errorReports.empty() ? "no report" : errorReports[0]);
  EXPECT_TRUE(ControlsBack());
  // The earlier version stands aside whole, and every unpacked file is somewhere.
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!-aa\\program.dat"), "VJC 1-07");
  for (const char* file : {"\\program.dat", "\\Wzory\\wzor.txt", "\\Helpy\\z.z"}) {
    EXPECT_TRUE(drives.PathExists(std::string("D:\\Vomar\\VJC\\!JC!") + file) ||
                drives.PathExists(std::string("C:\\Veks\\VJC\\!JC!") + file))
        << file;
  }
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC\\!JC!\\Wzory\\wzor.txt"), "wzor");

  // The lock gone, "wykonaj" again installs; the half-moved folder is set aside too.
  errorReports.clear();
  Execute();
  EXPECT_TRUE(Logged(kSuccess));
  EXPECT_TRUE(errorReports.empty());
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-20");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt"), "wzor");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!-aa\\program.dat"), "VJC 1-07");
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\!JC!-ab"));
}

// The unpack folder is cleared after a good installation; a file there that is locked stays, and
// the installation is still done.
TEST_F(InstallFaults, LockedFileWhenTheUnpackFolderIsCleared) {
  const installtest::Unpacks u{"VJC", "JC"};
  std::string script = InstallerScript(u);
  script += "printf 'x' > 'VJC/czytaj.txt'\n";
  PutFile("C:\\Veks\\VJC-1-20.exe", script);
  fs.Fail(FsCall::Erase, "C:\\Veks\\VJC\\czytaj.txt", platform::kSharingViolation);
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", "D:\\Vomar\\VJC");

  EXPECT_TRUE(Logged(kSuccess));
  EXPECT_TRUE(errorReports.empty());
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-20");
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC\\czytaj.txt"), "x");
  EXPECT_TRUE(drives.PathExists("C:\\Veks\\VJC-1-20.exe"));
  EXPECT_TRUE(ControlsBack());
}

// ---- the store taken away after its installers were listed ----

struct Gone {
  const char* code;
  const char* stem;
  const char* folder;
};
void PrintTo(const Gone& g, std::ostream* os) { *os << g.code; }

class StoreGone : public InstallFaults, public ::testing::WithParamInterface<Gone> {};

TEST_P(StoreGone, InstallSaysSoAndStartsNothing) {
  const Gone& g = GetParam();
  const std::string installer = PutInstaller({g.code, g.stem});
  OpenWindow();
  ChooseProgram(g.code);
  ChooseDisk('D');
  ChooseLine(fin->Prx, installer);
  ChooseLine(fin->Fol, g.folder);
  std::filesystem::remove_all(drives.HostOf("C:\\Veks"));
  Execute();

  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(shell.opened, 0);
  if (std::string(g.code) == "VGi") {
    // The copy of the installer cannot open it, and says which file it was.
    EXPECT_EQ(log.back(), kFailure);
    EXPECT_EQ(StatusText(), " nie mogę odczytać C:\\Veks\\"_w + installer);
    EXPECT_TRUE(errorReports.empty());
  } else {
    // Its PIF file cannot be made beside it: the general error report says the path is not found.
    EXPECT_TRUE(ReportOf(platform::kPathNotFound)) << (errorReports.empty() ? "no report" : errorReports[0]);
  }
  EXPECT_FALSE(drives.PathExists(std::string(g.folder) + "\\" + g.code + ".exe"));
  EXPECT_FALSE(drives.PathExists(std::string(g.folder) + "\\!" + g.stem + "!"));
  EXPECT_TRUE(ControlsBack());
}

INSTANTIATE_TEST_SUITE_P(Roads, StoreGone,
                         ::testing::Values(Gone{"VGi", "GQ", "D:\\Vomar\\VGQ"}, Gone{"VJC", "JC", "D:\\Vomar\\VJC"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace reltest
