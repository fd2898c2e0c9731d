#pragma once
// The text of a desktop entry file, and the quoting its values need. Everything here is UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// One argument of an Exec line: as it stands when it holds nothing the line reads as anything
// else, else in double quotes with ", `, $ and \ after a backslash; "%" is doubled in both.
std::string ExecArgument(const std::string& arg);

// A value of the string kind: "\" as "\\", a line end, tab or carriage return as "\n", "\t", "\r",
// a leading space as "\s".
std::string EscapeValue(const std::string& value);
// The reverse of EscapeValue.
std::string UnescapeValue(const std::string& value);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(const std::string& text);

// The keys of the group [Desktop Entry], values unescaped; nothing when the text has no such group.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadEntryKeys(const std::string& text);
// The value of key among keys, or nothing.
std::optional<std::string> KeyValue(const std::vector<std::pair<std::string, std::string>>& keys,
                                    const std::string& key);

}  // namespace platform
