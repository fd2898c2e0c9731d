/*
 * Turns the selected line of Prx or Fol into a choice in the context (the installer, a data folder
 * or the installation folder) and logs it as a heading. When the list is empty it prompts instead,
 * and when no line is selected it changes nothing.
 */
#include "selection/ListChoice.h"

#include <QListWidget>

#include "platform/text/Cp1250.h"
#include "selection/Checks.h"
#include "selection/LineValue.h"
#include "selection/ListLines.h"
#include "selection/Store.h"

using namespace platform::literals;

namespace selection {

void TakeListChoice(Context& x, int framed) {
  switch (x.c.WorkMode) {
    // Install mode: the installer is the text from the line's second character up to its first
    // space.
    case 1: {
      if (NeedProg(x)) return;
      if (x.ui.Prx->count() == 0) {
        x.log.LogPrompt("pobierz program   "_w + x.c.Prog);
        return;
      }
      // Lines but none selected: there is no line to take a choice from.
      const std::optional<std::string> line = SelectedLine(x.ui.Prx);
      if (!line) return;
      x.c.Installer = LineValue(*line, false);
      x.log.LogHeading("wybrano do instalacji   "_w + x.c.Installer, framed);
      return;
    }
    case 2:
    case 3:
    case 4:
    case 6: {
      if (x.ui.Prx->count() == 0) {
        x.log.LogPrompt("nie ma folderów z plikami bazy danych   "_w + x.c.Prog);
        return;
      }
      const std::optional<std::string> line = SelectedLine(x.ui.Prx);
      if (!line) return;
      // Here the value is also cut at the first backslash: "#DANE25\x y" gives "DANE25".
      x.c.DataDir = LineValue(*line, true);
      x.log.LogHeading("wybrano folder z bazą danych   "_w + x.c.DataDir, framed);
      return;
    }
    default:
      return;
  }
}

void TakeFolderChoice(Context& x, int framed) {
  if (x.ui.Fol->count() == 0) {
    x.log.LogPrompt("wybierz dysk dla programów księgowych"_w);
    return;
  }
  const std::optional<std::string> line = SelectedLine(x.ui.Fol);
  if (!line) return;
  // The installation folder is cut at the line's first space.
  x.c.InstDir = LineValue(*line, false);
  x.log.LogHeading("wybrano folder   "_w + x.c.InstDir, framed);
  // Every mode but the install mode lists the data folders of the installation folder.
  if (x.c.WorkMode != 1) RefreshList(x, 0);
}

}  // namespace selection
