/*
 * Gives the state folder on Windows: the local application data folder, without trailing
 * separators, followed by "\vomar-instalator".
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/state/StateFolder.h"
#include "platform/text/Win32Text.h"

namespace platform {

std::string StateFolder() {
  std::wstring base;
  // n counts the terminating null, so an unset variable (0) or an empty one (1) falls back to the
  // known folder.
  if (const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0); n > 1) {
    base.resize(n);
    // The second call returns the length without the null, which trims the buffer to the value.
    base.resize(GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), n));
  } else {
    wchar_t* known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK) base = known;
    // The known-folder buffer is freed whether or not the call succeeded.
    CoTaskMemFree(known);
  }
  if (base.empty()) return {};
  while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  return WideToUtf8(base) + "\\vomar-instalator";
}

}  // namespace platform
