/*
 * Each check asks Missing whether its choice field still holds kNone and, if it does, logs a
 * prompt that names the chosen program where that helps.
 */
#include "selection/Checks.h"

#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace selection {

namespace {
bool Missing(Context& x, const std::string& field, const std::string& prompt) {
  // Only the exact "-" counts as missing; an empty field passes.
  if (field != kNone) return false;
  x.log.LogPrompt(prompt);
  return true;
}
}  // namespace

bool NeedProg(Context& x) { return Missing(x, x.c.Prog, "wybierz obsługiwany program"_w); }

bool NeedInstaller(Context& x) {
  return Missing(x, x.c.Installer, "wybierz wersję   "_w + x.c.Prog + "   do zainstalowania");
}

bool NeedDataDir(Context& x) {
  return Missing(x, x.c.DataDir, "wybierz folder z plikami bazy danych   "_w + x.c.Prog);
}

bool NeedDisk(Context& x) { return Missing(x, x.c.Disk, "wybierz dysk z zainstalowanymi programami"_w); }

bool NeedInstDir(Context& x) { return Missing(x, x.c.InstDir, "wybierz folder z zainstalowanym programem"_w); }

}  // namespace selection
