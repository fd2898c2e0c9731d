#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace platform {

int File::CopyBlock(File& to, char* buffer, std::size_t want, std::size_t& copied) {
  copied = 0;
  std::size_t got = 0;
  if (int err = Read(buffer, want, got); err != 0) return err;
  if (got == 0) return kOk;
  const int err = to.Write(buffer, got, copied);
  if (err != 0) return err;
  // A write that stores less than asked and answers success still ran out of room.
  return copied == got ? kOk : kDiskFull;
}

}  // namespace platform
