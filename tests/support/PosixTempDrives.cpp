/*
 * Makes the test drives as folders named by upper-case letter under one fresh mkdtemp folder in
 * TMPDIR (or /tmp), or under the root a first run passed on. Only a root made here is removed when
 * the object goes. RemoveTree never follows links, and it gives each folder back its owner's
 * rights first, so folders made read-only by DenyWrites still empty.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "TempDrives.h"

namespace testsupport {

namespace {

void RemoveTree(const std::string& path) {
  struct stat st;
  // A missing path is nothing to remove; lstat makes a link be removed as a link, never followed.
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlink(path.c_str());
    return;
  }
  // Read-only fixtures: give the folder back its owner's rights before emptying it.
  chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* de = readdir(dir)) {
      std::string n = de->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
  }
  // Names are gathered and the folder closed before recursing.
  for (const auto& n : names) RemoveTree(path + "/" + n);
  rmdir(path.c_str());
}

}  // namespace

TempDrives::TempDrives(std::initializer_list<char> letters, std::initializer_list<std::pair<char, char>> aliases) {
  // A test run again as another user works on the drives its first run prepared (AsNobody.h).
  if (const char* given = std::getenv(kGivenDrivesVariable); given && *given) {
    root_ = given;
    owned_ = false;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    std::string templ = base + "/vomar-drives-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed under " + base);
    root_ = buf.data();
  }
  for (char letter : letters) AddDrive(letter, letter);
  // Aliases come after the letters: Host(of) then finds of in the map, and the alias gets that
  // same folder.
  for (const auto& [alias, of] : aliases) AddDrive(alias, of);
}

TempDrives::~TempDrives() {
  if (owned_) RemoveTree(root_);
}

void TempDrives::AddDrive(char letter, char folderOf) {
  const std::string host = Host(folderOf);
  // A failed mkdir, such as for an alias's folder that is already there, is ignored.
  mkdir(host.c_str(), 0777);
  map_.Set(letter, host);
}

bool TempDrives::LinkFolder(const std::string& linkUtf8, const std::string& targetUtf8) const {
  return symlink(HostOf(targetUtf8).c_str(), HostOf(linkUtf8).c_str()) == 0;
}

bool TempDrives::DenyWrites(const std::string& folderUtf8) const {
  return chmod(HostOf(folderUtf8).c_str(), 0555) == 0;
}

std::string TempDrives::Host(char letter) const {
  if (const auto mapped = map_.HostRoot(letter)) return *mapped;
  // A letter not yet in the map, say 'd', gives root_ + "/D".
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return root_ + "/" + letter;
}

}  // namespace testsupport
