/*
 * Keeps one host folder per drive letter in a 26-slot array indexed from 'A', and Index lets only
 * C to Z in. Parse and MalformedPart share EachPart's split and soundness test, so the part Parse
 * skips is exactly the one MalformedPart reports. Text writes the map back in letter order.
 */
#include "platform/drives/DriveMap.h"

namespace platform {

namespace {

// Folds lower case to upper case: 'd' gives 3, while 'a', 'B' or '1' give -1.
int Index(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter >= 'C' && letter <= 'Z' ? letter - 'A' : -1;
}

}  // namespace

std::string DriveMap::Text() const {
  std::string text;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].empty()) continue;
    if (!text.empty()) text += ';';
    text += static_cast<char>('A' + i);
    text += '=' + roots_[i];
  }
  return text;
}

namespace {

// Calls take(part, sound) for each ";"-separated part of a mapping, in order.
template <typename Take>
void EachPart(const std::string& mapping, Take take) {
  bool seen[26] = {};
  std::size_t i = 0;
  // The <= lets a part end at the string's end; a trailing ';' or an empty mapping yields an empty
  // part, which is skipped.
  while (i <= mapping.size()) {
    std::size_t j = mapping.find(';', i);
    if (j == std::string::npos) j = mapping.size();
    const std::string part = mapping.substr(i, j - i);
    // "D=" is too short to be sound, because a folder needs at least one character.
    const int index = part.size() >= 3 && part[1] == '=' ? Index(part[0]) : -1;
    // A letter seen before is unsound, so Parse keeps the first "D=" part and MalformedPart
    // reports the second.
    const bool sound = index >= 0 && !seen[index];
    if (sound) seen[index] = true;
    if (!part.empty() && !take(part, sound)) return;
    i = j + 1;
  }
}

}  // namespace

DriveMap DriveMap::Parse(const std::string& mapping) {
  DriveMap map;
  EachPart(mapping, [&map](const std::string& part, bool sound) {
    if (sound) map.Set(part[0], part.substr(2));
    return true;
  });
  return map;
}

std::string DriveMap::MalformedPart(const std::string& mapping) {
  std::string malformed;
  EachPart(mapping, [&malformed](const std::string& part, bool sound) {
    if (!sound) malformed = part;
    return sound;
  });
  return malformed;
}

void DriveMap::Set(char letter, std::string hostRoot) {
  int i = Index(letter);
  if (i < 0) return;
  // "/a/b/" and "/a/b" are the same folder; "/" stays.
  while (hostRoot.size() > 1 && hostRoot.back() == '/') hostRoot.pop_back();
  roots_[static_cast<std::size_t>(i)] = std::move(hostRoot);
}

std::optional<std::string> DriveMap::HostRoot(char letter) const {
  int i = Index(letter);
  // An empty slot means unmapped, so Set with "" removes a letter.
  if (i < 0 || roots_[static_cast<std::size_t>(i)].empty()) return std::nullopt;
  return roots_[static_cast<std::size_t>(i)];
}

}  // namespace platform
