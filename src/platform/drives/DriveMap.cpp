#include "platform/drives/DriveMap.h"

namespace platform {

namespace {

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

DriveMap DriveMap::Parse(const std::string& mapping) {
  DriveMap map;
  std::size_t i = 0;
  while (i <= mapping.size()) {
    std::size_t j = mapping.find(';', i);
    if (j == std::string::npos) j = mapping.size();
    std::string item = mapping.substr(i, j - i);
    if (item.size() >= 3 && item[1] == '=' && Index(item[0]) >= 0) map.Set(item[0], item.substr(2));
    i = j + 1;
  }
  return map;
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
  if (i < 0 || roots_[static_cast<std::size_t>(i)].empty()) return std::nullopt;
  return roots_[static_cast<std::size_t>(i)];
}

}  // namespace platform
