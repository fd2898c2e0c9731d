// The folder list of an installation through the new-year rewrite, when a rename is refused or the
// process dies between two steps: the installation never loses its folder list, and a restart
// finishes the new year as one run that was never stopped would have.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QListWidget>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>

#include "ReliabilityWindow.h"
#include "Tripwire.h"
#include "operations/UnfinishedMark.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "selection/QtText.h"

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

  // The program started again finishes the new year, also from the backup alone.
  Restart();
  ChooseNewYear(*fin);
  const Lines again = Go();
  EXPECT_EQ(again.back(), "###   otwarcie nowego roku zakończone sukcesem   ###"_w);
  EXPECT_EQ(Read(kList), kNewList);
  EXPECT_EQ(Read(kBak), kOldList);
  EXPECT_FALSE(There(kInst + R"(\#\##)"));
  EXPECT_EQ(Read(kNew + R"(\k.#gl)"), "K");
  EXPECT_EQ(Snapshot(kOld), oldYear);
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
  explicit Program(const testsupport::TempDrives& drives) : posix(drives.Map()), shell(wire, drives.Map()) {
    clock.now = kToday;
  }
  static constexpr platform::LocalTime kToday{2024, 1, 5, 9, 15, 0};
  platform::PosixFileSystem posix;
  Tripwire wire{posix};
  testsupport::FakeClock clock;
  platform::PosixShell shell;
  TFin fin{wire, clock, shell};
};

// A new year of one program, its old year holding a file of more than two copy blocks.
struct YearCase {
  const char* code;
  std::string inst;
  Tree old;  // relative Windows path in the old year -> bytes
  std::string newList;
};
void PrintTo(const YearCase& y, std::ostream* os) { *os << y.code; }

const std::string kLarge(120'001, 'w');

// What a run leaves: the list, its backup, the new list beside it, and the new year's folder.
struct Outcome {
  std::optional<std::string> list, backup, newList;
  Tree newYear;
};
Outcome OutcomeOf(const testsupport::TempDrives& drives, const std::string& inst) {
  Outcome o;
  auto read = [&](const std::string& p) -> std::optional<std::string> {
    if (!drives.PathExists(p)) return std::nullopt;
    return drives.ReadFile(p);
  };
  o.list = read(inst + R"(\#\#.#)");
  o.backup = read(inst + R"(\#\#.BAK)");
  o.newList = read(inst + R"(\#\##)");
  o.newYear = drives.Snapshot(inst + R"(\dane24)");
  return o;
}

void Prepare(const testsupport::TempDrives& drives, const YearCase& y) {
  drives.WriteFile(y.inst + R"(\#\#.#)", kOldList);
  for (const auto& [rel, bytes] : y.old) drives.WriteFile(y.inst + R"(\dane23\)" + rel, bytes);
  // VJC's opening balance must have been made today.
  const std::string bo = drives.HostOf(y.inst + R"(\dane23\bo.djc)");
  std::tm tm{};
  tm.tm_year = Program::kToday.year - 1900;
  tm.tm_mon = Program::kToday.month - 1;
  tm.tm_mday = Program::kToday.day;
  tm.tm_hour = 7;
  tm.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
  if (std::filesystem::exists(bo)) {
    ASSERT_EQ(utimensat(AT_FDCWD, bo.c_str(), times, 0), 0);
  }
}

void ChooseYear(TFin& fin, const YearCase& y) {
  fin.SelectMode(2);
  selection::Choices& c = fin.choices();
  c.Prog = y.code;
  c.MainCode = y.code;
  c.Disk = "D";
  c.InstDir = y.inst;
  c.DataDir = "dane23";
}

Lines LogOf(TFin& fin, int from) {
  Lines out;
  for (int i = from; i < fin.Rap->count(); ++i) out.push_back(selection::FromQ(fin.Rap->item(i)->text()).substr(2));
  return out;
}

class KilledNewYear : public ::testing::TestWithParam<YearCase> {};

// Killed before any one change of the disk, the program started again and the same new year run
// once more leaves the installation exactly as one run that was never stopped: the list and its
// backup byte for byte, the same files in the new folder, no mark and no new list beside the list.
TEST_P(KilledNewYear, ALaterRunLeavesWhatOneWholeRunLeaves) {
  const YearCase& y = GetParam();
  const std::string list = y.inst + R"(\#\#.#)", bak = y.inst + R"(\#\#.BAK)", fresh = y.inst + R"(\#\##)";
  const std::string newDir = y.inst + R"(\dane24)";
  const std::string mark = newDir + "\\" + operations::kUnfinishedMark;
  ReportCatcher reports;

  Outcome whole;
  Lines wholeLog;
  int changes = 0;
  {
    testsupport::TempDrives drives{'C', 'D'};
    Prepare(drives, y);
    Program run(drives);
    ChooseYear(run.fin, y);
    const int before = run.wire.Changes(), from = run.fin.Rap->count();
    run.fin.GoClick();
    changes = run.wire.Changes() - before;
    wholeLog = LogOf(run.fin, from);
    whole = OutcomeOf(drives, y.inst);
  }
  ASSERT_EQ(wholeLog.back(), "###   otwarcie nowego roku zakończone sukcesem   ###"_w);
  ASSERT_EQ(whole.list, y.newList);
  ASSERT_EQ(whole.backup, kOldList);
  ASSERT_FALSE(whole.newList);
  ASSERT_EQ(whole.newYear.count(operations::kUnfinishedMark), 0u);
  ASSERT_EQ(whole.newYear.at("druki/wzory.txt"), kLarge);

  const std::string firstRename = "Rename " + list + " -> " + bak;
  const std::string secondRename = "Rename " + fresh + " -> " + list;
  const std::string swapped = "dokańczam poprawianie   #\\#.#"_w;
  const std::string finishing = "dokańczam otwieranie nowego roku   "_w + newDir;
  bool folderMade = false;  // the new year's folder was made before the kill: the year is held and marked
                            // before the list is touched
  std::set<std::string> stops;
  for (int n = 1; n <= changes; ++n) {
    SCOPED_TRACE("killed at disk change " + std::to_string(n));
    testsupport::TempDrives drives{'C', 'D'};
    Prepare(drives, y);
    const Tree oldYear = drives.Snapshot(y.inst + R"(\dane23)");
    std::string killedAt;
    {
      Program run(drives);
      ChooseYear(run.fin, y);
      run.wire.KillAt(n);
      try {
        run.fin.GoClick();
      } catch (const Killed& k) {
        killedAt = k.call;
      }
    }
    ASSERT_FALSE(killedAt.empty()) << "the run took another road";
    SCOPED_TRACE(U8(killedAt));
    stops.insert(killedAt);
    {
      const Outcome left = OutcomeOf(drives, y.inst);
      const bool kept = (left.list && (*left.list == kOldList || *left.list == y.newList)) ||
                        (!left.list && left.backup == kOldList && left.newList == y.newList);
      EXPECT_TRUE(kept) << "the folder list is lost";
    }

    Program again(drives);
    ChooseYear(again.fin, y);
    const int from = again.fin.Rap->count();
    again.fin.GoClick();
    const Outcome after = OutcomeOf(drives, y.inst);
    EXPECT_EQ(after.list, whole.list);
    EXPECT_EQ(after.backup, whole.backup);
    EXPECT_FALSE(after.newList);
    EXPECT_EQ(after.newYear, whole.newYear);
    EXPECT_EQ(drives.Snapshot(y.inst + R"(\dane23)"), oldYear);

    Lines expected = wholeLog;
    const auto afterNames = expected.begin() + 4;  // blank line, heading, old year, new year
    if (killedAt == secondRename)
      expected.insert(afterNames, {swapped, finishing});
    else if (folderMade)
      expected.insert(afterNames, finishing);
    EXPECT_EQ(LogOf(again.fin, from), expected);
    if (killedAt == "MakeDir " + newDir) folderMade = true;
  }
  // The stops that matter were all tried.
  for (const std::string& s : {firstRename, secondRename, "MakeDir " + newDir, "OpenUnshared " + mark, "Erase " + mark})
    EXPECT_EQ(stops.count(s), 1u) << U8(s);
  EXPECT_TRUE(reports.texts.empty()) << reports.texts.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledNewYear,
    ::testing::Values(
        YearCase{"VGL", R"(D:\Vomar\VGL)",
                 {{R"(druki\a.txt)", "A"}, {R"(druki\wzory.txt)", kLarge}, {R"(prawa\p.x)", "P"},
                  {"k.#gl", "K"}, {"bo-2024.dgl", "BO"}, {"x.t01", "T"}, {"w.wzo", "W"}},
                 "1,dane24\r\n1,DANE23\r\n8,dane24\r\n2,INNE\r\n"},
        YearCase{"VJC", R"(D:\Vomar\VJC)",
                 {{R"(druki\a.txt)", "A"}, {R"(druki\wzory.txt)", kLarge}, {R"(setup\s.ini)", "S"},
                  {"k.#jc", "K"}, {"bo.djc", "BO"}, {"mag1.tjc", "M"}, {"w.wzo", "W"}},
                 "1,dane24\r\n1,DANE23\r\n2,INNE\r\n"}),
    [](const ::testing::TestParamInfo<YearCase>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace reltest
