/*
 * Advances the fake clock without waiting. Milliseconds below a second stay in carryMs_, whole
 * seconds ripple through minutes and hours, and each overflowing day steps the date using DaysIn's
 * month lengths and leap years. From 10:30:00, Sleep(1500) gives 10:30:01 and carries 500 ms.
 */
#include "FakeClock.h"

namespace testsupport {

namespace {

int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

}  // namespace

void FakeClock::Sleep(unsigned ms) {
  ++sleeps;
  sleptMs += ms;
  // Whole seconds move the clock; the milliseconds below a second are kept until they add up.
  carryMs_ += ms;
  unsigned long long secs = carryMs_ / 1000;
  carryMs_ %= 1000;
  unsigned long long total = static_cast<unsigned long long>(now.second) + secs;
  now.second = static_cast<int>(total % 60);
  total = static_cast<unsigned long long>(now.minute) + total / 60;
  now.minute = static_cast<int>(total % 60);
  total = static_cast<unsigned long long>(now.hour) + total / 60;
  now.hour = static_cast<int>(total % 24);
  unsigned long long days = total / 24;
  // Days are stepped one at a time so month ends and leap years hold: 2024-02-28 plus one day
  // gives 02-29.
  while (days-- > 0) {
    if (++now.day > DaysIn(now.year, now.month)) {
      now.day = 1;
      if (++now.month > 12) {
        now.month = 1;
        ++now.year;
      }
    }
  }
  if (onSleep) onSleep(sleeps);
}

}  // namespace testsupport
