/*
 * Sets an existing entry aside by renaming it to the path plus a dash and two letters, trying aa
 * through zz in order.
 */
#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"

namespace fileops {

namespace {
// Positions are counted in 8 bits: the path with its three-character suffix fits 255.
constexpr std::size_t kLongestPath = 252;
}  // namespace

std::string MoveAside(platform::FileSystem& fs, Reporter& r, const std::string& path) {
  if (path.size() > kLongestPath) return std::string();
  if (!Exists(fs, path)) return std::string();
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'z'; ++second) {
      std::string name = path + '-' + first + second;
      const int err = fs.Rename(path, name);
      if (err == 0) return name;
      // An occupied name is skipped silently; any other rename error is logged with the tried
      // name, and the search goes on.
      if (err != platform::kAlreadyExists) r.Log(platform::FmtThousands(err) + " " + name);
    }
  }
  return std::string();
}

}  // namespace fileops
