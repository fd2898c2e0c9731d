/*
 * Checks CopyMask, which copies or moves the plain files of one folder whose names fit a mask into
 * a target folder, reporting through the fixture's Recorder. The shared SetUp gives C:\Src five
 * entries, of which only a.wzo and B.WZO are plain matches, so each test can tell mask, case, dot
 * names and folders apart. A missing target folder is made and announced with a " folder " status
 * followed by a pump. The walk stops at its first failing file and answers false.
 */
#include "FileOpsFixture.h"

using namespace platform::literals;
using fileops::CopyMask;
using fileopstest::FileOpsTest;
using fileopstest::Tree;

namespace {

class CopyMaskTest : public FileOpsTest {
 protected:
  void SetUp() override {
    drives.WriteFile("C:\\Src\\a.wzo", "a");
    drives.WriteFile("C:\\Src\\B.WZO", "bb");
    drives.WriteFile("C:\\Src\\c.txt", "ccc");
    drives.WriteFile("C:\\Src\\.e.wzo", "e");         // dot names are skipped
    drives.WriteFile("C:\\Src\\Dir.wzo\\in.wzo", "i");  // a matching folder is not entered
  }
};

TEST_F(CopyMaskTest, CopiesMatchingPlainFilesIntoAFolderItMakes) {
  ASSERT_TRUE(CopyMask(fs, r, fileops::kCopy, "C:\\Src", "*.wzo", "D:\\Dst"));
  // The mask matches regardless of case. Tree sorts by byte value, so B.WZO (2 bytes) precedes
  // a.wzo (1 byte). The six entries still under C:\Src, counting Dir.wzo and its file, show that a
  // copy leaves the source whole.
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>({"D:\\Dst\\", "D:\\Dst\\B.WZO 2", "D:\\Dst\\a.wzo 1"}));
  EXPECT_EQ(Tree(fs, "C:\\Src").size(), 6u);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events[0], "S folder D:\\Dst");
  EXPECT_EQ(r.events[1], "P");
  EXPECT_TRUE(r.logs.empty());
}

TEST_F(CopyMaskTest, MaskMatchingNothingStillMakesTheTarget) {
  ASSERT_TRUE(CopyMask(fs, r, fileops::kCopy, "C:\\Src", "*.xyz", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>{"D:\\Dst\\"});
  EXPECT_EQ(r.statuses, std::vector<std::string>{" folder D:\\Dst"});
}

TEST_F(CopyMaskTest, ReplacesProtectedFilesOfAnExistingFolder) {
  drives.WriteFile("D:\\Dst\\a.wzo", "old");
  ASSERT_EQ(fs.SetAttributes("D:\\Dst\\a.wzo", platform::kAttrReadOnly | platform::kAttrSystem), 0);
  ASSERT_TRUE(CopyMask(fs, r, fileops::kCopy, "C:\\Src", "*.wzo", "D:\\Dst"));
  EXPECT_EQ(drives.ReadFile("D:\\Dst\\a.wzo"), "a");
  EXPECT_EQ(Attributes("D:\\Dst\\a.wzo") & (platform::kAttrReadOnly | platform::kAttrSystem), 0u);
}

TEST_F(CopyMaskTest, MissingSourceFolderIsNothingToDo) {
  drives.MakeDirs("D:\\Dst");
  ASSERT_TRUE(CopyMask(fs, r, fileops::kCopy, "C:\\Missing", "*.wzo", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>{"D:\\Dst\\"});
  EXPECT_TRUE(r.statuses.empty());  // the target existed: no folder announced
}

TEST_F(CopyMaskTest, StopsAtTheFirstFileThatFails) {
  SetReadOnly("C:\\Src\\a.wzo");
  SetReadOnly("C:\\Src\\B.WZO");
  EXPECT_FALSE(CopyMask(fs, r, fileops::kCopy, "C:\\Src", "*.wzo", "D:\\Dst"));
  // Only one of the two was tried.
  ASSERT_EQ(r.statuses.size(), 2u);
  // The host may list either file first, so the status after the folder announcement may name
  // either one.
  EXPECT_TRUE(r.statuses[1] == " nie mogę odczytać C:\\Src\\a.wzo"_w ||
              r.statuses[1] == " nie mogę odczytać C:\\Src\\B.WZO"_w)
      << r.statuses[1];
}

// The target's missing parent is not made. No folder status appears, and creating the first file
// in it is the step that fails.
TEST_F(CopyMaskTest, TargetWhoseParentIsMissingFailsAtTheFirstFile) {
  EXPECT_FALSE(CopyMask(fs, r, fileops::kCopy, "C:\\Src", "a.wzo", "D:\\No\\Dst"));
  EXPECT_EQ(r.statuses, std::vector<std::string>{" nie mogę założyć D:\\No\\Dst\\a.wzo"_w});
  EXPECT_TRUE(Tree(fs, "D:").empty());
}

TEST_F(CopyMaskTest, MoveTakesOnlyTheMatchingFiles) {
  ASSERT_TRUE(CopyMask(fs, r, fileops::kMove, "C:\\Src", "*.wzo", "D:\\Dst"));
  EXPECT_EQ(Tree(fs, "C:\\Src"), std::vector<std::string>({"C:\\Src\\.e.wzo 1", "C:\\Src\\Dir.wzo\\",
                                                           "C:\\Src\\Dir.wzo\\in.wzo 1", "C:\\Src\\c.txt 3"}));
  EXPECT_EQ(Tree(fs, "D:"), std::vector<std::string>({"D:\\Dst\\", "D:\\Dst\\B.WZO 2", "D:\\Dst\\a.wzo 1"}));
}

}  // namespace
