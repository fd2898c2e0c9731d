#pragma once
// Command lines of Windows, which a started program takes apart itself.

#include <string>
#include <vector>

namespace platform {

// One argument as CommandLineToArgvW (and the C runtime) reads it back: as it stands when it has
// no space, tab or quote, else in quotes with the backslashes before a quote doubled.
std::wstring QuoteArgument(const std::wstring& argument);
// The command line of argv, the program first.
std::wstring CommandLineOf(const std::vector<std::wstring>& argv);

}  // namespace platform
