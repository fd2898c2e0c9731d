/*
 * Reads what the store holds about a program: the version on the saved page, the page's date, and
 * the newest version among installer names matching prog*.exe. An empty storeDir gives an empty
 * result without touching the disk.
 */
#include "selection/StoredVersions.h"

#include <memory>

#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"
#include "platform/text/TextFile.h"
#include "selection/InstalledVersion.h"
#include "selection/Version.h"

namespace selection {

std::string PageVersion(platform::FileSystem& fs, const std::string& path, const std::string& prog) {
  int err = 0;
  std::unique_ptr<platform::File> file = fs.Open(path, platform::OpenMode::kRead, err);
  if (!file) return {};
  std::string version;
  {
    platform::TextReader reader(*file);
    while (!reader.AtEnd()) {
      const std::string line = reader.ReadLine();
      if (IsVersionLine(line, prog)) {
        version = VersionText(line, prog);
        break;
      }
    }
  }
  err = file->Close();
  if (err != 0) throw platform::IoError(err);
  return version;
}

StoredPage ReadStoredPage(platform::FileSystem& fs, const std::string& storeDir, const std::string& prog) {
  StoredPage page;
  if (storeDir.empty()) return page;
  const std::string path = storeDir + "\\" + kVersionPage;
  // Searching on the exact path is how the page's presence and stamp are learnt. A folder of that
  // name does not count.
  fileops::ForEachEntry(fs, path, platform::kFilterAny, [&page](const platform::DirEntry& e) {
    if (e.attr & platform::kAttrDirectory) return;
    page.present = true;
    page.stamp = e.stamp;
  });
  // The version is read only when a file was found, so a missing page leaves version empty.
  if (page.present) page.version = ShownVersion(PageVersion(fs, path, prog));
  return page;
}

StoredInstaller NewestInstaller(platform::FileSystem& fs, const std::string& storeDir, const std::string& prog) {
  StoredInstaller newest;
  if (storeDir.empty()) return newest;
  fileops::ForEachEntry(fs, storeDir + "\\" + prog + "*.exe", platform::kFilterAny,
                        [&newest, &prog](const platform::DirEntry& e) {
                          if (e.attr & platform::kAttrDirectory) return;
                          const std::string version = VersionOfInstallerName(e.name, prog);
                          if (version.empty()) return;
                          // The first installer with a version is taken as found. A later one
                          // replaces it only when strictly newer, so between equal versions the
                          // first found stays.
                          if (newest.name.empty() || CompareVersions(version, newest.version) > 0)
                            newest = {e.name, version};
                        });
  return newest;
}

}  // namespace selection
