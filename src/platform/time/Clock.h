#pragma once
// Date, time and waiting as services, so that tests of dates and of long waits run instantly.

#include <string>

namespace platform {

struct LocalTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
};

// The host's clock, in local time.
class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  void Sleep(unsigned milliseconds) override;
};

// The long time format of the user's locale: what FmtFileDate writes after a date.
struct TimeFormat {
  bool twelveHour = false;
  bool leadingZeroHour = true;
  char separator = ':';
  std::string am;  // markers of the 12-hour clock, Windows-1250
  std::string pm;
  bool markerFirst = false;
};

// Read from the host's locale (LC_TIME on a POSIX host, the user's locale's long time format on
// Windows); a 24-hour clock with ":" where it tells nothing.
TimeFormat LocaleTimeFormat();
// The time format that a Windows time picture (LOCALE_STIMEFORMAT, such as "HH:mm:ss" or
// "h:mm:ss tt") describes, with the locale's AM and PM markers in Windows-1250: h and hh a 12-hour
// clock, H and HH a 24-hour one, a doubled letter with a leading zero, the character after the hour
// its separator, t or tt the marker (t its first letter alone); text in single quotes is literal.
TimeFormat ParseWindowsTimeFormat(const std::string& picture, const std::string& am, const std::string& pm);
// The time format that a strftime format of a locale (T_FMT, with T_FMT_AMPM for %r and the AM/PM
// markers in Windows-1250) describes: the hour's conversion (%H %k 24-hour, %I %l 12-hour, a "-"
// flag or %k/%l without leading zero), the character after it, and where %p stands.
TimeFormat ParseTimeFormat(const std::string& strftimeFormat, const std::string& ampmFormat, const std::string& am,
                           const std::string& pm);

}  // namespace platform
