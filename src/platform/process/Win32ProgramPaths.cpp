/*
 * Resolves a program and its working folder to host paths through the file system. It then checks
 * on the host that the first is a file and the second a folder.
 */
#include "platform/process/Win32ProgramPaths.h"

#include <windows.h>

#include "platform/errors/Errors.h"
#include "platform/text/Win32Text.h"

namespace platform {

int ProgramHostPaths(FileSystem& fs, const std::string& file, const std::string& workDir, std::string& host,
                     std::string& hostFolder) {
  host.clear();
  hostFolder.clear();
  if (int err = fs.HostPath(file, host)) return err;
  const DWORD attr = GetFileAttributesW(Utf8ToWide(host).c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
  if (attr & FILE_ATTRIBUTE_DIRECTORY) return kBadExeFormat;
  if (workDir.empty()) return kOk;
  // A missing working folder is reported as a path not found, not a file not found.
  if (const int err = fs.HostPath(workDir, hostFolder)) return err == kFileNotFound ? kPathNotFound : err;
  const DWORD dir = GetFileAttributesW(Utf8ToWide(hostFolder).c_str());
  return dir != INVALID_FILE_ATTRIBUTES && (dir & FILE_ATTRIBUTE_DIRECTORY) ? kOk : kPathNotFound;
}

}  // namespace platform
