/*
 * Builds the record of the version just installed, with the installer's name, SHA-256, time and
 * tool, and writes it into the installation folder, logging whether it was saved.
 */
#include "operations/VersionRecord.h"

#include <cstdint>

#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "platform/text/Format.h"
#include "selection/InstalledVersion.h"
#include "selection/RecordFile.h"
#include "selection/StoredVersions.h"

using namespace platform::literals;

namespace operations {

void RecordInstalledVersion(selection::Context& x, const std::string& installerPath) {
  selection::VersionRecord r;
  r.program = x.c.Prog;
  r.installer = x.c.Installer;
  r.version = selection::VersionOfInstallerName(x.c.Installer, x.c.Prog);
  r.from = "nazwa";
  // The version comes from the installer's name, then from the stored version page, then falls
  // back to the unknown marker; from says which source gave it and is left empty for the fallback.
  if (r.version.empty()) {
    r.version = selection::ShownVersion(
        selection::PageVersion(x.fs, x.c.StoreDir + "\\" + selection::kVersionPage, x.c.Prog));
    r.from = "strona";
  }
  if (r.version.empty()) {
    r.version = selection::kUnknownVersion;
    r.from.clear();
  }
  int64_t size = 0;
  // An installer that cannot be read now was read a moment ago by the install: its sum is left out.
  selection::HashFile(x.fs, installerPath, r.sha256, size);
  r.date = platform::FmtLocalTime(x.clock.Now());
  r.tool = x.tool;
  const std::string path = selection::VersionRecordPath(x.c.InstDir, x.c.Prog);
  if (const int err = selection::WriteVersionRecord(x.fs, x.c.InstDir, r); err != 0) {
    // Erasing on failure keeps an older record from naming a version that is no longer installed.
    x.fs.Erase(path);
    x.log.Record("nie zapisałem wersji   "_w + path + "   (" + platform::ErrorNumberText(err) + ")");
    return;
  }
  x.log.Record("zapisałem wersję   "_w + r.version + "   w   " + path);
}

}  // namespace operations
