#include "TempDrives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

void RemoveTree(const std::string& path) {
  struct stat st;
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
  for (const auto& n : names) RemoveTree(path + "/" + n);
  rmdir(path.c_str());
}

void MakeDirsHost(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0777);
  }
}

}  // namespace

TempDrives::TempDrives(std::initializer_list<char> letters) {
  // A test run again as another user works on the drives its first run prepared (AsNobody.h).
  if (const char* given = std::getenv(kGivenDrivesVariable); given && *given) {
    root_ = given;
    owned_ = false;
    for (char letter : letters) map_.Set(letter, Host(letter));
    return;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::string templ = base + "/vomar-drives-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed under " + base);
  root_ = buf.data();
  for (char letter : letters) {
    std::string host = Host(letter);
    mkdir(host.c_str(), 0777);
    map_.Set(letter, host);
  }
}

TempDrives::~TempDrives() {
  if (owned_) RemoveTree(root_);
}

std::string TempDrives::Host(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return root_ + "/" + letter;
}

std::string TempDrives::HostOf(const std::string& winPathUtf8) const {
  if (winPathUtf8.size() < 2 || winPathUtf8[1] != ':') throw std::invalid_argument("no drive: " + winPathUtf8);
  std::string out = Host(winPathUtf8[0]);
  std::string rest = winPathUtf8.substr(2);
  for (char& c : rest)
    if (c == '\\') c = '/';
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (!rest.empty() && rest[0] != '/') out += '/';
  return out + rest;
}

void TempDrives::MakeDirs(const std::string& winPathUtf8) const { MakeDirsHost(HostOf(winPathUtf8)); }

void TempDrives::WriteFile(const std::string& winPathUtf8, const std::string& bytes) const {
  std::string host = HostOf(winPathUtf8);
  MakeDirsHost(host.substr(0, host.rfind('/')));
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + host);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + host);
}

std::string TempDrives::ReadFile(const std::string& winPathUtf8) const {
  std::string host = HostOf(winPathUtf8);
  std::ifstream in(host, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + host);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDrives::PathExists(const std::string& winPathUtf8) const {
  struct stat st;
  return lstat(HostOf(winPathUtf8).c_str(), &st) == 0;
}

Tree TempDrives::Snapshot(const std::string& winPathUtf8) const {
  Tree t;
  const std::filesystem::path root = HostOf(winPathUtf8);
  if (!std::filesystem::exists(root)) return t;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    // Lexically: a link is shown where it is, not where it leads.
    const std::string rel = e.path().lexically_relative(root).string();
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
