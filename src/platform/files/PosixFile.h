#pragma once
// An open host file behind the File interface.

#include <sys/types.h>

#include "platform/files/FileSystem.h"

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
  int Flush() override;  // fdatasync
  // Between two host files the kernel copies as much as it takes in one call (copy_file_range),
  // sparing the trip through the buffer; where it cannot, or fails, one block goes through Read and
  // Write.
  int CopyBlock(File& to, std::size_t want, char* buffer, std::size_t bufferSize, std::size_t& copied) override;

 protected:
  // The kernel's copy between two descriptors at their positions, as copy_file_range answers.
  virtual ssize_t KernelCopy(int from, int to, std::size_t size);

 private:
  // Bytes written since the disk was last asked to start writing the file's changed pages.
  static constexpr std::size_t kWriteBehind = 8 << 20;
  std::size_t unsent_ = 0;

  int fd_;
  bool kernelCopies_ = true;   // false once the kernel refused to copy from this file
  bool kernelCopied_ = false;  // the kernel has copied bytes of this file: it copies from it
};

}  // namespace platform
