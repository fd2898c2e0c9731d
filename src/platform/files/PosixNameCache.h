#pragma once
// A small per-folder map of folded Windows-1250 name to host name, for finding a name whatever its
// letter case without scanning the folder at every miss. A folder's map is rebuilt when the
// folder's modification time (or identity) changes; the file system layer also tells it of its own
// changes.

#include <sys/stat.h>

#include <string>
#include <unordered_map>

namespace platform {

class NameCache {
 public:
  // The host name in `folder` (whose stat, links followed, is folderSt) that matches the folded
  // name `folded`; false when none does (or the folder cannot be read).
  bool Lookup(const std::string& folder, const struct stat& folderSt, const std::string& folded,
              std::string& hostName);

  // The layer itself added or removed hostName in folder. When the cached map was current as of
  // `before` (the folder's stat taken before the change) the map is updated and takes the folder's
  // new time; otherwise it is dropped.
  void Added(const std::string& folder, const struct stat* before, const std::string& hostName);
  void Removed(const std::string& folder, const struct stat* before, const std::string& hostName);
  void Drop(const std::string& folder);
  void DropAll() { folders_.clear(); }

 private:
  struct Names {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {};
    std::unordered_map<std::string, std::string> byFolded;
  };
  static bool Current(const Names& n, const struct stat& st);
  bool Change(const std::string& folder, const struct stat* before, const std::string& hostName, bool add);

  // A walk touches many folders; only the latest few are kept.
  static constexpr std::size_t kMaxFolders = 64;
  std::unordered_map<std::string, Names> folders_;
};

}  // namespace platform
