#include "operations/Tidy.h"

#include <cstdint>
#include <string>

#include "fileops/FileOps.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "platform/text/NameForm.h"
#include "platform/text/Format.h"
#include "selection/Checks.h"

using namespace platform::literals;

namespace operations {

namespace {

using selection::Context;

struct TidyRun {
  Context& x;
  std::string source;  // with a trailing backslash
  std::string trash;   // with a trailing backslash
  uint32_t count = 0;  // wider than the 16 bits of old, which wrapped after 65,535 files
};

// The first of Kosz-aa ... Kosz-zz that can be made; empty when none can.
std::string MakeTrashFolder(Context& x) {
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) {
      const std::string path = x.c.InstDir + "\\Kosz-" + a + b;
      if (x.fs.MakeDir(path) == 0) return path + "\\";
    }
  return {};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The last character of a name is a digit; an escape (NameForm.h) ending in one is no digit.
bool EndsInDigit(const std::string& name) {
  if (name.empty() || !IsDigit(name.back())) return false;
  return name.size() < platform::kEscapeSize || platform::EscapeUnitAt(name, name.size() - platform::kEscapeSize) < 0;
}

void BinFile(TidyRun& run, const platform::DirEntry& e) {
  if (e.attr & platform::kAttrDirectory) return;
  if (!EndsInDigit(e.name)) return;
  // A file that cannot be moved stays where it is, uncounted.
  if (run.x.fs.Rename(run.source + e.name, run.trash + e.name) != 0) return;
  ++run.count;
  run.x.log.Status(" " + run.source + e.name);
}

// False (after the alert) when the folder is there and its entries cannot be read: its backups
// would stay unseen, counted as none.
bool Walk(TidyRun& run, const std::string& mask) {
  const int err = fileops::ForEachEntry(run.x.fs, run.source + mask, platform::kFilterAny,
                                        [&run](const platform::DirEntry& e) { BinFile(run, e); });
  if (err == 0 || err == platform::kFileNotFound || err == platform::kPathNotFound) return true;
  run.x.log.LogAlert("nie mogę odczytać folderu   "_w + run.source + "   (" + platform::ErrorNumberText(err) + ")");
  return false;
}

void TidyDataDir(Context& x) {
  TidyRun run{x, x.c.InstDir + "\\" + x.c.DataDir + "\\", MakeTrashFolder(x)};
  if (run.trash.empty()) {
    x.log.LogAlert("nie mogę założyć folderu na kosz w   "_w + x.c.InstDir);
    return;
  }
  if (Walk(run, "*.b*")) Walk(run, "*.d*");
  x.log.Log("przeniosłem plików   "_w + platform::FmtThousands(run.count) + "   z   " + run.source + "   do   " +
            run.trash);
}

}  // namespace

void TidyData(Context& x) {
  if (selection::NeedDataDir(x)) return;
  // An empty name would make the installation folder itself the one tidied.
  if (x.c.DataDir.empty()) {
    x.log.LogPrompt("wybierz folder z plikami bazy danych   "_w + x.c.Prog);
    return;
  }
  x.log.LogHeading("Robię porządki w folderze   "_w + x.c.DataDir, 1);
  if (x.c.Prog != "VJC") {
    x.log.LogAlert("wybierz program VJC"_w);
    return;
  }
  TidyDataDir(x);
}

}  // namespace operations
