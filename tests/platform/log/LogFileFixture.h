#pragma once
// A log folder of a test's own, in a temporary tree, and the host's view of its files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/state/OwnFiles.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

namespace fs = std::filesystem;

// Host paths are UTF-8 on every host.
inline fs::path Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

inline std::string Read(const std::string& path) {
  std::ifstream in(Path(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(Path(path), ec));
}

inline void Touch(const std::string& path) { std::ofstream(Path(path)) << "x\n"; }

class LogFileTest : public ::testing::Test {
 protected:
  std::string Folder() const {
    const char s = platform::kHostSeparator;
    return tmp.Root() + s + "state" + s + "vomar-instalator" + s + "log";
  }
  std::string Day(const char* name) const { return Folder() + platform::kHostSeparator + name; }

  testsupport::TempDrives tmp{};
  testsupport::FakeClock clock;  // 2024-06-15 10:30:00
};
