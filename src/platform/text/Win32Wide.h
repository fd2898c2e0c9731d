#pragma once
// Text between the tool and the wide calls of the Windows API.

#include <string>

namespace platform {

// Windows-1250 (the tool's text) to UTF-16, through code page 1250 itself, whatever the machine's
// ANSI code page is.
std::wstring WideFromCp1250(const std::string& text);
// UTF-16 to Windows-1250; a character the code page lacks becomes "?".
std::string Cp1250FromWide(const std::wstring& text);

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// Bytes in the machine's ANSI code page (what programs of the narrow API write) to UTF-16.
std::wstring WideFromAnsi(const std::string& text);

}  // namespace platform
