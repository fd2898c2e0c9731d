#pragma once
// The file system of a POSIX host, behaving as Windows does: drive letters through a DriveMap,
// names matched without regard to letter case, attributes and their rules decided here (so that
// root and an ordinary user see the same), renames that never replace, Windows error numbers.
//
// Rules it decides itself:
// - A letter with no host folder, or whose folder is gone, is a drive that is not there: 3.
// - A read-only file (its stored read-only bit, or the owner's write bit off) is not erased, opened
//   for writing or replaced (5); a hidden or system file is not replaced (5). A folder's read-only
//   attribute blocks nothing inside it, as on Windows, but keeps the folder from being removed; a
//   folder whose owner's write bit is off takes no new entries and gives none up (make, create,
//   erase, remove, rename into or out of it: 5), as the host would refuse an ordinary user.
// - Attributes are kept where Samba keeps them (PosixDosAttrib.h) and change whole or not at all.
// - A path of more than 259 characters (a folder to make: 248), or a name of more than 255 bytes
//   on the host, is 206; a name with a character Windows forbids is 123.
// - A search whose names all fail its attribute filter answers 18, one that matches no name 2.
// - Names are resolved case-blind (every letter of Windows-1250); the exact spelling wins when the
//   host holds several names of one fold. Paths are normalised as Windows normalises them (WinPath.h).
// - Rename moves within the host file system; to another one it answers 17 (not the same device).
// - Only regular files are opened: a pipe, socket or device is 1920, at once.
// - Names made exactly as spelt (kCreateExact, MakeDirExact) stand beside names of another letter
//   case, as the host keeps them.
// One object serves one thread.

#include <memory>

#include "platform/drives/DriveMap.h"
#include "platform/files/FileSystem.h"

namespace platform {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(DriveMap drives);
  ~PosixFileSystem() override;

  std::unique_ptr<DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override;
  std::unique_ptr<File> Open(const std::string& path, OpenMode mode, int& err) override;
  // An open-file-description lock on the whole file (PosixHold.h).
  std::unique_ptr<File> OpenUnshared(const std::string& path, OpenMode mode, int& err) override;
  int MakeDir(const std::string& path) override;
  int MakeDirExact(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int GetAttributes(const std::string& path, uint32_t& attr) override;
  int SetAttributes(const std::string& path, uint32_t attr) override;
  int HostPath(const std::string& path, std::string& host) override;
  int GetFolderId(const std::string& path, FolderId& id) override;
  int FlushFolder(const std::string& path) override;  // fsync of the folder
  int FlushVolume(const std::string& path) override;  // syncfs
  // Readers of its own (PosixFolderReadAhead.h), the one part of the layer that uses threads.
  std::unique_ptr<ReadAhead> ReadFoldersAhead(const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
