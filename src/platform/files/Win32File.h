#pragma once
// An open file of Windows behind the File interface.

#include <windows.h>

#include <functional>

#include "platform/files/FileSystem.h"

namespace platform {

class Win32File : public File {
 public:
  // Takes the handle. written, when given, is called once, at the first write.
  explicit Win32File(HANDLE handle, std::function<void()> written = {})
      : handle_(handle), written_(std::move(written)) {}
  ~Win32File() override;
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  int Read(char* buffer, std::size_t want, std::size_t& got) override;
  int Write(const char* data, std::size_t size, std::size_t& written) override;
  int Close() override;
  int Flush() override;  // FlushFileBuffers

 private:
  HANDLE handle_;
  std::function<void()> written_;
};

}  // namespace platform
