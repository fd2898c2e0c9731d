#include <windows.h>

#include "platform/errors/Errors.h"
#include "platform/state/OwnFiles.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

int LastError() { return static_cast<int>(GetLastError()); }

HANDLE Handle(long long handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }

// A profile folder may lie deep (redirected to a share): past MAX_PATH a path goes in the form that
// takes 32,767 characters, which Windows takes without changing it, so it is made whole first.
std::wstring Wide(const std::string& utf8) {
  std::wstring wide = Utf8ToWide(utf8);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  std::wstring full(32768, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the full path cannot be had, or would not fit in 32,768 characters, the path goes on
  // unchanged.
  if (n == 0 || n >= full.size()) return wide;
  full.resize(n);
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsFolder(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

const char kHostSeparator = '\\';

// Either separator ends the folder. "C:\x" gives "C:", and unlike on POSIX, "\x" gives "".
std::string OwnFolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

int MakeOwnFolders(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  // Separators are found in the plain wide path, but every call to the file system goes through
  // Wide, so deep paths work.
  if (IsFolder(Wide(path))) return kOk;
  // Each folder on the way, from the first below the drive or share; the profile's own folders
  // give the new ones their access list, which is the user's alone.
  for (std::size_t i = 1; i <= wide.size(); ++i) {
    if (i < wide.size() && wide[i] != L'\\' && wide[i] != L'/') continue;
    const std::string part = WideToUtf8(wide.substr(0, i));
    // "C:" and "C:\" are skipped, since a drive root cannot be made.
    if (part.size() <= 3 && part.size() >= 2 && part[1] == ':') continue;
    const std::wstring folder = Wide(part);
    // Failures on the way, such as "\\server" of a share, are ignored. Only a failure of the last
    // folder is returned, with kFileNotFound reported as kPathNotFound.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS && !IsFolder(folder)) {
      const int e = LastError();
      if (i == wide.size()) return e == kFileNotFound ? kPathNotFound : e;
    }
  }
  return IsFolder(Wide(path)) ? kOk : kPathNotFound;
}

int ReadOwnFile(const std::string& path, std::string& text) {
  text.clear();
  // Sharing read, write and delete means reading never blocks another process that appends to this
  // file or renames over it.
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const int e = LastError();
    // A missing file, or a missing folder on its way, gives kOk with empty text.
    return e == kFileNotFound || e == kPathNotFound ? kOk : e;
  }
  char buffer[4096];
  int err = kOk;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr)) err = LastError();
    if (err != kOk || got == 0) break;
    text.append(buffer, got);
  }
  CloseHandle(h);
  return err;
}

int ReplaceOwnFile(const std::string& from, const std::string& to) {
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on the disk.
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? kOk
             : LastError();
}

int EraseOwnFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) ? kOk : LastError(); }

int FlushOwnFolder(const std::string& path) {
  // FILE_FLAG_BACKUP_SEMANTICS is needed to get a handle to a folder, which FlushFileBuffers then
  // flushes.
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  const int err = FlushFileBuffers(h) ? kOk : LastError();
  CloseHandle(h);
  return err;
}

int ListOwnFiles(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW data;
  // FindExInfoBasic skips short names, and FIND_FIRST_EX_LARGE_FETCH asks for bigger batches per
  // call.
  HANDLE search = FindFirstFileExW((Wide(folder) + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const int e = LastError();
    return e == kFileNotFound || e == kPathNotFound ? kOk : e;
  }
  do {
    // "." and ".." are folders and reparse points are links, so both are left out.
    if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
      names.push_back(WideToUtf8(data.cFileName));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return kOk;
}

OwnFile::~OwnFile() { Close(); }

int OwnFile::OpenAppend(const std::string& path) {
  Close();
  // Appending alone: every write goes to the end of the file, whoever else appends.
  HANDLE h = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kShareAll, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const int e = LastError();
    return e == kFileNotFound ? kPathNotFound : e;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return kOk;
}

int OwnFile::OpenNew(const std::string& path) {
  Close();
  // Other processes may read or delete the new file, but none may write to it while it is open.
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  handle_ = reinterpret_cast<intptr_t>(h);
  return kOk;
}

int OwnFile::OpenLocked(const std::string& path) {
  Close();
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  OVERLAPPED whole{};
  // Without LOCKFILE_FAIL_IMMEDIATELY, and on a handle opened without overlapped I/O, this waits
  // until the lock is granted. A length of MAXDWORD in both halves covers the whole file, even
  // past its end.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const int e = LastError();
    CloseHandle(h);
    return e;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return kOk;
}

int OwnFile::Write(std::string_view bytes) {
  if (!IsOpen()) return kInvalidHandle;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    if (!WriteFile(Handle(handle_), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr))
      return LastError();
    // A write that takes no bytes gives kWriteFault instead of looping forever.
    if (n == 0) return kWriteFault;
    done += n;
  }
  return kOk;
}

int OwnFile::Flush() {
  if (!IsOpen()) return kInvalidHandle;
  return FlushFileBuffers(Handle(handle_)) ? kOk : LastError();
}

int OwnFile::Close() {
  if (!IsOpen()) return kOk;
  HANDLE h = Handle(handle_);
  // handle_ is cleared before CloseHandle, so a failed close is never tried again.
  handle_ = kNone;
  return CloseHandle(h) ? kOk : LastError();
}

}  // namespace platform
