/*
 * Derives the user's time format on POSIX from the locale's strftime formats. LocaleTimeFormat
 * reads T_FMT, T_FMT_AMPM and the AM/PM strings from a locale object of its own. ParseTimeFormat
 * then expands %T, %R and %r through Expand and scans the result for the first hour conversion and
 * the first %p or %P.
 */
#include <langinfo.h>
#include <locale.h>

#include <string>

#include "platform/time/Clock.h"
#include "platform/text/Cp1250.h"

namespace platform {

namespace {

// Replaces the composite conversions by what they stand for, so that the hour is found.
std::string Expand(const std::string& fmt, const std::string& ampmFmt, int depth = 0) {
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    // A lone "%" at the end is copied as it is.
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      out += fmt[i];
      continue;
    }
    std::size_t j = i + 1;
    std::string flags;
    while (j < fmt.size() && (fmt[j] == '-' || fmt[j] == '_' || fmt[j] == '0' || fmt[j] == '^' || fmt[j] == '#' ||
                              fmt[j] == 'E' || fmt[j] == 'O'))
      flags += fmt[j++];
    if (j >= fmt.size()) break;
    char c = fmt[j];
    if (c == 'T') out += "%H:%M:%S";
    else if (c == 'R') out += "%H:%M";
    else if (c == 'r' && depth == 0) out += Expand(ampmFmt.empty() ? "%I:%M:%S %p" : ampmFmt, "", depth + 1);
    else out += "%" + flags + c;
    i = j;
  }
  return out;
}

}  // namespace

TimeFormat ParseTimeFormat(const std::string& strftimeFormat, const std::string& ampmFormat, const std::string& am,
                           const std::string& pm) {
  const std::string fmt = Expand(strftimeFormat, ampmFormat);
  TimeFormat f;
  std::size_t hourAt = std::string::npos, markerAt = std::string::npos;
  for (std::size_t i = 0; i + 1 < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    std::size_t j = i + 1;
    bool noPad = false;
    while (j < fmt.size() && (fmt[j] == '-' || fmt[j] == '_' || fmt[j] == '0' || fmt[j] == '^' || fmt[j] == '#' ||
                              fmt[j] == 'E' || fmt[j] == 'O')) {
      if (fmt[j] == '-' || fmt[j] == '_') noPad = true;
      ++j;
    }
    if (j >= fmt.size()) break;
    char c = fmt[j];
    if (hourAt == std::string::npos && (c == 'H' || c == 'k' || c == 'I' || c == 'l')) {
      hourAt = i;
      f.twelveHour = c == 'I' || c == 'l';
      f.leadingZeroHour = !(noPad || c == 'k' || c == 'l');
      // The separator is what follows the hour, when it is a plain character.
      if (j + 1 < fmt.size() && fmt[j + 1] != '%') f.separator = fmt[j + 1];
    } else if (markerAt == std::string::npos && (c == 'p' || c == 'P')) {
      markerAt = i;
    }
    i = j;
  }
  // Without any hour conversion the result is the default 24-hour format, even when a marker was
  // found.
  if (hourAt == std::string::npos) return TimeFormat{};
  // Markers are kept only for a 12-hour clock that shows %p; markerFirst holds when %p comes
  // before the hour.
  if (f.twelveHour && markerAt != std::string::npos) {
    f.am = am;
    f.pm = pm;
    f.markerFirst = markerAt < hourAt;
  }
  return f;
}

TimeFormat LocaleTimeFormat() {
  // A locale object of its own: the process's global locale is left as it is.
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!loc) return TimeFormat{};
  std::string fmt = nl_langinfo_l(T_FMT, loc);
  std::string ampm = nl_langinfo_l(T_FMT_AMPM, loc);
  std::string am = Utf8ToCp1250(nl_langinfo_l(AM_STR, loc));
  std::string pm = Utf8ToCp1250(nl_langinfo_l(PM_STR, loc));
  freelocale(loc);
  return ParseTimeFormat(fmt, ampm, am, pm);
}

}  // namespace platform
