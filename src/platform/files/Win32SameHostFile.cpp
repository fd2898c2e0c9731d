#include <windows.h>

#include "platform/files/SameHostFile.h"
#include "platform/files/Win32FileId.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

// False when the file cannot be opened.
bool Identity(const std::string& path, FolderId& id) {
  HANDLE h = CreateFileW(Utf8ToWide(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool got = FileIdOf(h, id);
  CloseHandle(h);
  return got;
}

}  // namespace

// std::filesystem::equivalent of MinGW tells two drive letters apart before it looks further: a
// file seen through two letters would be two files.
bool SameHostFile(const std::string& a, const std::string& b) {
  FolderId ia, ib;
  return Identity(a, ia) && Identity(b, ib) && ia == ib;
}

}  // namespace platform
