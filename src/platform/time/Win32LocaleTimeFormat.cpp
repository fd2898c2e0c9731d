#include <windows.h>

#include <string>

#include "platform/text/Win32Text.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {

// One value of the user's locale; empty where it has none.
std::wstring LocaleValue(LCTYPE what) {
  wchar_t value[LOCALE_NAME_MAX_LENGTH * 2];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, value, static_cast<int>(std::size(value)));
  return n > 0 ? std::wstring(value, static_cast<std::size_t>(n - 1)) : std::wstring();
}

}  // namespace

TimeFormat LocaleTimeFormat() {
  // The picture is made of ASCII letters and the separators; the markers may be Polish.
  return ParseWindowsTimeFormat(WideToCp1250(LocaleValue(LOCALE_STIMEFORMAT)), WideToCp1250(LocaleValue(LOCALE_S1159)),
                                WideToCp1250(LocaleValue(LOCALE_S2359)));
}

}  // namespace platform
