/*
 * Turns an argument list into one Windows command line: CommandLineOf joins the arguments with
 * single spaces, each passed through QuoteArgument.
 */
#include "platform/process/Win32CommandLine.h"

namespace platform {

std::wstring QuoteArgument(const std::wstring& argument) {
  // An empty argument still gets quotes, as "", so it is not lost.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t ch : argument) {
    if (ch == L'\\') {
      ++backslashes;
    } else if (ch == L'"') {
      // Example: a\"b becomes "a\\\"b", so one backslash before a quote turns into three.
      quoted.append(backslashes * 2 + 1, L'\\');
      backslashes = 0;
    } else {
      quoted.append(backslashes, L'\\');
      backslashes = 0;
    }
    if (ch != L'\\') quoted += ch;
  }
  // The closing quote must not be taken for an escaped one.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring CommandLineOf(const std::vector<std::wstring>& argv) {
  std::wstring line;
  for (const std::wstring& a : argv) {
    if (!line.empty()) line += L' ';
    line += QuoteArgument(a);
  }
  return line;
}

}  // namespace platform
