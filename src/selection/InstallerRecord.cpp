#include "selection/InstallerRecord.h"

#include <memory>
#include <vector>

#include "platform/errors/Errors.h"
#include "selection/Sha256.h"

namespace selection {

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// A name beside the record, "~" + its name + suffix: no list mask of the store picks it up.
std::string Beside(const std::string& recordPath, const std::string& suffix) {
  const std::size_t slash = recordPath.rfind('\\');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  return recordPath.substr(0, at) + "~" + recordPath.substr(at) + suffix;
}

bool Present(platform::FileSystem& fs, const std::string& path) {
  uint32_t attr = 0;
  return fs.GetAttributes(path, attr) == 0;
}

std::string Text(const InstallerRecord& r) {
  return "sha256 " + r.sha256 + "\r\nsize " + std::to_string(r.size) + "\r\nsource " + r.source + "\r\ntime " +
         r.time + "\r\n";
}

int ReadWhole(platform::FileSystem& fs, const std::string& path, std::string& text) {
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(path, platform::OpenMode::kRead, err);
  if (!file) return err;
  char buffer[4096];
  // A record is a few lines; anything much longer is not one.
  while (text.size() < 64 * 1024) {
    std::size_t got = 0;
    if ((err = file->Read(buffer, sizeof buffer, got)) != 0) return err;
    if (got == 0) break;
    text.append(buffer, got);
  }
  return file->Close();
}

bool ParseSize(const std::string& digits, int64_t& size) {
  if (digits.empty() || digits.size() > 18) return false;
  size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

bool IsSha256Hex(const std::string& hex) {
  if (hex.size() != 64) return false;
  for (char c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "key value" lines; other keys are left for later versions.
bool Parse(const std::string& text, InstallerRecord& r) {
  bool sized = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "sha256") r.sha256 = value;
    else if (key == "size") sized = ParseSize(value, r.size);
    else if (key == "source") r.source = value;
    else if (key == "time") r.time = value;
  }
  return sized && IsSha256Hex(r.sha256);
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

}  // namespace

std::string RecordPath(const std::string& installerPath) { return installerPath + ".sha256"; }

int WriteInstallerRecord(platform::FileSystem& fs, const std::string& installerPath, const InstallerRecord& record) {
  const std::string path = RecordPath(installerPath);
  const std::string part = Beside(path, ".part");
  const std::string aside = Beside(path, ".old");
  int err = 0;
  {
    std::unique_ptr<platform::File> file = fs.Open(part, platform::OpenMode::kCreate, err);
    if (!file) return err;
    const std::string text = Text(record);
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
  // Rename never replaces: the earlier record steps aside and is erased once the new one has its
  // name. Put back when that rename is refused, it no longer matches the installer beside it, which
  // is then refused rather than installed unchecked.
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
  // The store folder on the disk, so that the new name survives a power cut.
  err = fs.FlushFolder(path.substr(0, path.rfind('\\')));
  if (stepped) fs.Erase(aside);
  return err;
}

RecordVerdict CheckInstallerRecord(platform::FileSystem& fs, const std::string& installerPath) {
  RecordVerdict v;
  std::string path = RecordPath(installerPath);
  if (!Present(fs, path)) {
    path = Beside(path, ".old");
    if (!Present(fs, path)) return v;
  }
  std::string text;
  if ((v.err = ReadWhole(fs, path, text)) != 0 || !Parse(text, v.recorded)) {
    v.check = RecordCheck::kUnreadable;
    return v;
  }
  if ((v.err = HashFile(fs, installerPath, v.foundSha256, v.foundSize)) != 0) {
    v.check = RecordCheck::kUnreadable;
    return v;
  }
  v.check = v.foundSize == v.recorded.size && v.foundSha256 == v.recorded.sha256 ? RecordCheck::kMatches
                                                                                 : RecordCheck::kDiffers;
  return v;
}

}  // namespace selection
