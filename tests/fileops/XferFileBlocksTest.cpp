// The copy loop: block sizes, the order of closing, and what a failed step leaves behind.

#include <limits>
#include <utility>
#include <vector>

#include "FileOpsFixture.h"
#include "RecordingFileSystem.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"

using namespace platform::literals;
using fileops::XferFile;
using fileopstest::FileOpsTest;
using fileopstest::Pattern;
using fileopstest::RecordingFileSystem;
using platform::FsCall;

namespace {

// Statuses go into the file system's record, so that a test sees when a text came among the blocks.
class StatusIntoEvents : public fileops::Reporter {
 public:
  explicit StatusIntoEvents(std::vector<std::string>& events) : events_(events) {}
  void Status(const std::string& text) override { events_.push_back("S" + text); }
  void Log(const std::string&) override {}
  void Pump() override {}

 private:
  std::vector<std::string>& events_;
};

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// The host copying between the files: "B" with what each call asked and what it moved.
std::vector<std::string> Runs(std::vector<std::pair<std::size_t, std::size_t>> runs) {
  std::vector<std::string> out;
  for (auto [want, got] : runs)
    out.push_back("B C:\\s.bin D:\\t.bin " + std::to_string(want) + "/" + std::to_string(got));
  return out;
}

// Through the buffer: a read of 50,000 bytes and a write of what came, for each block.
std::vector<std::string> Blocks(std::vector<std::size_t> blocks) {
  std::vector<std::string> out;
  for (std::size_t got : blocks) {
    out.push_back("R C:\\s.bin 50000/" + std::to_string(got));
    if (got > 0) out.push_back("W D:\\t.bin " + std::to_string(got) + "/" + std::to_string(got));
  }
  return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct BlockCase {
  const char* name;
  std::size_t size;
  bool hostCopies;
  std::vector<std::string> copy;  // what happens between the opens and the closes
  std::size_t hostCallLimit = std::numeric_limits<std::size_t>::max();
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockTest : public FileOpsTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, CopiesUntilACopyMovesNothing) {
  const BlockCase& c = GetParam();
  if (c.hostCopies && !testsupport::kThisHost.copiesWholeFiles)
    GTEST_SKIP() << "this host copies between two files through the buffer, never at once";
  const std::string content = Pattern(c.size);
  drives.WriteFile("C:\\s.bin", content);
  RecordingFileSystem rec(fs);
  rec.hostCopies = c.hostCopies;
  rec.hostCallLimit = c.hostCallLimit;
  StatusIntoEvents statuses(rec.events);
  ASSERT_TRUE(XferFile(rec, statuses, fileops::kCopy, "C:\\s.bin", "D:\\t.bin"));

  const std::vector<std::string> end{"C C:\\s.bin", "C D:\\t.bin", "S skopiowałem C:\\s.bin do D:\\t.bin"_w};
  EXPECT_EQ(rec.events, c.copy + end);
  EXPECT_EQ(rec.openFiles, 0);
  EXPECT_EQ(drives.ReadFile("D:\\t.bin"), content);
}

const std::vector<std::string> kProgress12M{"S plik D:\\t.bin 12.000.000 B ... "};
const std::vector<std::string> kProgress10M{"S plik D:\\t.bin 10.050.001 B ... "};

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockTest,
    ::testing::Values(
        // Where the host copies, one call takes the rest of the file. Until the progress text is up
        // a call stops at the whole MiB after the byte that earns it (10,485,760), so the text comes
        // before the bulk of a large file and the copy goes on from a whole page.
        BlockCase{"HostEmpty", 0, true, Runs({{10485760, 0}})},
        BlockCase{"Host100001", 100001, true, Runs({{10485760, 100001}, {10385759, 0}})},
        BlockCase{"Host12M", 12000000, true,
                  Runs({{10485760, 10485760}}) + kProgress12M + Runs({{kAll, 1514240}, {kAll, 0}})},
        // A host that stops short: each call still ends at that MiB, whatever came before.
        BlockCase{"Host12MShort", 12000000, true,
                  Runs({{10485760, 3000001}, {7485759, 3000001}, {4485758, 3000001}, {1485757, 1485757}}) +
                      kProgress12M + Runs({{kAll, 1514240}, {kAll, 0}}),
                  3000001},
        // Through the buffer, blocks of 50,000 bytes, around the progress text too.
        BlockCase{"BufferEmpty", 0, false, Blocks({0})},
        BlockCase{"Buffer1", 1, false, Blocks({1, 0})},
        BlockCase{"Buffer49999", 49999, false, Blocks({49999, 0})},
        BlockCase{"Buffer50000", 50000, false, Blocks({50000, 0})},
        BlockCase{"Buffer50001", 50001, false, Blocks({50000, 1, 0})},
        BlockCase{"Buffer100001", 100001, false, Blocks({50000, 50000, 1, 0})},
        BlockCase{"Buffer10050001", 10050001, false,
                  Blocks(std::vector<std::size_t>(201, 50000)) + kProgress10M + Blocks({1, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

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
