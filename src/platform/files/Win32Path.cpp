/*
 * Admits only drive-letter paths within the length limit and gives the wide calls their rooted
 * form.
 */
#include "platform/files/Win32Path.h"

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"
#include "platform/text/NameForm.h"
#include "platform/text/Win32Text.h"

namespace platform {

int WidePath(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (TextLength(path) > kMaxPathChars) return kFilenameExcedRange;
  const char letter = path.size() >= 2 ? path[0] : '\0';
  if (path.size() < 2 || path[1] != ':' || !((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
    return kPathNotFound;
  // A missing separator is supplied, so "C:a" becomes "C:\a" rather than reaching the drive's
  // current folder; "d:/x" becomes "d:\x".
  std::string rooted = path.substr(0, 2) + "\\";
  if (path.size() > 2) rooted.append(path, path[2] == '\\' || path[2] == '/' ? 3 : 2);
  return WideOfToolPath(rooted, wide);
}

}  // namespace platform
