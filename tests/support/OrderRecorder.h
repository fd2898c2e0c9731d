#pragma once
// A decorator that writes down, in order, every call that puts something on the disk or names it:
// writes, flushes, closes, renames, erasures and holds. Tests of the rule "write, flush the file,
// rename, flush the folder" compare these lines, so that a flush left out or moved after the
// rename shows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace testsupport {

class OrderRecorder : public platform::FileSystem {
 public:
  explicit OrderRecorder(platform::FileSystem& inner) : inner_(inner) {}

  // "write P" (once for a run of writes), "flush P", "close P" (of files opened for writing),
  // "hold P", "rename A -> B", "erase P", "make P", "flush folder P", "flush volume P".
  std::vector<std::string> events;
  // Called after each event is written down: a test acts at a chosen moment of a run.
  std::function<void(const std::string&)> onEvent;

  // The events whose text holds part, in order.
  std::vector<std::string> Touching(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
  }

  std::unique_ptr<platform::DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override {
    return inner_.Find(pattern, filter, err);
  }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override {
    auto file = inner_.Open(path, mode, err);
    if (!file || mode == platform::OpenMode::kRead) return file;
    return std::make_unique<RecordedFile>(*this, std::move(file), path);
  }
  std::unique_ptr<platform::File> OpenUnshared(const std::string& path, platform::OpenMode mode, int& err) override {
    auto file = inner_.OpenUnshared(path, mode, err);
    if (!file) return nullptr;
    Add("hold " + path);
    return std::make_unique<RecordedFile>(*this, std::move(file), path);
  }
  int MakeDir(const std::string& path) override { return Note("make " + path, inner_.MakeDir(path)); }
  int MakeDirExact(const std::string& path) override { return Note("make " + path, inner_.MakeDirExact(path)); }
  int RemoveDir(const std::string& path) override { return Note("remove " + path, inner_.RemoveDir(path)); }
  int Erase(const std::string& path) override { return Note("erase " + path, inner_.Erase(path)); }
  int Rename(const std::string& from, const std::string& to) override {
    return Note("rename " + from + " -> " + to, inner_.Rename(from, to));
  }
  int GetAttributes(const std::string& path, uint32_t& attr) override { return inner_.GetAttributes(path, attr); }
  int SetAttributes(const std::string& path, uint32_t attr) override { return inner_.SetAttributes(path, attr); }
  int HostPath(const std::string& path, std::string& host) override { return inner_.HostPath(path, host); }
  int GetFolderId(const std::string& path, platform::FolderId& id) override { return inner_.GetFolderId(path, id); }
  int FlushFolder(const std::string& path) override { return Note("flush folder " + path, inner_.FlushFolder(path)); }
  int FlushVolume(const std::string& path) override { return Note("flush volume " + path, inner_.FlushVolume(path)); }

 private:
  // Only what happened is written down: a refused call changed nothing.
  int Note(const std::string& what, int err) {
    if (err == 0) Add(what);
    return err;
  }
  void Add(const std::string& what) {
    if (what.rfind("write ", 0) == 0 && !events.empty() && events.back() == what) return;
    events.push_back(what);
    if (onEvent) onEvent(what);
  }

  class RecordedFile : public platform::File {
   public:
    RecordedFile(OrderRecorder& owner, std::unique_ptr<platform::File> inner, std::string path)
        : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}
    int Read(char* buffer, std::size_t want, std::size_t& got) override { return inner_->Read(buffer, want, got); }
    int Write(const char* data, std::size_t size, std::size_t& written) override {
      const int err = inner_->Write(data, size, written);
      if (written > 0) owner_.Add("write " + path_);
      return err;
    }
    int Flush() override { return owner_.Note("flush " + path_, inner_->Flush()); }
    int Close() override { return owner_.Note("close " + path_, inner_->Close()); }

   private:
    OrderRecorder& owner_;
    std::unique_ptr<platform::File> inner_;
    std::string path_;
  };

  platform::FileSystem& inner_;
};

}  // namespace testsupport
