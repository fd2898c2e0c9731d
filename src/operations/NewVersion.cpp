#include "operations/NewVersion.h"

#include <functional>
#include <optional>

#include "fileops/FileOps.h"
#include "fileops/StatusKeeper.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace operations {

using fileops::StatusKeeper;

namespace {

// "   (" + the status text + ")" when it tells a failure, else nothing.
std::string FailureIn(const std::string& status) {
  const std::string said = " nie "_w;
  return status.rfind(said, 0) == 0 ? "   (" + status.substr(1) + ")" : std::string();
}

struct Failure {
  std::string why;  // empty: the step went through
  std::optional<platform::IoError> raised;
  bool failed() const { return !why.empty(); }
};

// Runs one move. A false answer is told by what the walk last said, a raised error by its own text.
Failure Attempt(StatusKeeper& r, const std::string& what, const std::function<bool()>& move) {
  Failure f;
  r.last.clear();
  try {
    if (!move()) f.why = what + FailureIn(r.last);
  } catch (const platform::IoError& e) {
    f.why = what + "   (" + platform::ErrorNumberText(e.code()) + ")";
    f.raised = e;
  }
  return f;
}

constexpr uint32_t kProtection = platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem;

// What the batch file's step changed, so that it can be put back.
struct BatchStep {
  bool reached = false;  // the program had arrived and the batch file's step began
  bool earlier = false;  // an earlier one was installed
  bool written = false;  // the new one was being written under the batch file's name
  std::string aside;     // where the earlier one stands meanwhile; empty: it did not move
  uint32_t attr = 0;     // the earlier one's attributes
};

// The new batch file takes the installed one's place. The earlier one is replaced only where the
// operator may write it, as a copy over it needs: a rename alone would pass over another user's
// file. It stands aside until the new one is whole, so that a failure in the middle keeps it.
Failure PlaceBatch(selection::Context& x, StatusKeeper& r, const VersionPlaces& p, BatchStep& s) {
  s.reached = true;
  // An installer that brings no batch file leaves the installed one as it is.
  if (!fileops::Exists(x.fs, p.unpackedBatch)) return {};
  s.earlier = x.fs.GetAttributes(p.batch, s.attr) == 0;
  if (s.earlier) {
    const std::string what = "nie mogę zastąpić pliku   "_w + p.batch;
    // Read-only, hidden and system stop no copy over a file; they come back if it stays.
    if (s.attr & kProtection) x.fs.SetAttributes(p.batch, s.attr & ~kProtection);
    int err = 0;
    if (!x.fs.Open(p.batch, platform::OpenMode::kReadWrite, err)) {
      if (s.attr & kProtection) x.fs.SetAttributes(p.batch, s.attr);
      return {what + "   (" + platform::ErrorNumberText(err) + ")", std::nullopt};
    }
    s.aside = fileops::MoveAside(x.fs, r, p.batch);
    if (s.aside.empty()) {
      if (s.attr & kProtection) x.fs.SetAttributes(p.batch, s.attr);
      return {what, std::nullopt};
    }
  }
  s.written = true;
  Failure f = Attempt(r, "nie mogę przenieść   "_w + p.unpackedBatch + "   do   " + p.batch,
                      [&] { return fileops::XferFile(x.fs, r, fileops::kMove, p.unpackedBatch, p.batch); });
  if (!f.failed() && !s.aside.empty()) {
    if (const int err = x.fs.Erase(s.aside); err != 0)
      x.log.Log("poprzedni plik zostaje jako   "_w + s.aside + "   (" + platform::ErrorNumberText(err) + ")");
  }
  return f;
}

// The earlier batch file back under its name, as it was.
void PutBackBatch(selection::Context& x, const VersionPlaces& p, const BatchStep& s) {
  if (!s.reached) return;
  // Whatever lies under the name now is the new one, half written: the earlier one stood aside or
  // was not there.
  if (s.written) x.fs.Erase(p.batch);
  if (!s.aside.empty()) {
    if (const int err = x.fs.Rename(s.aside, p.batch); err != 0) {
      x.log.Log("nie mogę przywrócić pliku   "_w + p.batch + "   (" + platform::ErrorNumberText(err) + ")");
      x.log.Log("poprzedni plik leży w   "_w + s.aside);
      return;
    }
    if (s.attr & kProtection) x.fs.SetAttributes(p.batch, s.attr);
  }
  if (s.earlier) x.log.Log("poprzedni plik   "_w + p.batch + "   bez zmian");
}

// Takes away what of the new program arrived and gives the earlier one its name back, telling
// where each version lies.
void PutBack(selection::Context& x, StatusKeeper& r, const VersionPlaces& p, const BatchStep& batch) {
  bool cleared = true;
  if (fileops::Exists(x.fs, p.programDir)) {
    r.last.clear();
    cleared = fileops::CopyTree(x.fs, r, fileops::kDelete, p.programDir, "");
    if (cleared)
      x.log.Log("usunąłem nową wersję z   "_w + p.programDir);
    else
      x.log.Log("nie mogę usunąć nowej wersji z   "_w + p.programDir + FailureIn(r.last));
  }
  if (!p.setAside.empty()) {
    // A folder that could not be emptied keeps the name taken.
    const int err = cleared ? x.fs.Rename(p.setAside, p.programDir) : platform::kAlreadyExists;
    if (err == 0) {
      x.log.Log("poprzednia wersja wróciła na miejsce   "_w + p.programDir);
    } else {
      if (cleared) x.log.Log("nie mogę przywrócić poprzedniej wersji   ("_w + platform::ErrorNumberText(err) + ")");
      x.log.Log("poprzednia wersja leży w   "_w + p.setAside);
    }
  }
  if (!cleared) x.log.Log("część nowej wersji leży w   "_w + p.programDir);
  PutBackBatch(x, p, batch);
  x.log.Log("nowa wersja zostaje w instalatorze   "_w + p.installer);
}

}  // namespace

bool PlaceNewVersion(selection::Context& x, const VersionPlaces& p) {
  StatusKeeper r(x.log);
  BatchStep batch;
  Failure f = Attempt(r, "nie mogę przenieść   "_w + p.unpackedProgram + "   do   " + p.programDir,
                      [&] { return fileops::CopyTree(x.fs, r, fileops::kMove, p.unpackedProgram, p.programDir); });
  if (!f.failed()) f = PlaceBatch(x, r, p, batch);
  if (!f.failed()) return true;

  x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
  x.log.Log("przyczyna:   "_w + f.why);
  PutBack(x, r, p, batch);
  if (f.raised) throw *f.raised;
  return false;
}

}  // namespace operations
