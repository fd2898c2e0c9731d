#include "selection/StoreLocation.h"

#include <memory>

#include "platform/errors/Errors.h"

namespace selection {

bool ProbeStoreAt(platform::FileSystem& fs, const std::string& storeDir) {
  const std::string probe = storeDir + "\\TempTest";
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(probe, platform::OpenMode::kCreate, err);
  if (!file) return false;
  // The file was just made: failing to close or erase it is not expected and is raised.
  if (int e = file->Close()) throw platform::IoError(e);
  file.reset();
  if (int e = fs.Erase(probe)) throw platform::IoError(e);
  return true;
}

std::string LocateStore(platform::FileSystem& fs, bool make, std::string* tried) {
  std::string store = "B:\\Veks";
  // First a writable store on C to H, then a new one on G down to C.
  bool ok = false;
  do {
    ++store[0];
    ok = ProbeStoreAt(fs, store);
  } while (!ok && store[0] != 'H');
  while (make && !ok && store[0] != 'C') {
    --store[0];
    if (fs.MakeDir(store) == 0) ok = ProbeStoreAt(fs, store);
  }
  if (tried) *tried = store;
  return ok ? store : std::string();
}

std::string StoreToRead(platform::FileSystem& fs) {
  if (std::string store = LocateStore(fs, false); !store.empty()) return store;
  for (char letter = 'C'; letter <= 'H'; ++letter) {
    const std::string store = std::string(1, letter) + ":\\Veks";
    uint32_t attr = 0;
    if (fs.GetAttributes(store, attr) == 0 && (attr & platform::kAttrDirectory)) return store;
  }
  return {};
}

}  // namespace selection
