/*
 * Tests MoveAside, which renames a file or folder to its own path plus the first free two-letter
 * suffix from -aa to -zz and returns the new path, or returns an empty string when nothing is
 * moved. A FaultyFileSystem wraps the fixture's fs, either to count Rename calls or to refuse
 * them. The Recorder r collects events and logs, which show which refusals get reported.
 */
#include "FileOpsFixture.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/text/Format.h"

using fileops::MoveAside;
using fileopstest::FileOpsTest;
using fileopstest::Tree;
using platform::FsCall;

namespace {

// A path that is not there returns an empty string without a single Rename.
TEST_F(FileOpsTest, MoveAsideOfNothingDoesNothing) {
  platform::FaultyFileSystem counting(fs);
  EXPECT_EQ(MoveAside(counting, r, "D:\\X"), "");
  EXPECT_EQ(counting.Count(FsCall::Rename), 0);
  EXPECT_TRUE(r.events.empty());
}

TEST_F(FileOpsTest, MoveAsideTakesTheFirstFreeSuffix) {
  drives.WriteFile("D:\\X\\in.txt", "in");
  drives.MakeDirs("D:\\X-aa");
  // This file's name differs from X-ab only in letter case, yet it still blocks that suffix, so
  // the next free one is -ac.
  drives.WriteFile("D:\\x-AB", "a file takes the name too");
  EXPECT_EQ(MoveAside(fs, r, "D:\\X"), "D:\\X-ac");
  EXPECT_EQ(drives.ReadFile("D:\\X-ac\\in.txt"), "in");
  EXPECT_FALSE(drives.PathExists("D:\\X"));
  EXPECT_TRUE(r.events.empty());  // taken names are passed over silently
}

TEST_F(FileOpsTest, MoveAsideSetsAsideAFileToo) {
  drives.WriteFile("D:\\X", "file");
  EXPECT_EQ(MoveAside(fs, r, "D:\\X"), "D:\\X-aa");
  EXPECT_EQ(drives.ReadFile("D:\\X-aa"), "file");
}

TEST_F(FileOpsTest, MoveAsideAfterTheLastSuffixGivesUp) {
  drives.MakeDirs("D:\\X");
  platform::FaultyFileSystem faulty(fs);
  // Every rename answers already-exists, which counts as a taken name and is never logged.
  faulty.Fail(FsCall::Rename, "", platform::kAlreadyExists);
  EXPECT_EQ(MoveAside(faulty, r, "D:\\X"), "");
  // 26 × 26 suffixes give 676 tries, one per name from aa to zz.
  EXPECT_EQ(faulty.Count(FsCall::Rename), 676);
  EXPECT_TRUE(r.logs.empty());
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>{"D:\\X\\"});
}

class RefusedRenameTest : public FileOpsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefusedRenameTest, LogsEveryNameTriedAndKeepsTheName) {
  const int error = GetParam();
  drives.MakeDirs("D:\\X");
  platform::FaultyFileSystem faulty(fs);
  faulty.Fail(FsCall::Rename, "", error);
  EXPECT_EQ(MoveAside(faulty, r, "D:\\X"), "");
  ASSERT_EQ(r.logs.size(), 676u);
  // Each log line begins with the error number as FmtThousands writes it.
  const std::string number = platform::FmtThousands(error);
  EXPECT_EQ(r.logs[0], number + " D:\\X-aa");
  EXPECT_EQ(r.logs[1], number + " D:\\X-ab");
  // The second letter runs fastest: index 25 is -az and index 26 wraps to -ba.
  EXPECT_EQ(r.logs[25], number + " D:\\X-az");
  EXPECT_EQ(r.logs[26], number + " D:\\X-ba");
  EXPECT_EQ(r.logs[675], number + " D:\\X-zz");
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>{"D:\\X\\"});
}

INSTANTIATE_TEST_SUITE_P(Errors, RefusedRenameTest, ::testing::Values(5, 32, 1392),
                         [](const auto& info) { return "Error" + std::to_string(info.param); });

TEST_F(FileOpsTest, MoveAsideRefusedOnceGoesOnToTheNextSuffix) {
  drives.MakeDirs("D:\\X");
  platform::FaultyFileSystem faulty(fs);
  // Only the first rename is refused, so -aa is logged once and -ab is taken.
  faulty.Fail(FsCall::Rename, "", 32, 0, 1);
  EXPECT_EQ(MoveAside(faulty, r, "D:\\X"), "D:\\X-ab");
  EXPECT_EQ(r.logs, std::vector<std::string>{"32 D:\\X-aa"});
}

TEST_F(FileOpsTest, MoveAsideRefusesAPathPastItsLimit) {
  // 3 + 100 + 1 + 148 = 252 characters is the longest path taken.
  const std::string parent = "D:\\" + std::string(100, 'a');
  const std::string longest = parent + "\\" + std::string(148, 'b');
  const std::string tooLong = parent + "\\" + std::string(149, 'c');
  ASSERT_EQ(longest.size(), 252u);
  drives.MakeDirs(longest);
  drives.MakeDirs(tooLong);
  platform::FaultyFileSystem counting(fs);
  // 253 characters plus a three-character suffix would pass 255, so the path is refused before any
  // rename.
  EXPECT_EQ(MoveAside(counting, r, tooLong), "");
  EXPECT_EQ(counting.Count(FsCall::Rename), 0);
  EXPECT_TRUE(drives.PathExists(tooLong));
  EXPECT_EQ(MoveAside(counting, r, longest), longest + "-aa");
  EXPECT_TRUE(r.logs.empty());
}

}  // namespace
