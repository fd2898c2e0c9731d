#pragma once
// Waiting, bounded, for something another process does.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Whether done() came true within ms milliseconds; asks every 20 ms.
inline bool Await(const std::function<bool()>& done, int ms) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testsupport
