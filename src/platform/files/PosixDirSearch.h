#pragma once
// A folder search on the host: the entries of one open folder that match a Windows wildcard and
// pass an attribute filter, in the order the host lists them.

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/text/Wildcard.h"

namespace platform {

class PosixDirSearch : public DirSearch {
 public:
  struct Options {
    bool listDots = true;      // "." and ".." (every folder but a drive's root)
    bool details = true;       // fill size, stamp and read-only
  };
  // Takes ownership of fd, a folder opened for reading. hostRoot: the stat of the host's "/", whose
  // /proc, /sys and /dev are reported as system folders.
  PosixDirSearch(int fd, std::string folder, Wildcard pattern, uint32_t filter, Options options,
                 const struct stat* hostRoot);
  ~PosixDirSearch() override;
  PosixDirSearch(const PosixDirSearch&) = delete;
  PosixDirSearch& operator=(const PosixDirSearch&) = delete;

  bool Next(DirEntry& entry) override;
  int Error() const override { return error_; }
  // Whether any name so far matched the pattern, whether or not the filter let it through.
  bool Matched() const { return matched_; }
  // The host's name of the entry Next gave last, until Next is called again.
  const char* LastHostName() const { return lastHost_; }

 private:
  // The next raw entry of the folder; false at its end or on a read error.
  bool NextRaw(const char*& name, unsigned char& type);
  bool IsHostRoot();

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
  struct stat hostRoot_ {};
  bool haveHostRoot_;
  int isHostRoot_ = -1;  // not known yet
  std::string folder_;
  Wildcard pattern_;
  uint32_t filter_;
  Options options_;
  bool noXattrs_ = false;
  bool matched_ = false;
  int error_ = 0;
  const char* lastHost_ = "";
};

// A search whose pattern named one entry without wildcards: that entry, already described.
class SingleEntrySearch : public DirSearch {
 public:
  explicit SingleEntrySearch(DirEntry entry) : entry_(std::move(entry)) {}
  bool Next(DirEntry& entry) override;

 private:
  DirEntry entry_;
  bool done_ = false;
};

// A search whose entries were all read before it began (by the folders' read-ahead).
class ListedSearch : public DirSearch {
 public:
  explicit ListedSearch(std::vector<DirEntry> entries) : entries_(std::move(entries)) {}
  bool Next(DirEntry& entry) override {
    if (next_ == entries_.size()) return false;
    entry = std::move(entries_[next_++]);
    return true;
  }

 private:
  std::vector<DirEntry> entries_;
  std::size_t next_ = 0;
};

// A search whose first entry was read ahead (to learn whether there is one).
class PrefetchedSearch : public DirSearch {
 public:
  PrefetchedSearch(std::unique_ptr<DirSearch> inner, DirEntry first)
      : inner_(std::move(inner)), first_(std::move(first)) {}
  bool Next(DirEntry& entry) override {
    if (!haveFirst_) return inner_->Next(entry);
    haveFirst_ = false;
    entry = std::move(first_);
    return true;
  }
  int Error() const override { return inner_->Error(); }

 private:
  std::unique_ptr<DirSearch> inner_;
  DirEntry first_;
  bool haveFirst_ = true;
};

}  // namespace platform
