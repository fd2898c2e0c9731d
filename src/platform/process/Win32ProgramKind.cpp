/*
 * Reads up to the first 512 bytes of a host file and has KindOfBytes classify them. It passes a
 * callback that reads four bytes at any offset through the same handle.
 */
#include "platform/process/ProgramKind.h"

#include <windows.h>

#include "platform/errors/Errors.h"
#include "platform/text/Win32Text.h"

namespace platform {

int KindOfProgram(const std::string& hostPath, ProgramKind& kind, std::string& head) {
  kind = ProgramKind::kNone;
  // The wide sharing flags let a file another program has open still be read.
  HANDLE h = CreateFileW(Utf8ToWide(hostPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  char buf[512];
  DWORD n = 0;
  if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
    const int err = static_cast<int>(GetLastError());
    CloseHandle(h);
    return err;
  }
  head.assign(buf, n);
  // Windows has no execute bit: what runs by itself is told by its bytes and its name alone.
  kind = KindOfBytes(head, [h](uint32_t offset) {
    OVERLAPPED at = {};
    at.Offset = offset;
    char sig[4];
    DWORD got = 0;
    // A failed read at the offset gives an empty string, not an error.
    if (!ReadFile(h, sig, sizeof sig, &got, &at)) got = 0;
    return std::string(sig, got);
  }, hostPath, false);
  CloseHandle(h);
  return kOk;
}

}  // namespace platform
