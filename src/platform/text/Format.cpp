/*
 * Turns numbers and dates into the text the tool shows: grouped decimal sizes, packed file stamps
 * and their display, and full local timestamps. A stamp holds the year offset from 1980 in its top
 * 7 bits, then month (4 bits), day (5), hour (5), minute (6) and half the second (5). PackStamp
 * and UnpackStamp move fields in and out of that layout, FileStamp holds a year within it before
 * packing, and FmtFileDate unpacks a stamp and checks its fields before printing them.
 */
#include "platform/text/Format.h"

#include <cstdio>

namespace platform {

std::string FmtThousands(int64_t x) {
  // Grouping the magnitude keeps the sign out of the groups: -1234 reads "-1.234", not "-.1234".
  uint64_t magnitude = x < 0 ? uint64_t(0) - uint64_t(x) : uint64_t(x);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot goes before each digit that starts a group of three counted from the right: for
    // "1234567" (size 7) the dots go before i = 1 and i = 4, giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return x < 0 ? "-" + out : out;
}

uint32_t PackStamp(const LocalTime& t) {
  // Example: 2024-03-05 14:30:17 packs year field 44 and second field 8 (17 / 2), so it unpacks as
  // 14:30:16.
  return (uint32_t(t.year - 1980) << 25) | (uint32_t(t.month) << 21) | (uint32_t(t.day) << 16) |
         (uint32_t(t.hour) << 11) | (uint32_t(t.minute) << 5) | uint32_t(t.second / 2);
}

uint32_t FileStamp(const LocalTime& t) {
  if (t.year < 1980) return PackStamp(LocalTime{});
  // 2107 is 1980 + 127, the largest 7-bit year field, and 58 is the largest even second.
  if (t.year > 2107) return PackStamp(LocalTime{2107, 12, 31, 23, 59, 58});
  return PackStamp(t);
}

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, because days[m - 1] is indexed directly; FmtFileDate tests the month range
  // before it calls this.
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

LocalTime UnpackStamp(uint32_t stamp) {
  return {1980 + int(stamp >> 25),          int((stamp >> 21) & 0x0F), int((stamp >> 16) & 0x1F),
          int((stamp >> 11) & 0x1F),        int((stamp >> 5) & 0x3F),  int(stamp & 0x1F) * 2};
}

std::string FmtFileDate(uint32_t stamp, const TimeFormat& f) {
  const LocalTime t = UnpackStamp(stamp);
  const int year = t.year, month = t.month, day = t.day, hour = t.hour, minute = t.minute, second = t.second;

  char buf[64];
  // A stamp whose fields form no valid date (as for files dated before 1980) is shown with its
  // raw fields and question marks rather than an invented date, so the list line stays readable.
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d ??:??", year % 100, month, day);
    // Cut to 14 characters to match the normal path's width.
    return std::string(buf).substr(0, 14);
  }
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", year % 100, month, day);
  std::string text = buf;
  // A stamp at exactly midnight shows only its date.
  if (hour != 0 || minute != 0 || second != 0) {
    int h = hour;
    if (f.twelveHour) {
      h = hour % 12;
      // With twelveHour set, hour 0 shows as 12 and hour 13 shows as 1; the marker below still
      // tells am from pm by the 24-hour value.
      if (h == 0) h = 12;
    }
    char sep = f.separator;
    std::snprintf(buf, sizeof buf, f.leadingZeroHour ? "%02d%c%02d%c%02d" : "%d%c%02d%c%02d", h, sep, minute, sep,
                  second);
    std::string time = buf;
    if (f.twelveHour) {
      const std::string& marker = hour < 12 ? f.am : f.pm;
      if (!marker.empty()) time = f.markerFirst ? marker + " " + time : time + " " + marker;
    }
    text += " " + time;
  }
  // Example: with leading zeros and no marker, "24-03-05 14:30:16" keeps "24-03-05 14:30", so the
  // seconds and any marker after the time are cut off.
  return text.substr(0, 14);
}

std::string FmtLocalTime(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace platform
