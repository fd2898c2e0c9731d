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

using namespace platform::literals;

namespace selection {

namespace {

void AddInstallerLine(Context& x, const platform::DirEntry& e) {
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
      return;
    default:
      break;
  }
  // Also when the refresh stopped early: then it is the line that was already there.
  if (x.ui.Prx->count() == 1) {
    SelectFirstLine(x.ui.Prx);
    TakeListChoice(x, 0);
  }
}

bool ProbeStore(Context& x) {
  const std::string probe = x.c.StoreDir + "\\TempTest";
  int err = 0;
  std::unique_ptr<platform::File> file = x.fs.Open(probe, platform::OpenMode::kCreate, err);
  if (!file) return false;
  // The file was just made: failing to close or erase it is not expected and is raised.
  if (int e = file->Close()) throw platform::IoError(e);
  file.reset();
  if (int e = x.fs.Erase(probe)) throw platform::IoError(e);
  return true;
}

void FindStore(Context& x, int framed) {
  Choices& c = x.c;
  c.Installer = kNone;
  c.StoreDir = "B:\\Veks";
  // First a writable store on C to H, then a new one on G down to C.
  bool ok = false;
  do {
    ++c.StoreDir[0];
    ok = ProbeStore(x);
  } while (!ok && c.StoreDir[0] != 'H');
  while (!ok && c.StoreDir[0] != 'C') {
    --c.StoreDir[0];
    if (x.fs.MakeDir(c.StoreDir) == 0) ok = ProbeStore(x);
  }
  if (!ok) {
    x.log.LogPrompt("nie mogę utworzyć katalogu "_w + c.StoreDir);
    c.StoreDir.clear();
    return;
  }
  x.log.LogHeading("poszukuję   "_w + c.Prog + "   w folderze   " + c.StoreDir, framed);
  if (NeedProg(x)) return;
  SetListCaption(x.ui.Pr, x.ui.Prx, "w   " + c.StoreDir + "   są następujące wersje   "_w + c.Prog + ":");
  x.ui.Prx->clear();
  const int err = fileops::ForEachEntry(x.fs, c.StoreDir + "\\" + c.Prog + "*.exe", platform::kFilterAny,
                                        [&x](const platform::DirEntry& entry) { AddInstallerLine(x, entry); });
  // An installer left unlisted would look like none; no match is no installer of the program yet.
  if (err != 0 && err != platform::kFileNotFound) x.log.Log("nie mogę odczytać folderu   "_w + c.StoreDir + "   (" + platform::ErrorNumberText(err) + ")");
}

}  // namespace selection
