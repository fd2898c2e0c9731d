/*
 * Converts between narrow text in a fixed code page and UTF-16 with the Windows conversion calls;
 * each public function picks the code page and hands the work to one of two helpers. Each helper
 * first asks the API for the needed length with no buffer, then converts into a string of exactly
 * that size.
 */
#include "platform/text/Win32Wide.h"

#include <windows.h>

namespace platform {

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  // The measuring call returns 0 on failure, which yields an empty result rather than a negative
  // size.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string FromWide(UINT codePage, const std::wstring& text) {
  if (text.empty()) return {};
  // Code page 1250 takes no best fit: a character it lacks is "?", not a look-alike letter.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // For UTF-8 the API takes no best-fit flag and a null default character, so flags and fallback
  // both depend on the code page.
  const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
  const int n = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    fallback, nullptr);
  std::string narrow(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), narrow.data(), n, fallback,
                        nullptr);
  return narrow;
}

}  // namespace

std::wstring WideFromCp1250(const std::string& text) { return ToWide(1250, text); }
std::string Cp1250FromWide(const std::wstring& text) { return FromWide(1250, text); }
std::wstring WideFromUtf8(const std::string& text) { return ToWide(CP_UTF8, text); }
std::string Utf8FromWide(const std::wstring& text) { return FromWide(CP_UTF8, text); }
std::wstring WideFromAnsi(const std::string& text) { return ToWide(CP_ACP, text); }

}  // namespace platform
