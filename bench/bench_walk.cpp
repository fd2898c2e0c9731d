// Walks a drive the way the installation discovery does: a search of "\*.*" with the folder filter
// in every folder, depth first, skipping "." names and folder links. Prints the number of folders.
// With --ahead the layer's read-ahead runs during the walk, as the discovery holds it.
//   VOMAR_DRIVES='T=/tmp/walk-tree' bench_walk [--ahead] T:      (on Windows: bench_walk D:\some\folder)

#include <cstdio>
#include <memory>
#include <string>

#include "platform/drives/DriveMap.h"
#include "platform/files/HostFileSystem.h"

namespace {

long Walk(platform::FileSystem& fs, const std::string& folder) {
  int err = 0;
  auto search = fs.Find(folder + "\\*.*", platform::kFilterFolders, err);
  if (!search) return 0;
  long folders = 0;
  platform::DirEntry e;
  while (search->Next(e)) {
    if (e.name[0] == '.' || !(e.attr & platform::kAttrDirectory) || (e.attr & platform::kAttrReparse)) continue;
    folders += 1 + Walk(fs, folder + "\\" + e.name);
  }
  return folders;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ahead = argc == 3 && std::string(argv[1]) == "--ahead";
  if (argc != 2 && !ahead) {
    std::fprintf(stderr, "usage: bench_walk [--ahead] C:\n");
    return 2;
  }
  const auto fs = platform::MakeHostFileSystem(platform::DriveMap::FromEnvironment());
  std::string root = argv[argc - 1];
  while (!root.empty() && root.back() == '\\') root.pop_back();
  const std::unique_ptr<platform::ReadAhead> readAhead = ahead ? fs->ReadFoldersAhead(root + "\\") : nullptr;
  std::printf("%ld\n", Walk(*fs, root));
  return 0;
}
