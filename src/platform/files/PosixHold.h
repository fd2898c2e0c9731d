#pragma once
// A file opened without sharing, on the host: an open-file-description lock on the whole file.
// It belongs to the open file, not to the process or a thread, so it ends when the file is closed
// or its process ends however it ends; the kernel carries it to the server of a network share
// (NFS, SMB mounts), so that a process on another machine sees it too.

#include <string>

namespace platform {

// Opens host (creating it when create) for reading and writing and holds it. Answers the
// descriptor, or -1 with err: 32 when another holds it. When create, an existing file is emptied
// only once it is held. A file that was erased or replaced while this one waited for it is
// opened again, so that the hold is on the file the path names.
int HoldHostFile(const std::string& host, bool create, int& err);

}  // namespace platform
