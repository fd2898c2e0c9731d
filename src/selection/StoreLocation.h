#pragma once
// Where the installer store is: the folder Veks in the root of the first of C to H on which it is
// there and takes a new file, or else a new one made on the first of G, F, E, D, C on which that
// works. Qt-free, for the window and the command line alike.

#include <string>

#include "platform/files/FileSystem.h"

namespace selection {

// True when storeDir + "\TempTest" could be made (it is erased again). Failing to close or erase
// the file just made is not expected and raises IoError.
bool ProbeStoreAt(platform::FileSystem& fs, const std::string& storeDir);

// The store, made when make is true and none is found; empty when none can be found (or made).
// tried, when given, gets the last folder tried ("C:\Veks" when every one failed).
std::string LocateStore(platform::FileSystem& fs, bool make, std::string* tried = nullptr);

// For reading only: the store LocateStore would find without making one, or else the first Veks
// of C to H that is there even if it takes no file (a store on a disk shared read-only still holds
// its version page). Makes nothing on the disks but the probe file.
std::string StoreToRead(platform::FileSystem& fs);

}  // namespace selection
