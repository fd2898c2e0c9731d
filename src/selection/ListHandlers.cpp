// The handlers of the lists Prx and Fol, the disk group Dsk and the buttons Pr and Fo.
#include <QListWidget>

#include "platform/text/Cp1250.h"
#include "selection/Checks.h"
#include "selection/Discovery.h"
#include "selection/ListChoice.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "selection/Store.h"

using namespace platform::literals;

namespace selection {

void PrClick(Context& x) {
  RefreshList(x, 1);
  x.log.SetControlsEnabled(true);
}

// The lists stay enabled while an operation runs and pumps; no choice may change under it.
void PrxClick(Context& x) {
  if (x.c.Busy) return;
  TakeListChoice(x, 1);
  x.log.SetControlsEnabled(true);
}

void FoClick(Context& x) {
  FindInstallations(x, 1);
  x.log.SetControlsEnabled(true);
}

void FolClick(Context& x) {
  if (x.c.Busy) return;
  TakeFolderChoice(x, 1);
  x.log.SetControlsEnabled(true);
}

void DskClick(Context& x) {
  const int index = x.ui.Dsk->itemIndex();
  if (index < 0) return;
  const std::string t = FromQ(x.ui.Dsk->itemText(index));
  if (t == x.c.Disk) return;
  x.c.Disk = t;
  x.log.LogHeading("wybrano dysk   "_w + x.c.Disk + ":", 1);
  if (NeedProg(x)) return;
  FindInstallations(x, 0);
  if (x.c.WorkMode != 1) RefreshList(x, 0);
  x.log.SetControlsEnabled(true);
}

}  // namespace selection
