#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "TempDrives.h"
#include "platform/text/Win32Text.h"
#include "support/HostFileSystem.h"

namespace testsupport {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// Wine's mount manager defines and removes drive letters (what its winecfg does), where
// DefineDosDeviceW answers success without reaching the files. Its request, from Wine's
// include/ddk/mountmgr.h.
struct UnixDrive {
  ULONG size;
  ULONG type;
  ULONG fsType;
  DWORD serial;
  ULONGLONG unixDev;
  WCHAR letter;
  USHORT mountPointOffset;
  USHORT deviceOffset;
  USHORT labelOffset;
};
constexpr DWORD kDefineUnixDrive = CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// unixFolder empty: the letter is removed.
bool WineDefine(char letter, const std::string& unixFolder) {
  HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) return false;
  std::string request(sizeof(UnixDrive) + unixFolder.size() + 1, '\0');
  auto* drive = reinterpret_cast<UnixDrive*>(request.data());
  drive->size = static_cast<ULONG>(request.size());
  drive->letter = static_cast<WCHAR>(letter - 'A' + 'a');
  drive->type = unixFolder.empty() ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
  if (!unixFolder.empty()) {
    drive->mountPointOffset = sizeof(UnixDrive);
    std::memcpy(request.data() + sizeof(UnixDrive), unixFolder.c_str(), unixFolder.size());
  }
  DWORD got = 0;
  const BOOL ok = DeviceIoControl(manager, kDefineUnixDrive, request.data(), drive->size, nullptr, 0, &got, nullptr);
  CloseHandle(manager);
  return ok != 0;
}

std::string UnixFolderOf(const std::wstring& folder) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixName ? unixName(folder.c_str()) : nullptr;
  if (!name) throw std::runtime_error("no Unix name of a temporary folder under Wine");
  std::string out = name;
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

// A letter no drive of the machine has and no other test holds: the claim is a named mutex,
// which ends with its holder however that ends.
char ClaimFreeLetter(void*& claim) {
  const DWORD used = GetLogicalDrives();
  for (char letter = 'Y'; letter >= 'F'; --letter) {
    if (used & (1u << (letter - 'A'))) continue;
    const std::wstring name = std::wstring(L"Local\\vomar-test-drive-") + wchar_t(letter);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (!mutex) continue;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      continue;
    }
    // Taken meanwhile by a drive that is not a test's.
    if (GetLogicalDrives() & (1u << (letter - 'A'))) {
      CloseHandle(mutex);
      continue;
    }
    claim = mutex;
    return letter;
  }
  throw std::runtime_error("no free drive letter for a test");
}

void RemoveTree(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return;
  // Read-only fixtures must not outlive the test.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // A link to a folder goes as the link.
  if ((attr & FILE_ATTRIBUTE_DIRECTORY) && !(attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
      } while (FindNextFileW(search, &data));
      FindClose(search);
    }
  }
  if (attr & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(path.c_str());
  else DeleteFileW(path.c_str());
}

}  // namespace

TempDrives::TempDrives(std::initializer_list<char> letters, std::initializer_list<std::pair<char, char>> aliases) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("no temporary folder");
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring folder = std::wstring(temp) + L"vomar-drives-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount() + attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      root_ = WideToUtf8(folder);
      break;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS || attempt > 100) throw std::runtime_error("no temporary folder");
  }
  try {
    for (char letter : letters) AddDrive(letter, letter);
    for (const auto& [alias, of] : aliases) AddDrive(alias, of);
  } catch (...) {
    RemoveDrives();
    RemoveTree(Utf8ToWide(root_));
    throw;
  }
}

TempDrives::~TempDrives() {
  RemoveDrives();
  RemoveTree(Utf8ToWide(root_));
}

void TempDrives::AddDrive(char letter, char folderOf) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (folderOf >= 'a' && folderOf <= 'z') folderOf = static_cast<char>(folderOf - 32);
  const std::wstring folder = Utf8ToWide(root_) + L"\\" + wchar_t(folderOf);
  CreateDirectoryW(folder.c_str(), nullptr);
  void* claim = nullptr;
  const char host = ClaimFreeLetter(claim);
  claims_.push_back(claim);
  const wchar_t device[] = {wchar_t(host), L':', 0};
  const bool defined = UnderWine() ? WineDefine(host, UnixFolderOf(folder)) : DefineDosDeviceW(0, device, folder.c_str());
  if (!defined) throw std::runtime_error(std::string("cannot define drive ") + host + ":");
  defined_.emplace_back(host, WideToUtf8(folder));
  hostLetters_[static_cast<std::size_t>(letter - 'A')] = host;
  map_.Set(letter, std::string(1, host) + ":\\");
}

void TempDrives::RemoveDrives() {
  for (const auto& [host, folder] : defined_) {
    const wchar_t device[] = {wchar_t(host), L':', 0};
    if (UnderWine()) WineDefine(host, "");
    else DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, device, Utf8ToWide(folder).c_str());
  }
  defined_.clear();
  for (void* claim : claims_) CloseHandle(claim);
  claims_.clear();
}

std::string TempDrives::Host(char letter) const {
  return std::string(1, HostLetter(letter)) + ":\\";
}

}  // namespace testsupport
