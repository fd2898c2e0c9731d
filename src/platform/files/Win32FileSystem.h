#pragma once
// The file system of Windows itself: the machine's own drive letters, and Windows' own rules of
// names (letter case, trailing dots and spaces), attributes, sharing and error numbers, passed
// through as the wide calls answer them. Names are converted between Windows-1250 and UTF-16 with
// code page 1250 (Win32Text.h); paths must lie on a drive (Win32Path.h).
//
// What the layer adds to Windows:
// - Open shares reading and writing with other programs (not erasing); OpenUnshared shares
//   neither, only erasing, so that its holder may erase what it holds (see FileSystem.h).
// - A folder search applies the layer's attribute filters; a search whose names all fail the
//   filter answers 18. Stamps take the summer or winter time of their own date.
// - FlushFolder flushes the folder's handle: NTFS keeps its names, renames and erasures in its
//   journal, which the flush puts on the disk. FlushVolume flushes the volume's handle where
//   Windows lets it (an administrator); otherwise every file this object has written below the
//   path it is given since the last flush that took it, each by its name (a file renamed after it
//   was written is flushed by whoever renames it, as the layer's callers do). A file that takes no
//   writer now (32: a program runs from it) is passed by: its holder keeps it.
// - ReadFoldersAhead reads nothing ahead: Windows' own cache and read-ahead serve a walk.
// One object serves one thread.

#include <memory>

#include "platform/files/FileSystem.h"

namespace platform {

class Win32FileSystem : public FileSystem {
 public:
  Win32FileSystem();
  ~Win32FileSystem() override;

  std::unique_ptr<DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override;
  std::unique_ptr<File> Open(const std::string& path, OpenMode mode, int& err) override;
  std::unique_ptr<File> OpenUnshared(const std::string& path, OpenMode mode, int& err) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;  // MoveFileExW, no replacing
  int GetAttributes(const std::string& path, uint32_t& attr) override;
  int SetAttributes(const std::string& path, uint32_t attr) override;
  // The full path (UTF-8), as the programs that are started and the browser take it.
  int HostPath(const std::string& path, std::string& host) override;
  // The volume and the folder's number on it (Win32FileId.h), links followed.
  int GetFolderId(const std::string& path, FolderId& id) override;
  int FlushFolder(const std::string& path) override;
  int FlushVolume(const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
