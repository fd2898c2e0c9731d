// A disk that fills up during a move, as the host's kernel stops a write at a file size limit.
#include "FileOpsFixture.h"
#include "platform/errors/Errors.h"
#include "support/FileSizeLimit.h"

using fileops::XferFile;
using fileopstest::FileOpsTest;
using fileopstest::Pattern;

namespace {

// A real limit on the target's size: the host's copy stops short at it, and the next copy fails.
// That is a full disk, raised, with the partial target left; not the end of the source.
TEST_F(FileOpsTest, AFullDiskAfterAShortCopyIsRaisedNotTakenForTheEnd) {
  const std::string content = Pattern(120000);
  drives.WriteFile("C:\\s.bin", content);
  int error = 0;
  {
    testsupport::FileSizeLimit limit(75000);
    if (!limit.Set()) GTEST_SKIP() << "the file size limit cannot be set";
    try {
      XferFile(fs, r, fileops::kMove, "C:\\s.bin", "D:\\t.bin");
    } catch (const platform::IoError& e) {
      error = e.code();
    }
  }
  EXPECT_EQ(error, platform::kDiskFull);
  EXPECT_EQ(drives.ReadFile("D:\\t.bin"), content.substr(0, 75000));
  EXPECT_EQ(drives.ReadFile("C:\\s.bin"), content);
  EXPECT_TRUE(r.statuses.empty());
}

}  // namespace
