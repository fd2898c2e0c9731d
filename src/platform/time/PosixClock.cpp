/*
 * Implements the host clock on POSIX: local time from time and localtime_r, and waiting with
 * nanosleep.
 */
#include <cerrno>
#include <ctime>

#include "platform/time/Clock.h"

namespace platform {

LocalTime SystemClock::Now() {
  time_t now = time(nullptr);
  struct tm tm;
  // If the conversion fails, the default LocalTime of 1980-01-01 00:00:00 is returned.
  if (!localtime_r(&now, &tm)) return LocalTime{};
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void SystemClock::Sleep(unsigned milliseconds) {
  struct timespec left {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  // An interrupted wait resumes with the remaining time, which nanosleep wrote back into left.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
