#pragma once
// A limit on the size of the files this process writes, standing in for a disk that fills up: the
// kernel stops a write or a copy short at the limit and fails the next one (EFBIG).

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
 public:
  // Sets the limit for as long as the object lives, unless the process may not raise its limit to
  // bytes; Set() tells which.
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
    if (old_.rlim_max != RLIM_INFINITY && old_.rlim_max < bytes) return;
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the signal would end the test program
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!set_) std::signal(SIGXFSZ, oldHandler_);
  }
  ~FileSizeLimit() {
    if (!set_) return;
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Set() const { return set_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace testsupport
