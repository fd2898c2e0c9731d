// The data folders of the chosen installation folder, each shown with one of its data files.
#include <QListWidget>
#include <QPushButton>

#include "platform/text/Cp1250.h"
#include "platform/text/Format.h"
#include "platform/text/NameForm.h"
#include "selection/Checks.h"
#include "selection/ListLines.h"
#include "selection/QtText.h"
#include "selection/Store.h"

using namespace platform::literals;

namespace selection {

namespace {

void AddDataDirLine(Context& x, const platform::DirEntry& e) {
  if (e.name.empty() || e.name[0] == '.' || !(e.attr & platform::kAttrDirectory)) return;
  // The programs' folder list holds Windows-1250 names: a folder a Windows path cannot name is none
  // of their data folders.
  if (platform::HasEscapes(e.name)) return;
  int err = 0;
  std::unique_ptr<platform::DirSearch> search =
      x.fs.Find(x.c.InstDir + "\\" + e.name + "\\" + x.c.DataMask, platform::kFilterAny, err);
  platform::DirEntry data;
  if (!search || !search->Next(data)) return;
  AddLine(x.ui.Prx, " " + e.name + "   (" + data.name + " " + platform::FmtThousands(int64_t(data.size)) +
                        " B " + platform::FmtFileDate(data.stamp, x.timeFormat) + ")");
}

}  // namespace

void ListDataDirs(Context& x, int framed) {
  Choices& c = x.c;
  c.DataDir = kNone;
  if (NeedProg(x) || NeedDisk(x) || NeedInstDir(x)) return;
  x.log.LogHeading("poszukuję baz   "_w + c.Prog + "   w   " + c.InstDir, framed);
  SetListCaption(x.ui.Pr, x.ui.Prx, "w   " + c.InstDir + "   widzę:"_w);
  x.ui.Prx->clear();
  // "*." takes the names without an extension.
  int err = 0;
  std::unique_ptr<platform::DirSearch> search = x.fs.Find(c.InstDir + "\\*.", platform::kFilterAny, err);
  if (!search) return;
  platform::DirEntry entry;
  while (search->Next(entry)) AddDataDirLine(x, entry);
}

}  // namespace selection
