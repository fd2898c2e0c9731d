/*
 * Counts every disk-changing call and throws Killed at the chosen one. Change adds one to the
 * count and throws when it equals killAt_. For example, KillAt(3) with 5 changes already made sets
 * killAt_ to 8, and the eighth call throws before the inner call runs. Opens for writing return a
 * TripwireFile, whose Write and Close go through Change too.
 */
#include "Tripwire.h"

namespace reltest {

namespace {

// A file opened for writing: its writes and its close change the disk.
class TripwireFile : public platform::File {
 public:
  TripwireFile(std::unique_ptr<platform::File> inner, Tripwire& fs, std::string path)
      : inner_(std::move(inner)), fs_(fs), path_(std::move(path)) {}
  int Read(char* buffer, std::size_t want, std::size_t& got) override { return inner_->Read(buffer, want, got); }
  int Write(const char* data, std::size_t size, std::size_t& written) override {
    // Zeroed before Change, so a kill leaves `written` at 0.
    written = 0;
    fs_.Change("Write " + path_);
    return inner_->Write(data, size, written);
  }
  int Flush() override { return inner_->Flush(); }
  int Close() override {
    fs_.Change("Close " + path_);
    return inner_->Close();
  }

 private:
  std::unique_ptr<platform::File> inner_;
  Tripwire& fs_;
  std::string path_;
};

}  // namespace

void Tripwire::Change(const std::string& what) {
  // The killing call is counted too, and killAt_ 0 never matches because the count is at least 1.
  if (++changes_ == killAt_) throw Killed{what};
}

std::unique_ptr<platform::File> Tripwire::Open(const std::string& path, platform::OpenMode mode, int& err) {
  // Opens for reading change nothing, so they are neither counted nor wrapped.
  if (mode == platform::OpenMode::kRead) return inner_.Open(path, mode, err);
  Change("Open " + path);
  auto file = inner_.Open(path, mode, err);
  // A refused open is still counted, and the inner error stays in `err`.
  if (!file) return nullptr;
  return std::make_unique<TripwireFile>(std::move(file), *this, path);
}

std::unique_ptr<platform::File> Tripwire::OpenUnshared(const std::string& path, platform::OpenMode mode, int& err) {
  Change("OpenUnshared " + path);
  auto file = inner_.OpenUnshared(path, mode, err);
  if (!file) return nullptr;
  return std::make_unique<TripwireFile>(std::move(file), *this, path);
}

}  // namespace reltest
