#pragma once
// Drives for a test: each letter an empty host folder, emptied again when the object goes. On a
// POSIX host the letters are the test's own, in a DriveMap, each a fresh folder under one temporary
// folder removed with everything in it. On Windows a drive letter is the machine's: each letter of
// the test is a free letter the machine does not use, defined for a folder of its own
// (DefineDosDeviceW; under Wine, whose DefineDosDeviceW does not reach its files, Wine's mount
// manager) the first time a test of the process asks for it and kept until the process ends, so
// that the machine's drives do not change under the tests; the file system the tests use
// (HostFileSystem.h) speaks the test's letters.

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/drives/DriveMap.h"

namespace testsupport {

// Everything under a folder: relative host path ("/" between names, UTF-8) -> the file's bytes, or
// "<dir>" for a folder.
using Tree = std::map<std::string, std::string>;

// The drives' root of a test run again in a process of its own (AsNobody.h): taken as they are,
// and left for the first run to remove.
inline constexpr char kGivenDrivesVariable[] = "VOMAR_TEST_GIVEN_DRIVES";

class TempDrives {
 public:
  // aliases: further letters for the folder of one of letters, {alias, of}.
  explicit TempDrives(std::initializer_list<char> letters, std::initializer_list<std::pair<char, char>> aliases = {});
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  // Each letter of the test with its host folder (on Windows the root of the letter it stands for).
  const platform::DriveMap& Map() const { return map_; }
  // The letter the host knows a letter of the test by: itself, or on Windows the one defined for
  // it; a letter the test did not ask for stands for itself.
  char HostLetter(char letter) const;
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
  // Makes link a link to the folder target (a symbolic link; on Windows a junction, which any user
  // may make). False where the host makes none: Wine 8, which answers 50 to a junction and makes no
  // symbolic link.
  bool LinkFolder(const std::string& linkUtf8, const std::string& targetUtf8) const;
  // Takes from the user the right to make, remove or rename anything in a folder (the owner's write
  // bit on a POSIX host; on Windows an entry of the folder's access list that denies it). False
  // where the host keeps no such right from its user: Wine, whose files answer to their Unix mode
  // alone.
  bool DenyWrites(const std::string& folderUtf8) const;

 private:
  // The letter's folder, empty; on Windows the letter the test knows it by is defined.
  void AddDrive(char letter, char folderOf);

  std::string root_;
  bool owned_ = true;
  platform::DriveMap map_;
  std::array<char, 26> hostLetters_{};
  // Windows: each folder whose writes were denied, with the access list it had before.
  mutable std::vector<std::pair<std::string, std::string>> denied_;
};

}  // namespace testsupport
