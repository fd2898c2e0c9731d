#pragma once
// Reading a desktop entry as a menu does, written from the desktop entry rules on their own (not
// from the tool's writer), so that tests see the command a menu would run.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The raw value of key in the group [Desktop Entry] of the file, as written; nothing when absent.
std::optional<std::string> RawEntryValue(const std::string& file, const std::string& key);

// A raw value of the string kind with its escapes (\s, \n, \t, \r, \\) undone; nothing for a
// backslash at the end.
std::optional<std::string> UnescapeString(const std::string& raw);

// The argument vector of a raw Exec value: the string escapes undone, then the line split at
// blanks outside double quotes, with \", \`, \$ and \\ inside quotes and %% everywhere undone.
// Nothing for a line a menu must refuse (an open quote, a reserved character outside quotes, a
// field code).
std::optional<std::vector<std::string>> ExecArgv(const std::string& raw);

// desktop-file-validate's verdict on the file: its output, empty when it has nothing to say.
std::string ValidateEntry(const std::string& file);

}  // namespace testsupport
