#pragma once
// The Windows attributes of a host entry that its mode cannot tell, kept in the extended attribute
// user.DOSATTRIB in the forms Samba reads and writes (see DosAttribFormat.h), so that a folder
// shared by Samba shows the same attributes on both sides. A file system without user extended
// attributes simply has none.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/files/DosAttribFormat.h"

namespace platform {

// The stored attributes of a host path (of a link itself unless `follow`).
StoredAttrib ReadDosAttrib(const std::string& hostPath, bool follow = false);

// The stored attributes of the entry `name` of an open folder (dirFd) whose host path is `folder`.
// Sets `unsupported` when the file system keeps no user attributes, so that a search stops asking.
StoredAttrib ReadDosAttribAt(int dirFd, const std::string& folder, const char* name, bool& unsupported);

// Sets the read-only, hidden, system and archive bits of an existing entry (st: its stat, links
// followed; `link`: the path is a link, which keeps no value of its own) whole or not at all: the
// folder bit follows the entry and other bits are ignored. The owner is lent the read and write
// bits the kernel asks for while the value is read and written; the write succeeds only on the
// value read, so a change by another writer meanwhile is read again and kept; a failed step puts
// back what the earlier ones changed. A file's read-only bit also takes the write bits of everyone
// but the owner (of the owner too where no value can be kept), so the kernel refuses them, while
// the owner's Windows client may clear it through Samba; a folder keeps its write bits, since on
// Windows its read-only attribute blocks nothing inside it. Answers a Windows error number (5 when
// the host refuses the value, 32 when other writers keep changing it).
int ChangeDosAttrib(const std::string& hostPath, const struct stat& st, uint32_t attr, bool link = false);

}  // namespace platform
