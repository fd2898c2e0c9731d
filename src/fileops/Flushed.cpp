/*
 * Flushes then closes a file, and flushes the folder that holds a path.
 */
#include "fileops/Flushed.h"

namespace fileops {

int CloseFlushed(platform::File& f) {
  const int flushed = f.Flush();
  const int closed = f.Close();
  return flushed != 0 ? flushed : closed;
}

int FlushFolderOf(platform::FileSystem& fs, const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  // With no backslash, the whole path is flushed as the folder.
  return fs.FlushFolder(cut == std::string::npos ? path : path.substr(0, cut));
}

}  // namespace fileops
