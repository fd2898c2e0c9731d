#pragma once
// The version of a program installed by the tool, recorded beside the installation in the small
// text file PROG.wersja (VJC.wersja in D:\Vomar\VJC): no program of the family reads it, and no
// mask of the tool picks it up (discovery looks for "!??!" folders and PROG.exe files, the data
// lists for folders, the tidy and the new year's copies within data folders). An installation the
// tool did not make has none, and its version is unknown: a program's own files are never read for
// a guess. Qt-free.

#include <optional>
#include <string>

#include "platform/files/FileSystem.h"

namespace selection {

// What the version of an installation without a record is shown as.
inline constexpr const char* kUnknownVersion = "nieznana";

struct VersionRecord {
  std::string program;    // the program code, such as VJC
  std::string version;    // as shown, such as 1.20; kUnknownVersion when neither source gave one
  std::string from;       // where the version came from: "nazwa" (the installer's name) or "strona" (the page)
  std::string installer;  // the installer's file name
  std::string sha256;     // of the installer, lower-case hex
  std::string date;       // local time of the install, YYYY-MM-DD HH:MM:SS
  std::string tool;       // the tool and its version
};

// instDir + "\" + prog + ".wersja".
std::string VersionRecordPath(const std::string& instDir, const std::string& prog);

// Writes the record durably (see WriteRecordFile): 0, or the Windows error number of the failed step,
// which leaves an earlier record as it was.
int WriteVersionRecord(platform::FileSystem& fs, const std::string& instDir, const VersionRecord& record);

// The record of prog in instDir; nothing when there is none, or it cannot be read, or it names
// another program.
std::optional<VersionRecord> ReadVersionRecord(platform::FileSystem& fs, const std::string& instDir,
                                               const std::string& prog);

// The installed version of prog in instDir as shown: the recorded one, or kUnknownVersion.
std::string InstalledVersion(platform::FileSystem& fs, const std::string& instDir, const std::string& prog);

// The version an installer's name carries, as shown ("1.20" for VJC-1-20.exe); empty when its name
// is not prog + a version text (as the download names it) + ".exe".
std::string VersionOfInstallerName(const std::string& name, const std::string& prog);

// A version text as the download puts it into a name ("-5-10") as shown ("5.10"); empty for empty.
std::string ShownVersion(const std::string& versionText);

// Orders two shown versions: below 0 when a is older than b, 0 when the same, above 0 when newer.
// Runs of digits compare as numbers, so 1.9 < 1.10; other characters as they are.
int CompareVersions(const std::string& a, const std::string& b);

// Whether an installation of version installed is behind the version on the page: never when
// either is unknown.
bool IsBehind(const std::string& installed, const std::string& onPage);

}  // namespace selection
