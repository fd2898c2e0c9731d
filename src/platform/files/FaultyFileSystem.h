#pragma once
// A decorator of a FileSystem that makes chosen calls fail with a chosen Windows error number:
// how faults such as a full disk, a locked file or a refused rename are tested.

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

// Open covers OpenUnshared too; Flush is File::Flush.
enum class FsCall {
  Find, Open, Read, Write, Close, MakeDir, RemoveDir, Erase, Rename, GetAttributes, SetAttributes,
  Flush, FlushFolder, FlushVolume
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Makes calls of kind `call` whose (first) path contains `pathPart` (case ignored; empty: any
  // path) fail with `error`, after `skip` matching calls have gone through; `times` failures, or
  // every one from then on when times is -1. For Read, Write and Close the path is the one the
  // file was opened with. A failing Write stores nothing and reports a short write.
  void Fail(FsCall call, const std::string& pathPart, int error, int skip = 0, int times = -1);
  void Clear();
  // How many calls of a kind were made, failed or not. A block copy counts as the Reads and Writes
  // of the blocks of the buffer it stands for (one Read when nothing came). While a rule may fail
  // its Read or its Write, it goes block by block through them.
  int Count(FsCall call) const;

  std::unique_ptr<DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override;
  std::unique_ptr<File> Open(const std::string& path, OpenMode mode, int& err) override;
  std::unique_ptr<File> OpenUnshared(const std::string& path, OpenMode mode, int& err) override;
  int MakeDir(const std::string& path) override;
  int MakeDirExact(const std::string& path) override;  // fails as MakeDir
  int RemoveDir(const std::string& path) override;
  int Erase(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int GetAttributes(const std::string& path, uint32_t& attr) override;
  int SetAttributes(const std::string& path, uint32_t attr) override;
  int HostPath(const std::string& path, std::string& host) override;
  int GetFolderId(const std::string& path, FolderId& id) override;
  int FlushFolder(const std::string& path) override;
  int FlushVolume(const std::string& path) override;
  std::unique_ptr<ReadAhead> ReadFoldersAhead(const std::string& path) override;

  // Used by the decorated files; answers the error to inject, or 0.
  int Check(FsCall call, const std::string& path);
  // Whether a rule may still fail a call of this kind on this path (its skip not counted).
  bool MayFail(FsCall call, const std::string& path) const;

 private:
  struct Rule {
    FsCall call;
    std::string pathPart;
    int error;
    int skip;
    int times;
  };
  FileSystem& inner_;
  std::vector<Rule> rules_;
  int counts_[14] = {};
};

}  // namespace platform
