#pragma once
// What every file-operation test stands on: temporary drives C and D (and E, a second letter for
// the folder of C), the host's file system over them, and a reporter that records what it is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fileops/FileOps.h"
#include "fileops/Reporter.h"
#include "platform/text/Cp1250.h"
#include "platform/files/FileSystem.h"
#include "support/HostFileSystem.h"
#include "support/TempDrives.h"

namespace fileopstest {

// Records status texts, log lines and pumps, and their order ("S text", "L text", "P").
class Recorder : public fileops::Reporter {
 public:
  void Status(const std::string& text) override {
    statuses.push_back(text);
    events.push_back("S" + text);
  }
  void Log(const std::string& text) override {
    logs.push_back(text);
    events.push_back("L" + text);
  }
  void Pump() override {
    ++pumps;
    events.push_back("P");
  }
  std::string LastStatus() const { return statuses.empty() ? std::string() : statuses.back(); }

  std::vector<std::string> statuses;
  std::vector<std::string> logs;
  std::vector<std::string> events;
  int pumps = 0;
};

// Bytes that differ from block to block, so a repeated or lost block shows.
inline std::string Pattern(std::size_t size, unsigned seed = 7) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 50000 + seed) % 251);
  return bytes;
}

// Every entry under a folder, as the file system lists it: "path size" for files, "path\\" for
// folders, sorted. A drive is given as "C:".
inline std::vector<std::string> Tree(platform::FileSystem& fs, const std::string& dir) {
  std::vector<std::string> out;
  int err = 0;
  auto search = fs.Find(dir + "\\*.*", platform::kFilterAny, err);
  if (!search) return out;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (e.name == "." || e.name == "..") continue;
    const std::string path = dir + "\\" + e.name;
    if (e.attr & platform::kAttrDirectory) {
      out.push_back(path + "\\");
      for (auto& inner : Tree(fs, path)) out.push_back(std::move(inner));
    } else {
      out.push_back(path + " " + std::to_string(e.size));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

class FileOpsTest : public ::testing::Test {
 public:  // the setup steps of case tables work on it
  testsupport::TempDrives drives{{'C', 'D'}, {{'E', 'C'}}};
  std::unique_ptr<platform::FileSystem> host = testsupport::HostFileSystem(drives.Map());
  platform::FileSystem& fs = *host;
  Recorder r;

  uint32_t Attributes(const std::string& path) {
    uint32_t attr = 0;
    EXPECT_EQ(fs.GetAttributes(path, attr), 0) << path;
    return attr;
  }
  void SetReadOnly(const std::string& path) {
    ASSERT_EQ(fs.SetAttributes(path, platform::kAttrReadOnly | platform::kAttrArchive), 0) << path;
  }
  // A folder its user may not write (a read-only folder still takes entries, as on Windows); false
  // where the host cannot keep it from the user (TempDrives::DenyWrites).
  bool TakeWriteAccess(const std::string& path) { return drives.DenyWrites(path); }
};

}  // namespace fileopstest
