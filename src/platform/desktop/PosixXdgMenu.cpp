/*
 * Keeps the tool's program entries as desktop entry files in one folder. Add writes or replaces an
 * entry file named from the code and a hash of drive map and target. RemoveGone deletes entries
 * whose program GoneForCertain finds gone. Both then call Retitle, which rereads all entries
 * through Entries and rewrites any whose TitleAmong title changed. Titles therefore follow as
 * installations of one code come and go. Every file is written through WriteReplacing.
 */
#include "platform/desktop/XdgMenu.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/errors/PosixErrors.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/files/FileSystem.h"
#include "platform/state/XdgFolders.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/GoneForCertain.h"
#include "platform/desktop/MenuTitle.h"

namespace platform {

namespace {

constexpr char kPrefix[] = "vomar-instalator-";
constexpr char kSuffix[] = ".desktop";

// No key of an entry can hold a line end, and no command should hold any other control character.
bool HasControl(const std::string& s) {
  // Bytes below 0x20 and DEL count as control; high bytes of UTF-8 or Windows-1250 text pass.
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7f) return true;
  return false;
}

// The same target under another map may be another installation: both go into the name.
std::string FileName(const MenuItem& item, const std::string& drives) {
  // Hashes the map, a line end and the folded target, so targets differing only in letter case get
  // one file under one map.
  uint32_t hash = 2166136261u;  // FNV-1a of the map and of the target as Windows compares names
  for (unsigned char ch : drives + "\n" + FoldName(item.target)) hash = (hash ^ ch) * 16777619u;
  std::string code;
  // Keeps ASCII letters and digits only, lowercased: code "VJC" gives the prefix, "vjc-", eight
  // hex digits and the suffix.
  for (char ch : item.code)
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
      code += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return kPrefix + code + "-" + hex + kSuffix;
}

int MakeDirs(const std::string& path) {
  // Creates every prefix ending before a '/' and then the whole path; starting at 1 skips the
  // empty prefix of "/a/b", which makes "/a" then "/a/b". Folders already there are fine.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return WinErrorOfErrno(errno);
  }
  return kOk;
}

// Writes the whole file under a temporary name and renames it over the old one: a menu reading it
// at the same moment, or a power cut, sees the old entry or the new one, never half of one.
int WriteReplacing(const std::string& folder, const std::string& path, const std::string& text) {
  // The temporary file lives in the same folder, so the rename stays within one file system.
  std::string temp = folder + "/.vomar-instalator-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return WinErrorOfErrno(errno);
  std::size_t done = 0;
  int e = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write taking no bytes is treated as no space.
      e = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file readable only by its owner; the menu file is made world-readable.
  if (!e && fchmod(fd, 0644) != 0) e = errno;
  if (!e && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && !e) e = errno;
  if (!e && rename(temp.c_str(), path.c_str()) != 0) e = errno;
  // Any failure removes the temporary file and leaves the old entry untouched.
  if (e) {
    unlink(temp.c_str());
    return WinErrorOfErrno(e);
  }
  // Syncing the folder makes the rename itself last; a failure here is not reported because the
  // entry is already in place.
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kOk;
}

bool ReadWhole(const std::string& path, std::string& text) {
  // O_NOFOLLOW keeps a link with the tool's name from being read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[4096];
  text.clear();
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  // n is 0 only at a clean end of file; a read error, or a file of 1 MiB or more, gives false and
  // the entry is skipped.
  return n == 0 && text.size() < (1u << 20);
}

}  // namespace

XdgMenu::XdgMenu(std::string folder, std::string tool, const DriveMap& drives)
    // A menu starts the command in some other folder than the one the tool was started in.
    : folder_(std::move(folder)), tool_(std::move(tool)), drives_(drives.Absolute().Text()) {}

std::string XdgMenu::DefaultFolder() {
  // Empty when no data folder is known; Add then answers kPathNotFound.
  const std::string data = XdgFolder("XDG_DATA_HOME", "/.local/share");
  return data.empty() ? std::string() : data + "/applications";
}

std::string XdgMenu::SelfPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return n <= 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

std::string XdgMenu::EntryText(const MenuItem& item, const std::string& title,
                               const std::optional<std::string>& drives) const {
  // Tool, optional --drives map and --start target, each quoted as one Exec argument, then escaped
  // as a value by line.
  std::string exec = ExecArgument(tool_);
  if (drives) exec += " --drives " + ExecArgument(*drives);
  exec += " --start " + ExecArgument(Cp1250ToUtf8(item.target));
  auto line = [](const std::string& key, const std::string& value) { return key + "=" + EscapeValue(value) + "\n"; };
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Version=1.0\n";
  text += line("Name", Cp1250ToUtf8(title));
  text += line("Comment", Cp1250ToUtf8(item.description + ", " + item.folder));
  text += "Icon=vomar-instalator\n";
  text += line("Exec", exec);
  text += "Terminal=false\n";
  text += "Categories=Office;Finance;\n";
  // These keys carry the item in full, so Entries can rebuild it without parsing Name or Exec.
  text += line("X-Vomar-Code", Cp1250ToUtf8(item.code));
  text += line("X-Vomar-Description", Cp1250ToUtf8(item.description));
  text += line("X-Vomar-Folder", Cp1250ToUtf8(item.folder));
  text += line("X-Vomar-Target", Cp1250ToUtf8(item.target));
  if (drives) text += line("X-Vomar-Drives", *drives);
  return text;
}

int XdgMenu::Add(const MenuItem& item, std::string& written) {
  written.clear();
  if (folder_.empty()) return kPathNotFound;
  if (tool_.empty()) return kFileNotFound;
  // Tool and map are checked too, because both go into the Exec line.
  const std::string* texts[] = {&item.code, &item.description, &item.folder, &item.target, &tool_, &drives_};
  for (const std::string* s : texts)
    if (HasControl(*s)) return kInvalidName;
  if (item.code.empty() || item.target.empty()) return kInvalidParameter;

  const std::string path = folder_ + "/" + FileName(item, drives_);
  // Any file at this path is dropped from the list and the new item appended, so the title
  // reflects the new item among the other installations rather than the old file.
  std::vector<Entry> entries = Entries();
  std::erase_if(entries, [&path](const Entry& e) { return e.path == path; });
  entries.push_back({path, item, drives_, {}});
  const std::string text = EntryText(item, TitleAmong(entries.back(), entries), drives_);
  // The desktop reads entries as UTF-8 only, and passes over one that is not.
  if (!IsUtf8(text)) return kNoUnicodeTranslation;
  if (int err = MakeDirs(folder_)) return err;
  if (int err = WriteReplacing(folder_, path, text)) return err;
  written = path;
  // Rewrites other entries whose title changed; a second VJC installation adds the folder to the
  // first one's title as well. Its error is not returned.
  Retitle();
  return kOk;
}

std::vector<std::string> XdgMenu::RemoveGone() {
  std::vector<std::string> removed;
  for (const Entry& e : Entries()) {
    // An entry that carries no map cannot be judged: only the map it was made under could.
    if (!e.drives) continue;
    // Each entry is judged under the map it was written with, which may differ from the current
    // one; lookThrough_, when set, supplies the file system to ask instead.
    PosixFileSystem posix(DriveMap::Parse(*e.drives));
    FileSystem& fs = lookThrough_ ? lookThrough_(posix) : posix;
    if (!GoneForCertain(fs, e.item.target)) continue;
    // An entry is listed as removed only when unlink succeeded.
    if (unlink(e.path.c_str()) == 0) removed.push_back(e.item.code + "   " + e.item.target);
  }
  if (!removed.empty()) Retitle();
  return removed;
}

std::vector<XdgMenu::Entry> XdgMenu::Entries() const {
  std::vector<Entry> entries;
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return entries;
  while (const dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    // sizeof kSuffix counts the terminating null, so the name must be longer than the suffix
    // alone.
    if (name.rfind(kPrefix, 0) != 0 || name.size() < sizeof kSuffix ||
        name.compare(name.size() - (sizeof kSuffix - 1), std::string::npos, kSuffix) != 0)
      continue;
    Entry e;
    e.path = folder_ + "/" + name;
    std::string text;
    if (!ReadWhole(e.path, text)) continue;
    const auto keys = ReadEntryKeys(text);
    if (!keys) continue;
    const auto code = KeyValue(*keys, "X-Vomar-Code");
    const auto target = KeyValue(*keys, "X-Vomar-Target");
    if (!code || !target) continue;  // not one of ours after all
    e.item.code = Utf8ToCp1250(*code);
    e.item.target = Utf8ToCp1250(*target);
    e.item.description = Utf8ToCp1250(KeyValue(*keys, "X-Vomar-Description").value_or(""));
    e.item.folder = Utf8ToCp1250(KeyValue(*keys, "X-Vomar-Folder").value_or(""));
    // Left empty for a file without the map key; RemoveGone then keeps that entry.
    e.drives = KeyValue(*keys, "X-Vomar-Drives");
    // The stored title, compared by Retitle to decide whether to rewrite.
    e.name = Utf8ToCp1250(KeyValue(*keys, "Name").value_or(""));
    entries.push_back(std::move(e));
  }
  closedir(dir);
  return entries;
}

std::string XdgMenu::TitleAmong(const Entry& e, const std::vector<Entry>& all) {
  bool several = false, twin = false;
  for (const Entry& o : all) {
    // several means another entry has this code. twin means one also has the same folder ignoring
    // case. Then where is the host folder of the folder's drive letter under this entry's own map,
    // such as "/srv/e" against "/srv/f".
    if (o.path == e.path || o.item.code != e.item.code) continue;
    several = true;
    twin = twin || SameNameNoCase(o.item.folder, e.item.folder);
  }
  std::string where;
  if (twin && e.drives && !e.item.folder.empty())
    where = Utf8ToCp1250(DriveMap::Parse(*e.drives).HostRoot(e.item.folder[0]).value_or(""));
  return MenuTitle(e.item, several, where);
}

int XdgMenu::Retitle() {
  const std::vector<Entry> entries = Entries();
  int result = kOk;
  for (const Entry& e : entries) {
    const std::string title = TitleAmong(e, entries);
    // Unchanged titles are not rewritten; after a failed write the loop goes on and the last error
    // is answered.
    if (title == e.name) continue;
    if (int err = WriteReplacing(folder_, e.path, EntryText(e.item, title, e.drives))) result = err;
  }
  return result;
}

}  // namespace platform
