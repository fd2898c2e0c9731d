#pragma once
// The two text operations with which sizes and file dates are written.

#include <cstdint>
#include <string>

#include "platform/time/Clock.h"

namespace platform {

// Decimal text with a "." before every group of three digits: 1234567 -> "1.234.567";
// a negative number keeps its sign in front: -1234 -> "-1.234".
std::string FmtThousands(int64_t x);

// A packed file stamp as "yy-mm-dd", and unless it is exactly midnight a space and the time of day
// in the given format; at most 14 characters. A stamp that is no valid date or time still gives
// a readable text.
std::string FmtFileDate(uint32_t stamp, const TimeFormat& format);

// A local date and time as "YYYY-MM-DD HH:MM:SS", as the records beside installers and
// installations keep it.
std::string FmtLocalTime(const LocalTime& t);

// Packs a local date and time into a file stamp (seconds rounded down to even).
uint32_t PackStamp(const LocalTime& t);
// The fields of a packed stamp, as they stand (a stamp may hold no valid date).
LocalTime UnpackStamp(uint32_t stamp);
// The stamp of a file's local time, held within what a stamp can show (1980-01-01 to 2107-12-31).
uint32_t FileStamp(const LocalTime& t);

}  // namespace platform
