#pragma once
// Reads the folders of a host tree ahead of a walk, several at a time. A walk reads one folder
// after another and waits for the disk at each one that is not cached; the readers keep several
// reads in flight, which a disk serves side by side, so the walk finds its folders cached sooner.
// They read what the walk of a discovery reads (each folder's listing and its entries' stored
// attributes) and leave out what it leaves out: dot names, links, hidden and system folders, and
// other file systems mounted below the top (the host's /proc, /sys and /dev among them). They
// change nothing and hold nothing of the caller's. They stop early when the first folders they read
// all come from the host's cache: a cached tree needs no reading ahead.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

class FolderReadAhead : public ReadAhead {
 public:
  // top: a host folder on the file system `device`.
  FolderReadAhead(std::string top, dev_t device);
  // Stops the readers; a read under way ends first.
  ~FolderReadAhead() override;
  FolderReadAhead(const FolderReadAhead&) = delete;
  FolderReadAhead& operator=(const FolderReadAhead&) = delete;

  // Waits until every folder of the tree has been read, or the readers stopped early.
  void Wait();

 private:
  void Reader();
  // Reads one folder; adds the folders to read below it to `below`.
  void ReadFolder(const std::string& folder, char* buffer, bool& noXattrs, std::vector<std::string>& below);

  const dev_t device_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> pending_;  // the last one is read next: the walk goes depth first too
  unsigned busy_ = 0;
  unsigned cachedFirst_ = 0;  // folders read from the start without a read from the disk
  bool diskSeen_ = false;     // a folder needed the disk
  std::atomic<bool> stop_{false};
  std::vector<std::thread> readers_;
};

}  // namespace platform
