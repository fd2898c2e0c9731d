/*
 * Wraps one Windows handle, moving data in calls of at most kCallLimit bytes and looping until
 * done.
 */
#include "platform/files/Win32File.h"

#include <algorithm>

#include "platform/errors/Errors.h"

namespace platform {

namespace {

// The most one ReadFile or WriteFile moves: its count is 32 bits.
constexpr std::size_t kCallLimit = 1u << 30;

}  // namespace

Win32File::~Win32File() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

int Win32File::Read(char* buffer, std::size_t want, std::size_t& got) {
  got = 0;
  if (handle_ == INVALID_HANDLE_VALUE) return kInvalidHandle;
  // Stops when want is met, at end of file, or at a zero-byte read; a short file gives kOk with
  // got below want.
  while (got < want) {
    DWORD n = 0;
    if (!ReadFile(handle_, buffer + got, static_cast<DWORD>(std::min(want - got, kCallLimit)), &n, nullptr)) {
      const DWORD e = GetLastError();
      if (e == ERROR_HANDLE_EOF) break;
      return static_cast<int>(e);
    }
    if (n == 0) break;
    got += n;
  }
  return kOk;
}

int Win32File::Write(const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  if (handle_ == INVALID_HANDLE_VALUE) return kInvalidHandle;
  // Runs the callback once, before the first non-empty write sends anything.
  if (written_ && size > 0) {
    written_();
    written_ = nullptr;
  }
  while (written < size) {
    DWORD n = 0;
    if (!WriteFile(handle_, data + written, static_cast<DWORD>(std::min(size - written, kCallLimit)), &n, nullptr))
      return static_cast<int>(GetLastError());
    // A write that moves nothing would loop forever, so it is reported as a full disk.
    if (n == 0) return kDiskFull;
    written += n;
  }
  return kOk;
}

int Win32File::Flush() {
  if (handle_ == INVALID_HANDLE_VALUE) return kInvalidHandle;
  return FlushFileBuffers(handle_) ? kOk : static_cast<int>(GetLastError());
}

int Win32File::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return kInvalidHandle;
  HANDLE h = handle_;
  // The handle is marked invalid before closing, so the destructor does not close it again, even
  // when CloseHandle fails.
  handle_ = INVALID_HANDLE_VALUE;
  return CloseHandle(h) ? kOk : static_cast<int>(GetLastError());
}

}  // namespace platform
