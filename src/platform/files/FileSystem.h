#pragma once
// The file system as the tool sees it: Windows paths (drive letter, backslashes, Windows-1250
// text), Windows attributes and Windows error numbers. The POSIX implementation maps drive letters
// to host folders and reproduces the Windows behaviour the tool depends on; tests wrap it in a
// decorator that fails chosen calls.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/errors/Errors.h"

namespace platform {

enum Attr : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrReparse = 0x400,
};

// Search filters. A filter names the special kinds of entry a search may yield besides plain
// files: kFilterAny (63) yields everything; kFilterFolders yields plain files and folders and skips
// every entry with the hidden, system or volume-label attribute. A search with exactly
// kFilterFolders is the one folder walks make; it reports name and the attributes that decide the
// filter (folder, hidden, system, reparse point) and leaves size, stamp and the read-only bit 0, so
// that it costs no more than the host's own listing. Every other filter fills every field.
inline constexpr uint32_t kFilterAny = 0x3F;
inline constexpr uint32_t kFilterFolders = kAttrDirectory;
// Or-ed into a filter: the search reports names and the attributes that the filter decides on and
// those that tell a folder and a link, and leaves size, stamp and read-only 0, as a search with
// kFilterFolders does. Walks that copy, move or delete need no more, and a host answers them from
// its folder listing alone.
inline constexpr uint32_t kFindKindsOnly = 0x10000;

// True when a filter lets an entry with these attributes through: the hidden, system, volume and
// folder attributes must each be named by the filter.
inline bool PassesFilter(uint32_t attr, uint32_t filter) {
  return (attr & ~filter & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory)) == 0;
}

struct DirEntry {
  std::string name;    // Windows-1250, in the form of NameForm.h where a Windows path cannot name it
  uint32_t attr = 0;   // Attr bits
  uint64_t size = 0;   // bytes; 0 for folders
  uint32_t stamp = 0;  // packed local date and time of the last write (DOS layout)
};

// One open folder search. Destroying it closes the search.
class DirSearch {
 public:
  virtual ~DirSearch() = default;
  // The next matching entry, in the order the host lists them; false when there is none left.
  virtual bool Next(DirEntry& entry) = 0;
  // Once Next answered false: 0 when that was the end of the folder, else the error that cut the
  // listing short (a disk that failed, a folder removed meanwhile).
  virtual int Error() const { return 0; }
};

enum class OpenMode {
  kRead,       // an existing file, reading only
  kReadWrite,  // an existing file, reading and writing
  kCreate,     // create, replacing an existing file with an empty one; reading and writing
  // As kCreate, for the name exactly as spelt: a file whose name differs only in letter case is
  // neither opened nor replaced. A host that keeps both makes the new one beside it; one that keeps
  // one spelling of a name answers 183 and changes nothing.
  kCreateExact,
};

// An open file of raw bytes. Destroying an open file closes it without reporting.
class File {
 public:
  virtual ~File() = default;
  // got < want only at the end of the file.
  virtual int Read(char* buffer, std::size_t want, std::size_t& got) = 0;
  // written < size reports a short write (disk full); the answer is then kDiskFull.
  virtual int Write(const char* data, std::size_t size, std::size_t& written) = 0;
  virtual int Close() = 0;
  // Puts what was written to this file on the disk before answering (the file's data and what is
  // needed to read it back, not its stamps), as Windows flushes a file's buffers: a power cut after
  // it keeps those bytes. A failure is a failed write: what was written may be lost. A file that
  // no disk keeps has nothing to flush.
  virtual int Flush();
  // Copies the next block of at most want bytes from this file to `to`, each at its own position:
  // what a Read and a Write of what came do. Where the bytes pass through the program they go through
  // buffer, one block of at most bufferSize bytes per call; where the host copies between the two
  // files itself, one call may move up to want bytes (want may exceed the rest of the file). copied
  // is what reached `to`, possibly less than asked; 0 without an error only at the end of this file.
  // A failure answers the error number of the side that failed, as Read or Write would have
  // answered it.
  virtual int CopyBlock(File& to, std::size_t want, char* buffer, std::size_t bufferSize, std::size_t& copied);
};

inline int File::Flush() { return kOk; }

inline int File::CopyBlock(File& to, std::size_t want, char* buffer, std::size_t bufferSize, std::size_t& copied) {
  copied = 0;
  std::size_t got = 0;
  if (int err = Read(buffer, want < bufferSize ? want : bufferSize, got); err != 0) return err;
  if (got == 0) return kOk;
  const int err = to.Write(buffer, got, copied);
  if (err != 0) return err;
  // A write that stores less than asked and answers success still ran out of room.
  return copied == got ? kOk : kDiskFull;
}

// Which folder a path leads to, links followed: every path to one folder gives the same pair.
struct FolderId {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FolderId&) const = default;
};

// While it lives, the host reads ahead of a walk (FileSystem::ReadFoldersAhead).
class ReadAhead {
 public:
  virtual ~ReadAhead() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Searches pattern (a folder path, a backslash and a last element with * and ? as Windows
  // matches them, case ignored). Returns nullptr and a non-zero err when nothing matches or the
  // folder cannot be searched; otherwise a search with at least one entry. Folders other than a
  // drive's root list "." and ".." as Windows does.
  virtual std::unique_ptr<DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) = 0;

  virtual std::unique_ptr<File> Open(const std::string& path, OpenMode mode, int& err) = 0;

  // Opens a file as Windows opens one without sharing (kReadWrite, or kCreate, which makes it or
  // empties it): while the answer lives, every other unshared open of that file answers 32, from
  // this process or another, on this machine or another that reaches it over a network share.
  // The hold ends with the file and with its process, however that ends. Its holder may erase or
  // rename the file while holding it, and the hold goes with the file, not its name. Plain opens are
  // not refused (see windows-fidelity.md).
  virtual std::unique_ptr<File> OpenUnshared(const std::string& path, OpenMode mode, int& err);

  virtual int MakeDir(const std::string& path) = 0;    // 183 when the name is taken
  // As MakeDir, for the name exactly as spelt, as kCreateExact: where the host keeps both, an entry
  // whose name differs only in letter case is no obstacle. Where it keeps one spelling, 183 as
  // MakeDir answers (the caller tells by the name a search gives).
  virtual int MakeDirExact(const std::string& path);
  virtual int RemoveDir(const std::string& path) = 0;  // 145 when not empty
  virtual int Erase(const std::string& path) = 0;      // 5 for a read-only file or a folder
  // Never replaces: 183 when the new name is taken. Files and folders, within one drive.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int GetAttributes(const std::string& path, uint32_t& attr) = 0;

  // Puts the entries of a folder on the disk (names made, erased or renamed in it), as Windows
  // flushes a folder's handle: after a rename into it, a power cut keeps the new name.
  virtual int FlushFolder(const std::string& path);
  // Puts everything written below the folder path on the disk, at once: cheaper than a flush of
  // each file when many were written. A host may flush the whole volume that holds it.
  virtual int FlushVolume(const std::string& path);
  virtual int SetAttributes(const std::string& path, uint32_t attr) = 0;

  // The host path of a Windows path, for the browser and for starting programs. When only the
  // last element is missing the answer is 2 and host still tells where it would be.
  virtual int HostPath(const std::string& path, std::string& host) = 0;

  // 267 when the path leads to something other than a folder.
  virtual int GetFolderId(const std::string& path, FolderId& id) = 0;

  // For a walk about to visit every folder below path: while the answer lives, the host may read
  // those folders ahead, several at a time, so that the walk waits less for a disk whose folders
  // are not cached. It changes no answer of any call. nullptr where nothing is read ahead.
  virtual std::unique_ptr<ReadAhead> ReadFoldersAhead(const std::string& path);
};

inline std::unique_ptr<ReadAhead> FileSystem::ReadFoldersAhead(const std::string&) { return nullptr; }
inline int FileSystem::MakeDirExact(const std::string& path) { return MakeDir(path); }

// A decorator that does not pass these on fails loudly rather than leaving a write unflushed.
inline std::unique_ptr<File> FileSystem::OpenUnshared(const std::string&, OpenMode, int& err) {
  err = kNotSupported;
  return nullptr;
}
inline int FileSystem::FlushFolder(const std::string&) { return kNotSupported; }
inline int FileSystem::FlushVolume(const std::string&) { return kNotSupported; }

}  // namespace platform
