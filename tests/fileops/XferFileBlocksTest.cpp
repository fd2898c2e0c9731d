// The copy loop: block sizes, the order of closing, and what a failed step leaves behind.

#include <vector>

#include "FileOpsFixture.h"
#include "RecordingFileSystem.h"
#include "platform/Errors.h"
#include "platform/FaultyFileSystem.h"

using namespace platform::literals;
using fileops::XferFile;
using fileopstest::FileOpsTest;
using fileopstest::Pattern;
using fileopstest::RecordingFileSystem;
using platform::FsCall;

namespace {

struct BlockCase {
  std::size_t size;
  std::vector<std::size_t> blocks;  // bytes each block copy moves, the final empty one included
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class BlockTest : public FileOpsTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, CopiesFullBlocksUntilOneIsEmpty) {
  const BlockCase& c = GetParam();
  const std::string content = Pattern(c.size);
  drives.WriteFile("C:\\s.bin", content);
  RecordingFileSystem rec(fs);
  ASSERT_TRUE(XferFile(rec, r, fileops::kCopy, "C:\\s.bin", "D:\\t.bin"));

  std::vector<std::string> want;
  for (std::size_t got : c.blocks) want.push_back("B C:\\s.bin D:\\t.bin 50000/" + std::to_string(got));
  want.push_back("C C:\\s.bin");
  want.push_back("C D:\\t.bin");
  EXPECT_EQ(rec.events, want);
  EXPECT_EQ(rec.openFiles, 0);
  EXPECT_EQ(drives.ReadFile("D:\\t.bin"), content);
  EXPECT_EQ(r.LastStatus(), " skopiowałem C:\\s.bin do D:\\t.bin"_w);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockTest,
                         ::testing::Values(BlockCase{0, {0}}, BlockCase{1, {1, 0}}, BlockCase{49999, {49999, 0}},
                                           BlockCase{50000, {50000, 0}}, BlockCase{50001, {50000, 1, 0}},
                                           BlockCase{100001, {50000, 50000, 1, 0}}),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param.size); });

// ---- failures that are raised ----

struct FaultCase {
  const char* name;
  FsCall call;
  const char* pathPart;
  int error;
  int skip;
  long targetSize;  // bytes the target holds afterwards
  bool moveTextShown;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class RaisedTest : public FileOpsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RaisedTest, CarriesTheErrorClosesBothAndKeepsTheSource) {
  const FaultCase& c = GetParam();
  const std::string content = Pattern(100001);
  drives.WriteFile("C:\\s.bin", content);
  platform::FaultyFileSystem faulty(fs);
  RecordingFileSystem rec(faulty);
  faulty.Fail(c.call, c.pathPart, c.error, c.skip);

  try {
    XferFile(rec, r, fileops::kMove, "C:\\s.bin", "D:\\t.bin");
    ADD_FAILURE() << "no error raised";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.code(), c.error);
  }
  EXPECT_EQ(rec.openFiles, 0);
  EXPECT_EQ(drives.ReadFile("C:\\s.bin"), content);
  ASSERT_TRUE(drives.PathExists("D:\\t.bin"));
  const std::string target = drives.ReadFile("D:\\t.bin");
  EXPECT_EQ(static_cast<long>(target.size()), c.targetSize);
  EXPECT_EQ(target, content.substr(0, target.size()));
  if (c.moveTextShown) {
    EXPECT_EQ(r.statuses, std::vector<std::string>{" przeniosłem C:\\s.bin do D:\\t.bin"_w});
  } else {
    EXPECT_TRUE(r.statuses.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RaisedTest,
    ::testing::Values(FaultCase{"FirstReadFails", FsCall::Read, "s.bin", platform::kReadFault, 0, 0, false},
                      FaultCase{"ThirdReadFails", FsCall::Read, "s.bin", platform::kReadFault, 2, 100000, false},
                      // A disk that fills up stores less than asked.
                      FaultCase{"ShortWrite", FsCall::Write, "t.bin", platform::kDiskFull, 1, 50000, false},
                      FaultCase{"SourceCloseFails", FsCall::Close, "s.bin", platform::kInvalidHandle, 0, 100001,
                                false},
                      FaultCase{"TargetCloseFails", FsCall::Close, "t.bin", platform::kWriteFault, 0, 100001, false},
                      FaultCase{"EraseAfterMoveFails", FsCall::Erase, "s.bin", platform::kSharingViolation, 0, 100001,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpsTest, ShortWriteWithoutAnErrorNumberCountsAsDiskFull) {
  // A file that stores part of a block and answers success is still a full disk.
  class HalfWrites : public platform::File {
   public:
    explicit HalfWrites(std::unique_ptr<platform::File> inner) : inner_(std::move(inner)) {}
    int Read(char* b, std::size_t want, std::size_t& got) override { return inner_->Read(b, want, got); }
    int Write(const char* d, std::size_t size, std::size_t& written) override {
      return inner_->Write(d, size / 2, written);
    }
    int Close() override { return inner_->Close(); }

   private:
    std::unique_ptr<platform::File> inner_;
  };
  class HalfWritingFs : public fileopstest::RecordingFileSystem {
   public:
    using RecordingFileSystem::RecordingFileSystem;
    std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override {
      auto file = RecordingFileSystem::Open(path, mode, err);
      if (file && mode == platform::OpenMode::kCreate) return std::make_unique<HalfWrites>(std::move(file));
      return file;
    }
  } halfFs(fs);

  drives.WriteFile("C:\\s.bin", Pattern(1000));
  try {
    XferFile(halfFs, r, fileops::kCopy, "C:\\s.bin", "D:\\t.bin");
    ADD_FAILURE() << "no error raised";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.code(), platform::kDiskFull);
  }
  EXPECT_EQ(drives.ReadFile("D:\\t.bin").size(), 500u);
}

}  // namespace
