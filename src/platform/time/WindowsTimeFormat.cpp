/*
 * Parses a Windows time picture run by run, where a run is a stretch of equal characters, and
 * skips quoted literals. The first hour run and the first marker run fix the format.
 */
#include <cctype>

#include "platform/time/Clock.h"

namespace platform {

TimeFormat ParseWindowsTimeFormat(const std::string& picture, const std::string& am, const std::string& pm) {
  TimeFormat f;
  std::size_t hourAt = std::string::npos, markerAt = std::string::npos;
  std::size_t markerLength = 0;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      const std::size_t close = picture.find('\'', i + 1);
      // An unclosed quote makes the rest of the picture literal.
      i = close == std::string::npos ? picture.size() : close + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    if (hourAt == std::string::npos && (c == 'h' || c == 'H')) {
      hourAt = i;
      f.twelveHour = c == 'h';
      f.leadingZeroHour = run >= 2;
      const std::size_t next = i + run;
      // A letter or a quote after the hour is no separator, so ":" stays: "HH'h'mm" keeps ":".
      if (next < picture.size() && picture[next] != '\'' && !std::isalpha(static_cast<unsigned char>(picture[next])))
        f.separator = picture[next];
    } else if (markerAt == std::string::npos && c == 't') {
      markerAt = i;
      markerLength = run;
    }
    i += run;
  }
  if (hourAt == std::string::npos) return TimeFormat{};
  if (f.twelveHour && markerAt != std::string::npos) {
    // A single t keeps only the first byte of each marker, so "AM" becomes "A".
    f.am = markerLength == 1 ? am.substr(0, 1) : am;
    f.pm = markerLength == 1 ? pm.substr(0, 1) : pm;
    f.markerFirst = markerAt < hourAt;
  }
  return f;
}

}  // namespace platform
