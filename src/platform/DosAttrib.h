#pragma once
// The Windows attributes of a host entry that its mode cannot tell, kept in the extended attribute
// user.DOSATTRIB in the forms Samba reads and writes (see DosAttribFormat.h), so that a folder
// shared by Samba shows the same attributes on both sides. A file system without user extended
// attributes simply has none.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/DosAttribFormat.h"

namespace platform {

// The stored attributes of a host path (of a link itself unless `follow`).
StoredAttrib ReadDosAttrib(const std::string& hostPath, bool follow = false);

// The stored attributes of the entry `name` of an open folder (dirFd) whose host path is `folder`.
// Sets `unsupported` when the file system keeps no user attributes, so that a search stops asking.
StoredAttrib ReadDosAttribAt(int dirFd, const std::string& folder, const char* name, bool& unsupported);

// Sets the attributes of an existing entry (st: its stat, links followed) whole or not at all,
// also for a user whom the kernel asks for write access to change an extended attribute: the
// value is stored before a file's write bits go and after they come back, and a failed step puts
// back what the earlier ones changed. A file's read-only bit is also its lack of write bits (none
// for anyone when set, the owner's when cleared), so the kernel refuses writes as Samba does; a
// folder keeps its write bits, since on Windows its read-only attribute blocks nothing inside it.
// Answers a Windows error number.
int ChangeDosAttrib(const std::string& hostPath, const struct stat& st, uint32_t attr);

}  // namespace platform
