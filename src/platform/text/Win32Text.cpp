/*
 * Converts between the tool's single-byte text and Windows' UTF-16 through MultiByteToWideChar and
 * WideCharToMultiByte, using code page 1250 for names and CP_UTF8 for host paths. ToolNameOfWide
 * pairs surrogates into code points and passes them to ToolName. ToolPathOfWide does this for each
 * part between backslashes. WideOfToolPath goes the other way, decoding escapes with NextChar and
 * refusing escapes of characters that a name cannot hold.
 */
#include "platform/text/Win32Text.h"

#include <windows.h>

#include "platform/errors/Errors.h"
#include "platform/text/NameForm.h"

namespace platform {

namespace {

constexpr UINT kCp1250 = 1250;

std::wstring ToWide(UINT codePage, std::string_view text) {
  // Empty text returns at once, because the calls below need at least one character.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call, with no buffer, returns the needed length; the second fills the buffer.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), n);
  return out;
}

}  // namespace

std::wstring Cp1250ToWide(std::string_view text) { return ToWide(kCp1250, text); }

std::string WideToCp1250(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // No best fit: "ł" must not come back as "l" and name another file.
  const int n = WideCharToMultiByte(kCp1250, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kCp1250, WC_NO_BEST_FIT_CHARS, text.data(), size, out.data(), n, "?", nullptr);
  return out;
}

std::string ToolNameOfWide(std::wstring_view name) {
  std::u32string chars;
  chars.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char32_t unit = name[i];
    // A unit without its partner stays a lone unit, which ToolName then escapes.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
      chars += 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(name[i + 1]) - 0xDC00);
      ++i;
    } else {
      chars += unit;
    }
  }
  return ToolName(chars);
}

int WideOfToolPath(std::string_view path, std::wstring& wide) {
  wide.clear();
  wide.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const bool escaped = EscapeUnitAt(path, i) >= 0;
    char32_t cp = 0;
    if (!NextChar(path, i, cp)) return kInvalidName;
    // A plain backslash is a path separator and passes. An escaped one, like the other refused
    // characters, stood for a character inside a name. An escaped dot or space is a trailing one
    // that Windows would strip.
    if (escaped && (cp < 0x20 || std::u32string_view(U"\\/:*?\"<>|. ").find(cp) != std::u32string_view::npos))
      return kInvalidName;
    // Code points past U+FFFF are split back into a surrogate pair, the reverse of the pairing in
    // ToolNameOfWide.
    if (cp >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(cp);
    }
  }
  return kOk;
}

std::string ToolPathOfWide(std::wstring_view path) {
  std::string tool;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find(L'\\', start);
    // When no backslash is left, substr with npos takes the rest of the path.
    const std::wstring_view part = path.substr(start, slash == std::wstring_view::npos ? slash : slash - start);
    // The drive's "C:" is no name.
    tool += start == 0 && part.size() == 2 && part[1] == L':' ? WideToCp1250(part) : ToolNameOfWide(part);
    if (slash == std::wstring_view::npos) return tool;
    tool += '\\';
    start = slash + 1;
  }
}

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace platform
