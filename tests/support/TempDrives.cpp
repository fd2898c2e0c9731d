/*
 * Turns Windows paths on the test drives into host paths and works on the files behind them with
 * std::filesystem. HostOf is the one mapping every helper here goes through. Text is carried as
 * UTF-8 and becomes a filesystem path through u8string, so names are not read in the locale's code
 * page.
 */
#include "TempDrives.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// Host paths are UTF-8 on every host.
std::filesystem::path HostPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

char TempDrives::HostLetter(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  // Anything not a letter is answered as it is; a slot left 0 means the letter stands for itself.
  if (letter < 'A' || letter > 'Z') return letter;
  const char host = hostLetters_[static_cast<std::size_t>(letter - 'A')];
  return host ? host : letter;
}

std::string TempDrives::HostOf(const std::string& winPathUtf8) const {
  // Only paths with a drive letter: "C:x" and "C:\x" both work, while "x" or "\\srv" throws.
  if (winPathUtf8.size() < 2 || winPathUtf8[1] != ':') throw std::invalid_argument("no drive: " + winPathUtf8);
  std::string rest = winPathUtf8.substr(2);
  for (char& c : rest)
    if (c == '\\' || c == '/') c = kSeparator;
  while (!rest.empty() && rest.back() == kSeparator) rest.pop_back();
  while (!rest.empty() && rest.front() == kSeparator) rest.erase(0, 1);
  std::string out = Host(winPathUtf8[0]);
  if (rest.empty()) return out;
  if (out.back() != kSeparator) out += kSeparator;
  return out + rest;
}

void TempDrives::MakeDirs(const std::string& winPathUtf8) const {
  std::filesystem::create_directories(HostPath(HostOf(winPathUtf8)));
}

void TempDrives::WriteFile(const std::string& winPathUtf8, const std::string& bytes) const {
  const std::filesystem::path host = HostPath(HostOf(winPathUtf8));
  std::filesystem::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  // The message names the host path, not the Windows one.
  if (!out) throw std::runtime_error("cannot write " + HostOf(winPathUtf8));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + HostOf(winPathUtf8));
}

std::string TempDrives::ReadFile(const std::string& winPathUtf8) const {
  std::ifstream in(HostPath(HostOf(winPathUtf8)), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + HostOf(winPathUtf8));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDrives::PathExists(const std::string& winPathUtf8) const {
  std::error_code ec;
  // symlink_status makes a link that leads nowhere count as there; a failure sets ec instead of
  // throwing and counts as missing.
  return std::filesystem::exists(std::filesystem::symlink_status(HostPath(HostOf(winPathUtf8)), ec));
}

Tree TempDrives::Snapshot(const std::string& winPathUtf8) const {
  Tree t;
  const std::filesystem::path root = HostPath(HostOf(winPathUtf8));
  // A missing folder gives an empty Tree; one that is there but cannot be read throws from the
  // iterator.
  if (!std::filesystem::exists(root)) return t;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    // Lexically: a link is shown where it is, not where it leads.
    const std::string rel = Utf8(e.path().lexically_relative(root).generic_u8string());
    // is_directory follows a link, so a link to a folder is listed as "<dir>"; its contents are
    // not walked, since the iterator does not follow folder links.
    if (e.is_directory()) {
      t[rel] = "<dir>";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      t[rel] = bytes.str();
    }
  }
  return t;
}

}  // namespace testsupport
