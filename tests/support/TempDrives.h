#pragma once
// Drives for a test: each letter a fresh host folder under one temporary folder, removed with
// everything in it when the object goes.

#include <initializer_list>
#include <map>
#include <string>

#include "platform/drives/DriveMap.h"

namespace testsupport {

// Everything under a folder: relative host path -> the file's bytes, or "<dir>" for a folder.
using Tree = std::map<std::string, std::string>;

// The drives' root of a test run again in a process of its own (AsNobody.h): taken as they are,
// and left for the first run to remove.
inline constexpr char kGivenDrivesVariable[] = "VOMAR_TEST_GIVEN_DRIVES";

class TempDrives {
 public:
  explicit TempDrives(std::initializer_list<char> letters);
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  const platform::DriveMap& Map() const { return map_; }
  // The host folder of the temporary tree, and of one drive's root.
  const std::string& Root() const { return root_; }
  std::string Host(char letter) const;
  // The host path of a Windows path on one of these drives, exactly as spelt (no case folding);
  // UTF-8 source text is used as it is for host names.
  std::string HostOf(const std::string& winPathUtf8) const;

  // Helpers that work on host paths given as Windows paths (UTF-8 text): folders made with their
  // parents, files written with their parent folders made.
  void MakeDirs(const std::string& winPathUtf8) const;
  void WriteFile(const std::string& winPathUtf8, const std::string& bytes) const;
  std::string ReadFile(const std::string& winPathUtf8) const;
  bool PathExists(const std::string& winPathUtf8) const;
  // Empty when the folder is not there.
  Tree Snapshot(const std::string& winPathUtf8) const;

 private:
  std::string root_;
  bool owned_ = true;
  platform::DriveMap map_;
};

}  // namespace testsupport
