/*
 * Checks CopyTree, which walks a folder tree and, by its kind, copies it to a target, moves it
 * there while removing each emptied source folder, or deletes it when given an empty target. Each
 * test builds folders on the fixture's temporary drives, runs one call, and compares the disk,
 * listed through Tree or Snapshot, with the Recorder's statuses and pumps. Parameterised tables
 * run a scenario for each kind: a missing source, a read-only file that stops the walk, dot names,
 * links out of the tree and links back into it. No test relies on the host's listing order, so
 * expectations are sorted or accept either order.
 */
#include <algorithm>

#include "FileOpsFixture.h"
#include "support/CaseName.h"

using namespace platform::literals;
using fileops::CopyTree;
using fileopstest::FileOpsTest;
using fileopstest::Pattern;
using fileopstest::Tree;

namespace {

class CopyTreeTest : public FileOpsTest {
 protected:
  // There are four folders and three files. b.txt holds 50001 bytes of Pattern, one byte past a
  // 50000-byte block, so a repeated or lost block would change its content. Empty holds nothing,
  // so it reaches the target only if folders themselves are made.
  void MakeSampleTree() {
    drives.WriteFile("C:\\Src\\a.txt", "a");
    drives.WriteFile("C:\\Src\\Sub\\b.txt", Pattern(50001));
    drives.WriteFile("C:\\Src\\Sub\\Deep\\c.txt", "");
    drives.MakeDirs("C:\\Src\\Empty");
  }
  // The tree of C:\Src as it would look moved to another place.
  static std::vector<std::string> SampleTreeAt(const std::string& root) {
    // The entries are in Tree's sorted byte order, where uppercase names such as Empty and Sub
    // precede a.txt. Each file carries its size: c.txt 0, b.txt 50001, a.txt 1.
    return {root + "\\Empty\\",         root + "\\Sub\\",
            root + "\\Sub\\Deep\\",     root + "\\Sub\\Deep\\c.txt 0",
            root + "\\Sub\\b.txt 50001", root + "\\a.txt 1"};
  }
  // Every " folder " status is followed at once by a pump.
  void ExpectPumpAfterEachFolder() {
    // Each folder status found in the event stream must be followed by another event, and that
    // event must be the pump. A folder status that is the last event fails the ASSERT.
    for (std::size_t i = 0; i < r.events.size(); ++i)
      if (r.events[i].rfind("S folder ", 0) == 0) {
        ASSERT_LT(i + 1, r.events.size());
        EXPECT_EQ(r.events[i + 1], "P") << r.events[i];
      }
  }
  // Keeps only the " folder " statuses, sorted so the comparison holds whatever order the host
  // lists the subfolders in.
  std::vector<std::string> FolderStatuses() const {
    std::vector<std::string> out;
    for (const auto& s : r.statuses)
      if (s.rfind(" folder ", 0) == 0) out.push_back(s);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(CopyTreeTest, CopyMakesEveryFolderAndKeepsTheSource) {
  MakeSampleTree();
  ASSERT_TRUE(CopyTree(fs, r, fileops::kCopy, "C:\\Src", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "D:\\Dst"), SampleTreeAt("D:\\Dst"));
  EXPECT_EQ(Tree(fs, "C:\\Src"), SampleTreeAt("C:\\Src"));
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\Sub\\b.txt"), Pattern(50001));
  // All four folders, the target itself included, are announced as they are made, and a plain copy
  // writes no log line.
  EXPECT_EQ(FolderStatuses(), std::vector<std::string>({" folder D:\\Dst", " folder D:\\Dst\\Empty",
                                                        " folder D:\\Dst\\Sub", " folder D:\\Dst\\Sub\\Deep"}));
  ExpectPumpAfterEachFolder();
  EXPECT_TRUE(r.logs.empty());
}

TEST_F(CopyTreeTest, CopyIntoExistingTreeReplacesProtectedFilesAndAnnouncesNoFolder) {
  MakeSampleTree();
  drives.WriteFile("D:\\Dst\\Sub\\b.txt", "old");
  drives.WriteFile("D:\\Dst\\a.txt", "old");
  drives.WriteFile("D:\\Dst\\other.txt", "stays");
  ASSERT_EQ(fs.SetAttributes("D:\\Dst\\Sub\\b.txt", platform::kAttrReadOnly | platform::kAttrHidden), 0);
  SetReadOnly("D:\\Dst\\a.txt");
  ASSERT_TRUE(CopyTree(fs, r, fileops::kCopy, "C:\\Src", "D:\\Dst"));
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\Sub\\b.txt"), Pattern(50001));
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\a.txt"), "a");
  EXPECT_EQ(Attributes("D:\\Dst\\Sub\\b.txt") & (platform::kAttrReadOnly | platform::kAttrHidden), 0u);
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\other.txt"), "stays");
  // D:\Dst and D:\Dst\Sub already existed through the files written above, so only Empty and
  // Sub\Deep are new and announced. other.txt, absent from the source, is left in place.
  EXPECT_EQ(FolderStatuses(), std::vector<std::string>({" folder D:\\Dst\\Empty", " folder D:\\Dst\\Sub\\Deep"}));
}

TEST_F(CopyTreeTest, MoveEmptiesAndRemovesEverySourceFolder) {
  MakeSampleTree();
  drives.MakeDirs("C:\\Keep");
  ASSERT_TRUE(CopyTree(fs, r, fileops::kMove, "C:\\Src", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "D:\\Dst"), SampleTreeAt("D:\\Dst"));
  // Only C:\Keep remains on C:, so the move removed C:\Src and every subfolder under it, the empty
  // one included.
  EXPECT_EQ(Tree(fs, "C:"), std::vector<std::string>{"C:\\Keep\\"});
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\Sub\\b.txt"), Pattern(50001));
  ExpectPumpAfterEachFolder();
}

TEST_F(CopyTreeTest, DeleteRemovesTheWholeTreeAndMakesNothing) {
  MakeSampleTree();
  drives.MakeDirs("C:\\Keep");
  const auto d = Tree(fs, "D:");
  ASSERT_TRUE(CopyTree(fs, r, fileops::kDelete, "C:\\Src", ""));
  EXPECT_EQ(Tree(fs, "C:"), std::vector<std::string>{"C:\\Keep\\"});
  // D: is unchanged, and a delete announces no folder and never pumps.
  EXPECT_EQ(Tree(fs, "D:"), d);
  EXPECT_TRUE(FolderStatuses().empty());
  EXPECT_EQ(r.pumps, 0);
}

// A folder with the read-only attribute is not removed, as on Windows: the delete answers false
// there, with what it held gone, and its parent stays too.
TEST_F(CopyTreeTest, DeleteStopsAtAReadOnlyFolder) {
  if (testsupport::UnderWine()) GTEST_SKIP() << "Wine differs from Windows here: it removes a read-only folder";
  MakeSampleTree();
  drives.WriteFile("C:\\Src\\Empty\\x.txt", "x");
  SetReadOnly("C:\\Src\\Empty");
  EXPECT_FALSE(CopyTree(fs, r, fileops::kDelete, "C:\\Src", ""));
  EXPECT_TRUE(drives.PathExists("C:\\Src\\Empty"));
  EXPECT_FALSE(drives.PathExists("C:\\Src\\Empty\\x.txt"));
}

// Each row is one kind run on a source that does not exist. Copy and move still make the target
// and answer true; delete, with an empty target, makes nothing.
struct MissingCase {
  const char* name;
  int kind;
  const char* target;
  std::vector<std::string> after;  // the tree of D: afterwards
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingSourceTest : public CopyTreeTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSourceTest, AnswersTrueHavingMadeOnlyTheTarget) {
  const MissingCase& c = GetParam();
  ASSERT_TRUE(CopyTree(fs, r, c.kind, "C:\\Missing", c.target));
  EXPECT_EQ(Tree(fs, "D:"), c.after);
  EXPECT_TRUE(Tree(fs, "C:").empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingSourceTest,
                         ::testing::Values(MissingCase{"Copy", fileops::kCopy, "D:\\Dst", {"D:\\Dst\\"}},
                                           MissingCase{"Move", fileops::kMove, "D:\\Dst", {"D:\\Dst\\"}},
                                           MissingCase{"Delete", fileops::kDelete, "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stopping at the first failure ----

struct StopCase {
  const char* name;
  int kind;
  const char* statusHead;  // followed by the read-only file's path
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public CopyTreeTest, public ::testing::WithParamInterface<StopCase> {};

// Six writable files surround the read-only f4 in Sub. Which of them the walk reaches before f4
// depends on the host's listing, so the test accepts any of them and checks only that what was
// reported matches the disk.
TEST_P(StopTest, StopsAtReadOnlyFileLeavingWhatWasDone) {
  const StopCase& c = GetParam();
  const std::vector<std::string> others = {"Sub\\f1.txt", "Sub\\f2.txt", "Sub\\f3.txt",
                                           "Sub\\f5.txt", "Sub\\f6.txt", "Sub\\Deep\\d.txt"};
  for (const auto& n : others) drives.WriteFile("C:\\Src\\" + n, n);
  drives.WriteFile("C:\\Src\\Sub\\f4.txt", "f4");
  SetReadOnly("C:\\Src\\Sub\\f4.txt");
  const std::string target = c.kind == fileops::kDelete ? "" : "D:\\Dst";

  EXPECT_FALSE(CopyTree(fs, r, c.kind, "C:\\Src", target));
  EXPECT_EQ(r.LastStatus(), platform::Utf8ToCp1250(c.statusHead) + "C:\\Src\\Sub\\f4.txt");
  EXPECT_EQ(drives.ReadFile("C:\\Src\\Sub\\f4.txt"), "f4");
  EXPECT_FALSE(drives.PathExists("D:\\Dst\\Sub\\f4.txt"));

  // Whatever was reported done is done, and nothing else was touched after the failure.
  std::size_t reportedCount = 0;
  for (const auto& n : others) {
    const std::string src = "C:\\Src\\" + n;
    // A file counts as reported when some status names its source path followed by a space, or
    // ends with that path.
    const bool reported = std::any_of(r.statuses.begin(), r.statuses.end(), [&](const std::string& s) {
      return s.find(src + " ") != std::string::npos || s.ends_with(src);
    });
    reportedCount += reported;
    // Copy keeps every source file, while move and delete keep exactly the files they did not
    // report. For copy and move, the target holds exactly the reported files.
    EXPECT_EQ(drives.PathExists(src), !reported || c.kind == fileops::kCopy) << n;
    if (c.kind != fileops::kDelete) {
      EXPECT_EQ(drives.PathExists("D:\\Dst\\" + n), reported) << n;
    }
  }
  // Apart from folder statuses there is one status per reported file, plus the failure. For
  // example, if f1, f2 and f3 were reached before f4, three files are reported and there are four
  // non-folder statuses.
  EXPECT_EQ(r.statuses.size() - FolderStatuses().size(), reportedCount + 1);
}

// Deleting the read-only file reports that it cannot be deleted. A move or a copy reports that it
// cannot be read.
INSTANTIATE_TEST_SUITE_P(Kinds, StopTest,
                         ::testing::Values(StopCase{"Delete", fileops::kDelete, " nie mogę skasować "},
                                           StopCase{"Move", fileops::kMove, " nie mogę odczytać "},
                                           StopCase{"Copy", fileops::kCopy, " nie mogę odczytać "}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- dot names ----

class DotNameTest : public CopyTreeTest, public ::testing::WithParamInterface<int> {};

TEST_P(DotNameTest, AreLeftAloneAndKeepTheirFolder) {
  const int kind = GetParam();
  drives.WriteFile("C:\\Src\\a.txt", "a");
  drives.WriteFile("C:\\Src\\.keep", "k");
  drives.WriteFile("C:\\Src\\.dir\\x.txt", "x");
  const bool result = CopyTree(fs, r, kind, "C:\\Src", kind == fileops::kDelete ? "" : "D:\\Dst");

  // Only the copy answers true. A move or delete still moves or removes a.txt, but leaves .keep
  // and .dir with its file in C:\Src, and answers false.
  EXPECT_EQ(result, kind == fileops::kCopy);
  EXPECT_EQ(Tree(fs, "C:\\Src"), kind == fileops::kCopy
                                     ? std::vector<std::string>({"C:\\Src\\.dir\\", "C:\\Src\\.dir\\x.txt 1",
                                                                 "C:\\Src\\.keep 1", "C:\\Src\\a.txt 1"})
                                     : std::vector<std::string>({"C:\\Src\\.dir\\", "C:\\Src\\.dir\\x.txt 1",
                                                                 "C:\\Src\\.keep 1"}));
  const auto expected = kind == fileops::kDelete ? std::vector<std::string>{}
                                                 : std::vector<std::string>({"D:\\Dst\\", "D:\\Dst\\a.txt 1"});
  EXPECT_EQ(Tree(fs, "D:"), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DotNameTest,
                         ::testing::Values(int(fileops::kCopy), int(fileops::kMove), int(fileops::kDelete)),
                         [](const auto& info) {
                           // Case names come from the kind's numeric value: 0 is shown as Delete,
                           // 1 as Copy, and any other value as Move.
                           return std::string(info.param == 0 ? "Delete" : info.param == 1 ? "Copy" : "Move");
                         });

// ---- links to folders ----

constexpr const char* kNoLinks = "Wine differs from Windows here: it makes no link to a folder";

// Delete and move would reach files outside the tree through a link, at any depth, the walk's own
// folder included: a delete removes the link itself, a move stops at it, naming it.
struct LinkCase {
  // what names the case and result is CopyTree's expected answer. left describes C: afterwards
  // without C:\Outside, which the test adds to every expectation.
  const char* what;
  int kind;
  std::string link;  // the link to C:\Outside
  std::string source;
  bool result;
  testsupport::Tree left;  // C: afterwards, beside the untouched C:\Outside
  std::string status;      // shown on the way
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class LinkTest : public CopyTreeTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, DeleteAndMoveNeverGoThroughALink) {
  const LinkCase& c = GetParam();
  drives.WriteFile("C:\\Src\\a.txt", "a");
  drives.WriteFile("C:\\Outside\\umowy\\umowa1.doc", "u");
  drives.WriteFile("C:\\Outside\\cennik.xls", "c");
  drives.MakeDirs("C:\\Src\\Sub");
  // LinkFolder fails where the host makes no link to a folder, and the test is then skipped. A
  // link it does make must carry the reparse attribute.
  if (!drives.LinkFolder(c.link, "C:\\Outside")) GTEST_SKIP() << kNoLinks;
  ASSERT_TRUE(Attributes(c.link) & platform::kAttrReparse);

  EXPECT_EQ(CopyTree(fs, r, c.kind, c.source, c.kind == fileops::kDelete ? "" : "D:\\Dst"), c.result);
  testsupport::Tree expected = c.left;
  expected.insert({{"Outside", "<dir>"}, {"Outside/cennik.xls", "c"}, {"Outside/umowy", "<dir>"},
                   {"Outside/umowy/umowa1.doc", "u"}});
  // A move stops at the link; the file beside its folder went before it when the host listed it first.
  if (c.kind == fileops::kMove && drives.PathExists("D:\\Dst\\a.txt")) expected.erase("Src/a.txt");
  EXPECT_EQ(drives.Snapshot("C:"), expected);
  // The case's status, passed through Utf8ToCp1250 as the reporter receives it, must be among the
  // recorded statuses.
  EXPECT_NE(std::find(r.statuses.begin(), r.statuses.end(), platform::Utf8ToCp1250(c.status)), r.statuses.end())
      << c.status;
  // Neither the link nor anything behind it reaches the target, not even as a folder.
  EXPECT_FALSE(drives.PathExists("D:\\Dst\\Link"));
  EXPECT_FALSE(drives.PathExists("D:\\Dst\\umowy"));
}

// Deleting C:\Src removes everything in it, link included, and answers true. Starting at the link
// C:\Unpack, only that link goes and C:\Src stays whole. Both moves answer false and leave the
// link in place: inside C:\Src, with Sub and the link kept; at C:\Unpack, with C:\Src untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkTest,
    ::testing::Values(
        LinkCase{"DeleteRemovesALinkInside", fileops::kDelete, "C:\\Src\\Sub\\Link", "C:\\Src", true, {},
                 " skasowany C:\\Src\\Sub\\Link"},
        LinkCase{"DeleteRemovesTheLinkItStartsAt", fileops::kDelete, "C:\\Unpack", "C:\\Unpack", true,
                 {{"Src", "<dir>"}, {"Src/Sub", "<dir>"}, {"Src/a.txt", "a"}}, " skasowany C:\\Unpack"},
        LinkCase{"MoveStopsAtALinkInside", fileops::kMove, "C:\\Src\\Sub\\Link", "C:\\Src", false,
                 {{"Src", "<dir>"}, {"Src/Sub", "<dir>"}, {"Src/Sub/Link", "<dir>"}, {"Src/a.txt", "a"}},
                 " nie przenoszę linku do folderu C:\\Src\\Sub\\Link"},
        LinkCase{"MoveStopsAtTheLinkItStartsAt", fileops::kMove, "C:\\Unpack", "C:\\Unpack", false,
                 {{"Src", "<dir>"}, {"Src/Sub", "<dir>"}, {"Src/a.txt", "a"}, {"Unpack", "<dir>"}},
                 " nie przenoszę linku do folderu C:\\Unpack"}),
    [](const auto& info) { return std::string(info.param.what); });

// A copy takes what a link shows, as Windows does: no file of the tree is left out.
TEST_F(CopyTreeTest, CopyEntersALinkAndLeavesItsFolderAlone) {
  drives.WriteFile("C:\\Src\\a.txt", "a");
  drives.WriteFile("C:\\Outside\\precious.txt", "p");
  drives.WriteFile("C:\\Outside\\Inner\\deep.txt", "dd");
  if (!drives.LinkFolder("C:\\Src\\Link", "C:\\Outside")) GTEST_SKIP() << kNoLinks;

  EXPECT_TRUE(CopyTree(fs, r, fileops::kCopy, "C:\\Src", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "D:\\Dst"),
            (std::vector<std::string>{"D:\\Dst\\Link\\", "D:\\Dst\\Link\\Inner\\",
                                      "D:\\Dst\\Link\\Inner\\deep.txt 2", "D:\\Dst\\Link\\precious.txt 1",
                                      "D:\\Dst\\a.txt 1"}));
  // The copy holds Outside's files in a plain folder without the reparse attribute. The source
  // link and the folder it leads to stay as they were.
  EXPECT_EQ(Attributes("D:\\Dst\\Link") & platform::kAttrReparse, 0u) << "the copy is a folder of its own";
  EXPECT_EQ(drives.ReadFile("C:\\Outside\\precious.txt"), "p");
  EXPECT_TRUE(Attributes("C:\\Src\\Link") & platform::kAttrReparse);
}

struct LoopCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> links;  // link, folder it leads to
  std::vector<std::string> copied;                        // the tree under D:\Dst
  // source defaults to C:\Src. copied lists the entries expected under D:\Dst beyond the four
  // every case shares.
  std::string source = "C:\\Src";
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.what; }

class LinkLoopTest : public CopyTreeTest, public ::testing::WithParamInterface<LoopCase> {};

// A link back to a folder being walked is not entered again; every other link is.
TEST_P(LinkLoopTest, CopyEnds) {
  drives.WriteFile("C:\\Src\\a.txt", "a");
  drives.WriteFile("C:\\Src\\A\\x.txt", "xx");
  drives.MakeDirs("C:\\Src\\B");
  for (const auto& [link, target] : GetParam().links)
    if (!drives.LinkFolder(link, target)) GTEST_SKIP() << kNoLinks;

  // Answering true shows the walk ended. The expected tree is the shared base plus the case's
  // extras, sorted as Tree sorts.
  EXPECT_TRUE(CopyTree(fs, r, fileops::kCopy, GetParam().source, "D:\\Dst"));
  std::vector<std::string> expected{"D:\\Dst\\A\\", "D:\\Dst\\A\\x.txt 2", "D:\\Dst\\B\\",
                                    "D:\\Dst\\a.txt 1"};
  expected.insert(expected.end(), GetParam().copied.begin(), GetParam().copied.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree(fs, "D:\\Dst"), expected);
}

// Up and Self lead to folders being walked and leave no entry at all, not even an empty folder.
// The E: row names the tree through the letter the fixture maps onto C:'s folder and ends the
// same. With both links, A\ToB copies B but not B's ToA, since A is then being walked, and B\ToA
// copies A with x.txt but not A's ToB.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkLoopTest,
    ::testing::Values(
        LoopCase{"to the top of the tree", {{"C:\\Src\\A\\Up", "C:\\Src"}}, {}},
        LoopCase{"to its own folder", {{"C:\\Src\\A\\Self", "C:\\Src\\A"}}, {}},
        // E: is C:'s folder under another letter: the same folder, whatever its path.
        LoopCase{"to the top, the tree named through another drive letter",
                 {{"C:\\Src\\A\\Up", "C:\\Src"}}, {}, "E:\\Src"},
        LoopCase{"to a folder beside it, copied twice", {{"C:\\Src\\B\\ToA", "C:\\Src\\A"}},
                 {"D:\\Dst\\B\\ToA\\", "D:\\Dst\\B\\ToA\\x.txt 2"}},
        LoopCase{"two folders leading to each other",
                 {{"C:\\Src\\A\\ToB", "C:\\Src\\B"}, {"C:\\Src\\B\\ToA", "C:\\Src\\A"}},
                 {"D:\\Dst\\A\\ToB\\", "D:\\Dst\\B\\ToA\\", "D:\\Dst\\B\\ToA\\x.txt 2"}}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

}  // namespace
