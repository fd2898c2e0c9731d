#pragma once
// What the store remembers of an installer the tool downloaded: a small text file beside it, the
// installer's name + ".sha256", with its SHA-256, size, source address and time. An installer put
// into the store by hand has none and is installed as it is; one that has a record is installed
// only while its bytes still match it.

#include <cstdint>
#include <string>

#include "platform/files/FileSystem.h"

namespace selection {

struct InstallerRecord {
  std::string sha256;   // lower-case hex
  int64_t size = -1;    // bytes
  std::string source;   // the address it came from
  std::string time;     // local time of the download, YYYY-MM-DD HH:MM:SS
};

// The record of the installer at installerPath: installerPath + ".sha256".
std::string RecordPath(const std::string& installerPath);

// Writes the record beside the installer: to a file of its own first, which then takes the
// record's name by rename; an earlier record steps aside meanwhile and is put back when the rename
// is refused. 0, or the Windows error number of the step that failed.
int WriteInstallerRecord(platform::FileSystem& fs, const std::string& installerPath, const InstallerRecord& record);

enum class RecordCheck {
  kNoRecord,    // put into the store by hand: nothing to compare with
  kMatches,
  kDiffers,     // size or SHA-256 other than recorded
  kUnreadable,  // a record that cannot be read or holds no SHA-256 and size: as good as a changed one
};

struct RecordVerdict {
  RecordCheck check = RecordCheck::kNoRecord;
  InstallerRecord recorded;
  std::string foundSha256;  // of the installer as it is now, when it was read
  int64_t foundSize = -1;
  int err = 0;              // why the record or the installer could not be read
};

// Compares the installer with its record. A record that stepped aside and was never put back (a
// run ended between two renames) still counts, so that a kill cannot turn a downloaded installer
// into one put in by hand.
RecordVerdict CheckInstallerRecord(platform::FileSystem& fs, const std::string& installerPath);

}  // namespace selection
