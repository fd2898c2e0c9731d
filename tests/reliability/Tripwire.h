#pragma once
// A file-system decorator that stops the process at a chosen call: the call that changes the disk
// with number N (erase, rename, make or remove a folder, open for writing, write, close of a file
// opened for writing, set attributes) throws Killed before it happens. Killed is no std::exception,
// so no handler of the window catches it - nothing runs after a killed process, and the test sees
// the disk exactly as the kill left it.

#include <memory>
#include <string>

#include "platform/files/FileSystem.h"

namespace reltest {

struct Killed {
  std::string call;  // what was about to happen, for the test's message
};

class Tripwire : public platform::FileSystem {
 public:
  explicit Tripwire(platform::FileSystem& inner) : inner_(inner) {}

  // Kills at the n-th disk-changing call from now on (from 1); 0: never.
  void KillAt(int n) { killAt_ = n > 0 ? changes_ + n : 0; }
  // How many disk-changing calls went through so far.
  int Changes() const { return changes_; }

  std::unique_ptr<platform::DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override {
    return inner_.Find(pattern, filter, err);
  }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override;
  // Counted as an open for writing. Flushes change nothing a kill could show, and pass.
  std::unique_ptr<platform::File> OpenUnshared(const std::string& path, platform::OpenMode mode, int& err) override;
  int FlushFolder(const std::string& path) override { return inner_.FlushFolder(path); }
  int FlushVolume(const std::string& path) override { return inner_.FlushVolume(path); }
  int MakeDir(const std::string& path) override {
    Change("MakeDir " + path);
    return inner_.MakeDir(path);
  }
  int MakeDirExact(const std::string& path) override {
    Change("MakeDir " + path);
    return inner_.MakeDirExact(path);
  }
  int RemoveDir(const std::string& path) override {
    Change("RemoveDir " + path);
    return inner_.RemoveDir(path);
  }
  int Erase(const std::string& path) override {
    Change("Erase " + path);
    return inner_.Erase(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Change("Rename " + from + " -> " + to);
    return inner_.Rename(from, to);
  }
  int GetAttributes(const std::string& path, uint32_t& attr) override { return inner_.GetAttributes(path, attr); }
  int SetAttributes(const std::string& path, uint32_t attr) override {
    Change("SetAttributes " + path);
    return inner_.SetAttributes(path, attr);
  }
  int HostPath(const std::string& path, std::string& host) override { return inner_.HostPath(path, host); }
  int GetFolderId(const std::string& path, platform::FolderId& id) override { return inner_.GetFolderId(path, id); }

  // Counts one disk-changing call, or throws Killed when it is the chosen one.
  void Change(const std::string& what);

 private:
  platform::FileSystem& inner_;
  int killAt_ = 0;
  int changes_ = 0;
};

}  // namespace reltest
