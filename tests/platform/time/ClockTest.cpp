#include <gtest/gtest.h>

#include <ctime>

#include "platform/time/Clock.h"
#include "platform/text/Cp1250.h"
#include "support/FakeClock.h"
#include "support/CaseName.h"

using namespace platform;
using namespace platform::literals;

namespace {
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
  for (int i = 0; i < 30; ++i) clock.Sleep(999);
  EXPECT_EQ(clock.sleeps, 30u);
  EXPECT_EQ(clock.sleptMs, 29970u);
  EXPECT_EQ(clock.now.second, 29);  // 29.97 s have passed
  ASSERT_EQ(seen.size(), 30u);
  EXPECT_EQ(seen.front(), 1u);
  EXPECT_EQ(seen.back(), 30u);
}

TEST(SystemClock, NowIsLocalTimeAndSleepWaits) {
  SystemClock clock;
  time_t before = time(nullptr);
  LocalTime now = clock.Now();
  struct tm tm;
  localtime_r(&before, &tm);
  EXPECT_EQ(now.year, tm.tm_year + 1900);
  EXPECT_EQ(now.month, tm.tm_mon + 1);
  EXPECT_EQ(now.day, tm.tm_mday);
  struct timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  clock.Sleep(30);
  clock_gettime(CLOCK_MONOTONIC, &b);
  EXPECT_GE((b.tv_sec - a.tv_sec) * 1000 + (b.tv_nsec - a.tv_nsec) / 1000000, 29);
}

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
  TimeFormat f = ParseTimeFormat(c.fmt, "%I:%M:%S %p", "AM", "PM");
  EXPECT_EQ(f.twelveHour, c.twelve) << c.fmt;
  EXPECT_EQ(f.leadingZeroHour, c.zero) << c.fmt;
  EXPECT_EQ(f.separator, c.sep) << c.fmt;
  EXPECT_EQ(f.am, c.marker ? "AM" : "") << c.fmt;
  EXPECT_EQ(f.pm, c.marker ? "PM" : "") << c.fmt;
  EXPECT_EQ(f.markerFirst, c.markerFirst) << c.fmt;
}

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
  TimeFormat f = ParseTimeFormat("%p %I:%M", "", "rano", "wieczór"_w);
  EXPECT_TRUE(f.twelveHour);
  EXPECT_EQ(f.am, "rano");
  EXPECT_EQ(f.pm, "wieczór"_w);
}

TEST(LocaleTimeFormat, DefaultsWithoutALocale) {
  // The test environment runs in the C locale: a 24-hour clock with ":" and leading zeros.
  const char* lcAll = std::getenv("LC_ALL");
  std::string saved = lcAll ? lcAll : "";
  setenv("LC_ALL", "C", 1);
  TimeFormat f = LocaleTimeFormat();
  EXPECT_FALSE(f.twelveHour);
  EXPECT_TRUE(f.leadingZeroHour);
  EXPECT_EQ(f.separator, ':');
  if (lcAll) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}
