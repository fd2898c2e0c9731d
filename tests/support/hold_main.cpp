// Another process holding a file as a window does (FileSystem::OpenUnshared): an existing file
// as it is, a missing one made. "vomar_hold LETTER HOST_ROOT WINDOWS_PATH": prints "held" or
// "error N", then holds until its input ends or it is killed.
#include <cstdio>
#include <string>

#include "platform/errors/Errors.h"
#include "support/HostFileSystem.h"

int main(int argc, char** argv) {
  if (argc != 4 || argv[1][0] == '\0') return 2;
  platform::DriveMap drives;
  drives.Set(argv[1][0], argv[2]);
  auto fs = testsupport::HostFileSystem(drives);
  int err = 0;
  auto held = fs->OpenUnshared(argv[3], platform::OpenMode::kReadWrite, err);
  if (!held && err == platform::kFileNotFound) held = fs->OpenUnshared(argv[3], platform::OpenMode::kCreate, err);
  if (held)
    std::printf("held\n");
  else
    std::printf("error %d\n", err);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return held ? 0 : 1;
}
