/*
 * Gives tests a file system that maps a test's drive letters onto letters of the machine and
 * passes every call on to the Windows file system. HostFileSystem builds it from a DriveMap. Each
 * method rewrites its path arguments through Host before passing them on, and Rename rewrites both
 * of its paths.
 */
#include <windows.h>

#include "platform/files/Win32FileSystem.h"
#include "support/HostFileSystem.h"

namespace testsupport {

namespace {

// Every call reaches Windows' own file system unchanged, but for the letter of its paths.
class TestLetters : public platform::FileSystem {
 public:
  explicit TestLetters(platform::DriveMap drives) : drives_(std::move(drives)) {}

  std::unique_ptr<platform::DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override {
    return fs_.Find(Host(pattern), filter, err);
  }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override {
    return fs_.Open(Host(path), mode, err);
  }
  std::unique_ptr<platform::File> OpenUnshared(const std::string& path, platform::OpenMode mode, int& err) override {
    return fs_.OpenUnshared(Host(path), mode, err);
  }
  int MakeDir(const std::string& path) override { return fs_.MakeDir(Host(path)); }
  int RemoveDir(const std::string& path) override { return fs_.RemoveDir(Host(path)); }
  int Erase(const std::string& path) override { return fs_.Erase(Host(path)); }
  int Rename(const std::string& from, const std::string& to) override { return fs_.Rename(Host(from), Host(to)); }
  int GetAttributes(const std::string& path, uint32_t& attr) override { return fs_.GetAttributes(Host(path), attr); }
  int SetAttributes(const std::string& path, uint32_t attr) override { return fs_.SetAttributes(Host(path), attr); }
  int HostPath(const std::string& path, std::string& host) override { return fs_.HostPath(Host(path), host); }
  int GetFolderId(const std::string& path, platform::FolderId& id) override { return fs_.GetFolderId(Host(path), id); }
  int FlushFolder(const std::string& path) override { return fs_.FlushFolder(Host(path)); }
  int FlushVolume(const std::string& path) override { return fs_.FlushVolume(Host(path)); }
  std::unique_ptr<platform::ReadAhead> ReadFoldersAhead(const std::string& path) override {
    return fs_.ReadFoldersAhead(Host(path));
  }

 private:
  // Only a path whose second character is a colon has a letter to map. That letter becomes the
  // first character of the mapped root, and the rest of the root is not used. With D mapped to
  // "F:\", "D:\GAME\A.EXE" becomes "F:\GAME\A.EXE"; a letter with no root, or "GAME\A.EXE", passes
  // unchanged.
  std::string Host(std::string path) const {
    if (path.size() < 2 || path[1] != ':') return path;
    if (const auto root = drives_.HostRoot(path[0])) path[0] = (*root)[0];
    return path;
  }

  const platform::DriveMap drives_;
  platform::Win32FileSystem fs_;
};

}  // namespace

// The constructor takes the map by value into a const field, so later changes to drives do not
// reach the returned file system.
std::unique_ptr<platform::FileSystem> HostFileSystem(const platform::DriveMap& drives) {
  return std::make_unique<TestLetters>(drives);
}

const HostWays kThisHost{.heldRefusesPlainOpens = true, .copiesWholeFiles = false};

// Wine's ntdll exports wine_get_version and Windows' own does not, so finding that export tells
// the two apart.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace testsupport
