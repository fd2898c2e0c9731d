/*
 * Injects Windows error numbers into file-system calls for tests. Each checked call first asks
 * Check, which counts it by kind and walks the rules in the order Fail added them; only a 0 answer
 * lets the call reach the inner file system. Files from Open and OpenUnshared are wrapped in
 * FaultyFile, which checks reads, writes, flushes and closes against the path the file was opened
 * with. HostPath, GetFolderId and ReadFoldersAhead pass straight through, neither counted nor
 * failed.
 */
#include "platform/files/FaultyFileSystem.h"

#include "platform/text/Cp1250.h"

namespace platform {

namespace {

// A file that asks the decorator before every call, by the path it was opened with.
class FaultyFile : public File {
 public:
  FaultyFile(std::unique_ptr<File> inner, FaultyFileSystem& fs, std::string path)
      : inner_(std::move(inner)), fs_(fs), path_(std::move(path)) {}

  // got, and written in Write, are zeroed before the check, so an injected failure reports nothing
  // read or written.
  int Read(char* buffer, std::size_t want, std::size_t& got) override {
    got = 0;
    if (int err = fs_.Check(FsCall::Read, path_)) return err;
    return inner_->Read(buffer, want, got);
  }
  int Write(const char* data, std::size_t size, std::size_t& written) override {
    written = 0;
    if (int err = fs_.Check(FsCall::Write, path_)) return err;
    return inner_->Write(data, size, written);
  }
  int CopyBlock(File& to, std::size_t want, char* buffer, std::size_t bufferSize, std::size_t& copied) override {
    copied = 0;
    auto* target = dynamic_cast<FaultyFile*>(&to);
    // Where a rule may fail the read or the write, the copy goes block by block through Read and
    // Write, so that it fails at the block the rule counts to and a failing write stores nothing;
    // so do the copies to a file of another kind.
    if (target == nullptr || fs_.MayFail(FsCall::Read, path_) || fs_.MayFail(FsCall::Write, target->path_))
      return File::CopyBlock(to, want, buffer, bufferSize, copied);
    // Both inner files copy directly, and one call may move more than a buffer's worth.
    const int err = inner_->CopyBlock(*target->inner_, want, buffer, bufferSize, copied);
    // Counted as the reads and writes of the blocks it stands for; no rule can fail them.
    const std::size_t blocks = bufferSize == 0 ? 0 : (copied + bufferSize - 1) / bufferSize;
    // copied is rounded up to whole buffers: 10000 bytes with bufferSize 4096 count 3 Reads and 3
    // Writes. A copy that moved nothing, or a bufferSize of 0, counts the one Read that found the
    // end. MayFail was false for both sides, so these checks consume nothing.
    if (blocks == 0) fs_.Check(FsCall::Read, path_);
    for (std::size_t i = 0; i < blocks; ++i) {
      fs_.Check(FsCall::Read, path_);
      fs_.Check(FsCall::Write, target->path_);
    }
    return err;
  }
  int Flush() override {
    if (int err = fs_.Check(FsCall::Flush, path_)) return err;
    return inner_->Flush();
  }
  int Close() override {
    // A failing close still lets go of the file: only the answer is faulty.
    int err = fs_.Check(FsCall::Close, path_);
    // Check runs first, so the call is counted even though the real close always happens. The real
    // error shows only when no rule fired.
    int real = inner_->Close();
    return err ? err : real;
  }

 private:
  std::unique_ptr<File> inner_;
  FaultyFileSystem& fs_;
  std::string path_;
};

}  // namespace

// The path part is folded here once, and Check folds each path the same way, so the match ignores
// case on both sides.
void FaultyFileSystem::Fail(FsCall call, const std::string& pathPart, int error, int skip, int times) {
  rules_.push_back(Rule{call, FoldName(pathPart), error, skip, times});
}

void FaultyFileSystem::Clear() { rules_.clear(); }

// counts_ has one slot per FsCall kind, 14 in all, indexed by the enum value.
int FaultyFileSystem::Count(FsCall call) const { return counts_[static_cast<int>(call)]; }

// Counting comes first, so a call that a rule fails still counts. Rules with times 0 are spent and
// skipped, and the path is folded at most once, only when a rule with a path part is reached. A
// matching rule with skips left takes one and lets later rules be asked. The first matching rule
// without skips answers its error and counts down times, unless times is negative, which never
// runs out.
int FaultyFileSystem::Check(FsCall call, const std::string& path) {
  ++counts_[static_cast<int>(call)];
  std::string folded;
  bool haveFolded = false;
  for (Rule& rule : rules_) {
    if (rule.call != call || rule.times == 0) continue;
    if (!rule.pathPart.empty()) {
      if (!haveFolded) {
        folded = FoldName(path);
        haveFolded = true;
      }
      if (folded.find(rule.pathPart) == std::string::npos) continue;
    }
    if (rule.skip > 0) {
      --rule.skip;
      continue;
    }
    if (rule.times > 0) --rule.times;
    return rule.error;
  }
  return 0;
}

// Unlike Check, this ignores skip and changes nothing. An empty pathPart matches any path, since
// find of an empty string answers 0.
bool FaultyFileSystem::MayFail(FsCall call, const std::string& path) const {
  const std::string folded = FoldName(path);
  for (const Rule& rule : rules_)
    if (rule.call == call && rule.times != 0 && folded.find(rule.pathPart) != std::string::npos) return true;
  return false;
}

// The check comes before the inner call, so a failed call touches nothing on the host. When Check
// answers 0, err is left for the inner call to set.
std::unique_ptr<DirSearch> FaultyFileSystem::Find(const std::string& pattern, uint32_t filter, int& err) {
  if ((err = Check(FsCall::Find, pattern))) return nullptr;
  return inner_.Find(pattern, filter, err);
}

// A file the inner system opened is wrapped with the path as given, which the file's Read, Write,
// Flush and Close rules then match. A failed inner open answers nullptr unwrapped.
std::unique_ptr<File> FaultyFileSystem::Open(const std::string& path, OpenMode mode, int& err) {
  if ((err = Check(FsCall::Open, path))) return nullptr;
  auto file = inner_.Open(path, mode, err);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this, path);
}

std::unique_ptr<File> FaultyFileSystem::OpenUnshared(const std::string& path, OpenMode mode, int& err) {
  if ((err = Check(FsCall::Open, path))) return nullptr;
  auto file = inner_.OpenUnshared(path, mode, err);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this, path);
}

int FaultyFileSystem::MakeDir(const std::string& path) {
  if (int err = Check(FsCall::MakeDir, path)) return err;
  return inner_.MakeDir(path);
}

// Counted and failed as FsCall::MakeDir, so one rule covers both.
int FaultyFileSystem::MakeDirExact(const std::string& path) {
  if (int err = Check(FsCall::MakeDir, path)) return err;
  return inner_.MakeDirExact(path);
}

int FaultyFileSystem::RemoveDir(const std::string& path) {
  if (int err = Check(FsCall::RemoveDir, path)) return err;
  return inner_.RemoveDir(path);
}

int FaultyFileSystem::Erase(const std::string& path) {
  if (int err = Check(FsCall::Erase, path)) return err;
  return inner_.Erase(path);
}

// Only the source path is matched against rules; a rule naming the new name never fires.
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int err = Check(FsCall::Rename, from)) return err;
  return inner_.Rename(from, to);
}

// attr is zeroed on an injected failure, so it holds no stale attributes.
int FaultyFileSystem::GetAttributes(const std::string& path, uint32_t& attr) {
  if (int err = Check(FsCall::GetAttributes, path)) {
    attr = 0;
    return err;
  }
  return inner_.GetAttributes(path, attr);
}

int FaultyFileSystem::SetAttributes(const std::string& path, uint32_t attr) {
  if (int err = Check(FsCall::SetAttributes, path)) return err;
  return inner_.SetAttributes(path, attr);
}

// HostPath and GetFolderId have no FsCall kind: they are neither counted nor failed.
int FaultyFileSystem::HostPath(const std::string& path, std::string& host) { return inner_.HostPath(path, host); }
int FaultyFileSystem::GetFolderId(const std::string& path, FolderId& id) { return inner_.GetFolderId(path, id); }
int FaultyFileSystem::FlushFolder(const std::string& path) {
  if (int err = Check(FsCall::FlushFolder, path)) return err;
  return inner_.FlushFolder(path);
}

int FaultyFileSystem::FlushVolume(const std::string& path) {
  if (int err = Check(FsCall::FlushVolume, path)) return err;
  return inner_.FlushVolume(path);
}

// Passed through unwrapped: read-ahead can be neither failed nor counted.
std::unique_ptr<ReadAhead> FaultyFileSystem::ReadFoldersAhead(const std::string& path) {
  return inner_.ReadFoldersAhead(path);
}

}  // namespace platform
