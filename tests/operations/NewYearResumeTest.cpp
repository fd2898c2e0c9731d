// A new year that an earlier run left unfinished - stopped between the renames of the list, after
// the list was rewritten, or while copying - is finished by the next run of the same new year,
// which then leaves what one uninterrupted run leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileops/FileOps.h"
#include "operations/NewYearWindow.h"
#include "operations/UnfinishedMark.h"
#include "platform/errors/Errors.h"

using namespace platform::literals;
using namespace nytest;
using platform::FsCall;

namespace {

class NewYearResume : public NewYearOnWindow {
 protected:
  void OldYear() {
    Write(std::string(kOld) + "\\druki\\a.txt", "A");
    Write(std::string(kOld) + "\\k.#gl", "K");
    Write(std::string(kOld) + "\\w.wzo", "W");
  }
  std::string Finishing() const { return "dokańczam otwieranie nowego roku   "_w + kNew; }
};

// ---- each state an earlier run can leave ----

struct LeftOver {
  const char* what;
  std::vector<std::pair<std::string, std::string>> disk;  // Windows path -> bytes, "<dir>" for a folder
  std::string list;                                       // the folder list afterwards
  std::string backup;                                     // its backup afterwards
  Lines said;                                             // log lines between the heading and the prompt
};
void PrintTo(const LeftOver& c, std::ostream* os) { *os << c.what; }

class NewYearLeftOver : public NewYearResume, public ::testing::WithParamInterface<LeftOver> {};

TEST_P(NewYearLeftOver, NextRunFinishesItAsOneRunWould) {
  const LeftOver& l = GetParam();
  OldYear();
  for (const auto& [path, bytes] : l.disk)
    if (bytes == "<dir>")
      drives.MakeDirs(Utf8(path));
    else
      Write(path, bytes);
  const Tree oldYear = Snapshot(kOld);
  Choose("VGL", "VGL", "dane23");
  Go();

  EXPECT_EQ(Logged(), Plus(Plus(Heading("VGL"), l.said), {P(kSuccess)}));
  EXPECT_EQ(Read(kList), l.list);
  EXPECT_EQ(Read(kBak), l.backup);
  EXPECT_FALSE(There(kNewList));
  EXPECT_EQ(Snapshot(kNew), kNewYear);  // the mark is gone too
  EXPECT_EQ(Snapshot(kOld), oldYear);
  EXPECT_TRUE(reports.empty());
}

const std::string kSwapped = "dokańczam poprawianie   #\\#.#"_w;
const std::string kFinishing = "dokańczam otwieranie nowego roku   "_w + kNew;

INSTANTIATE_TEST_SUITE_P(
    Table, NewYearLeftOver,
    ::testing::Values(
        LeftOver{"NothingYet_BackupOfAnEarlierYearReplaced",
                 {{kList, kOldList}, {kBak, "stara kopia"}}, kDoneList, kOldList, {}},
        LeftOver{"PartOfTheNewListWritten",
                 {{kList, kOldList}, {kNewList, "1,dane24\r\n1,DA"}}, kDoneList, kOldList, {}},
        LeftOver{"StoppedBetweenTheRenames", {{kNewList, kDoneList}, {kBak, kOldList}}, kDoneList, kOldList,
                 {kSwapped, kFinishing}},
        LeftOver{"ListRewrittenNoFolder", {{kList, kDoneList}, {kBak, kOldList}}, kDoneList, kOldList,
                 {kFinishing}},
        // The accounting program may write the list in capitals before the new year is finished.
        LeftOver{"ListRewrittenThenInCapitals",
                 {{kList, "1,DANE24\r\n1,DANE23\r\n8,DANE24\r\n2,INNE\r\n"}, {kBak, kOldList}},
                 "1,DANE24\r\n1,DANE23\r\n8,DANE24\r\n2,INNE\r\n", kOldList, {kFinishing}},
        LeftOver{"EmptyFolderNotYetMarked", {{kList, kDoneList}, {kBak, kOldList}, {kNew, "<dir>"}}, kDoneList,
                 kOldList, {kFinishing}},
        LeftOver{"MarkedFolderHalfCopied",
                 {{kList, kDoneList}, {kBak, kOldList}, {kMark, ""}, {std::string(kNew) + "\\k.#gl", ""},
                  {std::string(kNew) + "\\druki\\a.txt", "A"}},
                 kDoneList, kOldList, {kFinishing}},
        // A list put back by hand over a marked folder is rewritten once more.
        LeftOver{"MarkedFolderListPutBack", {{kList, kOldList}, {kBak, "stara kopia"}, {kMark, ""}}, kDoneList,
                 kOldList, {kFinishing}}),
    [](const ::testing::TestParamInfo<LeftOver>& info) { return std::string(info.param.what); });

// ---- what stops it, and what is kept for the next run ----

TEST_F(NewYearResume, SwapThatCannotBeFinishedStopsAndKeepsBothFiles) {
  OldYear();
  Write(kNewList, kDoneList);
  Write(kBak, kOldList);
  fs.Fail(FsCall::Rename, R"(\#\##)", platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {kSwapped, P("nie mogę poprawić   #\\#.#"_w)}));
  EXPECT_EQ(Read(kNewList), kDoneList);
  EXPECT_EQ(Read(kBak), kOldList);
  EXPECT_FALSE(There(kList));
  EXPECT_FALSE(There(kNew));
}

TEST_F(NewYearResume, FailedCopyKeepsTheHiddenMarkAndTheNextRunFinishes) {
  OldYear();
  Write(kList, kOldList);
  fs.Fail(FsCall::Open, R"(dane23\k.#gl)", platform::kSharingViolation);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged().back(), P(kWithErrors));
  uint32_t attr = 0;
  ASSERT_EQ(posix.GetAttributes(kMark, attr), 0);
  EXPECT_TRUE(attr & platform::kAttrHidden);

  fs.Clear();
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {kFinishing, P(kSuccess)}));
  EXPECT_EQ(Snapshot(kNew), kNewYear);
  EXPECT_EQ(Read(kList), kDoneList);
  EXPECT_EQ(Read(kBak), kOldList);
}

TEST_F(NewYearResume, MarkThatCannotBeMadeStopsBeforeTheCopiesAndTheNextRunFinishes) {
  OldYear();
  Write(kList, kOldList);
  fs.Fail(FsCall::Open, operations::kUnfinishedMark, platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {P("nie mogę założyć   "_w + kMark)}));
  EXPECT_EQ(Snapshot(kNew), Tree{});
  EXPECT_TRUE(There(kNew));

  fs.Clear();
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {kFinishing, P(kSuccess)}));
  EXPECT_EQ(Snapshot(kNew), kNewYear);
  EXPECT_EQ(Read(kList), kDoneList);
}

TEST_F(NewYearResume, MarkThatCannotBeErasedIsNamedAndTheEndSaysSo) {
  OldYear();
  Write(kList, kOldList);
  fs.Fail(FsCall::Erase, operations::kUnfinishedMark, platform::kAccessDenied);
  Choose("VGL", "VGL", "dane23");
  Go();
  EXPECT_EQ(Logged(), Plus(Heading("VGL"), {"", ">>> nie mogę skasować   "_w + kMark + " <<<", "", P(kWithErrors)}));
  EXPECT_TRUE(There(kMark));
}

// The mark's name is one that nothing takes for a data file: no mask of any new year, of the data
// folder list or of the tidy matches it, and the folder walks leave it where it is.
TEST_F(NewYearResume, MarkIsTakenByNoMaskAndNoFolderWalk) {
  const std::string folder = std::string(kOld) + "\\druki";
  Write(folder + "\\" + operations::kUnfinishedMark, "");
  for (const char* mask : {"*.#gl", "!gl!.0*", "!gl!.1*", "*.t*", "*.wzo", "*.#gq", "!gq!.0*", "!gq!.1*", "*.pgq",
                           "*.#jc", "!jc!.0*", "!jc!.1*", "*.dos", "*.odb", "*.rjc", "mag*.tjc", "zle*.tjc",
                           "*.yjc", "*.brr", "*.?GL", "*.?GQ", "*.?JC", "*.?NP", "*.?DY", "*.?DU", "*.?LM",
                           "*.?BN", "*.?QE", "*.b*", "*.d*"}) {
    int err = 0;
    EXPECT_EQ(fs.Find(folder + "\\" + mask, platform::kFilterAny, err), nullptr) << mask;
  }
  ASSERT_TRUE(fileops::CopyTree(fs, fin.ctx().log, fileops::kCopy, kOld, kNew));
  EXPECT_EQ(Snapshot(kNew), (Tree{{"druki", "<dir>"}}));
}

}  // namespace
