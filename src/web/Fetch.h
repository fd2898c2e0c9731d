#pragma once
// One file of the maker's site into the installer store, told in the log as the operator reads
// it. The data goes to a temporary file in the store first and takes the local name only when
// the whole resource has arrived.

#include <string>

#include "selection/Context.h"
#include "web/Transfer.h"

namespace web {

enum class FetchKind {
  kPage,       // a failed download erases an earlier local copy, so that it is never read
  kInstaller,  // a failed download leaves an earlier installer of that name; a good one logs its SHA-256
};

using FetchOptions = TransferOptions;

enum class Fetched {
  kInPlace,  // arrived whole and took the local name
  kFailed,
  kRefused,  // https failed for a site that answered over it before; http was not tried
  kHeld,     // another window downloads the same file now: nothing was changed, and the operator told so
};

// Downloads base + remote into StoreDir\local, over https where the site answers over it (see
// SecureFirst); base is the http address, as the log names the site. Beside an installer that
// arrived goes its record (selection::InstallerRecord).
Fetched Fetch(selection::Context& x, const std::string& base, const std::string& remote, const std::string& local,
           const std::string& note, FetchKind kind, const FetchOptions& options = {});

// The temporary name under which local is downloaded: no list mask of the store picks it up.
std::string PartName(const std::string& local);

}  // namespace web
