// The time format of a POSIX host's locale, read from its strftime format.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text/Cp1250.h"
#include "platform/time/Clock.h"
#include "support/CaseName.h"

using namespace platform;
using namespace platform::literals;

// One row holds a strftime format and the expected hour style, separator, whether the AM and PM
// markers are kept, and whether the marker comes before the hour.
struct FormatCase {
  const char* fmt;
  bool twelve;
  bool zero;
  char sep;
  bool marker;
  bool markerFirst;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.fmt << '"'; }

class TimeFormatParse : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimeFormatParse, ReadsHourSeparatorAndMarker) {
  const FormatCase& c = GetParam();
  // The %r row expects the same result as this second argument, "%I:%M:%S %p".
  TimeFormat f = ParseTimeFormat(c.fmt, "%I:%M:%S %p", "AM", "PM");
  EXPECT_EQ(f.twelveHour, c.twelve) << c.fmt;
  EXPECT_EQ(f.leadingZeroHour, c.zero) << c.fmt;
  EXPECT_EQ(f.separator, c.sep) << c.fmt;
  EXPECT_EQ(f.am, c.marker ? "AM" : "") << c.fmt;
  EXPECT_EQ(f.pm, c.marker ? "PM" : "") << c.fmt;
  EXPECT_EQ(f.markerFirst, c.markerFirst) << c.fmt;
}

// %T reads like %H:%M:%S. %k and %-H drop the leading zero, and %l is 12-hour without one. %OH
// reads like %H. An empty format, or one with no hour, falls back to a 24-hour clock with a
// leading zero and ':'.
INSTANTIATE_TEST_SUITE_P(Table, TimeFormatParse,
                         ::testing::Values(FormatCase{"%H:%M:%S", false, true, ':', false, false},
                                           FormatCase{"%T", false, true, ':', false, false},
                                           FormatCase{"%k.%M.%S", false, false, '.', false, false},
                                           FormatCase{"%-H:%M", false, false, ':', false, false},
                                           FormatCase{"%I:%M:%S %p", true, true, ':', true, false},
                                           FormatCase{"%r", true, true, ':', true, false},
                                           FormatCase{"%l:%M:%S %p", true, false, ':', true, false},
                                           FormatCase{"%p %I:%M:%S", true, true, ':', true, true},
                                           FormatCase{"%OH:%OM", false, true, ':', false, false},
                                           FormatCase{"", false, true, ':', false, false},
                                           FormatCase{"%M minut", false, true, ':', false, false}),
                         [](const auto& info) { return testsupport::CaseName(info.param.fmt); });

TEST(TimeFormatParse, MarkersComeAsGiven) {
  // With an empty second argument, %p still makes the clock 12-hour, and the markers come back
  // unchanged.
  TimeFormat f = ParseTimeFormat("%p %I:%M", "", "rano", "wieczór"_w);
  EXPECT_TRUE(f.twelveHour);
  EXPECT_EQ(f.am, "rano");
  EXPECT_EQ(f.pm, "wieczór"_w);
}

TEST(LocaleTimeFormat, DefaultsWithoutALocale) {
  // The test environment runs in the C locale: a 24-hour clock with ":" and leading zeros.
  const char* lcAll = std::getenv("LC_ALL");
  // The value is copied because the pointer from getenv may not survive the setenv call below.
  std::string saved = lcAll ? lcAll : "";
  setenv("LC_ALL", "C", 1);
  TimeFormat f = LocaleTimeFormat();
  EXPECT_FALSE(f.twelveHour);
  EXPECT_TRUE(f.leadingZeroHour);
  EXPECT_EQ(f.separator, ':');
  // LC_ALL is put back, or removed if it was unset, so that later tests see the environment they
  // started with.
  if (lcAll) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}
