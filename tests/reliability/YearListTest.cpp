// The folder list of an installation through the new-year rewrite, when a rename is refused or the
// process dies between two steps: the installation never loses its folder list, and a restart
// finds it as "#\#.#" (old or new) or as its backup "#\#.BAK".
#include <gtest/gtest.h>

#include <QListWidget>
#include <optional>

#include "ReliabilityWindow.h"
#include "Tripwire.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

using namespace platform::literals;
using platform::FsCall;

namespace reltest {
namespace {

const std::string kInst = R"(D:\Vomar\VGL)";
const std::string kList = kInst + R"(\#\#.#)";
const std::string kBak = kInst + R"(\#\#.BAK)";
const std::string kOld = kInst + R"(\dane23)";
const std::string kNew = kInst + R"(\dane24)";
const std::string kOldList = "1,DANE23\r\n2,INNE\r\n";
const std::string kNewList = "1,dane24\r\n1,DANE23\r\n8,dane24\r\n2,INNE\r\n";

void Prepare(const testsupport::TempDrives& drives) {
  drives.WriteFile(kList, kOldList);
  drives.WriteFile(kOld + R"(\druki\a.txt)", "A");
  drives.WriteFile(kOld + R"(\k.#gl)", "K");
  drives.WriteFile(kOld + R"(\w.wzo)", "W");
}

void ChooseNewYear(TFin& fin) {
  fin.SelectMode(2);
  selection::Choices& c = fin.choices();
  c.Prog = "VGL";
  c.MainCode = "VGL";
  c.Disk = "D";
  c.InstDir = kInst;
  c.DataDir = "dane23";
}

// The folder list as the installation has it: the list file, else its backup.
struct FolderList {
  std::optional<std::string> list, backup;
};
FolderList ListOf(const testsupport::TempDrives& drives) {
  FolderList f;
  if (drives.PathExists(kList)) f.list = drives.ReadFile(kList);
  if (drives.PathExists(kBak)) f.backup = drives.ReadFile(kBak);
  return f;
}

// Never lost: the list file, whole, old or new; or, without it, the backup with the old list.
::testing::AssertionResult ListKept(const FolderList& f) {
  if (f.list && (*f.list == kOldList || *f.list == kNewList)) return ::testing::AssertionSuccess();
  if (!f.list && f.backup == kOldList) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "list: " << (f.list ? *f.list : "<none>")
                                       << " backup: " << (f.backup ? *f.backup : "<none>");
}

// ---- a refused rename at each rename of the swap ----

struct RefusedRename {
  const char* what;
  int skip;   // renames let through first
  int times;  // renames refused then
  bool onlyBackupLeft;
};
void PrintTo(const RefusedRename& r, std::ostream* os) { *os << r.what; }

class RefusedRenameTest : public ReliabilityWindow, public ::testing::WithParamInterface<RefusedRename> {};

TEST_P(RefusedRenameTest, TheListStaysAndARestartFindsIt) {
  const RefusedRename& r = GetParam();
  Prepare(drives);
  const Tree oldYear = Snapshot(kOld);
  fs.Fail(FsCall::Rename, R"(\#\)", platform::kAccessDenied, r.skip, r.times);
  ChooseNewYear(*fin);
  const Lines log = Go();

  EXPECT_EQ(log.back(), "###   nie mogę poprawić   #\\#.#   ###"_w);
  const FolderList after = ListOf(drives);
  EXPECT_TRUE(ListKept(after));
  EXPECT_EQ(!after.list.has_value(), r.onlyBackupLeft);
  if (r.onlyBackupLeft) {
    EXPECT_NE(std::find(log.begin(), log.end(), ">>> spis folderów został tylko w kopii   "_w + kBak + " <<<"),
              log.end());
  }
  EXPECT_FALSE(There(kNew));
  EXPECT_EQ(Snapshot(kOld), oldYear);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(ControlsBack());

  // The program started again runs the new year once more; the list is still there afterwards.
  Restart();
  ChooseNewYear(*fin);
  Go();
  EXPECT_TRUE(ListKept(ListOf(drives)));
  EXPECT_EQ(Snapshot(kOld), oldYear);
  if (!r.onlyBackupLeft) {
    EXPECT_EQ(Read(kList), kNewList);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRenameTest,
    ::testing::Values(RefusedRename{"ListToBackup", 0, 1, false},
                      RefusedRename{"NewToList_OldListGetsItsNameBack", 1, 1, false},
                      RefusedRename{"NewToListAndTheWayBack", 1, 2, true}),
    [](const ::testing::TestParamInfo<RefusedRename>& info) { return std::string(info.param.what); });

// ---- the process killed before each change of the disk ----

// One run of the program over the drives, whose file system can kill it.
struct Program {
  explicit Program(const testsupport::TempDrives& drives) : posix(drives.Map()) {}
  platform::PosixFileSystem posix;
  Tripwire wire{posix};
  testsupport::FakeClock clock;
  platform::PosixShell shell{wire};
  TFin fin{wire, clock, shell};
};

TEST(KilledNewYear, EveryStopLeavesTheListAndARestartFindsIt) {
  ReportCatcher reports;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at disk change " + std::to_string(n));
    testsupport::TempDrives drives{'C', 'D'};
    Prepare(drives);
    Tree oldYear;
    for (const char* f : {R"(\druki\a.txt)", R"(\k.#gl)", R"(\w.wzo)"}) oldYear[f] = drives.ReadFile(kOld + f);
    std::optional<std::string> killedAt;
    {
      Program run(drives);
      run.clock.now = {2024, 1, 5, 9, 15, 0};
      ChooseNewYear(run.fin);
      run.wire.KillAt(n);
      try {
        run.fin.GoClick();
      } catch (const Killed& k) {
        killedAt = k.call;
      }
    }
    if (!killedAt) {
      // The whole run went through: every stop has been tried. The list file was rewritten (and
      // more was written after it), so there were stops on both sides of the swap.
      EXPECT_GT(n, 8);
      EXPECT_EQ(drives.ReadFile(kList), kNewList);
      break;
    }
    SCOPED_TRACE(U8(*killedAt));
    EXPECT_TRUE(ListKept(ListOf(drives)));

    // Started again, the program runs the new year once more.
    Program again(drives);
    again.clock.now = {2024, 1, 5, 9, 20, 0};
    ChooseNewYear(again.fin);
    again.fin.GoClick();
    const FolderList after = ListOf(drives);
    EXPECT_TRUE(after.list || after.backup) << "the folder list is gone";
    const std::string kept = after.list ? *after.list : *after.backup;
    EXPECT_NE(kept.find("1,DANE23\r\n"), std::string::npos) << U8(kept);
    if (drives.PathExists(kNew)) {
      EXPECT_NE(kept.find("1,dane24\r\n"), std::string::npos) << U8(kept);
    }
    for (const auto& [f, bytes] : oldYear) EXPECT_EQ(drives.ReadFile(kOld + f), bytes) << f;
    ASSERT_LT(n, 200) << "the run never ends";
  }
  EXPECT_TRUE(reports.texts.empty()) << reports.texts.front().toStdString();
}

}  // namespace
}  // namespace reltest
