/*
 * Tests ProbeAccess, which makes the missing folders of a path and then makes and removes a probe
 * folder named !--!--! inside it. It returns true when access is denied and false when the probe
 * could be made and removed. A FaultyFileSystem counts MakeDir and RemoveDir calls or fails the
 * probe's removal.
 */
#include "FileOpsFixture.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"

using fileops::ProbeAccess;
using fileopstest::FileOpsTest;
using fileopstest::Tree;
using platform::FsCall;

namespace {

TEST_F(FileOpsTest, ProbeMakesTheMissingFoldersAndLeavesNoProbe) {
  drives.MakeDirs("C:\\A");
  platform::FaultyFileSystem counting(fs);
  EXPECT_FALSE(ProbeAccess(counting, r, "C:\\A\\B\\C\\"));
  EXPECT_EQ(Tree(fs, "C:"), std::vector<std::string>({"C:\\A\\", "C:\\A\\B\\", "C:\\A\\B\\C\\"}));
  // C:\A, C:\A\B, C:\A\B\C and the probe; never the root.
  EXPECT_EQ(counting.Count(FsCall::MakeDir), 4);
  EXPECT_EQ(counting.Count(FsCall::RemoveDir), 1);
  EXPECT_TRUE(r.events.empty());
}

TEST_F(FileOpsTest, ProbeOfTheDriveRootMakesOnlyTheProbe) {
  platform::FaultyFileSystem counting(fs);
  EXPECT_FALSE(ProbeAccess(counting, r, "C:\\"));
  EXPECT_EQ(counting.Count(FsCall::MakeDir), 1);
  EXPECT_TRUE(Tree(fs, "C:").empty());
}

TEST_F(FileOpsTest, ProbeDeniedWhenTheProbeFolderIsThereAlready) {
  // A probe name that is already taken counts as denied.
  drives.MakeDirs("C:\\A\\!--!--!");
  EXPECT_TRUE(ProbeAccess(fs, r, "C:\\A\\"));
  EXPECT_TRUE(drives.PathExists("C:\\A\\!--!--!"));  // not ours to remove
}

TEST_F(FileOpsTest, ProbeDeniedInAFolderThatTakesNoEntries) {
  drives.MakeDirs("C:\\A");
  if (!TakeWriteAccess("C:\\A")) GTEST_SKIP() << "Wine differs from Windows here: it keeps no folder from its user";
  EXPECT_TRUE(ProbeAccess(fs, r, "C:\\A\\"));
  // B is never made under the closed folder, so a deeper path is denied too.
  EXPECT_TRUE(ProbeAccess(fs, r, "C:\\A\\B\\"));
  EXPECT_EQ(Tree(fs, "C:"), std::vector<std::string>{"C:\\A\\"});
}

TEST_F(FileOpsTest, ProbeThatCannotBeRemovedRaises) {
  platform::FaultyFileSystem faulty(fs);
  // The path part matches only the probe, so its failed removal raises an IoError instead of
  // returning.
  faulty.Fail(FsCall::RemoveDir, "!--!--!", platform::kAccessDenied);
  try {
    ProbeAccess(faulty, r, "C:\\A\\");
    ADD_FAILURE() << "no error raised";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.code(), platform::kAccessDenied);
  }
}

TEST_F(FileOpsTest, ProbeRefusesAPathPastItsLimitWithoutMakingAnything) {
  // 3 + 100 + 1 + 150 + 1 = 255 characters is the longest path taken.
  const std::string longest = "C:\\" + std::string(100, 'a') + "\\" + std::string(150, 'b') + "\\";
  ASSERT_EQ(longest.size(), 255u);
  const std::string tooLong = "C:\\" + std::string(100, 'a') + "\\" + std::string(151, 'b') + "\\";
  platform::FaultyFileSystem counting(fs);
  // A path of 256 characters is denied without a single MakeDir.
  EXPECT_TRUE(ProbeAccess(counting, r, tooLong));
  EXPECT_EQ(counting.Count(FsCall::MakeDir), 0);
  EXPECT_TRUE(Tree(fs, "C:").empty());

  // The longest path is taken; a folder is made only up to 248 characters, so its last folder and
  // the probe are not, which denies access.
  EXPECT_TRUE(ProbeAccess(counting, r, longest));
  EXPECT_TRUE(drives.PathExists("C:\\" + std::string(100, 'a')));
  const bool wine = testsupport::UnderWine();
  if (wine) std::printf("Wine differs from Windows here: it makes a folder up to the whole path limit\n");
  EXPECT_EQ(drives.PathExists("C:\\" + std::string(100, 'a') + "\\" + std::string(150, 'b')), wine);
}

}  // namespace
