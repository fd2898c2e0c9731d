#pragma once
// The tool's own files on the host, outside the drives it works on (the daily logs, the lists of
// the state folder): host paths in UTF-8, private to the user, and Windows error numbers.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What joins a folder and a name in a host path: "/", or "\\" on Windows.
extern const char kHostSeparator;

// The folder that holds a host path ("" when it names none).
std::string OwnFolderOf(const std::string& path);
// Makes the folder and those above it, private to the user (as the log names the office's folders).
int MakeOwnFolders(const std::string& path);
// The whole file; empty when it is missing.
int ReadOwnFile(const std::string& path, std::string& text);
// Renames from over to, replacing it: to has the old bytes or the new, never a mix.
int ReplaceOwnFile(const std::string& from, const std::string& to);
int EraseOwnFile(const std::string& path);
// Puts the folder's entries on the disk: a rename into it survives a power cut.
int FlushOwnFolder(const std::string& path);
// The names of the plain files of a folder (no folders, no links); none when it is missing.
int ListOwnFiles(const std::string& folder, std::vector<std::string>& names);

// One open file of the tool's own. Destroying it closes it.
class OwnFile {
 public:
  OwnFile() = default;
  ~OwnFile();
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;

  // For appending, made when missing: every write lands whole at the end, also when another
  // process appends to the same file.
  int OpenAppend(const std::string& path);
  // Made, or emptied, for writing.
  int OpenNew(const std::string& path);
  // Made when missing and locked for this process alone, waiting while another holds it; the lock
  // ends with the file and with its process, however that ends.
  int OpenLocked(const std::string& path);
  bool IsOpen() const { return handle_ != kNone; }

  int Write(std::string_view bytes);  // all of it, or the error
  int Flush();                        // the file's bytes on the disk
  int Close();

 private:
  static constexpr long long kNone = -1;
  long long handle_ = kNone;  // the host's descriptor or handle
};

}  // namespace platform
