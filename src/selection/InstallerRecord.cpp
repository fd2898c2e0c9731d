/*
 * Keeps a checksum record beside each installer, in installerPath + ".sha256", and checks the
 * installer against it. CheckInstallerRecord reads and parses the record, then hashes the
 * installer with HashFile. The verdict is left at its defaults when there is no record, and is
 * kUnreadable when the record or the installer cannot be read or parsed. Otherwise it is kMatches
 * or kDiffers, by both size and hash.
 */
#include "selection/InstallerRecord.h"

#include "platform/errors/Errors.h"
#include "selection/RecordFile.h"

namespace selection {

namespace {

std::string Text(const InstallerRecord& r) {
  return "sha256 " + r.sha256 + "\r\nsize " + std::to_string(r.size) + "\r\nsource " + r.source + "\r\ntime " +
         r.time + "\r\n";
}

bool ParseSize(const std::string& digits, int64_t& size) {
  // Eighteen digits at most keep the value within int64_t: 10^18 - 1 is below its maximum of about
  // 9.22 × 10^18.
  if (digits.empty() || digits.size() > 18) return false;
  size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

bool IsSha256Hex(const std::string& hex) {
  // Only lower-case hex is accepted, so a record with upper-case digits is unreadable.
  if (hex.size() != 64) return false;
  for (char c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Other keys are left for later versions.
bool Parse(const std::string& text, InstallerRecord& r) {
  const std::map<std::string, std::string> fields = RecordFields(text);
  auto value = [&fields](const char* key) {
    const auto at = fields.find(key);
    return at == fields.end() ? std::string() : at->second;
  };
  r.sha256 = value("sha256");
  r.source = value("source");
  r.time = value("time");
  return ParseSize(value("size"), r.size) && IsSha256Hex(r.sha256);
}

}  // namespace

std::string RecordPath(const std::string& installerPath) { return installerPath + ".sha256"; }

int WriteInstallerRecord(platform::FileSystem& fs, const std::string& installerPath, const InstallerRecord& record) {
  // Put back when the rename is refused, the earlier record no longer matches the installer beside
  // it, which is then refused rather than installed unchecked.
  return WriteRecordFile(fs, RecordPath(installerPath), Text(record));
}

RecordVerdict CheckInstallerRecord(platform::FileSystem& fs, const std::string& installerPath) {
  RecordVerdict v;
  std::string text;
  const int err = ReadRecordFile(fs, RecordPath(installerPath), text);
  // No record at all: the verdict is returned as it was constructed.
  if (err == platform::kFileNotFound) return v;
  // err is stored before parsing, so a record that was read but does not parse gives kUnreadable
  // with err 0.
  if ((v.err = err) != 0 || !Parse(text, v.recorded)) {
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
