#pragma once
// The file system of a POSIX host, behaving as Windows does: drive letters through a DriveMap,
// names matched without regard to letter case, attributes and their rules decided here (so that
// root and an ordinary user see the same), renames that never replace, Windows error numbers.

#include <memory>

#include "platform/DriveMap.h"
#include "platform/FileSystem.h"

namespace platform {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(DriveMap drives);
  ~PosixFileSystem() override;

  std::unique_ptr<DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override;
  std::unique_ptr<File> Open(const std::string& path, OpenMode mode, int& err) override;
  int MakeDir(const std::string& path) override;
  int RemoveDir(const std::string& path) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int GetAttributes(const std::string& path, uint32_t& attr) override;
  int SetAttributes(const std::string& path, uint32_t attr) override;
  int HostPath(const std::string& path, std::string& host) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
