#include "platform/files/PosixFolderReadAhead.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/files/PosixDirSearch.h"
#include "platform/text/Wildcard.h"

namespace platform {

namespace {

// Enough reads in flight for a disk to order them, few enough to leave the processor to the walk.
constexpr unsigned kReaders = 16;
// Listings kept ahead of the walk at most, unless the walk waits: the memory of a walk that is
// slower than its readers stays bounded.
constexpr std::size_t kMaxReady = 4096;
// This many folders from the start that all came from the cache: the tree is cached, and reading
// on would only take the processor from the walk.
constexpr unsigned kCachedStart = 1000;

// What the calling thread has read from disks so far (512-byte units).
long DiskReads() {
  struct rusage usage {};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_inblock;
}

}  // namespace

FolderReadAhead::FolderReadAhead(std::string top, dev_t device, bool topListsDots, const struct stat* hostRoot)
    : device_(device), haveHostRoot_(hostRoot != nullptr) {
  if (hostRoot) hostRoot_ = *hostRoot;
  known_[top].listDots = topListsDots;
  pending_.push_back({{}, std::move(top)});
  readers_.reserve(kReaders);
  try {
    for (unsigned i = 0; i < kReaders; ++i) readers_.emplace_back([this] { Reader(); });
  } catch (const std::system_error&) {
    // The host gives no more threads: those that started read on, and with none the walk reads alone.
    if (readers_.empty()) stop_ = true;
  }
}

FolderReadAhead::~FolderReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : readers_) t.join();
}

void FolderReadAhead::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stop_ || (pending_.empty() && busy_ == 0); });
}

bool FolderReadAhead::Take(const std::string& folder, bool listDots, std::vector<DirEntry>& entries, bool& matched) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = known_.find(folder);
  if (it == known_.end() || it->second.listDots != listDots) return false;
  if (!it->second.ready) {
    // The walk has come to a folder not read yet: the readers go on past their bound until it is,
    // and as it is the first in the walk's order, the next free reader takes it.
    walkWaits_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] {
      it = known_.find(folder);
      return stop_ || it == known_.end() || it->second.ready;
    });
    walkWaits_ = false;
    if (it == known_.end() || !it->second.ready) return false;
  }
  entries = std::move(it->second.entries);
  matched = it->second.matched;
  const Place place = std::move(it->second.place);
  ready_.erase(place);
  known_.erase(it);
  DropPassed(place);
  changed_.notify_all();
  return true;
}

void FolderReadAhead::DropPassed(const Place& taken) {
  // The walk goes on in its order and never asks for a folder before the one it took.
  while (!ready_.empty() && ready_.begin()->first < taken) {
    known_.erase(ready_.begin()->second);
    ready_.erase(ready_.begin());
  }
}

void FolderReadAhead::Reader() {
  Listing listing;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Nothing pending while nobody reads: the whole tree is read.
    changed_.wait(lock, [this] {
      return stop_ || (!pending_.empty() && (ready_.size() < kMaxReady || walkWaits_)) ||
             (pending_.empty() && busy_ == 0);
    });
    if (stop_ || pending_.empty()) return;
    std::pop_heap(pending_.begin(), pending_.end(), Later{});
    Pending next = std::move(pending_.back());
    pending_.pop_back();
    auto it = known_.find(next.folder);
    if (it == known_.end()) continue;
    const bool listDots = it->second.listDots;
    ++busy_;
    lock.unlock();
    listing = Listing{};
    const long before = DiskReads();
    const bool listed = ReadFolder(next.folder, listDots, listing);
    const bool fromDisk = DiskReads() != before;
    lock.lock();
    --busy_;
    // Only a tree whose first folders all come from the cache is taken for cached: in a tree
    // read from the disk, runs of folders that others' reads brought in come up anyway.
    if (fromDisk) diskSeen_ = true;
    if (!diskSeen_ && ++cachedFirst_ >= kCachedStart) stop_ = true;
    it = known_.find(next.folder);
    if (it != known_.end()) {
      if (listed) {
        it->second.ready = true;
        it->second.matched = listing.matched;
        it->second.entries = std::move(listing.entries);
        ready_.emplace(next.place, next.folder);
      } else {
        known_.erase(it);
      }
    }
    for (std::size_t i = 0; i < listing.below.size(); ++i) {
      Place place = next.place;
      place.push_back(static_cast<std::uint32_t>(i));
      Known& k = known_[listing.below[i]];
      k.place = place;
      pending_.push_back({std::move(place), std::move(listing.below[i])});
      std::push_heap(pending_.begin(), pending_.end(), Later{});
    }
    changed_.notify_all();
  }
}

bool FolderReadAhead::ReadFolder(const std::string& folder, bool listDots, Listing& out) {
  const int fd = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_dev != device_) {
    ::close(fd);
    return false;
  }
  // The very search the walk would make, so that what it takes is what it would have read.
  PosixDirSearch search(fd, folder, Wildcard("*.*"), kFilterFolders, {listDots, false},
                        haveHostRoot_ ? &hostRoot_ : nullptr);
  DirEntry e;
  while (search.Next(e)) {
    if (stop_) return false;
    if ((e.attr & kAttrDirectory) && !(e.attr & kAttrReparse) && !e.name.empty() && e.name[0] != '.')
      out.below.push_back(folder + "/" + search.LastHostName());
    out.entries.push_back(std::move(e));
  }
  out.matched = search.Matched();
  return search.Error() == 0 && !stop_;
}

}  // namespace platform
