/*
 * Reads a desktop entry as a menu would, with no state shared between the functions. RawEntryValue
 * takes a key's text from the [Desktop Entry] group. ExecArgv runs that text through
 * UnescapeString and then splits it into arguments, refusing any line a menu must refuse.
 * ValidateEntry reports what desktop-file-validate says about the file.
 */
#include "support/DesktopExec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace testsupport {

std::optional<std::string> RawEntryValue(const std::string& file, const std::string& key) {
  std::ifstream in(file, std::ios::binary);
  bool group = false;
  for (std::string line; std::getline(in, line);) {
    // Each group header resets the flag, so keys are read only inside [Desktop Entry], and the
    // first matching line wins. The "=" in the prefix keeps key "Exec" from matching "ExecX=".
    if (!line.empty() && line[0] == '[') group = line == "[Desktop Entry]";
    else if (group && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

std::optional<std::string> UnescapeString(const std::string& raw) {
  std::string value;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      value += raw[i];
      continue;
    }
    // A trailing lone backslash refuses the whole value. An unknown escape keeps its letter, so
    // "\q" gives "q".
    if (++i == raw.size()) return std::nullopt;
    const char c = raw[i];
    value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return value;
}

std::optional<std::vector<std::string>> ExecArgv(const std::string& raw) {
  const std::optional<std::string> unescaped = UnescapeString(raw);
  if (!unescaped) return std::nullopt;
  const std::string& line = *unescaped;
  std::vector<std::string> argv;
  std::string arg;
  bool inArg = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '%') {
      // "%%" adds one "%" and counts as argument text; any other "%" refuses the line.
      if (i + 1 == line.size() || line[i + 1] != '%') return std::nullopt;  // a field code
      arg += '%', ++i, inArg = true;
    } else if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\') {
        // Inside quotes only these four may be escaped: "\$" gives "$", while "\a" refuses the
        // line.
        if (i + 1 == line.size() || !std::strchr("\"`$\\", line[i + 1])) return std::nullopt;
        arg += line[++i];
      } else {
        arg += c;
      }
    } else if (c == ' ') {
      // No empty arguments come from runs of blanks. A bare "" still gives one empty argument,
      // because the opening quote sets inArg.
      if (inArg) argv.push_back(arg);
      arg.clear(), inArg = false;
    } else if (c == '"') {
      quoted = inArg = true;
    } else if (std::strchr("\t\n'\\><~|&;$*?#()`", c)) {
      return std::nullopt;
    } else {
      arg += c, inArg = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inArg) argv.push_back(arg);
  return argv;
}

std::string ValidateEntry(const std::string& file) {
  const std::string command = "desktop-file-validate '" + file + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // A non-zero exit with no output still yields "failed", so only a quiet, successful run gives
    // an empty verdict.
    if (pclose(p) != 0 && out.empty()) out = "failed";
  }
  return out;
}

}  // namespace testsupport
