/*
 * Implements the host clock on Windows with GetLocalTime, and waits with the API's Sleep, passing
 * the milliseconds unchanged.
 */
#include <windows.h>

#include "platform/time/Clock.h"

namespace platform {

LocalTime SystemClock::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void SystemClock::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

}  // namespace platform
