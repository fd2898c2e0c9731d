/*
 * Checks the Windows-1250 text helpers. The `_w` literal and `Utf8ToCp1250` turn UTF-8 into single
 * code-page bytes, and `Cp1250ToUtf8` turns them back. `UpperAZ` and `SameNameNoCase` compare
 * names by case, `FmtThousands` groups digits with dots, and `FmtFileDate` formats a stamp from
 * `PackStamp` under a `TimeFormat`.
 */
#include <gtest/gtest.h>

#include "platform/text/Cp1250.h"
#include "platform/text/Format.h"

using namespace platform;
using namespace platform::literals;

TEST(Cp1250Literal, PolishTextBecomesSingleBytes) {
  // Each of the 19 characters, space included, becomes one byte, so the round trip in both
  // directions must give the same 19-byte string.
  std::string s = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"_w;
  EXPECT_EQ(s, std::string("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
  EXPECT_EQ(Cp1250ToUtf8(s), "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
  EXPECT_EQ(Utf8ToCp1250("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"), s);
}

TEST(Cp1250, UpperAZTouchesOnlyAsciiLetters) {
  // `UpperAZ` raises only a to z, so ą and ż stay small. `SameNameNoCase` on the next line also
  // folds Polish letters.
  EXPECT_EQ(UpperAZ("vjc-1-20.exe ąż"_w), "VJC-1-20.EXE ąż"_w);
  EXPECT_TRUE(SameNameNoCase("ŻÓŁW.TXT"_w, "żółw.txt"_w));
  // Folding case never strips a diacritic, so z and ż stay different names.
  EXPECT_FALSE(SameNameNoCase("zolw.txt", "żółw.txt"_w));
}

struct ThousandsCase {
  int64_t x;
  const char* text;
};

class FmtThousandsTest : public ::testing::TestWithParam<ThousandsCase> {};

// Digits are grouped by three from the right and joined with dots, as 1234567 gives "1.234.567". A
// minus sign comes before the first group, as -100000 gives "-100.000", with no dot after the
// sign.
TEST_P(FmtThousandsTest, GroupsOfThree) { EXPECT_EQ(FmtThousands(GetParam().x), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, FmtThousandsTest,
                         ::testing::Values(ThousandsCase{0, "0"}, ThousandsCase{999, "999"},
                                           ThousandsCase{1000, "1.000"}, ThousandsCase{123456, "123.456"},
                                           ThousandsCase{1234567, "1.234.567"},
                                           ThousandsCase{2147483647, "2.147.483.647"},
                                           ThousandsCase{3221225472LL, "3.221.225.472"},
                                           ThousandsCase{-1234, "-1.234"}, ThousandsCase{-999, "-999"},
                                           ThousandsCase{-100000, "-100.000"}),
                         [](const auto& info) {
                           // A test name cannot hold "-", so the sign is spelled out, as -1234
                           // gives "ValueMinus1234".
                           const int64_t x = info.param.x;
                           return (x < 0 ? "ValueMinus" : "Value") + std::to_string(x < 0 ? -x : x);
                         });

struct DateCase {
  LocalTime t;
  const char* text;
};

class FmtFileDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FmtFileDateTest, TwentyFourHourClock) {
  TimeFormat f;  // 24-hour, leading zeros, ":"
  // Seconds are dropped, as 14:05:36 gives "14:05". An exact midnight shows the date alone, while
  // 00:00:02 still shows "00:00".
  EXPECT_EQ(FmtFileDate(PackStamp(GetParam().t), f), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FmtFileDateTest,
                         ::testing::Values(DateCase{{2007, 3, 15, 14, 5, 36}, "07-03-15 14:05"},
                                           DateCase{{2007, 3, 15, 0, 0, 0}, "07-03-15"},
                                           DateCase{{2024, 12, 31, 0, 0, 2}, "24-12-31 00:00"},
                                           DateCase{{1999, 1, 2, 9, 7, 0}, "99-01-02 09:07"},
                                           DateCase{{2024, 2, 29, 23, 59, 58}, "24-02-29 23:59"}),
                         [](const auto& info) {
                           const LocalTime& t = info.param.t;
                           return std::to_string(t.year) + "_" + std::to_string(t.month) + "_" +
                                  std::to_string(t.day) + "_" + std::to_string(t.hour) + "_" +
                                  std::to_string(t.minute) + "_" + std::to_string(t.second);
                         });

TEST(FmtFileDate, TwelveHourClockAndInvalidStamps) {
  TimeFormat f;
  f.twelveHour = true;
  f.leadingZeroHour = false;
  f.am = "AM";
  f.pm = "PM";
  // Without a leading zero, hour 14 on the twelve-hour clock shows as "2".
  EXPECT_EQ(FmtFileDate(PackStamp({2007, 3, 15, 14, 5, 36}), f), "07-03-15 2:05:");
  // Month 0 and a day past the month's end are no dates; the text still says which fields came.
  EXPECT_EQ(FmtFileDate(0, TimeFormat{}), "80-00-00 ??:??");
  EXPECT_EQ(FmtFileDate(PackStamp({2023, 2, 30, 10, 0, 0}), TimeFormat{}), "23-02-30 ??:??");
}
