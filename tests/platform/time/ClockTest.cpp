/*
 * Tests three things: the date and time carrying in FakeClock::Sleep, SystemClock's Now and Sleep
 * against the C library and the steady clock, and how ParseWindowsTimeFormat reads a Windows time
 * picture. Each table row is named from its own values, so a failing case can be read from its
 * name.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ctime>

#include "platform/time/Clock.h"
#include "platform/text/Cp1250.h"
#include "support/FakeClock.h"

using namespace platform;
using namespace platform::literals;

namespace {
// Compares the six date and time fields one by one, so a failing case can print the clock's actual
// time itself.
bool Same(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}
}  // namespace

struct SleepCase {
  LocalTime from;
  unsigned ms;
  LocalTime to;
};

void PrintTo(const SleepCase& c, std::ostream* os) {
  *os << c.from.year << "-" << c.from.month << "-" << c.from.day << " " << c.from.hour << ":" << c.from.minute << ":"
      << c.from.second << " + " << c.ms << " ms";
}

class FakeClockSleep : public ::testing::TestWithParam<SleepCase> {};

TEST_P(FakeClockSleep, CarriesOverEveryField) {
  testsupport::FakeClock clock;
  clock.now = GetParam().from;
  clock.Sleep(GetParam().ms);
  const LocalTime& t = clock.now;
  EXPECT_TRUE(Same(t, GetParam().to)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute
                                      << ":" << t.second;
}

// The rows carry seconds into minutes, minutes into hours, and 2024-02-28 into the leap day while
// 2023 goes to 1 March. They also carry across the year end and add three whole days plus one
// second.
INSTANTIATE_TEST_SUITE_P(Table, FakeClockSleep,
                         ::testing::Values(SleepCase{{2024, 6, 15, 10, 30, 0}, 1000, {2024, 6, 15, 10, 30, 1}},
                                           SleepCase{{2024, 6, 15, 10, 30, 59}, 2000, {2024, 6, 15, 10, 31, 1}},
                                           SleepCase{{2024, 6, 15, 10, 59, 59}, 1000, {2024, 6, 15, 11, 0, 0}},
                                           SleepCase{{2024, 2, 28, 23, 59, 59}, 1000, {2024, 2, 29, 0, 0, 0}},
                                           SleepCase{{2023, 2, 28, 23, 59, 59}, 1000, {2023, 3, 1, 0, 0, 0}},
                                           SleepCase{{2024, 12, 31, 23, 59, 30}, 30000, {2025, 1, 1, 0, 0, 0}},
                                           SleepCase{{2024, 6, 15, 10, 0, 0}, 3 * 86400000u + 1000,
                                                     {2024, 6, 18, 10, 0, 1}}),
                         [](const auto& info) {
                           // A name is built from the start time and the delay, for example
                           // "2024_6_15_10_30_0_plus_1000ms", using only letters, digits and
                           // underscores.
                           const LocalTime& t = info.param.from;
                           return std::to_string(t.year) + "_" + std::to_string(t.month) + "_" +
                                  std::to_string(t.day) + "_" + std::to_string(t.hour) + "_" +
                                  std::to_string(t.minute) + "_" + std::to_string(t.second) + "_plus_" +
                                  std::to_string(info.param.ms) + "ms";
                         });

TEST(FakeClock, CountsAndCarriesMillisecondsAndCallsBack) {
  testsupport::FakeClock clock;
  clock.now = {2024, 1, 1, 0, 0, 0};
  std::vector<unsigned> seen;
  clock.onSleep = [&](unsigned n) { seen.push_back(n); };
  // Thirty sleeps of 999 ms add up to 29970 ms, which is 29 whole seconds with 970 ms carried, so
  // the seconds field shows 29.
  for (int i = 0; i < 30; ++i) clock.Sleep(999);
  EXPECT_EQ(clock.sleeps, 30u);
  EXPECT_EQ(clock.sleptMs, 29970u);
  EXPECT_EQ(clock.now.second, 29);  // 29.97 s have passed
  ASSERT_EQ(seen.size(), 30u);
  // The callback receives the number of sleeps so far, not the milliseconds: 1 on the first call
  // and 30 on the last.
  EXPECT_EQ(seen.front(), 1u);
  EXPECT_EQ(seen.back(), 30u);
}

TEST(SystemClock, NowIsLocalTimeAndSleepWaits) {
  SystemClock clock;
  const std::time_t before = std::time(nullptr);
  const LocalTime now = clock.Now();
  // The same moment is converted through the C library's localtime for comparison; minutes and
  // seconds are not compared.
  const std::tm tm = *std::localtime(&before);
  EXPECT_EQ(now.year, tm.tm_year + 1900);
  EXPECT_EQ(now.month, tm.tm_mon + 1);
  EXPECT_EQ(now.day, tm.tm_mday);
  EXPECT_EQ(now.hour, tm.tm_hour);
  const auto a = std::chrono::steady_clock::now();
  clock.Sleep(30);
  // The wait is measured on the steady clock, and the lower bound is one millisecond under the
  // requested 30 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - a, std::chrono::milliseconds(29));
}

struct PictureCase {
  const char* picture;
  bool twelve;
  bool zero;
  char sep;
  const char* am;  // "" where no marker is shown
  bool markerFirst;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << '"' << c.picture << '"'; }

class WindowsTimeFormat : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WindowsTimeFormat, ReadsHourSeparatorAndMarker) {
  const PictureCase& c = GetParam();
  // The markers passed in are "AM" and "PM". The expected pm below is the expected am with its
  // first letter replaced by "P": "AM" becomes "PM", "A" becomes "P", and "" stays "".
  const TimeFormat f = ParseWindowsTimeFormat(c.picture, "AM", "PM");
  EXPECT_EQ(f.twelveHour, c.twelve);
  EXPECT_EQ(f.leadingZeroHour, c.zero);
  EXPECT_EQ(f.separator, c.sep);
  EXPECT_EQ(f.am, c.am);
  EXPECT_EQ(f.pm, *c.am ? std::string(c.am).replace(0, 1, "P") : "");
  EXPECT_EQ(f.markerFirst, c.markerFirst);
}

// "H" gives a 24-hour clock and "h" a 12-hour one; doubling either gives a leading zero. "tt"
// before the hour puts the marker first, and a single "t" gives the one-letter marker. "HH:mm tt"
// stays 24-hour with no marker. The text inside quotes, " h " included, is skipped, and with no
// separator left the default ':' stays. An empty picture gives the defaults.
INSTANTIATE_TEST_SUITE_P(
    Pictures, WindowsTimeFormat,
    ::testing::Values(PictureCase{"HH:mm:ss", false, true, ':', "", false},
                      PictureCase{"H:mm:ss", false, false, ':', "", false},
                      PictureCase{"h:mm:ss tt", true, false, ':', "AM", false},
                      PictureCase{"hh.mm.ss tt", true, true, '.', "AM", false},
                      PictureCase{"tt hh:mm:ss", true, true, ':', "AM", true},
                      PictureCase{"h:mm:ss t", true, false, ':', "A", false},
                      PictureCase{"HH:mm tt", false, true, ':', "", false},
                      PictureCase{"'godz.' H' h 'mm", false, false, ':', "", false},
                      PictureCase{"", false, true, ':', "", false}),
    [](const ::testing::TestParamInfo<PictureCase>& i) {
      std::string name;
      // Anything that is not a letter or digit becomes '_', so "HH:mm:ss" gives "HH_mm_ss"; an
      // empty picture is named "empty".
      for (const char* p = i.param.picture; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name.empty() ? std::string("empty") : name;
    });

TEST(WindowsTimeFormat, MarkersComeAsGiven) {
  // The marker strings, one of them non-ASCII, come back exactly as they were passed.
  const TimeFormat f = ParseWindowsTimeFormat("tt h:mm", "rano", "wieczór"_w);
  EXPECT_TRUE(f.twelveHour);
  EXPECT_EQ(f.am, "rano");
  EXPECT_EQ(f.pm, "wieczór"_w);
}

