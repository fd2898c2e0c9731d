/*
 * Checks FaultyFileSystem, which passes each call to the wrapped file system unless a rule set
 * with Fail matches the call's kind and path; it then answers with the rule's error, and the disk
 * stays as it was. A rule skips some matching calls and then fails some, and Count tallies every
 * call of a kind. File calls match the path their file was opened with, and a block copy is
 * matched and counted as the reads and writes it stands for.
 */
#include <limits>
#include <vector>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/text/TextFile.h"
#include "support/HostFileSystem.h"

using namespace platform;

class FaultyTest : public FileSystemTest {
 protected:
  FaultyFileSystem faulty_{fs_};
};

TEST_F(FaultyTest, FailsTheChosenCallByPathAfterSkipForTimes) {
  drives_.MakeDirs("C:\\Veks");
  // The path match ignores case and takes any path containing the text. Only matching calls use up
  // the skip of 1 and then the 2 failures, so Inny passes without counting toward either.
  faulty_.Fail(FsCall::MakeDir, "kosz", kAccessDenied, 1, 2);
  EXPECT_EQ(faulty_.MakeDir("C:\\Veks\\Inny"), 0);      // path does not match
  EXPECT_EQ(faulty_.MakeDir("C:\\Veks\\KOSZ-aa"), 0);   // skipped
  EXPECT_EQ(faulty_.MakeDir("C:\\Veks\\Kosz-ab"), kAccessDenied);
  EXPECT_EQ(faulty_.MakeDir("C:\\Veks\\Kosz-ac"), kAccessDenied);
  EXPECT_EQ(faulty_.MakeDir("C:\\Veks\\Kosz-ad"), 0);   // times used up
  EXPECT_FALSE(drives_.PathExists("C:\\Veks\\Kosz-ab"));
  EXPECT_TRUE(drives_.PathExists("C:\\Veks\\Kosz-ad"));
  // Count includes the unmatched, skipped and failed calls alike, five in all.
  EXPECT_EQ(faulty_.Count(FsCall::MakeDir), 5);
  EXPECT_EQ(faulty_.Count(FsCall::Rename), 0);
}

TEST_F(FaultyTest, EveryCallKindCanFail) {
  drives_.WriteFile("C:\\d\\f.txt", "x");
  for (FsCall c : {FsCall::Find, FsCall::Open, FsCall::MakeDir, FsCall::RemoveDir, FsCall::Erase, FsCall::Rename,
                   FsCall::GetAttributes, FsCall::SetAttributes, FsCall::FlushFolder, FsCall::FlushVolume})
    faulty_.Fail(c, "", 1000 + static_cast<int>(c));
  int err = 0;
  uint32_t attr = 0;
  EXPECT_FALSE(faulty_.Find("C:\\d\\*.*", kFilterAny, err));
  EXPECT_EQ(err, 1000 + static_cast<int>(FsCall::Find));
  EXPECT_FALSE(faulty_.Open("C:\\d\\f.txt", OpenMode::kRead, err));
  EXPECT_EQ(err, 1000 + static_cast<int>(FsCall::Open));
  EXPECT_EQ(faulty_.MakeDir("C:\\n"), 1000 + static_cast<int>(FsCall::MakeDir));
  EXPECT_EQ(faulty_.RemoveDir("C:\\d"), 1000 + static_cast<int>(FsCall::RemoveDir));
  EXPECT_EQ(faulty_.Erase("C:\\d\\f.txt"), 1000 + static_cast<int>(FsCall::Erase));
  EXPECT_EQ(faulty_.Rename("C:\\d\\f.txt", "C:\\d\\g.txt"), 1000 + static_cast<int>(FsCall::Rename));
  EXPECT_EQ(faulty_.GetAttributes("C:\\d\\f.txt", attr), 1000 + static_cast<int>(FsCall::GetAttributes));
  EXPECT_EQ(faulty_.SetAttributes("C:\\d\\f.txt", kAttrReadOnly), 1000 + static_cast<int>(FsCall::SetAttributes));
  EXPECT_EQ(faulty_.FlushFolder("C:\\d"), 1000 + static_cast<int>(FsCall::FlushFolder));
  EXPECT_EQ(faulty_.FlushVolume("C:\\d"), 1000 + static_cast<int>(FsCall::FlushVolume));
  // OpenUnshared is matched and failed as an Open.
  EXPECT_FALSE(faulty_.OpenUnshared("C:\\d\\f.txt", OpenMode::kReadWrite, err));
  EXPECT_EQ(err, 1000 + static_cast<int>(FsCall::Open));
  EXPECT_EQ(drives_.ReadFile("C:\\d\\f.txt"), "x");  // nothing reached the disk
  faulty_.Clear();
  EXPECT_EQ(faulty_.Rename("C:\\d\\f.txt", "C:\\d\\g.txt"), 0);
}

TEST_F(FaultyTest, FileCallsFailByTheirOpeningPath) {
  drives_.WriteFile("C:\\src.txt", "abc");
  // Write skips one call and then fails; the throw from WriteLine and the write count of 3 show
  // that its write is refused too. Read and Flush fail only their first call.
  faulty_.Fail(FsCall::Write, "CEL", kDiskFull, 1);
  faulty_.Fail(FsCall::Read, "src", kReadFault, 0, 1);
  faulty_.Fail(FsCall::Close, "cel", kWriteFault);
  faulty_.Fail(FsCall::Flush, "cel", kWriteFault, 0, 1);
  int err = 0;
  auto out = faulty_.Open("C:\\cel.txt", OpenMode::kCreate, err);
  ASSERT_TRUE(out) << err;
  std::size_t n = 0;
  EXPECT_EQ(out->Write("12", 2, n), 0);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(out->Write("34", 2, n), kDiskFull);
  EXPECT_EQ(n, 0u);
  EXPECT_THROW(WriteLine(*out, "x"), IoError);
  EXPECT_EQ(out->Flush(), kWriteFault);
  EXPECT_EQ(out->Flush(), 0);
  EXPECT_EQ(out->Close(), kWriteFault);
  // The failed close still leaves the first write's bytes in the file.
  EXPECT_EQ(drives_.ReadFile("C:\\cel.txt"), "12");

  auto in = faulty_.Open("C:\\src.txt", OpenMode::kRead, err);
  ASSERT_TRUE(in);
  char buf[8];
  EXPECT_EQ(in->Read(buf, 8, n), kReadFault);
  EXPECT_EQ(in->Read(buf, 8, n), 0);
  EXPECT_EQ(std::string(buf, n), "abc");
  EXPECT_EQ(faulty_.Count(FsCall::Read), 2);
  EXPECT_EQ(faulty_.Count(FsCall::Write), 3);
}

TEST_F(FaultyTest, RenameIsMatchedByItsSourcePath) {
  drives_.WriteFile("C:\\a.txt", "");
  // Only the source path is matched: b.txt as a destination passes, but as a source it fails.
  faulty_.Fail(FsCall::Rename, "b.txt", kAccessDenied);
  EXPECT_EQ(faulty_.Rename("C:\\a.txt", "C:\\b.txt"), 0);
  EXPECT_EQ(faulty_.Rename("C:\\b.txt", "C:\\c.txt"), kAccessDenied);
}

// A block copy fails as the read or the write it stands for, with the rules and counts of those:
// while no rule can fail it a host that can copies the rest of the file at once, counted as the
// reads and writes of its blocks; otherwise it goes block by block.
TEST_F(FaultyTest, ABlockCopyFailsAsItsReadOrItsWrite) {
  // When nothing can fail, a whole-file copy moves 120000 bytes at once, and otherwise 50000-byte
  // buffers give 50000, 50000 and 20000; a final 0 marks the end. Both give 4 reads, the last
  // finding nothing, and 3 writes.
  const std::vector<std::size_t> unfailed =
      testsupport::kThisHost.copiesWholeFiles ? std::vector<std::size_t>{120000, 0}
                                              : std::vector<std::size_t>{50000, 50000, 20000, 0};
  struct Case {
    const char* name;
    FsCall call;
    const char* path;
    int error;
    int skip;
    std::vector<std::size_t> blocks;  // what each block copy moved, the failing one last
    int answer;
    int reads, writes;                // the counts afterwards
  };
  // With skip 2 two reads pass and the third fails. Any rule that can fail the copy makes it go
  // block by block, even on a whole-file host.
  const Case cases[] = {
      {"no rule", FsCall::Open, "nothing", 0, 0, unfailed, 0, 4, 3},
      {"a rule on other files", FsCall::Read, "other", kReadFault, 0, unfailed, 0, 4, 3},
      {"third read fails", FsCall::Read, "SRC", kReadFault, 2, {50000, 50000, 0}, kReadFault, 3, 2},
      {"second read fails", FsCall::Read, "SRC", kReadFault, 1, {50000, 0}, kReadFault, 2, 1},
      {"second write fails", FsCall::Write, "cel", kDiskFull, 1, {50000, 0}, kDiskFull, 2, 2},
  };
  const std::string content(120000, 'q');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh wrapper per case, so rules and counts start at zero.
    FaultyFileSystem faulty{fs_};
    drives_.WriteFile("C:\\src.bin", content);
    if (c.error != 0) faulty.Fail(c.call, c.path, c.error, c.skip);
    int err = 0;
    auto in = faulty.Open("C:\\src.bin", OpenMode::kReadWrite, err);
    auto out = faulty.Open("D:\\cel.bin", OpenMode::kCreate, err);
    ASSERT_TRUE(in && out);
    std::vector<char> buffer(50000);
    std::vector<std::size_t> blocks;
    int answer = 0;
    for (;;) {
      std::size_t copied = 0;
      // With the largest size_t as the limit, the limit never stops the copy before the end of the
      // file.
      answer = in->CopyBlock(*out, std::numeric_limits<std::size_t>::max(), buffer.data(), buffer.size(), copied);
      blocks.push_back(copied);
      // Stops at the first error or at a copy of 0 bytes, the end of the source.
      if (answer != 0 || copied == 0) break;
    }
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(faulty.Count(FsCall::Read), c.reads);
    EXPECT_EQ(faulty.Count(FsCall::Write), c.writes);
    EXPECT_EQ(out->Close(), 0);
    std::size_t total = 0;
    for (std::size_t b : blocks) total += b;
    // The target holds exactly the bytes the blocks reported, so a failed block copy adds nothing
    // of its own.
    EXPECT_EQ(drives_.ReadFile("D:\\cel.bin"), content.substr(0, total));
  }
}
