#include "platform/process/HostPrograms.h"

#include <windows.h>

#include "platform/text/Win32Text.h"

namespace platform {

std::string FindInPath(const std::string& program) {
  DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(n, L'\0');
  n = GetEnvironmentVariableW(L"PATH", path.data(), n);
  path.resize(n);
  const std::wstring name = Utf8ToWide(program);
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = path.find(L';', i);
    if (j == std::wstring::npos) j = path.size();
    std::wstring dir = path.substr(i, j - i);
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') dir = dir.substr(1, dir.size() - 2);
    // Only a folder named in full: a relative one would find a program wherever the tool happens
    // to be (a shared store), not where the office put it.
    const bool absolute = (dir.size() >= 3 && dir[1] == L':' && (dir[2] == L'\\' || dir[2] == L'/')) ||
                          (dir.size() >= 2 && dir[0] == L'\\' && dir[1] == L'\\');
    if (absolute) {
      std::wstring cand = dir;
      if (cand.back() != L'\\' && cand.back() != L'/') cand += L'\\';
      cand += name;
      const DWORD attr = GetFileAttributesW(cand.c_str());
      if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY)) return WideToUtf8(cand);
    }
    i = j + 1;
  }
  return {};
}

}  // namespace platform
