#include "operations/NewYear.h"

#include <memory>
#include <string>
#include <vector>

#include "fileops/FileOps.h"
#include "fileops/StatusKeeper.h"
#include "operations/UnfinishedMark.h"
#include "operations/YearConfig.h"
#include "operations/YearName.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"
#include "platform/text/TextFile.h"
#include "selection/Checks.h"

using namespace platform::literals;

namespace operations {

namespace {

using fileops::StatusKeeper;
using selection::Context;

// One step of what the new year starts from.
struct Step {
  enum Kind { kTree, kMask, kFile, kInvoices } kind;
  std::string from;  // subfolder, mask, or "\" + file name in the old folder
  std::string to;    // "\" + file name in the new folder (files only)
};

std::vector<Step> CopyList(const std::string& mainCode, const std::string& fullYear) {
  using K = Step::Kind;
  if (mainCode == "VGL") {
    const std::string bo = "\\bo-" + fullYear + ".dgl";
    return {{K::kTree, "\\druki", ""},  {K::kTree, "\\form", ""},   {K::kTree, "\\prawa", ""},
            {K::kTree, "\\setup", ""},  {K::kMask, "*.#gl", ""},    {K::kMask, "!gl!.0*", ""},
            {K::kMask, "!gl!.1*", ""},  {K::kFile, bo, bo},         {K::kMask, "*.t*", ""},
            {K::kMask, "*.wzo", ""}};
  }
  if (mainCode == "VGQ") {
    return {{K::kTree, "\\druki", ""}, {K::kTree, "\\form", ""},  {K::kTree, "\\prawa", ""},
            {K::kTree, "\\setup", ""}, {K::kMask, "*.#gq", ""},   {K::kMask, "!gq!.0*", ""},
            {K::kMask, "!gq!.1*", ""}, {K::kMask, "*.pgq", ""},   {K::kMask, "*.wzo", ""}};
  }
  return {{K::kTree, "\\druki", ""},   {K::kTree, "\\prawa", ""},
          {K::kTree, "\\setup", ""},   {K::kMask, "*.#jc", ""},
          {K::kMask, "!jc!.0*", ""},   {K::kMask, "!jc!.1*", ""},
          {K::kFile, "\\bo.djc", "\\roboczy.djc"},
          {K::kMask, "*.dos", ""},     {K::kMask, "*.odb", ""},
          {K::kMask, "*.rjc", ""},     {K::kMask, "mag*.tjc", ""},
          {K::kMask, "zle*.tjc", ""},  {K::kMask, "*.yjc", ""},
          {K::kMask, "*.brr", ""},     {K::kMask, "*.wzo", ""},
          {K::kInvoices, "", ""}};
}

// The VJC invoices file names the old folder's files; other programs read it as it is, without a
// line end.
void WriteInvoices(Context& x, const std::string& newDir, const std::string& dataDir) {
  int err = 0;
  auto f = x.fs.Open(newDir + "\\Faktury.#", platform::OpenMode::kCreate, err);
  if (!f) throw platform::IoError(err);
  platform::WriteAll(*f, dataDir + "\\*");
  if (int e = f->Close()) throw platform::IoError(e);
}

// Runs one step; false when something that is there could not be copied, which is then named.
bool RunStep(Context& x, StatusKeeper& r, const Step& s, const std::string& oldDir, const std::string& newDir) {
  std::string from, to;
  bool ok = true;
  switch (s.kind) {
    case Step::kTree:
      from = oldDir + s.from;
      to = newDir + s.from;
      ok = fileops::CopyTree(x.fs, r, fileops::kCopy, from, to);
      break;
    case Step::kMask:
      from = oldDir + "\\" + s.from;
      to = newDir;
      ok = fileops::CopyMask(x.fs, r, fileops::kCopy, oldDir, s.from, newDir);
      break;
    case Step::kFile:
      from = oldDir + s.from;
      to = newDir + s.to;
      // A year without that file has nothing to carry over.
      if (fileops::Exists(x.fs, from)) ok = fileops::XferFile(x.fs, r, fileops::kCopy, from, to);
      break;
    case Step::kInvoices:
      WriteInvoices(x, newDir, x.c.DataDir);
      break;
  }
  if (!ok) x.log.LogAlert("nie mogę skopiować   "_w + from + "   do   " + to + "   -" + r.last);
  return ok;
}

// Holds the new list #\## (opened without sharing) from before the list is read until it has
// taken the list's name: another window that rewrites the list of this installation meanwhile (for
// another year of it) is refused, rather than writing into the same file or from a list about to
// change. After the prompt, nullptr when it cannot be held.
std::unique_ptr<platform::File> HoldNewList(Context& x, const std::string& newPath, platform::OpenMode mode,
                                            const std::string& failure) {
  int err = 0;
  auto held = x.fs.OpenUnshared(newPath, mode, err);
  if (held) return held;
  if (err == platform::kSharingViolation)
    x.log.LogPrompt("spis folderów   #\\#.#   poprawia właśnie inne okno programu - nic nie zmieniam"_w);
  else
    x.log.LogPrompt(failure);
  return nullptr;
}

// Writes the new folder list beside the old one and answers it, still held; nullptr (after telling
// the operator) when it cannot be made. Unexpected read, write, flush and close failures are raised.
std::unique_ptr<platform::File> WriteNewList(Context& x, const std::string& listPath, const std::string& bakPath,
                                             const std::string& newPath, const std::string& newName) {
  auto out = HoldNewList(x, newPath, platform::OpenMode::kCreate, "nie mogę utworzyć   "_w + newPath);
  if (!out) return nullptr;
  int err = 0;
  auto in = x.fs.Open(listPath, platform::OpenMode::kRead, err);
  if (!in) {
    // Without the list an empty new one must not stay: a later run would take it for a swap cut short.
    x.fs.Erase(newPath);
    x.log.LogPrompt("nie mogę otworzyć   "_w + listPath);
    return nullptr;
  }
  // The old backup goes only once the list is there: after a swap cut short between its two
  // renames the backup is the only folder list the installation has.
  x.fs.Erase(bakPath);  // one that stays makes the swap below fail, and that is reported
  const YearConfigRewrite rewrite(x.c.DataDir, newName, x.c.MainCode == "VGL");
  platform::TextReader reader(*in);
  do {
    for (const auto& line : rewrite.Lines(reader.ReadLine())) platform::WriteLine(*out, line);
  } while (!reader.AtEnd());
  // On the disk before it takes the list's name: a name that leads to bytes a power cut lost
  // would leave the installation without its list.
  if (int e = out->Flush()) throw platform::IoError(e);
  if (int e = in->Close()) throw platform::IoError(e);
  return out;
}

// After the renames of the swap: the new names survive a power cut. A flush that fails is a
// failed write.
void FlushListFolder(Context& x) {
  if (int e = x.fs.FlushFolder(x.c.InstDir + "\\#")) throw platform::IoError(e);
}

// Puts the new list (held as newList) in place of the old one, which becomes the backup, and lets
// it go. When the new one cannot take the name, the old one gets its name back, so the
// installation keeps a folder list.
bool SwapLists(Context& x, const std::string& listPath, const std::string& bakPath, const std::string& newPath,
               std::unique_ptr<platform::File> newList) {
  bool swapped = false;
  if (x.fs.Rename(listPath, bakPath) == 0) {
    swapped = x.fs.Rename(newPath, listPath) == 0;
    if (!swapped && x.fs.Rename(bakPath, listPath) != 0)
      x.log.LogAlert("spis folderów został tylko w kopii   "_w + bakPath);
  }
  if (swapped) FlushListFolder(x);
  else x.fs.FlushFolder(x.c.InstDir + "\\#");  // the run fails already: the old name back is what it keeps
  if (int e = newList->Close(); e != 0 && swapped) throw platform::IoError(e);
  return swapped;
}

// A run stopped between the two renames of the swap leaves the new list and the backup without
// the list itself: the swap is finished before anything else reads the list. False (after the
// prompt) when it cannot be, or when another window is in the middle of its own swap.
bool FinishSwap(Context& x, const std::string& listPath, const std::string& bakPath, const std::string& newPath) {
  if (fileops::Exists(x.fs, listPath) || !fileops::Exists(x.fs, newPath) || !fileops::Exists(x.fs, bakPath))
    return true;
  auto held = HoldNewList(x, newPath, platform::OpenMode::kReadWrite, "nie mogę poprawić   #\\#.#"_w);
  if (!held) return false;
  x.log.Log("dokańczam poprawianie   #\\#.#"_w);
  if (x.fs.Rename(newPath, listPath) == 0) {
    FlushListFolder(x);
    return true;
  }
  x.log.LogPrompt("nie mogę poprawić   #\\#.#"_w);
  return false;
}

// The list already names the new folder as the rewrite would: an earlier run got past the swap.
// A list that cannot be opened is left to the rewrite, which says so.
bool ListHoldsNewYear(Context& x, const std::string& listPath, const std::string& newName) {
  int err = 0;
  auto in = x.fs.Open(listPath, platform::OpenMode::kRead, err);
  if (!in) return false;
  std::vector<std::string> lines;
  platform::TextReader reader(*in);
  do {
    lines.push_back(reader.ReadLine());
  } while (!reader.AtEnd());
  if (int e = in->Close()) throw platform::IoError(e);
  return YearConfigRewrite(x.c.DataDir, newName, x.c.MainCode == "VGL").HoldsNewYear(lines);
}

bool FolderThere(Context& x, const std::string& path) {
  uint32_t attr = 0;
  return x.fs.GetAttributes(path, attr) == 0 && (attr & platform::kAttrDirectory);
}

// The VJC opening balance must have been made today in the old year; false after the prompts.
bool OpeningBalanceReady(Context& x, const std::string& oldDir, const platform::LocalTime& now) {
  const std::string path = oldDir + "\\BO.DJC";
  int err = 0;
  platform::DirEntry e;
  auto found = x.fs.Find(path, platform::kFilterAny, err);
  if (!found || !found->Next(e)) {
    x.log.LogPrompt("musisz najpierw w starym roku użyć w VJC opcji"_w);
    x.log.LogPrompt("\" MO - tworzenie BO ze stanów magazynowych \""_w);
    return false;
  }
  found.reset();
  const std::string fileDate = platform::FmtFileDate(e.stamp, x.timeFormat).substr(0, 8);
  const std::string today = ShortDate(now);
  if (fileDate == today) return true;
  x.log.LogPrompt("Data pliku   "_w + path);
  x.log.LogPrompt("jest   "_w + fileDate + "   ###   a dziś mamy   "_w + today);
  return false;
}

}  // namespace

void OpenNewYear(Context& x) {
  if (selection::NeedProg(x) || selection::NeedDisk(x) || selection::NeedInstDir(x) || selection::NeedDataDir(x))
    return;
  x.c.DataDir = CleanDataDir(x.c.DataDir);
  // Nothing to derive the new name from: the same as no data folder chosen.
  if (x.c.DataDir.empty()) {
    x.log.LogPrompt("wybierz folder z plikami bazy danych   "_w + x.c.Prog);
    return;
  }
  const platform::LocalTime now = x.clock.Now();
  const YearTexts year = YearTextsOf(now);
  x.log.LogHeading("otwieram nowy rok w programie   "_w + x.c.Prog, 1);

  const YearName name = DeriveNewName(x.c.DataDir, year);
  const std::string oldDir = x.c.InstDir + "\\" + x.c.DataDir;
  const std::string newDir = x.c.InstDir + "\\" + name.NewName;
  x.log.Log("stary rok:   "_w + oldDir);
  x.log.Log("nowy rok:   "_w + newDir);

  const std::string& code = x.c.MainCode;
  if (code != "VGL" && code != "VGQ" && code != "VJC") {
    x.log.Status(" w poniedziałek ..."_w);
    return;
  }
  // A year opened from a folder that is not there would be an empty one, listed as if it were whole:
  // a name cut at its first space, for one. Refused before anything is touched.
  if (!FolderThere(x, oldDir)) {
    x.log.LogPrompt("nie ma folderu starego roku   "_w + oldDir);
    return;
  }
  // Refused before the folder list is touched, so that it never names a folder that cannot be.
  if (!IsFolderName(name.NewName)) {
    x.log.LogPrompt("nowy folder nie może mieć nazwy   "_w + name.NewName + "   - zmień nazwę folderu   "_w +
                    x.c.DataDir);
    return;
  }
  if (code == "VJC" && !OpeningBalanceReady(x, oldDir, now)) return;

  const std::string listPath = x.c.InstDir + "\\#\\#.#";
  const std::string bakPath = x.c.InstDir + "\\#\\#.BAK";
  const std::string newPath = x.c.InstDir + "\\#\\##";
  // A file of that name would keep the folder from being made once the list names it. An empty
  // folder, or one with the mark, is a new year an earlier run left unfinished.
  const NewDirState state = NewDirStateOf(x.fs, newDir);
  if (state == NewDirState::kTaken) {
    x.log.LogPrompt("już istnieje   "_w + newDir);
    return;
  }
  // The year is held before anything is touched, the folder list too: another window opening it
  // at the same time, here or on another computer, finds it held and leaves it alone. Made here,
  // the folder is taken away again when the list cannot take the new year.
  const int made = state == NewDirState::kMissing ? x.fs.MakeDir(newDir) : platform::kAlreadyExists;
  if (made != 0 && made != platform::kAlreadyExists) {
    x.log.LogPrompt("nie mogę założyć   "_w + newDir);
    return;
  }
  const bool madeHere = made == 0;
  YearHold hold(x.fs, newDir);
  if (const int held = hold.Take(); held != 0) {
    if (held == platform::kSharingViolation)
      x.log.LogPrompt("nowy rok otwiera właśnie inne okno programu - nic nie zmieniam w   "_w + newDir);
    else if (held == platform::kAlreadyExists)
      x.log.LogPrompt("już istnieje   "_w + newDir);
    else
      x.log.LogPrompt("nie mogę założyć   "_w + UnfinishedMarkPath(newDir));
    return;
  }
  bool listDone = false;
  try {
    if (!FinishSwap(x, listPath, bakPath, newPath)) {
      hold.Abandon(madeHere);
      return;
    }
    listDone = ListHoldsNewYear(x, listPath, name.NewName);
    if (!madeHere || listDone) x.log.Log("dokańczam otwieranie nowego roku   "_w + newDir);
    // No line is ever added twice: a list an earlier run rewrote keeps that run's backup too.
    if (!listDone) {
      auto newList = WriteNewList(x, listPath, bakPath, newPath, name.NewName);
      if (!newList) {
        hold.Abandon(madeHere);
        return;
      }
      if (!SwapLists(x, listPath, bakPath, newPath, std::move(newList))) {
        hold.Abandon(madeHere);
        x.log.LogPrompt("nie mogę poprawić   #\\#.#"_w);
        return;
      }
    }
  } catch (const platform::IoError&) {
    // Nothing was copied yet: the folder goes with the failure, as if the run had never started.
    if (!listDone) hold.Abandon(madeHere);
    throw;
  }

  StatusKeeper reporter(x.log);
  bool allCopied = true;
  for (const Step& s : CopyList(code, name.FullYear))
    if (!RunStep(x, reporter, s, oldDir, newDir)) allCopied = false;
  // After a failed copy the mark stays: once the cause is gone, "wykonaj" finishes the year. The
  // mark goes only once everything copied is on the disk: one flush of the volume, as a flush of
  // each of thousands of files would wait for the disk thousands of times.
  if (allCopied) {
    if (int e = x.fs.FlushVolume(newDir)) throw platform::IoError(e);
    if (hold.Finish() != 0) {
      x.log.LogAlert("nie mogę skasować   "_w + UnfinishedMarkPath(newDir));
      allCopied = false;
    }
  }

  if (code == "VGQ") {
    x.log.LogPrompt("bilans otwarcia robimy w VGQ w starym roku"_w);
    x.log.LogPrompt("w opcji \" IH - szybki bilans otwarcia \""_w);
  }
  x.log.LogPrompt(allCopied ? "otwarcie nowego roku zakończone sukcesem"_w
                            : "otwarcie nowego roku zakończone z błędami - sprawdź komunikaty powyżej"_w);
}

}  // namespace operations
