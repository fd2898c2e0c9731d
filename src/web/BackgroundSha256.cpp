/*
 * Hashes on a worker thread started in the constructor. Add queues chunks under the mutex and
 * blocks while 4 MiB are queued. Work hashes them outside the lock, and HexDigest or the
 * destructor sets closing_ and joins once the queue is empty.
 */
#include "web/BackgroundSha256.h"

namespace web {

namespace {
constexpr qsizetype kMaxQueued = 4 * 1024 * 1024;
}

BackgroundSha256::BackgroundSha256() : worker_([this] { Work(); }) {}

BackgroundSha256::~BackgroundSha256() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void BackgroundSha256::Add(const QByteArray& chunk) {
  if (chunk.isEmpty()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_ < kMaxQueued; });
  queue_.push_back(chunk);
  queued_ += chunk.size();
  lock.unlock();
  changed_.notify_all();
}

std::string BackgroundSha256::HexDigest() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  return hash_.HexDigest();
}

void BackgroundSha256::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    if (queue_.empty()) return;  // closing, and everything is hashed
    // The chunk stays at the front until it is hashed, so queued_ still counts it and Add keeps
    // waiting meanwhile.
    const QByteArray chunk = queue_.front();
    lock.unlock();
    hash_.Add(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    lock.lock();
    queue_.pop_front();
    queued_ -= chunk.size();
    changed_.notify_all();
  }
}

}  // namespace web
