/*
 * Sends standard output and error to the parent's console unless both already go to a file or a
 * pipe. Only a stream that is not redirected is reopened, and the console's output code page is
 * set to UTF-8.
 */
#include "platform/host/Console.h"

#include <windows.h>

#include <cstdio>

namespace platform {

namespace {

bool Redirected(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

}  // namespace

void UseParentConsole() {
  const bool out = Redirected(STD_OUTPUT_HANDLE), err = Redirected(STD_ERROR_HANDLE);
  if (!(out && err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace platform
