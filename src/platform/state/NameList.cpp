#include "platform/state/NameList.h"

#include "platform/errors/Errors.h"
#include "platform/state/OwnFiles.h"

namespace platform {

namespace {

bool HasLine(const std::string& text, const std::string& name) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t last = end;
    while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\r')) --last;
    if (text.compare(start, last - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Writes text to path by way of a file of its own that is flushed and renamed over it; then the
// folder is flushed, so that the rename itself survives a power cut.
int ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".new";
  int err = kOk;
  {
    OwnFile file;
    if ((err = file.OpenNew(temp)) != kOk) return err;
    err = file.Write(text);
    if (err == kOk) err = file.Flush();
    const int closed = file.Close();
    if (err == kOk) err = closed;
  }
  if (err == kOk) err = ReplaceOwnFile(temp, path);
  if (err != kOk) {
    EraseOwnFile(temp);
    return err;
  }
  return FlushOwnFolder(OwnFolderOf(path));
}

}  // namespace

int NameListHas(const std::string& path, const std::string& name, bool& has) {
  std::string text;
  const int err = ReadOwnFile(path, text);
  has = err == kOk && HasLine(text, name);
  return err;
}

int NameListAdd(const std::string& path, const std::string& name) {
  if (name.empty() || name.find('\n') != std::string::npos) return kInvalidParameter;
  if (const int err = MakeOwnFolders(OwnFolderOf(path)); err != kOk) return err;
  // The lock file is never removed: a run that removed it could leave a second one locking a new
  // file while a third still holds the old.
  OwnFile lock;
  if (const int err = lock.OpenLocked(path + ".lock"); err != kOk) return err;

  std::string text;
  if (const int err = ReadOwnFile(path, text); err != kOk) return err;
  if (HasLine(text, name)) return kOk;
  if (!text.empty() && text.back() != '\n') text += '\n';
  return ReplaceFile(path, text + name + "\n");
}

}  // namespace platform
