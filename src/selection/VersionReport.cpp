/*
 * Builds the version texts the window shows. One is the note on each installation line of Fol. The
 * other is a log line for each listed installation, comparing its version with the newest
 * installer in the store and the stored page. The store and page texts are built once, before the
 * loop over the folders.
 */
#include "selection/VersionReport.h"

#include "platform/text/Cp1250.h"
#include "platform/text/Format.h"
#include "selection/InstalledVersion.h"
#include "selection/ListLines.h"
#include "selection/StoredVersions.h"

using namespace platform::literals;

namespace selection {

std::string VersionNote(platform::FileSystem& fs, const std::string& prog, const std::string& folder) {
  return "   wersja " + InstalledVersion(fs, folder, prog);
}

void LogInstalledVersions(Context& x) {
  const Choices& c = x.c;
  // Fol holds the installations of the chosen program only once a disk has been walked for it.
  if (c.Prog == kNone || c.Disk == kNone || c.StoreDir.empty()) return;
  const StoredPage page = ReadStoredPage(x.fs, c.StoreDir, c.Prog);
  if (!page.present) return;
  const StoredInstaller newest = NewestInstaller(x.fs, c.StoreDir, c.Prog);
  // Installers whose names carry no version are not counted, so the store may hold installers even
  // when this says none.
  const std::string inStore = newest.name.empty() ? "brak instalatora z numerem wersji"_w
                                                  : newest.name + " (" + newest.version + ")";
  const std::string onPage = (page.version.empty() ? "brak opisu wersji"_w : page.version) + "   (" +
                             std::string(kVersionPage) + " z " + platform::FmtFileDate(page.stamp, x.timeFormat) + ")";
  for (const std::string& folder : ListedInstallations(x.ui.Fol)) {
    const std::string installed = InstalledVersion(x.fs, folder, c.Prog);
    x.log.Log("wersja w   "_w + folder + ":   " + installed + "   w magazynie:   " + inStore + "   na stronie:   " +
              onPage + (IsBehind(installed, page.version) ? "   jest nowsza wersja"_w : std::string()));
  }
}

}  // namespace selection
