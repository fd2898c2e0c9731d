#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <winioctl.h>

#include <cstring>
#include <map>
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

// A letter no drive of the machine has and no other test process holds: the claim is a named
// mutex, which ends with its holder however that ends. Letters are taken upwards, so that a second
// letter for a folder comes after the first, which Wine then keeps naming the folder by.
// Under Wine the letters of a fresh prefix past C: are free, and GetLogicalDrives is not asked: it
// fills Wine's cache of the drives, which it then keeps for up to a second without the letters
// defined next, and a file's volume would change with that cache (windows-fidelity.md).
char ClaimFreeLetter(HANDLE& claim) {
  const auto used = [] { return UnderWine() ? DWORD(0) : GetLogicalDrives(); };
  const DWORD taken = used();
  for (char letter = 'F'; letter <= 'Y'; ++letter) {
    if (taken & (1u << (letter - 'A'))) continue;
    const std::wstring name = std::wstring(L"Local\\vomar-test-drive-") + wchar_t(letter);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (!mutex) continue;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      continue;
    }
    // Taken meanwhile by a drive that is not a test's.
    if (used() & (1u << (letter - 'A'))) {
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

// The folder's access list in the security descriptor language, "D:..." ("" where it cannot be read).
std::wstring AccessList(const std::wstring& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                            nullptr, &sd) != ERROR_SUCCESS)
    return {};
  wchar_t* text = nullptr;
  std::wstring out;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                           nullptr)) {
    out = text;
    LocalFree(text);
  }
  LocalFree(sd);
  return out;
}

bool SetAccessList(const std::wstring& path, const std::wstring& sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr)) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  const DWORD rc = SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr);
  LocalFree(sd);
  return rc == ERROR_SUCCESS;
}

// A junction: the reparse point of a folder that leads to another, as mklink /j makes it.
struct MountPoint {
  DWORD tag;
  WORD length;
  WORD reserved;
  WORD substituteOffset, substituteLength, printOffset, printLength;
  WCHAR paths[MAX_PATH * 2];
};

}  // namespace

bool TempDrives::LinkFolder(const std::string& linkUtf8, const std::string& targetUtf8) const {
  const std::wstring link = Utf8ToWide(HostOf(linkUtf8));
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(Utf8ToWide(HostOf(targetUtf8)).c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH || !CreateDirectoryW(link.c_str(), nullptr)) return false;
  const std::wstring target = L"\\??\\" + std::wstring(full, n);
  MountPoint point{};
  point.tag = IO_REPARSE_TAG_MOUNT_POINT;
  point.substituteLength = static_cast<WORD>(target.size() * sizeof(WCHAR));
  point.printOffset = static_cast<WORD>(point.substituteLength + sizeof(WCHAR));
  std::memcpy(point.paths, target.c_str(), point.substituteLength);
  // The two paths, each with its terminating zero, after the four offsets and lengths.
  point.length = static_cast<WORD>(4 * sizeof(WORD) + point.substituteLength + 2 * sizeof(WCHAR));
  HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  DWORD got = 0;
  const bool made = h != INVALID_HANDLE_VALUE &&
                    DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, &point, 2 * sizeof(DWORD) + point.length, nullptr, 0,
                                    &got, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!made) RemoveDirectoryW(link.c_str());
  return made;
}

bool TempDrives::DenyWrites(const std::string& folderUtf8) const {
  // Wine keeps an access list but lets every file answer to its Unix mode alone.
  if (UnderWine()) return false;
  const std::wstring folder = Utf8ToWide(HostOf(folderUtf8));
  const std::wstring before = AccessList(folder);
  if (before.size() < 2) return false;
  // A denial comes before every grant: after "D:" and the list's flags.
  std::size_t at = 2;
  while (at < before.size() && before[at] != L'(') ++at;
  // Everyone may not add a file or a folder, nor remove an entry (FILE_ADD_FILE,
  // FILE_ADD_SUBDIRECTORY, FILE_DELETE_CHILD).
  const std::wstring after = before.substr(0, at) + L"(D;;0x46;;;WD)" + before.substr(at);
  if (!SetAccessList(folder, after)) return false;
  denied_.emplace_back(WideToUtf8(folder), WideToUtf8(before));
  return true;
}

namespace {

void EmptyFolder(std::wstring folder) {
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") RemoveTree(folder + L"\\" + name);
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

std::wstring NewTempFolder(const wchar_t* kind) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("no temporary folder");
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(temp) + kind + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount() + attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("no temporary folder");
}

// The drives of this process: each (letter, folder) pair of a test with the machine's letter that
// stands for it, defined once and removed when the process ends.
class DrivePool {
 public:
  ~DrivePool() {
    for (const auto& [key, drive] : drives_) {
      const wchar_t device[] = {wchar_t(drive.letter), L':', 0};
      if (UnderWine()) WineDefine(drive.letter, "");
      else DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, device, drive.folder.c_str());
      CloseHandle(drive.claim);
    }
    if (!folder_.empty()) RemoveTree(folder_);
  }

  // The machine's letter of a test's letter whose folder is that of folderOf, and the folder.
  char Letter(char letter, char folderOf, std::wstring& folder) {
    if (folder_.empty()) folder_ = NewTempFolder(L"vomar-drives-");
    folder = folder_ + L"\\" + wchar_t(folderOf);
    const auto key = std::make_pair(letter, folderOf);
    if (const auto it = drives_.find(key); it != drives_.end()) return it->second.letter;
    CreateDirectoryW(folder.c_str(), nullptr);
    Drive drive{0, folder, nullptr};
    drive.letter = ClaimFreeLetter(drive.claim);
    const wchar_t device[] = {wchar_t(drive.letter), L':', 0};
    const bool defined =
        UnderWine() ? WineDefine(drive.letter, UnixFolderOf(folder)) : DefineDosDeviceW(0, device, folder.c_str());
    if (!defined) {
      CloseHandle(drive.claim);
      throw std::runtime_error(std::string("cannot define drive ") + drive.letter + ":");
    }
    drives_.emplace(key, drive);
    return drive.letter;
  }

 private:
  struct Drive {
    char letter;
    std::wstring folder;
    HANDLE claim;
  };
  std::wstring folder_;
  std::map<std::pair<char, char>, Drive> drives_;
};

DrivePool& Pool() {
  static DrivePool pool;
  return pool;
}

}  // namespace

TempDrives::TempDrives(std::initializer_list<char> letters, std::initializer_list<std::pair<char, char>> aliases) {
  root_ = WideToUtf8(NewTempFolder(L"vomar-test-"));
  for (char letter : letters) AddDrive(letter, letter);
  for (const auto& [alias, of] : aliases) AddDrive(alias, of);
}

TempDrives::~TempDrives() {
  for (const auto& [folder, sddl] : denied_) SetAccessList(Utf8ToWide(folder), Utf8ToWide(sddl));
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (hostLetters_[static_cast<std::size_t>(letter - 'A')]) EmptyFolder(Utf8ToWide(Host(letter)));
  RemoveTree(Utf8ToWide(root_));
}

void TempDrives::AddDrive(char letter, char folderOf) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (folderOf >= 'a' && folderOf <= 'z') folderOf = static_cast<char>(folderOf - 32);
  std::wstring folder;
  const char host = Pool().Letter(letter, folderOf, folder);
  EmptyFolder(folder);
  hostLetters_[static_cast<std::size_t>(letter - 'A')] = host;
  map_.Set(letter, std::string(1, host) + ":\\");
}

std::string TempDrives::Host(char letter) const {
  return std::string(1, HostLetter(letter)) + ":\\";
}

}  // namespace testsupport
