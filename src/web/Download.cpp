#include "web/Download.h"

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/TextFile.h"
#include "selection/Checks.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "selection/Store.h"
#include "selection/StoredVersions.h"
#include "selection/VersionReport.h"
#include "web/Site.h"

using namespace platform::literals;

namespace web {

namespace {

const std::string kPage = selection::kVersionPage;

std::string LowerAZ(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The full text of the chosen catalogue item.
std::string ChosenItem(selection::Context& x) {
  if (x.ui.Vxx && x.ui.Vxx->itemIndex() >= 0) return selection::FromQ(x.ui.Vxx->itemText(x.ui.Vxx->itemIndex()));
  return x.c.ProgItem;
}

}  // namespace

void DownClick(selection::Context& x) { DownClick(x, FetchOptions{}); }

void DownClick(selection::Context& x, const FetchOptions& options) {
  const std::string base = "http://" + x.c.Site + "/";
  if (selection::NeedProg(x)) return;
  x.log.LogHeading("pobieranie   "_w + x.c.Prog + "   ze strony   " + x.c.Site, 1);
  // Without a store the local paths would begin with "\" and land in a drive's root.
  if (x.c.StoreDir.empty()) {
    x.log.LogPrompt("nie ma folderu na instalatory - nie mogę pobrać"_w);
    return;
  }
  const std::string page = x.c.StoreDir + "\\" + kPage;

  // A page that did not take its place may be an old one left behind: its version is not read.
  const Fetched pageFetched =
      Fetch(x, base, kPage, kPage, "w celu sprawdzenia numeru wersji"_w, FetchKind::kPage, options);
  // Another window downloading the same file has it in hand; its prompt has ended the operation.
  if (pageFetched == Fetched::kHeld) return;
  // A site that refused to be reached securely would refuse the installer the same way.
  if (pageFetched != Fetched::kRefused) {
    const std::string version =
        pageFetched == Fetched::kInPlace ? selection::PageVersion(x.fs, page, x.c.Prog) : std::string();
    if (version.empty()) x.log.Log(x.c.Prog + "   nie ma opisu wersji"_w);
    if (Fetch(x, base, LowerAZ(x.c.Prog) + ".exe", x.c.Prog + version + ".exe", ChosenItem(x),
              FetchKind::kInstaller, options) == Fetched::kHeld)
      return;
  }
  Navigate(x, page);
  selection::RefreshList(x, 0);
  selection::LogInstalledVersions(x);
  x.log.SetControlsEnabled(true);
}

}  // namespace web
