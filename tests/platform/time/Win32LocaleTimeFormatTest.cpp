// The time format of the user's locale, as Windows keeps it.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/text/Win32Text.h"
#include "platform/time/Clock.h"

using namespace platform;

namespace {

// GetLocaleInfoEx returns a length that counts the terminating null, so n - 1 characters are kept.
// A return of 0 gives an empty string.
std::string Value(LCTYPE what) {
  wchar_t value[200];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, value, 200);
  return n > 0 ? WideToCp1250(std::wstring(value, static_cast<std::size_t>(n - 1))) : std::string();
}

}  // namespace

TEST(LocaleTimeFormat, IsTheUsersLongTimeFormat) {
  const TimeFormat f = LocaleTimeFormat();
  const std::string picture = Value(LOCALE_STIMEFORMAT);
  ASSERT_FALSE(picture.empty());
  // A lowercase 'h' marks a 12-hour clock and a doubled letter a leading zero. The markers are
  // checked only when the picture holds "tt".
  EXPECT_EQ(f.twelveHour, picture.find('h') != std::string::npos) << picture;
  EXPECT_EQ(f.leadingZeroHour, picture.find("hh") != std::string::npos || picture.find("HH") != std::string::npos)
      << picture;
  if (f.twelveHour && picture.find("tt") != std::string::npos) {
    EXPECT_EQ(f.am, Value(LOCALE_S1159));
    EXPECT_EQ(f.pm, Value(LOCALE_S2359));
  }
}
