#include "selection/Discovery.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>

#include "platform/text/Cp1250.h"
#include "selection/Checks.h"
#include "selection/ListChoice.h"
#include "selection/ListLines.h"
#include "selection/QtText.h"
#include "selection/Scan.h"

using namespace platform::literals;

namespace selection {

void FindInstallations(Context& x, int framed) {
  Choices& c = x.c;
  c.InstDir = kNone;
  if (NeedProg(x) || NeedDisk(x)) return;
  x.log.LogHeading("poszukuję   "_w + c.Prog + "   na dysku   " + c.Disk + ":", framed);
  SetListCaption(x.ui.Fo, x.ui.Fol, "na dysku   " + c.Disk + ":   zainstalowano   " + c.Prog + "   w:");
  x.ui.Fol->clear();
  x.log.Pump();

  const std::string root = c.Disk + ":";
  Scan s{x};
  {
    // The walk visits every folder of the disk: the host may read them ahead, several at a time.
    const std::unique_ptr<platform::ReadAhead> ahead = x.fs.ReadFoldersAhead(root);
    ScanDir(s, root);
  }
  // Without an installation, suggest a folder beside any installed program of the family.
  AddSuggestions(s);
  x.log.Log("wyszukano folderów:   "_w + std::to_string(s.found));
  LogUnsearched(s);
  if (s.found == 0) {
    AddLine(x.ui.Fol, " " + root + "\\Vomar\\" + c.MainCode + kNotInstalledYet);
    s.found = 1;
  }
  if (s.found == 1) {
    SelectFirstLine(x.ui.Fol);
    TakeFolderChoice(x, 0);
  }
}

}  // namespace selection
