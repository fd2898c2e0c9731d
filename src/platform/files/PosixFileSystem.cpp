#include "platform/files/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"
#include "platform/files/PosixDosAttrib.h"
#include "platform/errors/Errors.h"
#include "platform/files/PosixEntry.h"
#include "platform/errors/PosixErrors.h"
#include "platform/files/PosixFlush.h"
#include "platform/files/PosixHold.h"
#include "platform/files/PosixFolderReadAhead.h"
#include "platform/files/PosixNameCache.h"
#include "platform/files/PosixDirSearch.h"
#include "platform/files/PosixFile.h"
#include "platform/drives/WinPath.h"
#include "platform/text/Wildcard.h"

namespace platform {

namespace {

// Where a Windows path leads on the host.
struct Resolved {
  std::string host;         // the whole path; when the last element is missing, as spelt
  std::string folder;       // the folder holding the last element ("" stands for the host's "/")
  std::string name;         // host name of the last element
  bool root = false;        // the path is a drive's root
  bool exists = false;
  struct stat st {};        // lstat of host, when it exists
  bool haveFolderSt = false;
  struct stat folderSt {};  // stat of folder (links followed), when taken
};

const char* HostC(const std::string& path) { return path.empty() ? "/" : path.c_str(); }

std::string Join(const std::string& folder, const std::string& name) {
  std::string out;
  out.reserve(folder.size() + 1 + name.size());
  out += folder;
  out += '/';
  out += name;
  return out;
}

// The host name of a path element, which ParseWinPath has checked.
std::string HostName(const std::string& element) {
  std::string host;
  if (!HasEscapes(element)) return Cp1250ToUtf8(element);
  Utf8OfToolName(element, host);
  return host;
}

bool IsDirOrDirLink(const Resolved& r) {
  if (S_ISDIR(r.st.st_mode)) return true;
  struct stat t;
  return S_ISLNK(r.st.st_mode) && stat(r.host.c_str(), &t) == 0 && S_ISDIR(t.st_mode);
}

// Opens what r leads to with flags, only when it is a regular file: a pipe would block the reader
// for ever, and a socket or device holds no file to copy. Windows answers 1920 for an entry of the
// host that it cannot open as a file.
int OpenRegular(const Resolved& r, int flags, int& err) {
  struct stat st = r.st;
  if (S_ISLNK(st.st_mode) && stat(r.host.c_str(), &st) != 0) {
    err = WinErrorOfErrno(errno, kFileNotFound);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    err = kCantAccessFile;
    return -1;
  }
  // Not blocking, in case the entry became a pipe since the look above.
  const int fd = ::open(r.host.c_str(), flags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    err = WinErrorOfErrno(errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    err = kCantAccessFile;
    return -1;
  }
  // The flags asked for hold no other status flag that F_SETFL would change: no need to read them.
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  err = kOk;
  return fd;
}

// Holds the read-ahead for the walk that asked for it; the layer's searches take its listings while
// it lives.
class HeldReadAhead : public ReadAhead {
 public:
  explicit HeldReadAhead(std::shared_ptr<FolderReadAhead> ahead) : ahead_(std::move(ahead)) {}

 private:
  std::shared_ptr<FolderReadAhead> ahead_;
};

}  // namespace

struct PosixFileSystem::Impl {
  DriveMap drives;
  NameCache names;
  std::weak_ptr<FolderReadAhead> ahead;
  struct stat hostRootSt {};
  bool haveHostRoot = false;

  explicit Impl(DriveMap d) : drives(std::move(d)) { haveHostRoot = stat("/", &hostRootSt) == 0; }

  // The host folder of a drive, without a trailing slash ("" for "/"); false when not mapped.
  bool DriveRoot(char letter, std::string& root) const {
    auto r = drives.HostRoot(letter);
    if (!r || r->empty()) return false;
    root = *r;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return true;
  }

  // Resolves the first `count` elements of wp. Answers 0 when they exist, 2 when only the last is
  // missing (r.folder, r.name and r.host then tell where it would be), 3 when a folder on the way
  // is missing or the drive is not mapped, or another error number. With exactLast the last
  // element is taken only as spelt, for a name to be made exactly so: an entry whose name differs
  // only in letter case is no obstacle, and is never looked for.
  int Resolve(const WinPath& wp, std::size_t count, Resolved& r, bool exactLast = false) {
    r = Resolved{};
    std::string cur;
    if (!DriveRoot(wp.drive, cur)) return kPathNotFound;
    if (count == 0) {
      r.root = true;
      r.host = cur;
      if (stat(HostC(cur), &r.st) != 0 || !S_ISDIR(r.st.st_mode)) return kPathNotFound;
      r.exists = true;
      return kOk;
    }
    std::vector<std::string> hostNames;
    hostNames.reserve(count);
    std::string full = cur;
    for (std::size_t i = 0; i < count; ++i) {
      hostNames.push_back(HostName(wp.elements[i]));
      full += '/';
      full += hostNames.back();
    }
    // Most paths are spelt as on disk: one look settles them.
    if (lstat(full.c_str(), &r.st) == 0) {
      r.exists = true;
      r.host = std::move(full);
      r.folder = r.host.substr(0, r.host.size() - hostNames.back().size() - 1);
      r.name = std::move(hostNames.back());
      return kOk;
    }
    if (errno != ENOENT && errno != ENOTDIR) return WinErrorOfErrno(errno, count == 1 ? 2 : 3);

    struct stat curSt;
    std::size_t first = 0;
    // A name missing from a folder spelt as on disk (a file about to be made): one look at that
    // folder spares the walk from the drive's root.
    if (count > 1 && errno == ENOENT) {
      std::string parent = full.substr(0, full.size() - hostNames.back().size() - 1);
      if (stat(parent.c_str(), &curSt) == 0 && S_ISDIR(curSt.st_mode)) {
        cur = std::move(parent);
        first = count - 1;
      }
    }
    if (first == 0 && (stat(HostC(cur), &curSt) != 0 || !S_ISDIR(curSt.st_mode))) return kPathNotFound;
    for (std::size_t i = first; i < count; ++i) {
      const bool last = i + 1 == count;
      std::string name = hostNames[i];
      std::string cand = Join(cur, name);
      struct stat st;
      bool found = false;
      if (first == 0 || i != first) {
        found = lstat(cand.c_str(), &st) == 0;
      } else {
        errno = ENOENT;  // straight from the folder's look: the name as spelt is missing
      }
      if (!found) {
        if (errno != ENOENT) return WinErrorOfErrno(errno, last ? 2 : 3);
        std::string real;
        if (!(last && exactLast) && names.Lookup(cur, curSt, FoldName(CanonicalName(wp.elements[i])), real)) {
          cand = Join(cur, real);
          found = lstat(cand.c_str(), &st) == 0;
          if (found) name = std::move(real);
        }
      }
      if (last) {
        r.folder = cur;
        r.folderSt = curSt;
        r.haveFolderSt = true;
        r.name = std::move(name);
        r.host = std::move(cand);
        if (!found) return kFileNotFound;
        r.st = st;
        r.exists = true;
        return kOk;
      }
      if (!found) return kPathNotFound;
      if (S_ISLNK(st.st_mode) && stat(cand.c_str(), &st) != 0) return kPathNotFound;
      if (!S_ISDIR(st.st_mode)) return kPathNotFound;
      cur = std::move(cand);
      curSt = st;
    }
    return kPathNotFound;  // not reached: count > 0
  }

  int Resolve(const std::string& path, Resolved& r, bool exactLast = false) {
    WinPath wp;
    if (int e = ParseWinPath(path, false, wp)) return e;
    return Resolve(wp, wp.elements.size(), r, exactLast);
  }

  // Where wp's last element would be made exactly as spelt, when the folder holding it is spelt as
  // on disk and takes changes: fills r's folder, its stat, the name and the whole path. The make
  // itself then tells whether anything is there, so a name made in a folder just made, as a walk
  // makes every name, costs one look at that folder and the make. False: the caller goes the long way.
  bool InSpeltFolder(const WinPath& wp, Resolved& r) {
    if (wp.elements.empty() || !DriveRoot(wp.drive, r.folder)) return false;
    for (std::size_t i = 0; i + 1 < wp.elements.size(); ++i) {
      r.folder += '/';
      r.folder += HostName(wp.elements[i]);
    }
    if (stat(HostC(r.folder), &r.folderSt) != 0 || !S_ISDIR(r.folderSt.st_mode) || !OwnerWritable(r.folderSt))
      return false;
    r.haveFolderSt = true;
    r.name = HostName(wp.elements.back());
    r.host = Join(r.folder, r.name);
    return true;
  }

  int MakeDir(const std::string& path, bool exact);

  // Whether the folder holding r's last element takes changes (its owner's write bit).
  int FolderTakesChanges(Resolved& r) {
    if (!r.haveFolderSt) {
      if (stat(HostC(r.folder), &r.folderSt) != 0) return WinErrorOfErrno(errno, kPathNotFound);
      r.haveFolderSt = true;
    }
    return OwnerWritable(r.folderSt) ? kOk : kAccessDenied;
  }

  const struct stat* FolderBefore(const Resolved& r) const { return r.haveFolderSt ? &r.folderSt : nullptr; }

  bool IsHostRoot(const struct stat& st) const {
    return haveHostRoot && st.st_dev == hostRootSt.st_dev && st.st_ino == hostRootSt.st_ino;
  }

  // Attributes, size and stamp of an existing resolved entry.
  void Describe(const Resolved& r, DirEntry& e) {
    e.name = r.root ? std::string() : ToolNameOfUtf8(r.name);
    if (r.root) {
      e.attr = kAttrDirectory;
      e.size = 0;
      e.stamp = LocalStamp(r.st.st_mtim);
      return;
    }
    struct stat target;
    bool haveTarget = S_ISLNK(r.st.st_mode) && stat(r.host.c_str(), &target) == 0;
    DescribeEntry(r.name.c_str(), r.st, haveTarget ? &target : nullptr, ReadDosAttrib(r.host), e);
    if (S_ISDIR(r.st.st_mode) && IsPseudoFsName(r.name.c_str())) {
      struct stat fst;
      if (stat(HostC(r.folder), &fst) == 0 && IsHostRoot(fst)) e.attr |= kAttrSystem;
    }
  }
};

PosixFileSystem::PosixFileSystem(DriveMap drives) : impl_(std::make_unique<Impl>(std::move(drives))) {}
PosixFileSystem::~PosixFileSystem() = default;

std::unique_ptr<DirSearch> PosixFileSystem::Find(const std::string& pattern, uint32_t filter, int& err) {
  const bool kindsOnly = (filter & kFindKindsOnly) != 0;
  filter &= ~kFindKindsOnly;
  WinPath wp;
  err = ParseWinPath(pattern, true, wp);
  if (err) return nullptr;
  if (wp.elements.empty() || wp.elements.back().empty()) {
    // "C:" or a path ending in a separator names no entry to look for.
    std::string root;
    err = impl_->DriveRoot(wp.drive, root) ? kFileNotFound : kPathNotFound;
    return nullptr;
  }
  const std::size_t folderCount = wp.elements.size() - 1;
  Wildcard wild(wp.elements.back());
  const std::string& last = wp.elements.back();
  if (!wild.HasWildcards() && last != "." && last != ".." && last.back() != '.' && last.back() != ' ') {
    // One name: resolve it directly rather than reading the whole folder.
    Resolved r;
    err = impl_->Resolve(wp, wp.elements.size(), r);
    if (err) return nullptr;
    DirEntry e;
    impl_->Describe(r, e);
    if (!PassesFilter(e.attr, filter)) {
      err = kNoMoreFiles;
      return nullptr;
    }
    return std::make_unique<SingleEntrySearch>(std::move(e));
  }

  // The folder as spelt first: a walk names folders exactly as the searches above yielded them.
  std::string folder;
  if (!impl_->DriveRoot(wp.drive, folder)) {
    err = kPathNotFound;
    return nullptr;
  }
  for (std::size_t i = 0; i < folderCount; ++i) {
    folder += '/';
    folder += HostName(wp.elements[i]);
  }
  PosixDirSearch::Options options;
  options.listDots = folderCount > 0;
  options.details = !kindsOnly && filter != kFilterFolders;
  if (last == "*.*" && filter == kFilterFolders) {
    // The search a discovery's walk makes in every folder: the readers may have read it already.
    if (const auto ahead = impl_->ahead.lock()) {
      std::vector<DirEntry> entries;
      bool matched = false;
      if (ahead->Take(folder, options.listDots, entries, matched)) {
        if (entries.empty()) {
          err = matched ? kNoMoreFiles : kFileNotFound;
          return nullptr;
        }
        err = kOk;
        return std::make_unique<ListedSearch>(std::move(entries));
      }
    }
  }
  int fd = ::open(HostC(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      err = WinErrorOfErrno(errno, kPathNotFound);
      return nullptr;
    }
    Resolved r;
    err = impl_->Resolve(wp, folderCount, r);
    if (err) {
      if (err == kFileNotFound) err = kPathNotFound;
      return nullptr;
    }
    folder = r.host;
    fd = ::open(HostC(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      // The folder is there, as a file: Windows names no missing path then, but a wrong folder.
      err = errno == ENOTDIR ? kDirectory : WinErrorOfErrno(errno, kPathNotFound);
      if (err == kFileNotFound) err = kPathNotFound;
      return nullptr;
    }
  }
  auto search = std::make_unique<PosixDirSearch>(fd, std::move(folder), std::move(wild), filter, options,
                                                 impl_->haveHostRoot ? &impl_->hostRootSt : nullptr);
  DirEntry first;
  if (!search->Next(first)) {
    // Names that matched but that the filter left out end the search as its last entry would.
    err = search->Error() ? search->Error() : search->Matched() ? kNoMoreFiles : kFileNotFound;
    return nullptr;
  }
  err = kOk;
  return std::make_unique<PrefetchedSearch>(std::move(search), std::move(first));
}

std::unique_ptr<File> PosixFileSystem::Open(const std::string& path, OpenMode mode, int& err) {
  WinPath wp;
  if ((err = ParseWinPath(path, false, wp))) return nullptr;
  Resolved r;
  if (mode == OpenMode::kCreateExact) {
    // Anything already there (of any letter case, where the host keeps one) fails the make, and
    // goes the long way below.
    if (impl_->InSpeltFolder(wp, r)) {
      const int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        impl_->names.Added(r.folder, &r.folderSt, r.name);
        return std::make_unique<PosixFile>(fd);
      }
    }
    err = impl_->Resolve(wp, wp.elements.size(), r, true);
    mode = OpenMode::kCreate;
  } else {
    err = impl_->Resolve(wp, wp.elements.size(), r);
  }
  if (err == kFileNotFound && mode == OpenMode::kCreate) {
    if ((err = impl_->FolderTakesChanges(r))) return nullptr;
    int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      err = WinErrorOfErrno(errno);
      return nullptr;
    }
    impl_->names.Added(r.folder, impl_->FolderBefore(r), r.name);
    return std::make_unique<PosixFile>(fd);
  }
  if (err) return nullptr;
  if (r.root || IsDirOrDirLink(r)) {
    err = kAccessDenied;
    return nullptr;
  }
  int flags = O_CLOEXEC;
  if (mode == OpenMode::kRead) {
    flags |= O_RDONLY;
  } else {
    struct stat st = r.st;
    if (S_ISLNK(st.st_mode) && stat(r.host.c_str(), &st) != 0) {
      err = kFileNotFound;
      return nullptr;
    }
    // A read-only file is neither written nor replaced, whoever asks; a hidden or system file is
    // not replaced by a file made with no attributes.
    const StoredAttrib stored = ReadDosAttrib(r.host, true);
    if (ReadOnlyFile(st, stored) ||
        (mode == OpenMode::kCreate && stored.valid && (stored.attr & (kAttrHidden | kAttrSystem)))) {
      err = kAccessDenied;
      return nullptr;
    }
    flags |= O_RDWR | (mode == OpenMode::kCreate ? O_TRUNC : 0);
  }
  const int fd = OpenRegular(r, flags, err);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixFile>(fd);
}

int PosixFileSystem::MakeDir(const std::string& path) { return impl_->MakeDir(path, false); }

int PosixFileSystem::MakeDirExact(const std::string& path) { return impl_->MakeDir(path, true); }

int PosixFileSystem::Impl::MakeDir(const std::string& path, bool exact) {
  WinPath wp;
  if (int e = ParseWinPath(path, false, wp)) return e;
  // Counted on the normalised path, as Windows counts it.
  if (WinPathLength(wp) > kMaxFolderPathChars) return kFilenameExcedRange;
  Resolved r;
  if (exact && InSpeltFolder(wp, r) && mkdir(r.host.c_str(), 0777) == 0) {
    names.Added(r.folder, &r.folderSt, r.name);
    return kOk;
  }
  int err = Resolve(wp, wp.elements.size(), r, exact);
  if (err == kOk) return r.root ? kAccessDenied : kAlreadyExists;
  if (err != kFileNotFound) return err;
  if ((err = FolderTakesChanges(r))) return err;
  if (mkdir(r.host.c_str(), 0777) != 0) return WinErrorOfErrno(errno, kPathNotFound);
  names.Added(r.folder, FolderBefore(r), r.name);
  return kOk;
}

int PosixFileSystem::RemoveDir(const std::string& path) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err;
  if (r.root) return kAccessDenied;
  if (!IsDirOrDirLink(r)) return kDirectory;
  if (int err = impl_->FolderTakesChanges(r)) return err;
  const bool link = S_ISLNK(r.st.st_mode);
  if (!link) {
    const StoredAttrib stored = ReadDosAttrib(r.host);
    if (stored.valid && (stored.attr & kAttrReadOnly)) return kAccessDenied;
  }
  // A link to a folder goes as the link; the folder it leads to stays.
  int rc = link ? unlink(r.host.c_str()) : rmdir(r.host.c_str());
  if (rc != 0) return errno == EEXIST ? kDirNotEmpty : WinErrorOfErrno(errno);
  impl_->names.Removed(r.folder, impl_->FolderBefore(r), r.name);
  return kOk;
}

int PosixFileSystem::Erase(const std::string& path) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err;
  if (r.root || IsDirOrDirLink(r)) return kAccessDenied;
  if (!S_ISLNK(r.st.st_mode) && ReadOnlyFile(r.st, ReadDosAttrib(r.host))) return kAccessDenied;
  if (int err = impl_->FolderTakesChanges(r)) return err;
  if (unlink(r.host.c_str()) != 0) return WinErrorOfErrno(errno);
  impl_->names.Removed(r.folder, impl_->FolderBefore(r), r.name);
  return kOk;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  Resolved src;
  if (int err = impl_->Resolve(from, src)) return err;
  if (src.root) return kAccessDenied;
  Resolved dst;
  int err = impl_->Resolve(to, dst);
  if (err != kOk && err != kFileNotFound) return err;
  if (dst.root) return kAccessDenied;

  if (err == kOk) {
    // The new name found an entry: another one is taken; the entry itself may change letter case.
    bool sameEntry = dst.st.st_dev == src.st.st_dev && dst.st.st_ino == src.st.st_ino && dst.folder == src.folder &&
                     SameNameNoCase(ToolNameOfUtf8(dst.name), ToolNameOfUtf8(src.name));
    if (!sameEntry) return kAlreadyExists;
    if ((err = impl_->FolderTakesChanges(src))) return err;
    WinPath wp;
    ParseWinPath(to, false, wp);
    std::string newName = HostName(wp.elements.back());
    if (newName == src.name) return kOk;
    std::string target = Join(src.folder, newName);
    struct stat st;
    // On a case-blind host file system the new spelling finds the entry itself.
    if (lstat(target.c_str(), &st) == 0 && (st.st_dev != src.st.st_dev || st.st_ino != src.st.st_ino))
      return kAlreadyExists;
    if (rename(src.host.c_str(), target.c_str()) != 0) return WinErrorOfErrno(errno);
    impl_->names.Drop(src.folder);
    return kOk;
  }
  if ((err = impl_->FolderTakesChanges(src))) return err;
  if ((err = impl_->FolderTakesChanges(dst))) return err;

  // Moving a folder into itself.
  if (dst.folder.size() > src.host.size() && dst.folder.compare(0, src.host.size(), src.host) == 0 &&
      dst.folder[src.host.size()] == '/')
    return kAccessDenied;
  if (dst.folder == src.host) return kAccessDenied;

  if (renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, dst.host.c_str(), RENAME_NOREPLACE) != 0) {
    int e = errno;
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP) return WinErrorOfErrno(e, kFileNotFound);
    // The file system knows no "never replace" rename.
    if (S_ISDIR(src.st.st_mode)) {
      struct stat st;
      if (lstat(dst.host.c_str(), &st) == 0) return kAlreadyExists;
      if (rename(src.host.c_str(), dst.host.c_str()) != 0) return WinErrorOfErrno(errno);
    } else if (link(src.host.c_str(), dst.host.c_str()) == 0) {
      if (unlink(src.host.c_str()) != 0) {
        int ue = errno;
        unlink(dst.host.c_str());
        return WinErrorOfErrno(ue);
      }
    } else {
      int le = errno;
      if (le == EEXIST) return kAlreadyExists;
      if (le != EPERM && le != EOPNOTSUPP && le != EMLINK) return WinErrorOfErrno(le);
      struct stat st;
      if (lstat(dst.host.c_str(), &st) == 0) return kAlreadyExists;
      if (rename(src.host.c_str(), dst.host.c_str()) != 0) return WinErrorOfErrno(errno);
    }
  }
  impl_->names.Removed(src.folder, impl_->FolderBefore(src), src.name);
  if (dst.folder == src.folder) impl_->names.Drop(dst.folder);
  else impl_->names.Added(dst.folder, impl_->FolderBefore(dst), dst.name);
  return kOk;
}

int PosixFileSystem::GetAttributes(const std::string& path, uint32_t& attr) {
  Resolved r;
  attr = 0;
  if (int err = impl_->Resolve(path, r)) return err;
  DirEntry e;
  impl_->Describe(r, e);
  attr = e.attr;
  return kOk;
}

int PosixFileSystem::SetAttributes(const std::string& path, uint32_t attr) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err;
  // A drive's root keeps nothing: its host folder may not be the tool's to mark.
  if (r.root) return kOk;
  struct stat st = r.st;
  if (S_ISLNK(st.st_mode) && stat(r.host.c_str(), &st) != 0) return kFileNotFound;
  return ChangeDosAttrib(r.host, st, attr, S_ISLNK(r.st.st_mode));
}

int PosixFileSystem::HostPath(const std::string& path, std::string& host) {
  Resolved r;
  int err = impl_->Resolve(path, r);
  if (err == kOk || err == kFileNotFound) host = r.root && r.host.empty() ? "/" : r.host;
  return err;
}

int PosixFileSystem::GetFolderId(const std::string& path, FolderId& id) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err;
  struct stat st;
  if (stat(HostC(r.host), &st) != 0) return WinErrorOfErrno(errno, kFileNotFound);
  if (!S_ISDIR(st.st_mode)) return kDirectory;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return kOk;
}

std::unique_ptr<ReadAhead> PosixFileSystem::ReadFoldersAhead(const std::string& path) {
  Resolved r;
  if (impl_->Resolve(path, r) != 0) return nullptr;
  struct stat st;
  if (stat(HostC(r.host), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto ahead = std::make_shared<FolderReadAhead>(r.host, st.st_dev, !r.root,
                                                 impl_->haveHostRoot ? &impl_->hostRootSt : nullptr);
  impl_->ahead = ahead;
  return std::make_unique<HeldReadAhead>(std::move(ahead));
}

std::unique_ptr<File> PosixFileSystem::OpenUnshared(const std::string& path, OpenMode mode, int& err) {
  // Holding is writing: a hold only for reading would let two readers in at once.
  if (mode == OpenMode::kRead) {
    err = kInvalidParameter;
    return nullptr;
  }
  Resolved r;
  err = impl_->Resolve(path, r);
  const bool missing = err == kFileNotFound && mode == OpenMode::kCreate;
  if (missing) {
    if ((err = impl_->FolderTakesChanges(r))) return nullptr;
  } else {
    if (err) return nullptr;
    // As Open for writing decides: a folder or a read-only file is not held.
    struct stat st = r.st;
    if (S_ISLNK(st.st_mode) && stat(r.host.c_str(), &st) != 0) err = kFileNotFound;
    else if (r.root || S_ISDIR(st.st_mode) || ReadOnlyFile(st, ReadDosAttrib(r.host, true))) err = kAccessDenied;
    else if (!S_ISREG(st.st_mode)) err = kCantAccessFile;
    if (err) return nullptr;
  }
  const int fd = HoldHostFile(r.host, mode == OpenMode::kCreate, err);
  if (fd < 0) return nullptr;
  if (missing) impl_->names.Added(r.folder, impl_->FolderBefore(r), r.name);
  return std::make_unique<PosixFile>(fd);
}

int PosixFileSystem::FlushFolder(const std::string& path) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err == kFileNotFound ? kPathNotFound : err;
  return FlushHostFolder(r.host);
}

int PosixFileSystem::FlushVolume(const std::string& path) {
  Resolved r;
  if (int err = impl_->Resolve(path, r)) return err == kFileNotFound ? kPathNotFound : err;
  return FlushHostVolume(r.host);
}

}  // namespace platform
