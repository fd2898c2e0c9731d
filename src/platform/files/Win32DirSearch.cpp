#include "platform/files/Win32DirSearch.h"

#include "platform/text/Format.h"
#include "platform/text/Win32Text.h"

namespace platform {

namespace {

constexpr uint32_t kKnownAttributes =
    kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory | kAttrArchive | kAttrReparse;

// The packed local date and time of a last write, with the offset of summer or winter time of
// that date, not of today's: the time the file was written, the same in every season.
uint32_t StampOf(const FILETIME& written) {
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&written, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return FileStamp(LocalTime{});
  return FileStamp(LocalTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
}

}  // namespace

uint32_t AttributesOf(DWORD attributes, DWORD reparseTag) {
  uint32_t attr = attributes & kKnownAttributes;
  if ((attr & kAttrReparse) && !IsReparseTagNameSurrogate(reparseTag)) attr &= ~kAttrReparse;
  return attr;
}

Win32DirSearch::Win32DirSearch(HANDLE search, const WIN32_FIND_DATAW& first, uint32_t filter, bool details)
    : search_(search), data_(first), filter_(filter), details_(details) {
  havePending_ = Advance(pending_);
}

Win32DirSearch::~Win32DirSearch() { FindClose(search_); }

bool Win32DirSearch::Next(DirEntry& entry) {
  if (!havePending_) return false;
  entry = std::move(pending_);
  havePending_ = Advance(pending_);
  return true;
}

bool Win32DirSearch::Advance(DirEntry& entry) {
  for (;;) {
    if (!haveData_) return false;
    const WIN32_FIND_DATAW found = data_;
    haveData_ = FindNextFileW(search_, &data_) != 0;
    // dwReserved0 holds the reparse tag where the reparse-point attribute is set.
    const uint32_t attr = AttributesOf(found.dwFileAttributes, found.dwReserved0);
    if (!PassesFilter(attr, filter_)) continue;
    entry.name = ToolNameOfWide(found.cFileName);
    entry.attr = attr;
    entry.size = 0;
    entry.stamp = 0;
    if (!details_) {
      entry.attr &= ~kAttrReadOnly;
      return true;
    }
    if (!(attr & kAttrDirectory)) entry.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entry.stamp = StampOf(found.ftLastWriteTime);
    return true;
  }
}

}  // namespace platform
