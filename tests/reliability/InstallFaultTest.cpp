// Installation under faults, on the real window with stand-in installers: a full disk, a file
// locked or unreadable while the unpacked program is moved in or its unpack folder cleared, a batch
// file that cannot be replaced, a store that goes away after its installers were listed. Nothing of
// the store or of an earlier installation is lost, the window says what happened and where each
// version lies, and the controls come back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "operations/InstallFixture.h"
#include "platform/errors/Errors.h"
#include "support/AsNobody.h"
#include "support/FileSizeLimit.h"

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

// ---- a move into the installation that fails puts the earlier version back ----

// The earlier installation as an office has it, and the new version's installer.
class FailedMove : public InstallFaults {
 protected:
  static constexpr char kInstallation[] = "D:\\Vomar\\VJC";
  void PutEarlierVersion() {
    drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
    drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\Helpy\\z.z", "");
    drives.WriteFile("D:\\Vomar\\VJC\\JC.bat", "@echo off\r\nrem 1-07\r\n");
  }
  void PutNewInstaller(const std::string& extra = {}) {
    PutFile("C:\\Veks\\VJC-1-20.exe", InstallerScript({"VJC", "JC"}) + extra);
  }
  // The lines that tell a failed move, from the failure on, up to the general error report.
  std::vector<std::string> FailureLines() const {
    const std::vector<std::string> log = InstallLog();
    auto at = std::find(log.begin(), log.end(), kFailure);
    return {at, log.end()};
  }
  // What a second "wykonaj" gives once the fault is gone: the new version, the earlier one aside.
  void ExpectInstalledAgain() {
    errorReports.clear();
    Execute();
    EXPECT_TRUE(Logged(kSuccess));
    EXPECT_TRUE(errorReports.empty()) << errorReports[0];
    EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-20");
    EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!-aa\\program.dat"), "VJC 1-07");
    EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\JC.bat"), "@echo off\r\n");
    EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\!JC!-ab"));
  }
  std::unique_ptr<testsupport::FileSizeLimit> sizeLimit;
};

enum class Fault {
  kDiskFullAtAFile,     // the fault decorator fails one write
  kFileSizeLimit,       // the kernel stops a file at the limit, as a disk that fills up does
  kLockedAfterItsCopy,  // a moved file cannot be erased from the store
  kUnreadableFile,      // a read-only file of the unpacked program cannot be opened for the move
  kEmptiedFolderStays,  // every file moved, but an emptied folder of the store cannot be removed
  kBatchDiskFull,       // the new batch file cannot be written whole
  kBatchNotWritable,    // the installed batch file may not be written
};

struct MoveFault {
  const char* name;
  Fault fault;
  int reported;     // the error number of the general error report; 0: none
  std::string why;  // after "przyczyna:   "
};
void PrintTo(const MoveFault& f, std::ostream* os) { *os << f.name; }

const std::string kMoveProgram = "nie mogę przenieść   C:\\Veks\\VJC\\!JC!   do   D:\\Vomar\\VJC\\!JC!"_w;
const std::string kMoveBatch = "nie mogę przenieść   C:\\Veks\\VJC\\JC.bat   do   D:\\Vomar\\VJC\\JC.bat"_w;
const std::string kDiskFullText = "   (błąd 112: za mało miejsca na dysku)"_w;

class FailedMoveOf : public FailedMove, public ::testing::WithParamInterface<MoveFault> {
 protected:
  void Arrange(Fault fault) {
    switch (fault) {
      case Fault::kDiskFullAtAFile:
        fs.Fail(FsCall::Write, "D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt", platform::kDiskFull);
        return PutNewInstaller();
      case Fault::kFileSizeLimit:
        // Set once the installer has run, so that it unpacks whole; the move then meets it.
        clock.onSleep = [this](unsigned) {
          if (!sizeLimit) sizeLimit = std::make_unique<testsupport::FileSizeLimit>(1 << 20);
        };
        return PutNewInstaller("head -c 3000000 /dev/zero > 'VJC/!JC!/duzy.dat'\n");
      case Fault::kLockedAfterItsCopy:
        fs.Fail(FsCall::Erase, "C:\\Veks\\VJC\\!JC!\\Wzory\\wzor.txt", platform::kSharingViolation);
        return PutNewInstaller();
      case Fault::kUnreadableFile:
        return PutNewInstaller("printf 'x' > 'VJC/!JC!/Wzory/tylko.txt'\nchmod 444 'VJC/!JC!/Wzory/tylko.txt'\n");
      case Fault::kEmptiedFolderStays:
        fs.Fail(FsCall::RemoveDir, "C:\\Veks\\VJC\\!JC!", platform::kAccessDenied);
        return PutNewInstaller();
      case Fault::kBatchDiskFull:
        fs.Fail(FsCall::Write, "D:\\Vomar\\VJC\\JC.bat", platform::kDiskFull);
        return PutNewInstaller();
      case Fault::kBatchNotWritable:
        fs.Fail(FsCall::Open, "D:\\Vomar\\VJC\\JC.bat", platform::kAccessDenied);
        return PutNewInstaller();
    }
  }
  // The cause taken away, as the operator would take it away.
  void Mend() {
    fs.Clear();
    clock.onSleep = nullptr;
    sizeLimit.reset();
    if (GetParam().fault == Fault::kUnreadableFile) {
      std::filesystem::permissions(drives.HostOf("C:\\Veks\\VJC\\!JC!\\Wzory\\tylko.txt"),
                                   std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
      PutNewInstaller();
    }
  }
};

TEST_P(FailedMoveOf, PutsTheEarlierVersionBackAndSaysWhereEachLies) {
  const MoveFault& f = GetParam();
  if (f.fault == Fault::kFileSizeLimit && !testsupport::FileSizeLimit(1 << 20).Set())
    GTEST_SKIP() << "the process may not limit the size of its files";
  PutEarlierVersion();
  Arrange(f.fault);
  const testsupport::Tree before = drives.Snapshot(kInstallation);
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", kInstallation);

  const bool batch = f.fault == Fault::kBatchDiskFull || f.fault == Fault::kBatchNotWritable;
  std::vector<std::string> told = {
      kFailure,
      "  przyczyna:   "_w + f.why,
      "  usunąłem nową wersję z   D:\\Vomar\\VJC\\!JC!"_w,
      "  poprzednia wersja wróciła na miejsce   D:\\Vomar\\VJC\\!JC!"_w,
  };
  if (batch) told.push_back("  poprzedni plik   D:\\Vomar\\VJC\\JC.bat   bez zmian"_w);
  told.push_back("  nowa wersja zostaje w instalatorze   C:\\Veks\\VJC-1-20.exe"_w);
  EXPECT_EQ(FailureLines(), told);
  EXPECT_TRUE(Logged("  poprzednia wersja przeniesiona do   D:\\Vomar\\VJC\\!JC!-aa"_w));
  EXPECT_FALSE(Logged(kSuccess));
  // Everything of the installation as it was, byte for byte: no half of the new version is left.
  EXPECT_EQ(drives.Snapshot(kInstallation), before);
  if (f.reported) {
    EXPECT_TRUE(ReportOf(f.reported)) << (errorReports.empty() ? "no report" : errorReports[0]);
  } else {
    EXPECT_TRUE(errorReports.empty()) << errorReports[0];
  }
  EXPECT_TRUE(ControlsBack());
  if (!f.reported) {
    EXPECT_EQ(StatusText(), " nie zainstalowany D:\\Vomar\\VJC");
  }

  Mend();
  ExpectInstalledAgain();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedMoveOf,
    ::testing::Values(
        MoveFault{"DiskFullAtAFile", Fault::kDiskFullAtAFile, platform::kDiskFull, kMoveProgram + kDiskFullText},
        MoveFault{"DiskFillsUp", Fault::kFileSizeLimit, platform::kDiskFull, kMoveProgram + kDiskFullText},
        MoveFault{"LockedFileAfterItsCopy", Fault::kLockedAfterItsCopy, platform::kSharingViolation,
                  kMoveProgram + "   (błąd 32: plik jest używany przez inny proces)"_w},
        MoveFault{"UnreadableFile", Fault::kUnreadableFile, 0,
                  kMoveProgram + "   (nie mogę odczytać C:\\Veks\\VJC\\!JC!\\Wzory\\tylko.txt)"_w},
        MoveFault{"EmptiedFolderThatStays", Fault::kEmptiedFolderStays, 0,
                  kMoveProgram + "   (nie mogę usunąć folderu C:\\Veks\\VJC\\!JC!\\Helpy (błąd 5: odmowa dostępu))"_w},
        MoveFault{"BatchFileOnAFullDisk", Fault::kBatchDiskFull, platform::kDiskFull, kMoveBatch + kDiskFullText},
        MoveFault{"BatchFileThatMayNotBeWritten", Fault::kBatchNotWritable, 0,
                  "nie mogę zastąpić pliku   D:\\Vomar\\VJC\\JC.bat   (błąd 5: odmowa dostępu)"_w}),
    [](const auto& info) { return std::string(info.param.name); });

// Putting back can fail too: the log then names where each version lies.
struct PutBackFault {
  const char* name;
  FsCall call;
  const char* path;
  std::vector<std::string> told;  // after the reason
};
void PrintTo(const PutBackFault& f, std::ostream* os) { *os << f.name; }

class FailedPutBack : public FailedMove, public ::testing::WithParamInterface<PutBackFault> {};

TEST_P(FailedPutBack, NamesWhereEachVersionLies) {
  const PutBackFault& f = GetParam();
  PutEarlierVersion();
  PutNewInstaller();
  fs.Fail(FsCall::Write, "D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt", platform::kDiskFull);
  fs.Fail(f.call, f.path, platform::kSharingViolation);
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", kInstallation);

  std::vector<std::string> told = {kFailure, "  przyczyna:   "_w + kMoveProgram + kDiskFullText};
  told.insert(told.end(), f.told.begin(), f.told.end());
  told.push_back("  nowa wersja zostaje w instalatorze   C:\\Veks\\VJC-1-20.exe"_w);
  EXPECT_EQ(FailureLines(), told);
  // Where the log says it is, the earlier version is, whole.
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!-aa\\program.dat"), "VJC 1-07");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\JC.bat"), "@echo off\r\nrem 1-07\r\n");
  EXPECT_TRUE(ReportOf(platform::kDiskFull));
  EXPECT_TRUE(ControlsBack());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedPutBack,
    ::testing::Values(
        PutBackFault{"EarlierVersionKeepsItsAsideName",
                     FsCall::Rename,
                     "D:\\Vomar\\VJC\\!JC!-aa",
                     {"  usunąłem nową wersję z   D:\\Vomar\\VJC\\!JC!"_w,
                      "  nie mogę przywrócić poprzedniej wersji   (błąd 32: plik jest używany przez inny proces)"_w,
                      "  poprzednia wersja leży w   D:\\Vomar\\VJC\\!JC!-aa"_w}},
        PutBackFault{"NewVersionCannotBeTakenAway",
                     FsCall::Erase,
                     // the half-written file the failed move left
                     "D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt",
                     {"  nie mogę usunąć nowej wersji z   D:\\Vomar\\VJC\\!JC!   (nie mogę skasować "
                      "D:\\Vomar\\VJC\\!JC!\\Wzory\\wzor.txt)"_w,
                      "  poprzednia wersja leży w   D:\\Vomar\\VJC\\!JC!-aa"_w,
                      "  część nowej wersji leży w   D:\\Vomar\\VJC\\!JC!"_w}}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch file of another user: an ordinary user may not write it, so it cannot be replaced, and
// the install puts the earlier version back (root may write it, and replaces it). The user's part
// runs in a process of its own as "nobody", on the drives prepared here.
TEST_F(FailedMove, BatchFileOfAnotherUserIsKeptWithTheEarlierVersion) {
  if (!testsupport::InNobodyRun()) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the batch file to another user";
    PutEarlierVersion();
    PutNewInstaller();
    ASSERT_TRUE(testsupport::GiveToNobody(drives.Root()));
    const std::string batch = drives.HostOf("D:\\Vomar\\VJC\\JC.bat");
    ASSERT_EQ(chown(batch.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(batch.c_str(), 0644), 0);
    testsupport::RunAsNobody(drives.Root());
    struct stat st;
    ASSERT_EQ(stat(batch.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\JC.bat"), "@echo off\r\nrem 1-07\r\n");
    EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-07");
    return;
  }
  const testsupport::Tree before = drives.Snapshot(kInstallation);
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", kInstallation);
  EXPECT_EQ(FailureLines(),
            (std::vector<std::string>{
                kFailure, "  przyczyna:   nie mogę zastąpić pliku   D:\\Vomar\\VJC\\JC.bat   (błąd 5: odmowa dostępu)"_w,
                "  usunąłem nową wersję z   D:\\Vomar\\VJC\\!JC!"_w,
                "  poprzednia wersja wróciła na miejsce   D:\\Vomar\\VJC\\!JC!"_w,
                "  poprzedni plik   D:\\Vomar\\VJC\\JC.bat   bez zmian"_w,
                "  nowa wersja zostaje w instalatorze   C:\\Veks\\VJC-1-20.exe"_w}));
  EXPECT_FALSE(Logged(kSuccess));
  EXPECT_EQ(drives.Snapshot(kInstallation), before);
  EXPECT_TRUE(errorReports.empty());
  EXPECT_TRUE(ControlsBack());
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
