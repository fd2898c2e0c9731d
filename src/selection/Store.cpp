/*
 * Fills the list Prx according to WorkMode. Mode 1 lists the installers in the store, modes 2, 3,
 * 4 and 6 list data folders, and mode 5 shows one fixed line. RefreshList chooses the mode, then
 * takes the line at once when exactly one is left. FindStore sets StoreDir through LocateStore,
 * which may make the store, before it lists the installers.
 */
#include "selection/Store.h"

#include <QListWidget>
#include <QPushButton>

#include "fileops/FileOps.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"
#include "selection/Checks.h"
#include "selection/ListChoice.h"
#include "selection/ListLines.h"
#include "selection/QtText.h"
#include "selection/StoreLocation.h"

using namespace platform::literals;

namespace selection {

namespace {

void AddInstallerLine(Context& x, const platform::DirEntry& e) {
  // Names beginning with "." are left off. The size is shown with thousands separators, followed
  // by the date in the window's time format.
  if (!e.name.empty() && e.name[0] == '.') return;
  AddLine(x.ui.Prx, " " + e.name + "   " + platform::FmtThousands(int64_t(e.size)) + " B   " +
                        platform::FmtFileDate(e.stamp, x.timeFormat));
}

}  // namespace

void RefreshList(Context& x, int framed) {
  switch (x.c.WorkMode) {
    case 1:
      FindStore(x, framed);
      break;
    case 2:
    case 3:
    case 4:
    case 6:
      ListDataDirs(x, framed);
      break;
    case 5:
      x.ui.Prx->clear();
      AddLine(x.ui.Prx, " spakowanie LOGu");
      // Returns before the single-line check below, so this fixed line is never taken as a choice.
      return;
    default:
      break;
  }
  // Also when the refresh stopped early: then it is the line that was already there.
  if (x.ui.Prx->count() == 1) {
    // A list of exactly one line is selected and taken as the choice without waiting for a click.
    SelectFirstLine(x.ui.Prx);
    TakeListChoice(x, 0);
  }
}

bool ProbeStore(Context& x) { return ProbeStoreAt(x.fs, x.c.StoreDir); }

void FindStore(Context& x, int framed) {
  Choices& c = x.c;
  // Cleared first, so that every early return below leaves no installer chosen from an earlier
  // listing.
  c.Installer = kNone;
  std::string tried;
  c.StoreDir = LocateStore(x.fs, true, &tried);
  if (c.StoreDir.empty()) {
    x.log.LogPrompt("nie mogę utworzyć katalogu "_w + tried);
    return;
  }
  x.log.LogHeading("poszukuję   "_w + c.Prog + "   w folderze   " + c.StoreDir, framed);
  // When NeedProg returns true the listing stops here, and Prx keeps its earlier lines.
  if (NeedProg(x)) return;
  SetListCaption(x.ui.Pr, x.ui.Prx, "w   " + c.StoreDir + "   są następujące wersje   "_w + c.Prog + ":");
  x.ui.Prx->clear();
  const int err = fileops::ForEachEntry(x.fs, c.StoreDir + "\\" + c.Prog + "*.exe", platform::kFilterAny,
                                        [&x](const platform::DirEntry& entry) { AddInstallerLine(x, entry); });
  // An installer left unlisted would look like none; no match is no installer of the program yet.
  if (err != 0 && err != platform::kFileNotFound) x.log.Log("nie mogę odczytać folderu   "_w + c.StoreDir + "   (" + platform::ErrorNumberText(err) + ")");
}

}  // namespace selection
