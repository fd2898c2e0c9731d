#include "platform/files/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/errors/Errors.h"
#include "platform/files/Win32DirSearch.h"
#include "platform/files/Win32File.h"
#include "platform/files/Win32FileId.h"
#include "platform/files/Win32Path.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

// 183 when the last name of path is there under another spelling (letter case), else 0.
int TakenByAnotherSpelling(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return kOk;
  FindClose(h);
  const std::size_t slash = path.find_last_of(L'\\');
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  return name == found.cFileName ? kOk : kAlreadyExists;
}

int LastError() { return static_cast<int>(GetLastError()); }

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A folder (or what a link leads to) opened for its identity or a flush.
HANDLE OpenFolder(const std::wstring& wide, DWORD access) {
  return CreateFileW(wide.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

wchar_t DriveOf(const std::wstring& wide) { return static_cast<wchar_t>(towupper(wide[0])); }

}  // namespace

struct Win32FileSystem::Impl {
  // The files written through this object since the last flush of their volume, by drive letter.
  using Written = std::map<wchar_t, std::set<std::wstring>>;
  std::shared_ptr<Written> written = std::make_shared<Written>();

  // What a written file tells: its name joins the volume's list at its first write.
  std::function<void()> Recorder(const std::wstring& wide) const {
    std::weak_ptr<Written> list = written;
    return [list, wide] {
      if (auto w = list.lock()) (*w)[DriveOf(wide)].insert(wide);
    };
  }

  // Each file of the list of one volume written below folder (a wide path), by its name; the others
  // stay for a later flush. One that has gone since needs nothing, and one that takes no writer
  // now (a program the tool installed is running from it) is another process's to keep.
  int FlushEach(wchar_t drive, const std::wstring& folder) {
    auto& files = (*written)[drive];
    std::wstring below = folder;
    if (below.empty() || below.back() != L'\\') below += L'\\';
    for (auto it = files.begin(); it != files.end();) {
      if (CompareStringOrdinal(it->c_str(), static_cast<int>(std::min(it->size(), below.size())), below.c_str(),
                               static_cast<int>(below.size()), TRUE) != CSTR_EQUAL) {
        ++it;
        continue;
      }
      Handle file(CreateFileW(it->c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
      if (!file.ok()) {
        const int e = LastError();
        if (e != kFileNotFound && e != kPathNotFound && e != kSharingViolation) return e;
      } else if (!FlushFileBuffers(file.get())) {
        return LastError();
      }
      it = files.erase(it);
    }
    return kOk;
  }
};

Win32FileSystem::Win32FileSystem() : impl_(std::make_unique<Impl>()) {}
Win32FileSystem::~Win32FileSystem() = default;

std::unique_ptr<DirSearch> Win32FileSystem::Find(const std::string& pattern, uint32_t filter, int& err) {
  const bool kindsOnly = (filter & kFindKindsOnly) != 0;
  filter &= ~kFindKindsOnly;
  std::wstring wide;
  if ((err = WidePath(pattern, wide))) return nullptr;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    err = LastError();
    return nullptr;
  }
  auto search = std::make_unique<Win32DirSearch>(h, data, filter, !kindsOnly && filter != kFilterFolders);
  // Names that matched but that the filter left out end the search as its last entry would.
  err = search->Empty() ? kNoMoreFiles : kOk;
  if (err) return nullptr;
  return search;
}

std::unique_ptr<File> Win32FileSystem::Open(const std::string& path, OpenMode mode, int& err) {
  std::wstring wide;
  if ((err = WidePath(path, wide))) return nullptr;
  const DWORD access = mode == OpenMode::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const bool create = mode == OpenMode::kCreate || mode == OpenMode::kCreateExact;
  const DWORD disposition = create ? CREATE_ALWAYS : OPEN_EXISTING;
  // Windows keeps one spelling of a name: a file whose name differs only in letter case would be
  // replaced under its own spelling, so an exact creation leaves it and says the name is taken.
  if (mode == OpenMode::kCreateExact && (err = TakenByAnotherSpelling(wide))) return nullptr;
  HANDLE h = CreateFileW(wide.c_str(), access, kShareReadWrite, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    err = LastError();
    return nullptr;
  }
  err = kOk;
  if (mode == OpenMode::kRead) return std::make_unique<Win32File>(h);
  return std::make_unique<Win32File>(h, impl_->Recorder(wide));
}

std::unique_ptr<File> Win32FileSystem::OpenUnshared(const std::string& path, OpenMode mode, int& err) {
  // Holding is writing: a hold only for reading would let two readers in at once.
  if (mode == OpenMode::kRead) {
    err = kInvalidParameter;
    return nullptr;
  }
  std::wstring wide;
  if ((err = WidePath(path, wide))) return nullptr;
  const bool create = mode == OpenMode::kCreate || mode == OpenMode::kCreateExact;
  const DWORD disposition = create ? OPEN_ALWAYS : OPEN_EXISTING;
  if (mode == OpenMode::kCreateExact && (err = TakenByAnotherSpelling(wide))) return nullptr;
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    err = LastError();
    return nullptr;
  }
  // Emptied only once it is held: a file another holds keeps what it has.
  if (create && !SetEndOfFile(h)) {
    err = LastError();
    CloseHandle(h);
    return nullptr;
  }
  err = kOk;
  // Not on the volume's list: no one else may open it to flush it. Its holder flushes it.
  return std::make_unique<Win32File>(h);
}

int Win32FileSystem::MakeDir(const std::string& path) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  return CreateDirectoryW(wide.c_str(), nullptr) ? kOk : LastError();
}

int Win32FileSystem::RemoveDir(const std::string& path) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  return RemoveDirectoryW(wide.c_str()) ? kOk : LastError();
}

int Win32FileSystem::Erase(const std::string& path) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  return DeleteFileW(wide.c_str()) ? kOk : LastError();
}

int Win32FileSystem::Rename(const std::string& from, const std::string& to) {
  std::wstring wideFrom, wideTo;
  if (int e = WidePath(from, wideFrom)) return e;
  if (int e = WidePath(to, wideTo)) return e;
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0) ? kOk : LastError();
}

int Win32FileSystem::GetAttributes(const std::string& path, uint32_t& attr) {
  attr = 0;
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  const DWORD found = GetFileAttributesW(wide.c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return LastError();
  DWORD tag = 0;
  if (found & FILE_ATTRIBUTE_REPARSE_POINT) {
    // Only a search tells the reparse point's tag.
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (h != INVALID_HANDLE_VALUE) {
      tag = data.dwReserved0;
      FindClose(h);
    }
  }
  attr = AttributesOf(found, tag);
  return kOk;
}

int Win32FileSystem::SetAttributes(const std::string& path, uint32_t attr) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  DWORD value = attr & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
  if (value == 0) value = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(wide.c_str(), value) ? kOk : LastError();
}

int Win32FileSystem::HostPath(const std::string& path, std::string& host) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return LastError();
  std::wstring full(size, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return n == 0 ? LastError() : kFilenameExcedRange;
  full.resize(n);
  const int err = GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES ? LastError() : kOk;
  if (err == kOk || err == kFileNotFound) host = WideToUtf8(full);
  return err;
}

int Win32FileSystem::GetFolderId(const std::string& path, FolderId& id) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  Handle folder(OpenFolder(wide, FILE_READ_ATTRIBUTES));
  if (!folder.ok()) return LastError();
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(folder.get(), FileBasicInfo, &basic, sizeof basic)) return LastError();
  if (!(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return kDirectory;
  return FileIdOf(folder.get(), id) ? kOk : LastError();
}

int Win32FileSystem::FlushFolder(const std::string& path) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  Handle folder(OpenFolder(wide, GENERIC_WRITE));
  if (!folder.ok()) {
    const int e = LastError();
    return e == kFileNotFound ? kPathNotFound : e;
  }
  return FlushFileBuffers(folder.get()) ? kOk : LastError();
}

int Win32FileSystem::FlushVolume(const std::string& path) {
  std::wstring wide;
  if (int e = WidePath(path, wide)) return e;
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const int e = LastError();
    return e == kFileNotFound ? kPathNotFound : e;
  }
  const wchar_t drive = DriveOf(wide);
  const std::wstring volume = std::wstring(L"\\\\.\\") + drive + L":";
  Handle handle(CreateFileW(volume.c_str(), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_EXISTING, 0,
                            nullptr));
  if (handle.ok() && FlushFileBuffers(handle.get())) {
    impl_->written->erase(drive);
    return kOk;
  }
  // Only an administrator may flush a whole volume: then what was written below path.
  return impl_->FlushEach(drive, wide);
}

}  // namespace platform
