// Copies one file (XferFile) or one folder tree (CopyTree) for timing:
//   bench_copy file <source> <target>
//   bench_copy tree <source folder> <target folder>
// Paths are Windows paths on the drives of VOMAR_DRIVES (on Windows, the machine's own).

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "fileops/FileOps.h"
#include "platform/files/HostFileSystem.h"

namespace {

class CountingReporter : public fileops::Reporter {
 public:
  void Status(const std::string& text) override { last = text; }
  void Log(const std::string&) override {}
  void Pump() override {}
  std::string last;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "file") != 0 && std::strcmp(argv[1], "tree") != 0)) {
    std::fprintf(stderr, "usage: bench_copy file|tree <source> <target>\n");
    return 2;
  }
  const auto host = platform::MakeHostFileSystem(platform::DriveMap::FromEnvironment());
  platform::FileSystem& fs = *host;
  CountingReporter r;
  try {
    const bool ok = std::strcmp(argv[1], "file") == 0 ? fileops::XferFile(fs, r, fileops::kCopy, argv[2], argv[3])
                                                       : fileops::CopyTree(fs, r, fileops::kCopy, argv[2], argv[3]);
    if (!ok) {
      std::fprintf(stderr, "failed:%s\n", r.last.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
