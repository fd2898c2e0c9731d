// The block copy between two host files: the kernel moves as many bytes per call as it is asked
// for where it can, the buffer one block where it cannot, and what a failure answers is what the
// failing read or write would have answered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/files/PosixFile.h"
#include "support/FileSizeLimit.h"

using platform::PosixFile;

namespace {

constexpr std::size_t kBlock = 50000;
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
  return s;
}

// A host file whose kernel copy can be scripted, and which counts the bytes that pass through the
// program and can fail its reads or writes as a failing disk would.
class ProbedFile : public PosixFile {
 public:
  using PosixFile::PosixFile;
  std::function<ssize_t(int, int, std::size_t)> kernel;  // empty: the real one
  int readError = 0;
  int writeError = 0;
  std::size_t bytesRead = 0;
  std::size_t reads = 0;

  int Read(char* buffer, std::size_t want, std::size_t& got) override {
    got = 0;
    ++reads;
    if (readError != 0) return readError;
    const int err = PosixFile::Read(buffer, want, got);
    bytesRead += got;
    return err;
  }
  int Write(const char* data, std::size_t size, std::size_t& written) override {
    written = 0;
    if (writeError != 0) return writeError;
    return PosixFile::Write(data, size, written);
  }
  ssize_t Real(int from, int to, std::size_t size) { return PosixFile::KernelCopy(from, to, size); }

 protected:
  ssize_t KernelCopy(int from, int to, std::size_t size) override {
    return kernel ? kernel(from, to, size) : PosixFile::KernelCopy(from, to, size);
  }
};

class BlockCopy : public ::testing::Test {
 protected:
  BlockCopy() {
    char tmpl[] = "/tmp/vomar-blockcopy.XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~BlockCopy() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::unique_ptr<ProbedFile> OpenAt(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << path;
    return std::make_unique<ProbedFile>(fd);
  }
  // Copies block by block, each asking for want bytes with a buffer of 50,000, until a block is
  // empty or fails; answers the sizes of the blocks.
  static std::vector<std::size_t> CopyAll(PosixFile& from, platform::File& to, int& err, std::size_t want = kAll) {
    std::vector<char> buffer(kBlock);
    std::vector<std::size_t> blocks;
    for (;;) {
      std::size_t copied = 0;
      err = from.CopyBlock(to, want, buffer.data(), buffer.size(), copied);
      blocks.push_back(copied);
      if (err != 0 || copied == 0) return blocks;
    }
  }

  std::string dir_;
};

struct SizeCase {
  std::size_t size;
  std::size_t want;        // what each block asks for
  std::size_t kernelMost;  // the most the kernel copies per call; 0: as it will
  std::vector<std::size_t> blocks;
  // An empty file asks one read: the kernel's nothing could be a file it copies nothing of. Once
  // it has copied bytes, its nothing is the end.
  std::size_t reads;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes, want " << c.want; }

class BlockSizes : public BlockCopy, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BlockSizes, TheKernelMovesEveryByteInBlocksOfAtMostTheAskedSize) {
  const SizeCase& c = GetParam();
  const std::string content = Pattern(c.size);
  Put(Path("s"), content);
  auto in = OpenAt(Path("s"), O_RDWR);
  auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
  ProbedFile* source = in.get();
  if (c.kernelMost != 0)
    in->kernel = [&](int from, int to, std::size_t size) {
      return source->Real(from, to, std::min(size, c.kernelMost));
    };
  int err = -1;
  EXPECT_EQ(CopyAll(*in, *out, err, c.want), c.blocks);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(in->bytesRead, 0u);  // nothing came through the buffer
  EXPECT_EQ(in->reads, c.reads);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Get(Path("t")), content);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockSizes,
    ::testing::Values(
        // Asked for everything, the kernel copies the rest of the file in one call (the call's own
        // limit is past these sizes), or in the pieces it chooses.
        SizeCase{0, kAll, 0, {0}, 1}, SizeCase{1, kAll, 0, {1, 0}, 0}, SizeCase{100001, kAll, 0, {100001, 0}, 0},
        SizeCase{3000000, kAll, 0, {3000000, 0}, 0}, SizeCase{120000, kAll, 70000, {70000, 50000, 0}, 0},
        // Asked for less, no block is larger than asked.
        SizeCase{49999, kBlock, 0, {49999, 0}, 0}, SizeCase{50000, kBlock, 0, {50000, 0}, 0},
        SizeCase{50001, kBlock, 0, {50000, 1, 0}, 0}, SizeCase{100001, kBlock, 0, {50000, 50000, 1, 0}, 0},
        SizeCase{100001, 70000, 0, {70000, 30001, 0}, 0}),
    [](const auto& info) {
      return "Bytes" + std::to_string(info.param.size) +
             (info.param.want == kAll ? "" : "Asked" + std::to_string(info.param.want)) +
             (info.param.kernelMost == 0 ? "" : "KernelTakes" + std::to_string(info.param.kernelMost));
    });

TEST_F(BlockCopy, StartsAndEndsAtEachFilesOwnPosition) {
  const std::string content = Pattern(70000);
  Put(Path("s"), content);
  auto in = OpenAt(Path("s"), O_RDWR);
  auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
  char head[10];
  std::size_t n = 0;
  ASSERT_EQ(in->Read(head, sizeof head, n), 0);
  ASSERT_EQ(out->Write("abc", 3, n), 0);
  int err = -1;
  EXPECT_EQ(CopyAll(*in, *out, err, kBlock), (std::vector<std::size_t>{50000, 19990, 0}));
  ASSERT_EQ(out->Write("xyz", 3, n), 0);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Get(Path("t")), "abc" + content.substr(10) + "xyz");
}

// Between file systems the kernel may refuse; the bytes then go through the buffer in blocks of its
// size, however much was asked for.
TEST_F(BlockCopy, CopiesBetweenFileSystems) {
  struct stat shm {}, tmp {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  char tmpl[] = "/dev/shm/vomar-blockcopy.XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  const std::string content = Pattern(120000);
  ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  PosixFile in(fd);
  auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
  int err = -1;
  EXPECT_EQ(CopyAll(in, *out, err), (std::vector<std::size_t>{50000, 50000, 20000, 0}));
  EXPECT_EQ(err, 0);
  ::unlink(tmpl);
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Get(Path("t")), content);
}

// A kernel that cannot copy between the two files is asked once: the file goes on through the
// buffer, in blocks of its size however much was asked for.
TEST_F(BlockCopy, AKernelThatCannotCopyIsAskedOnceAndTheBufferCarriesBlocks) {
  const std::string content = Pattern(120000);
  Put(Path("s"), content);
  for (const int refusal : {EXDEV, ENOSYS, EINVAL, EOPNOTSUPP, EBADF}) {
    SCOPED_TRACE(refusal);
    auto in = OpenAt(Path("s"), O_RDWR);
    auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
    int asked = 0;
    in->kernel = [&](int, int, std::size_t) -> ssize_t {
      ++asked;
      errno = refusal;
      return -1;
    };
    int err = -1;
    EXPECT_EQ(CopyAll(*in, *out, err), (std::vector<std::size_t>{50000, 50000, 20000, 0}));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(in->bytesRead, content.size());
    EXPECT_EQ(out->Close(), 0);
    EXPECT_EQ(Get(Path("t")), content);
  }
}

// The kernel stops short after 70,000 bytes and then fails: the next block is done again through
// the buffer, which tells which side failed and answers that side's error.
struct FaultCase {
  const char* name;
  int kernelErrno;    // the kernel copy's failure; 0: it copies nothing, as from a file without size
  int readError;      // what the source's reads then answer
  int writeError;     // what the target's writes then answer
  int answer;         // what the block copy answers
  std::size_t target; // bytes the target holds at the end
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class KernelFaults : public BlockCopy, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(KernelFaults, AreToldAsTheReadOrTheWriteThatFailed) {
  const FaultCase& c = GetParam();
  const std::string content = Pattern(120000);
  Put(Path("s"), content);
  auto in = OpenAt(Path("s"), O_RDWR);
  auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
  ProbedFile* source = in.get();
  ProbedFile* target = out.get();
  std::size_t total = 0;
  in->kernel = [&](int from, int to, std::size_t size) -> ssize_t {
    if (c.kernelErrno == 0) return 0;
    if (total < 70000) {
      const ssize_t n = source->Real(from, to, std::min<std::size_t>(size, 70000 - total));
      if (n > 0) total += std::size_t(n);
      return n;
    }
    // From here on the disk fails the way the case says.
    source->readError = c.readError;
    target->writeError = c.writeError;
    errno = c.kernelErrno;
    return -1;
  };
  int err = -1;
  CopyAll(*in, *out, err);
  EXPECT_EQ(err, c.answer);
  EXPECT_EQ(out->Close(), 0);
  const std::string got = Get(Path("t"));
  EXPECT_EQ(got.size(), c.target);
  EXPECT_EQ(got, content.substr(0, got.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KernelFaults,
    ::testing::Values(
        FaultCase{"IoErrorWhereTheReadFails", EIO, platform::kReadFault, 0, platform::kReadFault, 70000},
        FaultCase{"IoErrorWhereTheWriteFails", EIO, 0, platform::kWriteFault, platform::kWriteFault, 70000},
        FaultCase{"IoErrorThatPasses", EIO, 0, 0, 0, 120000},
        FaultCase{"FullDiskSeenByTheWrite", ENOSPC, 0, platform::kDiskFull, platform::kDiskFull, 70000},
        FaultCase{"OtherFileSystem", EXDEV, 0, 0, 0, 120000},
        FaultCase{"KernelWithoutTheCall", ENOSYS, 0, 0, 0, 120000},
        FaultCase{"SourceTheKernelCopiesNothingOf", 0, 0, 0, 0, 120000}),
    [](const auto& info) { return std::string(info.param.name); });

// A real limit on the target's size, which the kernel's copy meets in the middle of a block.
TEST_F(BlockCopy, ARefusedWriteIsAFullDiskAndKeepsWhatWasWritten) {
  const std::string content = Pattern(120000);
  Put(Path("s"), content);
  auto in = OpenAt(Path("s"), O_RDWR);
  auto out = OpenAt(Path("t"), O_RDWR | O_CREAT | O_TRUNC);
  testsupport::FileSizeLimit limit(75000);
  if (!limit.Set()) GTEST_SKIP() << "the file size limit cannot be set";
  int err = -1;
  const std::vector<std::size_t> blocks = CopyAll(*in, *out, err);
  EXPECT_EQ(err, platform::kDiskFull);
  // The kernel's copy stops short at the limit, which ends the first block; the second finds the
  // disk full through its write.
  EXPECT_EQ(blocks, (std::vector<std::size_t>{75000, 0}));
  EXPECT_EQ(out->Close(), 0);
  EXPECT_EQ(Get(Path("t")), content.substr(0, 75000));
}

}  // namespace
