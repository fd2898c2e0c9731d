/*
 * Builds and reads the text of desktop entry files: quoting for Exec arguments, escaping string
 * values and undoing it, a UTF-8 check, and a reader that collects the [Desktop Entry] group's
 * key-value pairs in file order for KeyValue to search.
 */
#include "platform/desktop/DesktopEntry.h"

#include <cstring>

namespace platform {

std::string ExecArgument(const std::string& arg) {
  // The characters an Exec argument may hold only inside quotes.
  static const char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument is quoted so it stays an argument. For example, "a b" becomes "\"a b\"",
  // while "x%y" stays unquoted as "x%%y".
  bool quote = arg.empty();
  for (char ch : arg) quote = quote || std::strchr(kReserved, ch) != nullptr;
  std::string out;
  if (quote) out += '"';
  for (char ch : arg) {
    if (quote && (ch == '"' || ch == '`' || ch == '$' || ch == '\\')) out += '\\';
    if (ch == '%') out += '%';  // "%" starts a field code everywhere on the line
    out += ch;
  }
  if (quote) out += '"';
  return out;
}

std::string EscapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char ch = value[i];
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Only a leading space needs escaping: "  a" becomes "\s a".
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out += ch;
    }
  }
  return out;
}

std::string UnescapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end, or before a letter with no escape meaning, is kept as it
    // stands: "a\q" stays "a\q".
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\', out += value[i];
    }
  }
  return out;
}

bool IsUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t more;
    char32_t cp, least;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // Fewer than more+1 bytes left from i means a truncated sequence.
    if (text.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const unsigned char n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ReadEntryKeys(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> keys;
  bool inGroup = false, found = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(i, end - i);
    i = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Any other group header ends the group. found remembers that one appeared, so a file whose
      // group holds no keys gives an empty list rather than nothing, and a repeated group adds its
      // keys too.
      inGroup = line == "[Desktop Entry]";
      found = found || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Spaces around "=" are trimmed: "Name = X" gives key "Name" and value "X".
    std::size_t k = eq;
    while (k > 0 && line[k - 1] == ' ') --k;
    std::size_t v = eq + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    keys.emplace_back(line.substr(0, k), UnescapeValue(line.substr(v)));
  }
  if (!found) return std::nullopt;
  return keys;
}

std::optional<std::string> KeyValue(const std::vector<std::pair<std::string, std::string>>& keys,
                                    const std::string& key) {
  // The first pair with this key wins; later duplicates are never seen.
  for (const auto& [k, v] : keys)
    if (k == key) return v;
  return std::nullopt;
}

}  // namespace platform
