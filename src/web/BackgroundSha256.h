#pragma once
// A SHA-256 worked out on a thread of its own while the caller goes on downloading, so that
// hashing an installer costs the download no time on a machine with a second core.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <QByteArray>

#include "web/Sha256.h"

namespace web {

class BackgroundSha256 {
 public:
  BackgroundSha256();
  ~BackgroundSha256();
  BackgroundSha256(const BackgroundSha256&) = delete;
  BackgroundSha256& operator=(const BackgroundSha256&) = delete;

  // Queues the bytes (shared, not copied). Waits while a few MiB are still queued, so memory
  // stays flat when the network is faster than the hash.
  void Add(const QByteArray& chunk);
  // Waits for everything queued and ends the hash.
  std::string HexDigest();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QByteArray> queue_;
  qsizetype queued_ = 0;
  bool closing_ = false;
  Sha256 hash_;
  std::thread worker_;
};

}  // namespace web
