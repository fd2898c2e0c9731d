#include "platform/drives/WinPath.h"

#include <algorithm>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/NameForm.h"

namespace platform {

bool HasInvalidNameChar(std::string_view name) {
  for (unsigned char c : name) {
    if (c < 0x20) return true;
    switch (c) {
      case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
      default: break;
    }
  }
  return false;
}

namespace {

bool HasInvalidPatternChar(std::string_view name) {
  for (unsigned char c : name) {
    if (c < 0x20) return true;
    switch (c) {
      case '<': case '>': case ':': case '"': case '|': return true;
      default: break;
    }
  }
  return false;
}

// The bytes of a name on the host; 0 for a name no host can hold (a malformed escape, a byte the
// code page leaves undefined, an escaped "/" or NUL).
std::size_t HostLength(std::string_view name) {
  // ASCII, as nearly every name is, keeps its length.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return name.size();
  if (HasEscapes(name)) return Utf8NameLength(name);
  std::size_t n = 0;
  for (unsigned char c : name) {
    char32_t cp = Cp1250ToUnicode(c);
    n += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  return n;
}

}  // namespace

std::size_t WinPathLength(const WinPath& path) {
  std::size_t n = 2;
  for (const std::string& e : path.elements) n += 1 + TextLength(e);
  return path.elements.empty() ? 3 : n;
}

int ParseWinPath(std::string_view path, bool lastIsPattern, WinPath& out) {
  out = WinPath{};
  if (path.size() > kMaxPathChars && TextLength(path) > kMaxPathChars) return kFilenameExcedRange;
  if (path.size() < 2 || path[1] != ':') return kPathNotFound;
  char letter = path[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return kPathNotFound;
  out.drive = letter;

  // Sized once: a path is parsed for every file a walk carries.
  std::vector<std::string_view> parts;
  parts.reserve(1 + static_cast<std::size_t>(std::count_if(path.begin() + 2, path.end(),
                                                            [](char c) { return c == '\\' || c == '/'; })));
  out.elements.reserve(parts.capacity());
  std::size_t i = 2;
  while (i <= path.size()) {
    std::size_t j = i;
    while (j < path.size() && path[j] != '\\' && path[j] != '/') ++j;
    parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  // A trailing separator leaves an empty last part: it names the folder itself, except in a
  // search pattern, where it is an empty pattern.
  bool emptyPattern = lastIsPattern && !parts.empty() && parts.back().empty() && parts.size() > 1;

  std::size_t lastNamed = parts.size();
  while (lastNamed > 0 && parts[lastNamed - 1].empty()) --lastNamed;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const bool isPattern = lastIsPattern && k + 1 == parts.size();
    std::string_view p = parts[k];
    if (p.empty()) continue;
    // "." and ".." are resolved first, in a search pattern too: a search of "a\." looks for "a".
    if (p == ".") continue;
    if (p == "..") {
      if (!out.elements.empty()) out.elements.pop_back();
      continue;
    }
    if (isPattern) {
      if (HasInvalidPatternChar(p)) return kInvalidName;
    } else if (k + 1 == lastNamed) {
      // The last name loses all its trailing dots and spaces: of dots alone, nothing is left.
      while (!p.empty() && (p.back() == '.' || p.back() == ' ')) p.remove_suffix(1);
      if (p.empty()) continue;
      if (HasInvalidNameChar(p)) return kInvalidName;
    } else if (p.find_first_not_of('.') != std::string_view::npos) {
      // A name on the way loses one trailing dot; one of three or more dots alone stays as it is.
      if (p.back() == '.') p.remove_suffix(1);
      if (HasInvalidNameChar(p)) return kInvalidName;
    }
    const std::size_t hostLength = HostLength(p);
    if (hostLength == 0) return kInvalidName;
    if (hostLength > kMaxHostNameBytes) return kFilenameExcedRange;
    out.elements.emplace_back(p);
  }
  if (emptyPattern) out.elements.emplace_back();
  return kOk;
}

}  // namespace platform
