#pragma once
// A clock that a test sets; Sleep adds to the time without waiting and counts what was asked.

#include <functional>

#include "platform/time/Clock.h"

namespace testsupport {

class FakeClock : public platform::Clock {
 public:
  platform::LocalTime now{2024, 6, 15, 10, 30, 0};
  unsigned sleeps = 0;
  unsigned long long sleptMs = 0;
  // Runs at every Sleep, after the time has moved on: lets a test act "during" a wait.
  std::function<void(unsigned sleepNumber)> onSleep;

  platform::LocalTime Now() override { return now; }
  // Moves `now` on by ms (milliseconds below a whole second are carried to the next Sleep), counts
  // the call, then runs onSleep.
  void Sleep(unsigned ms) override;

 private:
  unsigned long long carryMs_ = 0;
};

}  // namespace testsupport
