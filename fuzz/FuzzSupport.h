#pragma once
// What the fuzz targets share: a check that stops the run with its condition, the cutting of one
// fuzz input into the parts a target needs, and a file of raw bytes held in memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/FileSystem.h"

// A property that does not hold is a finding: libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace fuzz {

// Reads a fuzz input front to back. Parts end at a chosen byte, so corpus files stay readable.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : p_(reinterpret_cast<const char*>(data)), n_(size) {}

  uint8_t Byte() { return pos_ < n_ ? static_cast<uint8_t>(p_[pos_++]) : 0; }
  // The bytes up to the next `end` (which is used up) or to the end of the input.
  std::string Until(char end) {
    const char* from = p_ + pos_;
    const void* hit = std::memchr(from, end, n_ - pos_);
    const std::size_t len = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - from) : n_ - pos_;
    pos_ += len + (hit ? 1 : 0);
    return std::string(from, len);
  }
  std::string Take(std::size_t len) {
    len = std::min(len, n_ - pos_);
    std::string s(p_ + pos_, len);
    pos_ += len;
    return s;
  }
  std::string Rest() { return Take(n_ - pos_); }

 private:
  const char* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

// A file of raw bytes in memory. It hands out at most `piece` bytes a read (0: as many as asked),
// and answers `failError` from read number `failAt` on (counted from 1; 0: never).
class MemoryFile : public platform::File {
 public:
  explicit MemoryFile(std::string bytes = {}, std::size_t piece = 0, int failAt = 0, int failError = 0)
      : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt), failError_(failError) {}

  int Read(char* buffer, std::size_t want, std::size_t& got) override {
    got = 0;
    ++reads_;
    if (failAt_ > 0 && reads_ >= failAt_) return failError_;
    std::size_t n = std::min(want, bytes_.size() - pos_);
    if (piece_ > 0) n = std::min(n, piece_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    got = n;
    return 0;
  }
  int Write(const char* data, std::size_t size, std::size_t& written) override {
    bytes_.append(data, size);
    written = size;
    return 0;
  }
  int Close() override { return 0; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  std::size_t piece_;
  int failAt_;
  int failError_;
  int reads_ = 0;
};

}  // namespace fuzz
