#pragma once
// An open host file behind the File interface.

#include "platform/FileSystem.h"

namespace platform {

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  int Read(char* buffer, std::size_t want, std::size_t& got) override;
  int Write(const char* data, std::size_t size, std::size_t& written) override;
  int Close() override;

 private:
  int fd_;
};

}  // namespace platform
