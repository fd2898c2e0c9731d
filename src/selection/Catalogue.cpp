/*
 * Holds the catalogue and the handler for a click on it. VxxClick takes the first three characters
 * of the chosen item as the program code and runs DeriveNames with each key of kNameKeys. It then
 * logs the names, searches the chosen disk, refreshes the list and logs the installed versions
 * before enabling the controls again.
 */
#include "selection/Catalogue.h"

#include "platform/text/Cp1250.h"
#include "selection/Discovery.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "selection/Store.h"
#include "selection/VersionReport.h"

using namespace platform::literals;

namespace selection {

const std::array<std::string, 10>& CatalogueItems() {
  // A function-local static, built on the first call and then shared by every caller.
  static const std::array<std::string, 10> items = {
      "VNP  analizy ekonomiczne"_w,  "VGL   stara GL do 2oo8 r."_w, "VGQ   finanse-księgowość"_w,
      "VGi   finansowo-okienkowy"_w, "VJC  faktury-magazyny"_w,      "VDY   kasa - bank"_w,
      "VDU księgowość wspólnot"_w,   "VLM   rejestr zakupów"_w,      "VBN   środki trwałe"_w,
      "VQi   drukowanie USB/Lan"_w,
  };
  return items;
}

// Every key tried before the match overwrites the names; the matching key writes them last, and
// the non-empty MarkerMatch keeps all later keys from touching them.
void DeriveNames(Choices& c, std::string_view key) {
  if (!c.MarkerMatch.empty() || key.size() != 3) return;
  // Example: key "JaC" gives AltName "VJa", Stem "JC", Marker "!JC!" and MainCode "VJC". Prog
  // "VJC" matches, so ExeName becomes "VJa.exe" and DataMask "*.?JC".
  c.AltName = std::string("V") + key[0] + key[1];
  c.Stem = std::string() + key[0] + key[2];
  c.Marker = "!" + c.Stem + "!";
  c.MainCode = "V" + c.Stem;
  if (c.Prog != c.MainCode && c.Prog != c.AltName) return;
  c.MarkerMatch = c.Marker;
  c.AltName += ".exe";
  c.ExeName = c.AltName;
  c.DataMask = "*.?" + c.Stem;
}

void VxxClick(Context& x) {
  const int index = x.ui.Vxx->itemIndex();
  if (index < 0) return;
  // Cleared so that a key can match the newly chosen program.
  x.c.MarkerMatch.clear();
  x.c.ProgItem = FromQ(x.ui.Vxx->itemText(index));
  x.c.Prog = x.c.ProgItem.substr(0, 3);
  for (std::string_view key : kNameKeys) DeriveNames(x.c, key);
  x.log.LogHeading("wybrano program   "_w + x.c.ProgItem, 1);
  x.log.Log("będą poszukiwane foldery   "_w + x.c.MarkerMatch + "   oraz pliki   " + x.c.AltName);
  FindInstallations(x, 0);
  RefreshList(x, 0);
  LogInstalledVersions(x);
  x.log.SetControlsEnabled(true);
}

}  // namespace selection
