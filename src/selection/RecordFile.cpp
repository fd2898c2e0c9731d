#include "selection/RecordFile.h"

#include <memory>
#include <vector>

#include "platform/errors/Errors.h"
#include "selection/Sha256.h"

namespace selection {

namespace {

constexpr std::size_t kBlock = 256 * 1024;
constexpr std::size_t kMostRead = 64 * 1024;  // a record is a few lines; anything much longer is not one

bool Present(platform::FileSystem& fs, const std::string& path) {
  uint32_t attr = 0;
  return fs.GetAttributes(path, attr) == 0;
}

int ReadWhole(platform::FileSystem& fs, const std::string& path, std::string& text) {
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(path, platform::OpenMode::kRead, err);
  if (!file) return err;
  char buffer[4096];
  while (text.size() < kMostRead) {
    std::size_t got = 0;
    if ((err = file->Read(buffer, sizeof buffer, got)) != 0) return err;
    if (got == 0) break;
    text.append(buffer, got);
  }
  return file->Close();
}

}  // namespace

std::string BesideName(const std::string& path, const std::string& suffix) {
  const std::size_t slash = path.rfind('\\');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, at) + "~" + path.substr(at) + suffix;
}

int WriteRecordFile(platform::FileSystem& fs, const std::string& path, const std::string& text) {
  const std::string part = BesideName(path, ".part");
  const std::string aside = BesideName(path, ".old");
  int err = 0;
  {
    std::unique_ptr<platform::File> file = fs.Open(part, platform::OpenMode::kCreate, err);
    if (!file) return err;
    std::size_t written = 0;
    err = file->Write(text.data(), text.size(), written);
    // On the disk before it takes the name: a power cut must not leave the name on missing bytes.
    if (err == 0) err = file->Flush();
    const int closed = file->Close();
    if (err == 0) err = closed;
  }
  if (err != 0) {
    fs.Erase(part);
    return err;
  }
  // Rename never replaces: the earlier file steps aside and is erased once the new one has its name.
  bool stepped = false;
  if (Present(fs, path)) {
    fs.Erase(aside);  // left by a run that ended between the two renames
    if ((err = fs.Rename(path, aside)) != 0) {
      fs.Erase(part);
      return err;
    }
    stepped = true;
  }
  if ((err = fs.Rename(part, path)) != 0) {
    fs.Erase(part);
    if (stepped) fs.Rename(aside, path);
    return err;
  }
  // The folder on the disk, so that the new name survives a power cut.
  err = fs.FlushFolder(path.substr(0, path.rfind('\\')));
  if (stepped) fs.Erase(aside);
  return err;
}

int ReadRecordFile(platform::FileSystem& fs, const std::string& path, std::string& text, std::string* readFrom) {
  std::string from = path;
  if (!Present(fs, from)) {
    from = BesideName(path, ".old");
    if (!Present(fs, from)) return platform::kFileNotFound;
  }
  if (readFrom) *readFrom = from;
  return ReadWhole(fs, from, text);
}

std::map<std::string, std::string> RecordFields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    fields.emplace(line.substr(0, space), line.substr(space + 1));
  }
  return fields;
}

int HashFile(platform::FileSystem& fs, const std::string& path, std::string& hex, int64_t& size) {
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(path, platform::OpenMode::kRead, err);
  if (!file) return err;
  Sha256 hash;
  std::vector<char> buffer(kBlock);
  size = 0;
  for (;;) {
    std::size_t got = 0;
    if ((err = file->Read(buffer.data(), buffer.size(), got)) != 0) return err;
    if (got == 0) break;
    hash.Add(buffer.data(), got);
    size += static_cast<int64_t>(got);
  }
  hex = hash.HexDigest();
  return file->Close();
}

}  // namespace selection
