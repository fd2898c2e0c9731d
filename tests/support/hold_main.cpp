// Another process holding a file as a window does (FileSystem::OpenUnshared): an existing file
// as it is, a missing one made. "vomar_hold LETTER HOST_ROOT WINDOWS_PATH": prints "held" or
// "error N", then holds until its input ends or it is killed. The path comes in UTF-8 (on Windows
// the arguments arrive in the ANSI code page: the tests hold ASCII paths).
#include <cstdio>
#include <string>

#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "support/HostFileSystem.h"

int main(int argc, char** argv) {
  if (argc != 4 || argv[1][0] == '\0') return 2;
  platform::DriveMap drives;
  drives.Set(argv[1][0], argv[2]);
  auto fs = testsupport::HostFileSystem(drives);
  const std::string path = platform::Utf8ToCp1250(argv[3]);
  int err = 0;
  auto held = fs->OpenUnshared(path, platform::OpenMode::kReadWrite, err);
  if (!held && err == platform::kFileNotFound) held = fs->OpenUnshared(path, platform::OpenMode::kCreate, err);
  if (held)
    std::printf("held\n");
  else
    std::printf("error %d\n", err);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return held ? 0 : 1;
}
