/*
 * Maps an errno value to the Windows error number the rest of the tool reports, so host failures
 * read as Windows ones.
 */
#include "platform/errors/PosixErrors.h"

#include <cerrno>

#include "platform/errors/Errors.h"

namespace platform {

// Only ENOENT depends on the caller, through notFound, since errno does not tell a missing last
// element from a missing folder on the way. EIO and every errno not listed become 31.
int WinErrorOfErrno(int e, int notFound) {
  switch (e) {
    case 0: return kOk;
    case ENOENT: return notFound;
    case ENOTDIR:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    case EROFS: return kWriteProtect;
    case EEXIST: return kAlreadyExists;
    case ENOTEMPTY: return kDirNotEmpty;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case ENAMETOOLONG: return kFilenameExcedRange;
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case EXDEV: return kNotSameDevice;
    case EINVAL: return kInvalidParameter;
    case EBADF: return kInvalidHandle;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kNotReady;
    case ENOEXEC: return kBadExeFormat;
    case EIO:
    default: return kGenFailure;
  }
}

}  // namespace platform
