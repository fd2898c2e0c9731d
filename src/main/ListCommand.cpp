/*
 * Lists the family's installations on the command line. RunList may first fetch the version page
 * into the store through DownloadPage, which logs to standard error and to a disk log that lives
 * only for that download. It then walks the drive letters C to Z that have a host root in the map,
 * reads the store, and prints the inventory as text or as JSON. Text is held in Windows-1250
 * throughout and turns into UTF-8 only at printing. The exit code is 1 when any installation is
 * behind the stored page, otherwise 0.
 */
#include "main/ListCommand.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "main/Config.h"
#include "main/ConsoleLog.h"
#include "platform/drives/DriveMap.h"
#include "platform/errors/Errors.h"
#include "platform/host/Host.h"
#include "platform/log/LogFile.h"
#include "platform/text/Cp1250.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "selection/InstalledVersion.h"
#include "selection/Inventory.h"
#include "selection/StoreLocation.h"
#include "selection/StoredVersions.h"
#include "web/Fetch.h"
#include "web/Site.h"

using namespace platform::literals;

namespace {

std::string Utf8(const std::string& cp1250) { return platform::Cp1250ToUtf8(cp1250); }

// A JSON string of Windows-1250 text: UTF-8 with what JSON escapes escaped.
std::string Json(const std::string& cp1250) {
  std::string out = "\"";
  for (char ch : Utf8(cp1250)) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// An empty year folder or page version comes out as JSON null rather than "".
std::string JsonOrNull(const std::string& cp1250) { return cp1250.empty() ? "null" : Json(cp1250); }

// The drives to walk: those of the map, or on Windows the letters the machine has.
std::vector<char> Drives(const platform::DriveMap& map) {
  std::vector<char> letters;
  // Letters run from C to Z only, so A: and B: are never walked even when mapped.
  for (char letter = 'C'; letter <= 'Z'; ++letter)
    if (map.HostRoot(letter)) letters.push_back(letter);
  return letters;
}

// Downloads the version page into the store with the rules of "pobierz": https first, never back to
// http for a site that answered over https. The download's lines go to standard error and the log
// on disk. False when no page arrived.
bool DownloadPage(platform::HostServices& host, platform::Clock& clock, platform::LogFile& diskLog) {
  platform::FileSystem& fs = *host.files;
  selection::Choices c;
  // Only the first site of the configured list is tried.
  c.Site = web::SiteList(config::kSites).front();
  ConsoleLog log(stderr, &diskLog);
  std::string tried;
  // When no store folder can be had, the path it tried is left in tried for the prompt below.
  c.StoreDir = selection::LocateStore(fs, true, &tried);
  log.LogHeading("pobieranie   "_w + selection::kVersionPage + "   ze strony   " + c.Site, 1);
  if (c.StoreDir.empty()) {
    log.LogPrompt("nie mogę utworzyć katalogu "_w + tried);
    return false;
  }
  selection::Controls none;
  // The context has no menu, unlike the install command's, and uses the default time format.
  selection::Context x{c, none, log, fs, clock, *host.shell, platform::TimeFormat{}};
  const web::Fetched got = web::Fetch(x, "http://" + c.Site + "/", selection::kVersionPage, selection::kVersionPage,
                                      "w celu sprawdzenia numeru wersji"_w, web::FetchKind::kPage);
  log.FlushDisk();
  // Only a page saved in place counts; any other outcome of the fetch answers false.
  return got == web::Fetched::kInPlace;
}

std::string ErrorLine(const selection::Unwalked& u) {
  // A two-character path such as "D:" is a drive; anything longer is a folder.
  const bool drive = u.path.size() == 2;
  return (drive ? "dysk   "_w : "folder   "_w) + u.path + "   nie mogę przeszukać   ("_w +
         platform::ErrorNumberText(u.err) + ")";
}

void PrintText(std::FILE* out, const selection::Inventory& inv, const platform::TimeFormat& format) {
  for (const selection::ListedInstallation& i : inv.found) {
    std::string line = i.program + "   " + i.folder + "   wersja " + i.version;
    // The year and page parts appear only when there is something to say. "brak opisu wersji"
    // stands in only when the page exists but lists no version for this program.
    if (!i.yearFolder.empty()) line += "   rok " + i.yearFolder;
    if (inv.pagePresent)
      line += "   na stronie " + (i.pageVersion.empty() ? "brak opisu wersji"_w : i.pageVersion);
    if (i.behind) line += "   jest nowsza wersja"_w;
    std::fprintf(out, "%s\n", Utf8(line).c_str());
  }
  // Every drive that could not be walked; of the folders, as many as a reader takes in (a drive
  // mapped to the host's root holds many an ordinary user may not read).
  constexpr std::size_t kFoldersNamed = 10;
  std::size_t folders = 0;
  for (const selection::Unwalked& u : inv.unwalked)
    if (u.path.size() == 2 || ++folders <= kFoldersNamed) std::fprintf(out, "%s\n", Utf8(ErrorLine(u)).c_str());
  if (folders > kFoldersNamed)
    std::fprintf(out, "%s\n",
                 Utf8("i jeszcze folderów, których nie mogę przeszukać:   "_w + std::to_string(folders - kFoldersNamed))
                     .c_str());
  if (inv.pagePresent)
    std::fprintf(out, "%s\n", Utf8("strona wersji   "_w + inv.store + "\\" + selection::kVersionPage + "   z " +
                             platform::FmtFileDate(inv.pageStamp, format))
                            .c_str());
  else
    std::fprintf(out, "%s\n", Utf8("nie ma strony wersji w magazynie instalatorów   (pobiera ją --list --site)"_w).c_str());
}

void PrintJson(std::FILE* file, const selection::Inventory& inv) {
  std::string out = "{\n  \"drives\": [";
  for (std::size_t d = 0; d < inv.drives.size(); ++d) {
    const std::string drive = std::string(1, inv.drives[d]) + ":";
    // Zero means the drive was walked. Any entry in unwalked whose path is exactly this drive
    // gives the drive its error, and the last such entry wins.
    int err = 0;
    for (const selection::Unwalked& u : inv.unwalked)
      if (u.path == drive) err = u.err;
    out += (d ? ",\n    " : "\n    ") + std::string("{\"drive\": ") + Json(drive) +
           ", \"walked\": " + (err ? "false" : "true");
    if (err) out += ", \"error\": " + std::to_string(err) + ", \"reason\": " + Json(platform::ErrorText(err));
    out += "}";
  }
  // An empty array closes on the same line as "[]"; a filled one closes on its own indented line.
  // The same pattern holds for the other two arrays.
  out += inv.drives.empty() ? "],\n" : "\n  ],\n";
  out += "  \"unsearched_folders\": [";
  bool first = true;
  for (const selection::Unwalked& u : inv.unwalked) {
    if (u.path.size() == 2) continue;
    out += (first ? "\n    " : ",\n    ") + std::string("{\"folder\": ") + Json(u.path) +
           ", \"error\": " + std::to_string(u.err) + ", \"reason\": " + Json(platform::ErrorText(u.err)) + "}";
    first = false;
  }
  out += first ? "],\n" : "\n  ],\n";
  out += "  \"version_page\": ";
  if (inv.pagePresent)
    out += "{\"path\": " + Json(inv.store + "\\" + selection::kVersionPage) + ", \"date\": " +
           Json(platform::FmtLocalTime(platform::UnpackStamp(inv.pageStamp))) + "},\n";
  else
    out += "null,\n";
  out += "  \"installations\": [";
  for (std::size_t n = 0; n < inv.found.size(); ++n) {
    const selection::ListedInstallation& i = inv.found[n];
    // version_known is false only for the placeholder kUnknownVersion, which is still printed in
    // version.
    const bool known = i.version != selection::kUnknownVersion;
    out += (n ? ",\n    " : "\n    ") + std::string("{\"program\": ") + Json(i.program) + ", \"folder\": " +
           Json(i.folder) + ", \"version\": " + Json(i.version) + ", \"version_known\": " +
           (known ? "true" : "false") + ", \"year_folder\": " + JsonOrNull(i.yearFolder) +
           ", \"site_version\": " + JsonOrNull(i.pageVersion) + ", \"newer_on_site\": " +
           (i.behind ? "true" : "false") + "}";
  }
  out += inv.found.empty() ? "],\n" : "\n  ],\n";
  out += std::string("  \"any_behind\": ") + (inv.AnyBehind() ? "true" : "false") + "\n}\n";
  std::fputs(out.c_str(), file);
}

}  // namespace

int RunList(bool json, bool site, std::FILE* out) {
  platform::HostServices host = platform::MakeHostServices();
  platform::FileSystem& fs = *host.files;
  platform::SystemClock clock;
  if (site) {
    // The disk log is made only when downloading, so a plain --list writes nothing to disk.
    platform::LogFile diskLog(platform::LogFile::DefaultFolder(), clock,
                              platform::RunHeader("Vomar-instalator", config::kVersion, host.drives));
    DownloadPage(host, clock, diskLog);
  }
  // Without --site, this reads whatever page the store already holds.
  const selection::Inventory inv = selection::TakeInventory(fs, Drives(host.drives), selection::StoreToRead(fs));
  if (json)
    PrintJson(out, inv);
  else
    PrintText(out, inv, platform::LocaleTimeFormat());
  std::fflush(out);
  return inv.AnyBehind() ? 1 : 0;
}
