#pragma once
// Reads the folders of a host tree ahead of a walk, several at a time. A walk reads one folder
// after another and waits for the disk at each one that is not cached; the readers keep several
// reads in flight, which a disk serves side by side, in the order the walk comes to them. They read
// what the walk of a discovery reads (each folder's listing and its entries' stored attributes, a
// search of "*.*" with the folder filter) and leave out what it leaves out: dot names, links, hidden
// and system folders, and other file systems mounted below the top (the host's /proc, /sys and /dev
// among them). Each listing is kept for the walk, which takes it instead of reading the folder a
// second time; a listing the walk has passed is dropped. They change nothing and hold nothing of
// the caller's. They stop early when the first folders they read all come from the host's cache:
// a cached tree needs no reading ahead.

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

class FolderReadAhead : public ReadAhead {
 public:
  // top: a host folder on the file system `device`. topListsDots: whether a search of the top lists
  // "." and ".." (every folder but a drive's root). hostRoot: the stat of the host's "/", as
  // PosixDirSearch takes it.
  FolderReadAhead(std::string top, dev_t device, bool topListsDots = true, const struct stat* hostRoot = nullptr);
  // Stops the readers; a read under way ends first.
  ~FolderReadAhead() override;
  FolderReadAhead(const FolderReadAhead&) = delete;
  FolderReadAhead& operator=(const FolderReadAhead&) = delete;

  // Waits until every folder of the tree has been read, or the readers stopped early.
  void Wait();

  // The entries a search of folder's "*.*" with the folder filter yields (listDots as the search
  // lists them), and whether any name matched: true when the readers have read the folder, or are
  // about to (the caller then waits for it). Each listing is handed out once.
  bool Take(const std::string& folder, bool listDots, std::vector<DirEntry>& entries, bool& matched);

 private:
  // A folder's place in the walk's order (depth first, in listing order): its index in each listing
  // on the way down from the top.
  using Place = std::vector<std::uint32_t>;
  struct Pending {
    Place place;
    std::string folder;
  };
  struct Later {
    bool operator()(const Pending& a, const Pending& b) const { return a.place > b.place; }
  };
  struct Known {
    Place place;
    bool listDots = true;
    bool ready = false;  // read, and its listing kept
    bool matched = false;
    std::vector<DirEntry> entries;
  };
  // What one reader reads of a folder; false when it could not be listed whole (the walk then reads
  // it itself and meets the error).
  struct Listing {
    std::vector<DirEntry> entries;
    bool matched = false;
    std::vector<std::string> below;  // the host folders the walk enters
  };

  void Reader();
  bool ReadFolder(const std::string& folder, bool listDots, Listing& out);
  void DropPassed(const Place& taken);

  const dev_t device_;
  struct stat hostRoot_ {};
  const bool haveHostRoot_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // A heap whose first folder is the first in the walk's order: all readers work on the folders the
  // walk comes to next, not each on a branch of its own that the walk reaches only much later.
  std::vector<Pending> pending_;
  std::unordered_map<std::string, Known> known_;  // pending, being read or ready, by host path
  std::map<Place, std::string> ready_;            // the ready ones in the walk's order
  bool walkWaits_ = false;
  unsigned busy_ = 0;
  unsigned cachedFirst_ = 0;  // folders read from the start without a read from the disk
  bool diskSeen_ = false;     // a folder needed the disk
  std::atomic<bool> stop_{false};
  std::vector<std::thread> readers_;
};

}  // namespace platform
