#pragma once
// The hidden and system bits of a host file, kept as Samba and Wine keep them: the extended
// attribute user.DOSATTRIB holding ASCII "0x%x" (Samba may append a binary blob after a zero byte).
// A file system without user extended attributes simply has no such bits.

#include <cstdint>
#include <string>

namespace platform {

// The hidden and system bits of the value of user.DOSATTRIB.
uint32_t ParseDosAttrib(const char* value, std::size_t size);

// The bits of a host path (a link itself, not what it leads to); 0 when none or unsupported.
uint32_t ReadDosAttrib(const std::string& hostPath);

// The bits of the entry `name` of an open folder (dirFd) whose host path is `folder`. Sets
// `unsupported` when the file system keeps no user attributes, so that a search stops asking.
uint32_t ReadDosAttribAt(int dirFd, const std::string& folder, const char* name, bool& unsupported);

// Stores the hidden and system bits of attr, removing the attribute when neither is set. Answers a
// Windows error number; a file system without user attributes is no error.
int WriteDosAttrib(const std::string& hostPath, uint32_t attr);

}  // namespace platform
