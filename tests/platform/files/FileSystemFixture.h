#pragma once
// The host's file system over fresh temporary drives C and D, with small helpers for the tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostFileSystem.h"
#include "support/TempDrives.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/files/FileSystem.h"

// The first 100 bytes of a file, or "<error N>" when it cannot be opened.
inline std::string ReadAll(platform::FileSystem& fs, const std::string& path) {
  int err = 0;
  auto f = fs.Open(path, platform::OpenMode::kRead, err);
  if (!f) return "<error " + std::to_string(err) + ">";
  std::string out(100, '\0');
  std::size_t got = 0;
  f->Read(out.data(), out.size(), got);
  out.resize(got);
  return out;
}

class FileSystemTest : public ::testing::Test {
 protected:
  FileSystemTest() : drives_({'C', 'D'}), host_(testsupport::HostFileSystem(drives_.Map())), fs_(*host_) {}

  // The names a search yields, in order; empty when it finds nothing.
  std::vector<std::string> Names(const std::string& pattern, uint32_t filter = platform::kFilterAny) {
    int err = 0;
    std::vector<std::string> out;
    auto search = fs_.Find(pattern, filter, err);
    if (!search) return out;
    platform::DirEntry e;
    while (search->Next(e)) out.push_back(e.name);
    return out;
  }
  int FindError(const std::string& pattern, uint32_t filter = platform::kFilterAny) {
    int err = -1;
    auto search = fs_.Find(pattern, filter, err);
    return search ? 0 : err;
  }
  bool Lists(const std::string& pattern, const std::string& name, uint32_t filter = platform::kFilterAny) {
    for (const auto& n : Names(pattern, filter))
      if (n == name) return true;
    return false;
  }
  std::string Host(const std::string& winUtf8) const { return drives_.HostOf(winUtf8); }

  testsupport::TempDrives drives_;
  std::unique_ptr<platform::FileSystem> host_;
  platform::FileSystem& fs_;
};
