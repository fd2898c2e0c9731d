/*
 * Checks how TextReader splits bytes into lines and what WriteLine and WriteAll put on a File,
 * using an in-memory File. MemoryFile hands out its bytes in chunks of a chosen size, and
 * ReadLines drains a reader until AtEnd. The parameterised table runs each byte string at three
 * chunk sizes. The error tests set failReadAt_ or room_ so that Read or Write returns an error
 * code, and they expect an IoError that carries that code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/errors/Errors.h"
#include "platform/text/TextFile.h"

using namespace platform;

namespace {

// A file in memory that hands out at most `chunk` bytes per read, so that line ends fall across
// reads; it can fail a read or stop accepting bytes.
class MemoryFile : public File {
 public:
  // The default chunk of 1 << 20 bytes is larger than any test input, so the first read returns
  // all of it.
  explicit MemoryFile(std::string data = {}, std::size_t chunk = 1 << 20) : data_(std::move(data)), chunk_(chunk) {}
  int Read(char* buffer, std::size_t want, std::size_t& got) override {
    got = 0;
    // Once the position reaches failReadAt_, every later read fails with got left at 0; -1 turns
    // this off. With chunk 3 and failReadAt_ 3, the first read returns "a\r\n" and the next one
    // fails.
    if (failReadAt_ >= 0 && pos_ >= static_cast<std::size_t>(failReadAt_)) return kReadFault;
    // This is the smallest of the request, the chunk and the bytes left, so a read at the end
    // returns got 0 together with kOk.
    got = std::min({want, chunk_, data_.size() - pos_});
    data_.copy(buffer, got, pos_);
    pos_ += got;
    return kOk;
  }
  int Write(const char* data, std::size_t size, std::size_t& written) override {
    // room_ starts at npos, which means no limit. With room_ 5, writing "za długa linia\r\n"
    // stores 5 bytes and reports kDiskFull.
    written = std::min(size, room_);
    written_.append(data, written);
    room_ -= written;
    return written < size ? kDiskFull : kOk;
  }
  int Close() override { return kOk; }

  std::string data_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  long failReadAt_ = -1;
  std::size_t room_ = std::string::npos;
  std::string written_;
};

std::vector<std::string> ReadLines(const std::string& bytes, std::size_t chunk) {
  MemoryFile f(bytes, chunk);
  TextReader r(f);
  std::vector<std::string> lines;
  while (!r.AtEnd()) lines.push_back(r.ReadLine());
  return lines;
}

}  // namespace

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TextReaderTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextReaderTest, SplitsLinesAsTheToolReadsThem) {
  // Whole at once, and one byte per read so that every line end falls on a read boundary.
  for (std::size_t chunk : {std::size_t(1) << 20, std::size_t(1), std::size_t(2)}) {
    // With chunk 2, "a\r\nbb\r\n" arrives as "a\r", "\nb", "b\r", "\n", so the CR and LF of one
    // line end come in separate reads.
    EXPECT_EQ(ReadLines(GetParam().bytes, chunk), GetParam().lines) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextReaderTest,
    ::testing::Values(
        LineCase{"CrLf", "a\r\nbb\r\n", {"a", "bb"}},
        LineCase{"CrOnly", "a\rbb\r", {"a", "bb"}},
        LineCase{"LfOnly", "a\nbb\n", {"a", "bb"}},  // Unix line ends are not one long line
        LineCase{"NoEndAtLast", "a\r\nbb", {"a", "bb"}},
        LineCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
        LineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"LfCr", "a\n\rb", {"a", "", "b"}},
        LineCase{"EofByteEndsTheFile", std::string("a\r\nb\x1A" "c\r\nd\r\n"), {"a", "b"}},
        LineCase{"EofByteAtStart", std::string("\x1A" "a\r\n"), {}},
        LineCase{"EofByteAfterLineEnd", std::string("a\r\n\x1A"), {"a"}},
        LineCase{"Empty", "", {}},
        LineCase{"Cp1250BytesKept", "\xA3\xF3\x64\xBF\r\n", {"\xA3\xF3\x64\xBF"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextReader, ReadLineAtTheEndGivesEmptyText) {
  MemoryFile f("x");
  TextReader r(f);
  EXPECT_EQ(r.ReadLine(), "x");
  EXPECT_TRUE(r.AtEnd());
  // Once AtEnd is true, a further ReadLine returns empty text and raises no error.
  EXPECT_EQ(r.ReadLine(), "");
}

TEST(TextReader, LongLinesAcrossManyReads) {
  std::string longLine(200000, 'q');
  // With 70000-byte reads, the 200000-byte line spans two full reads and most of a third before
  // its CR LF arrives.
  EXPECT_EQ(ReadLines(longLine + "\r\nz", 70000), (std::vector<std::string>{longLine, "z"}));
}

TEST(TextReader, ReadFailureRaisesIoError) {
  MemoryFile f("a\r\nb\r\n", 3);
  // Position 3 is the end of the first 3-byte chunk, so the first line is read whole and only the
  // second read fails.
  f.failReadAt_ = 3;
  TextReader r(f);
  EXPECT_EQ(r.ReadLine(), "a");
  try {
    r.ReadLine();
    FAIL() << "no error raised";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), kReadFault);
  }
}

TEST(TextWriter, LinesEndInCrLf) {
  MemoryFile f;
  WriteLine(f, "pierwsza");
  WriteLine(f, "");
  WriteAll(f, "bez końca");
  EXPECT_EQ(f.written_, "pierwsza\r\n\r\nbez końca");
}

TEST(TextWriter, ShortWriteRaisesIoError) {
  MemoryFile f;
  f.room_ = 5;
  try {
    WriteLine(f, "za długa linia");
    FAIL() << "no error raised";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), kDiskFull);
  }
}
