/*
 * Writes, reads and compares the version records kept beside an installation. A record is a set of
 * "key value" lines ended by CRLF, written through WriteRecordFile and read back through
 * ReadRecordFile and RecordFields. ReadVersionRecord rejects a record that names another program
 * or has no version. Installer names give versions through IsVersionText and ShownVersion, and
 * CompareVersions orders versions with runs of digits taken as numbers.
 */
#include "selection/InstalledVersion.h"

#include <map>

#include "selection/FileName.h"
#include "selection/RecordFile.h"

namespace selection {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only: Windows-1250 letters above 0x7F stay as they are.
char LowerAZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithExeNoCase(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return LowerAZ(tail[0]) == '.' && LowerAZ(tail[1]) == 'e' && LowerAZ(tail[2]) == 'x' && LowerAZ(tail[3]) == 'e';
}

// The shape the download gives a version text: "-", one character, "-", up to two more; no space,
// nothing a file name cannot hold.
bool IsVersionText(const std::string& text) {
  // Example: "-1-20" and "-1-2" pass; "-12-0" fails because its third character is "2".
  if (text.size() < 3 || text.size() > 5 || text[0] != '-' || text[2] != '-') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] == ' ' || !FileNameChar(text[i]) || (i != 2 && text[i] == '-')) return false;
  return true;
}

std::string Text(const VersionRecord& r) {
  return "program " + r.program + "\r\nwersja " + r.version + "\r\nzrodlo " + r.from + "\r\ninstalator " +
         r.installer + "\r\nsha256 " + r.sha256 + "\r\ndata " + r.date + "\r\nnarzedzie " + r.tool + "\r\n";
}

}  // namespace

std::string VersionRecordPath(const std::string& instDir, const std::string& prog) {
  return instDir + "\\" + prog + ".wersja";
}

int WriteVersionRecord(platform::FileSystem& fs, const std::string& instDir, const VersionRecord& record) {
  return WriteRecordFile(fs, VersionRecordPath(instDir, record.program), Text(record));
}

std::optional<VersionRecord> ReadVersionRecord(platform::FileSystem& fs, const std::string& instDir,
                                               const std::string& prog) {
  std::string text;
  if (ReadRecordFile(fs, VersionRecordPath(instDir, prog), text) != 0) return std::nullopt;
  const std::map<std::string, std::string> fields = RecordFields(text);
  auto value = [&fields](const char* key) {
    const auto at = fields.find(key);
    return at == fields.end() ? std::string() : at->second;
  };
  // A key missing from the file leaves its field empty.
  VersionRecord r{value("program"), value("wersja"),    value("zrodlo"), value("instalator"),
                  value("sha256"),  value("data"), value("narzedzie")};
  // A record of another program (a name that differs only in letter case on a disk that ignores
  // it) says nothing of this one.
  if (r.program != prog || r.version.empty()) return std::nullopt;
  return r;
}

std::string InstalledVersion(platform::FileSystem& fs, const std::string& instDir, const std::string& prog) {
  const std::optional<VersionRecord> r = ReadVersionRecord(fs, instDir, prog);
  return r ? r->version : std::string(kUnknownVersion);
}

std::string VersionOfInstallerName(const std::string& name, const std::string& prog) {
  // The name must be at least prog plus ".exe" long and start with prog exactly, letter case
  // included. Example: "VJC-1-20.exe" with prog "VJC" leaves "-1-20", shown as "1.20".
  if (name.size() < prog.size() + 4 || name.compare(0, prog.size(), prog) != 0 || !EndsWithExeNoCase(name))
    return {};
  const std::string text = name.substr(prog.size(), name.size() - prog.size() - 4);
  return IsVersionText(text) ? ShownVersion(text) : std::string();
}

std::string ShownVersion(const std::string& versionText) {
  if (versionText.size() < 3) return {};
  // Takes the character after the first dash and all after the third character: "-5-10" gives
  // "5.10"; the shape is not checked here.
  return versionText.substr(1, 1) + "." + versionText.substr(3);
}

int CompareVersions(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && IsDigit(a[ie])) ++ie;
      while (je < b.size() && IsDigit(b[je])) ++je;
      // Leading zeros aside, a longer run is the larger number.
      while (i + 1 < ie && a[i] == '0') ++i;
      while (j + 1 < je && b[j] == '0') ++j;
      if (ie - i != je - j) return ie - i < je - j ? -1 : 1;
      if (const int c = a.compare(i, ie - i, b, j, je - j); c != 0) return c < 0 ? -1 : 1;
      i = ie;
      j = je;
      continue;
    }
    // Other characters compare as unsigned bytes.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  // When one version is a prefix of the other, the longer one is newer: "1.2" comes before "1.2a".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsBehind(const std::string& installed, const std::string& onPage) {
  // An empty version on either side, or an installed version of kUnknownVersion, never counts as
  // behind.
  if (installed.empty() || onPage.empty() || installed == kUnknownVersion) return false;
  return CompareVersions(installed, onPage) < 0;
}

}  // namespace selection
