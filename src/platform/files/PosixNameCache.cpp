/*
 * Keeps, per folder, a map from folded name to host name, built from one listing and reused while
 * the folder's device, inode and modification time stay the same. Lookup rebuilds a stale or
 * missing map. Added and Removed patch a current map after the layer's own change, or drop it when
 * the folder changed in some other way, or when a removal may leave another spelling.
 */
#include "platform/files/PosixNameCache.h"

#include <dirent.h>

#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"

namespace platform {

// Nanoseconds are compared too, so a change within the same second still makes the map stale.
bool NameCache::Current(const Names& n, const struct stat& st) {
  return n.dev == st.st_dev && n.ino == st.st_ino && n.mtime.tv_sec == st.st_mtim.tv_sec &&
         n.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

bool NameCache::Lookup(const std::string& folder, const struct stat& folderSt, const std::string& folded,
                       std::string& hostName) {
  auto it = folders_.find(folder);
  if (it == folders_.end() || !Current(it->second, folderSt)) {
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) {
      if (it != folders_.end()) folders_.erase(it);
      return false;
    }
    if (it == folders_.end()) {
      // Past kMaxFolders the whole cache is cleared, not just the oldest entry; rebuilding a
      // folder already cached never clears.
      if (folders_.size() >= kMaxFolders) folders_.clear();
      it = folders_.emplace(folder, Names{}).first;
    }
    Names& n = it->second;
    n.byFolded.clear();
    n.dev = folderSt.st_dev;
    n.ino = folderSt.st_ino;
    n.mtime = folderSt.st_mtim;
    while (dirent* de = readdir(dir)) {
      // emplace keeps the first of names that differ only in case, in the host's order.
      n.byFolded.emplace(FoldName(ToolNameOfUtf8(de->d_name)), de->d_name);
    }
    closedir(dir);
  }
  auto found = it->second.byFolded.find(folded);
  if (found == it->second.byFolded.end()) return false;
  hostName = found->second;
  return true;
}

bool NameCache::Change(const std::string& folder, const struct stat* before, const std::string& hostName,
                       bool add) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) return true;
  struct stat after;
  // Without a stat from before, or with a map already stale before the change, others' changes
  // could be missed, so the map is dropped.
  if (!before || !Current(it->second, *before) || stat(folder.empty() ? "/" : folder.c_str(), &after) != 0) {
    folders_.erase(it);
    return false;
  }
  std::string key = FoldName(ToolNameOfUtf8(hostName));
  if (add) {
    it->second.byFolded.emplace(key, hostName);
  } else {
    auto e = it->second.byFolded.find(key);
    if (e != it->second.byFolded.end() && e->second == hostName) {
      // Another name of the same fold may still be there: rebuild at the next lookup.
      folders_.erase(it);
      return false;
    }
  }
  // The map takes the folder's new time, so the next Lookup counts it current and does not list
  // the folder again.
  it->second.mtime = after.st_mtim;
  return true;
}

void NameCache::Added(const std::string& folder, const struct stat* before, const std::string& hostName) {
  Change(folder, before, hostName, true);
}

void NameCache::Removed(const std::string& folder, const struct stat* before, const std::string& hostName) {
  Change(folder, before, hostName, false);
}

void NameCache::Drop(const std::string& folder) { folders_.erase(folder); }

}  // namespace platform
