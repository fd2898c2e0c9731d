/*
 * Fills a FolderId from an open handle: the volume serial and the 128-bit file id, or the older
 * file index when that call fails.
 */
#include "platform/files/Win32FileId.h"

#include <cstring>

namespace platform {

bool FileIdOf(HANDLE handle, FolderId& id) {
  FILE_ID_INFO info;
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info)) {
    uint64_t low = 0, high = 0;
    std::memcpy(&low, info.FileId.Identifier, 8);
    std::memcpy(&high, info.FileId.Identifier + 8, 8);
    // The high half is multiplied before the xor, so equal halves do not cancel to zero.
    id = {info.VolumeSerialNumber, low ^ (high * 0x9E3779B97F4A7C15ull)};
    return true;
  }
  BY_HANDLE_FILE_INFORMATION old;
  if (!GetFileInformationByHandle(handle, &old)) return false;
  id = {old.dwVolumeSerialNumber, (uint64_t(old.nFileIndexHigh) << 32) | old.nFileIndexLow};
  return true;
}

}  // namespace platform
