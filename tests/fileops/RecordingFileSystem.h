#pragma once
// A decorator that writes down every block read and write, every close and how many files are
// open, so that tests see the shape of a copy and not only its result.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace fileopstest {

class RecordingFileSystem : public platform::FileSystem {
 public:
  explicit RecordingFileSystem(platform::FileSystem& inner) : inner_(inner) {}

  // "R <path> <want>/<got>", "W <path> <size>/<written>", "B <from> <to> <want>/<copied>" (a block
  // copy between two of its files), "C <path>".
  std::vector<std::string> events;
  int openFiles = 0;
  // false: its files copy as a host that cannot copy between files does, through Read and Write.
  bool hostCopies = true;
  // The most one of the host's copies moves, as a kernel that stops short does.
  std::size_t hostCallLimit = std::numeric_limits<std::size_t>::max();

  std::unique_ptr<platform::DirSearch> Find(const std::string& pattern, uint32_t filter, int& err) override {
    return inner_.Find(pattern, filter, err);
  }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::OpenMode mode, int& err) override {
    auto file = inner_.Open(path, mode, err);
    if (!file) return nullptr;
    return std::make_unique<RecordingFile>(*this, std::move(file), path);
  }
  std::unique_ptr<platform::File> OpenUnshared(const std::string& path, platform::OpenMode mode, int& err) override {
    return inner_.OpenUnshared(path, mode, err);
  }
  int FlushFolder(const std::string& path) override { return inner_.FlushFolder(path); }
  int FlushVolume(const std::string& path) override { return inner_.FlushVolume(path); }
  int MakeDir(const std::string& path) override { return inner_.MakeDir(path); }
  int MakeDirExact(const std::string& path) override { return inner_.MakeDirExact(path); }
  int RemoveDir(const std::string& path) override { return inner_.RemoveDir(path); }
  int Erase(const std::string& path) override { return inner_.Erase(path); }
  int Rename(const std::string& from, const std::string& to) override { return inner_.Rename(from, to); }
  int GetAttributes(const std::string& path, uint32_t& attr) override { return inner_.GetAttributes(path, attr); }
  int SetAttributes(const std::string& path, uint32_t attr) override { return inner_.SetAttributes(path, attr); }
  int HostPath(const std::string& path, std::string& host) override { return inner_.HostPath(path, host); }
  int GetFolderId(const std::string& path, platform::FolderId& id) override { return inner_.GetFolderId(path, id); }
  std::unique_ptr<platform::ReadAhead> ReadFoldersAhead(const std::string& path) override {
    return inner_.ReadFoldersAhead(path);
  }

 private:
  class RecordingFile : public platform::File {
   public:
    RecordingFile(RecordingFileSystem& owner, std::unique_ptr<platform::File> inner, std::string path)
        : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {
      ++owner_.openFiles;
    }
    ~RecordingFile() override { --owner_.openFiles; }
    int Read(char* buffer, std::size_t want, std::size_t& got) override {
      const int err = inner_->Read(buffer, want, got);
      owner_.events.push_back("R " + path_ + " " + std::to_string(want) + "/" + std::to_string(got));
      return err;
    }
    int Write(const char* data, std::size_t size, std::size_t& written) override {
      const int err = inner_->Write(data, size, written);
      owner_.events.push_back("W " + path_ + " " + std::to_string(size) + "/" + std::to_string(written));
      return err;
    }
    int CopyBlock(platform::File& to, std::size_t want, char* buffer, std::size_t bufferSize,
                  std::size_t& copied) override {
      auto* target = dynamic_cast<RecordingFile*>(&to);
      if (target == nullptr || !owner_.hostCopies)
        return platform::File::CopyBlock(to, want, buffer, bufferSize, copied);
      const int err =
          inner_->CopyBlock(*target->inner_, std::min(want, owner_.hostCallLimit), buffer, bufferSize, copied);
      owner_.events.push_back("B " + path_ + " " + target->path_ + " " + std::to_string(want) + "/" +
                              std::to_string(copied));
      return err;
    }
    int Flush() override { return inner_->Flush(); }
    int Close() override {
      owner_.events.push_back("C " + path_);
      return inner_->Close();
    }

   private:
    RecordingFileSystem& owner_;
    std::unique_ptr<platform::File> inner_;
    std::string path_;
  };

  platform::FileSystem& inner_;
};

}  // namespace fileopstest
