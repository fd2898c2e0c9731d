#include "operations/InstallProgram.h"

#include <string>

#include "fileops/FileOps.h"
#include "fileops/StatusKeeper.h"
#include "operations/NewVersion.h"
#include "operations/Pif.h"
#include "operations/VersionRecord.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"
#include "platform/process/Shell.h"
#include "selection/Checks.h"
#include "selection/InstallerRecord.h"

using namespace platform::literals;

namespace operations {

namespace {

constexpr int kWaitPasses = 30;
constexpr unsigned kPassMs = 999;
// How long the runtime of an installer may take to be made ready (a Wine prefix's first start)
// before the installer's own wait begins.
constexpr int kPreparePasses = 180;

// The installer's name comes from a folder listing; it must name a file of the store itself.
bool NamesAStoreFile(const std::string& installer) {
  for (const char* part : {"\\", "/", "..", ":"})
    if (installer.find(part) != std::string::npos) return false;
  return true;
}

// An installer the tool downloaded is installed only as it arrived: its record beside it says
// what that was. One put into the store by hand has no record and is taken as it is.
bool StillAsDownloaded(selection::Context& x, const std::string& installerPath) {
  const selection::RecordVerdict v = selection::CheckInstallerRecord(x.fs, installerPath);
  switch (v.check) {
    case selection::RecordCheck::kNoRecord:
    case selection::RecordCheck::kMatches:
      return true;
    case selection::RecordCheck::kDiffers:
      x.log.LogAlert("instalator   "_w + installerPath + "   zmienił się od pobrania - nie instaluję"_w);
      x.log.Log("pobrany   "_w + v.recorded.time + "   z   " + v.recorded.source);
      x.log.Log("zapisano:   "_w + platform::FmtThousands(v.recorded.size) + " B   SHA-256:   " + v.recorded.sha256);
      x.log.Log("jest:   "_w + platform::FmtThousands(v.foundSize) + " B   SHA-256:   " + v.foundSha256);
      return false;
    case selection::RecordCheck::kUnreadable:
      break;
  }
  std::string why = v.err != 0 ? "   (" + platform::ErrorText(v.err) + ")" : std::string();
  x.log.LogAlert("nie mogę sprawdzić instalatora   "_w + installerPath + "   z zapisem pobrania   " +
                 selection::RecordPath(installerPath) + why + " - nie instaluję"_w);
  return false;
}

bool IsWindowsProgram(const std::string& prog) { return prog.size() >= 3 && prog[2] >= 'a' && prog[2] <= 'z'; }

// The unpack folder is cleared before the installer runs and after the program has moved out: an
// installation inside it (a half-unpacked program found by discovery) would be emptied and then
// reported as installed.
bool InsideUnpackFolder(const std::string& instDir, const std::string& unpackDir) {
  if (instDir.size() < unpackDir.size()) return false;
  if (!platform::SameNameNoCase(instDir.substr(0, unpackDir.size()), unpackDir)) return false;
  return instDir.size() == unpackDir.size() || instDir[unpackDir.size()] == '\\';
}

// The description of the chosen catalogue item: its text after the code and the spaces.
std::string Description(const std::string& item) {
  const std::size_t at = item.find_first_not_of(' ', 3);
  return at == std::string::npos ? std::string() : item.substr(at);
}

// Gives an installed program its entry in the desktop's menu, so that it can be started as on
// Windows. The operation's own log lines stay as they are: the status line and the log kept on
// disk tell what became of the entry. Answers the status text to append.
std::string AddMenuEntry(selection::Context& x, const std::string& target) {
  // A program that cannot be started gets no entry: a batch file that did not arrive, for one.
  if (!x.menu || !fileops::Exists(x.fs, target)) return {};
  const platform::MenuItem item{x.c.Prog, Description(x.c.ProgItem), x.c.InstDir, target};
  std::string written;
  std::string text;
  if (const int err = x.menu->Add(item, written); err == 0)
    text = "zapisałem skrót w menu programów   "_w + platform::Utf8ToCp1250(written);
  else
    text = "nie zapisałem skrótu w menu programów   "_w + target + "   (błąd "_w + std::to_string(err) + ": " +
           platform::ErrorText(err) + ")";
  x.log.Record(text);
  return text;
}

// The end of a DOS install that stopped once the installer had run: nothing was moved.
void Failed(selection::Context& x) {
  x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
  fileops::XferFile(x.fs, x.log, fileops::kDelete, x.c.PifName, "");
  x.log.SetControlsEnabled(true);
  x.log.Status(" nie zainstalowany "_w + x.c.InstDir);
}

// Ends the installer's DOS machine when the install ends, however it ends (the general error report
// included): after a success only a machine nobody can see, for a visible one may wait for the
// operator's answer; after anything else every one, so that nothing of it lands later.
class InstallerEnd {
 public:
  explicit InstallerEnd(platform::Shell& shell) : shell_(shell) {}
  ~InstallerEnd() {
    if (succeeded_)
      shell_.EndUnseen();
    else if (!ended_)
      shell_.EndStarted();
  }
  InstallerEnd(const InstallerEnd&) = delete;
  InstallerEnd& operator=(const InstallerEnd&) = delete;
  void Succeeded() { succeeded_ = true; }
  // Ends the installer before the install's end, so that nothing of it lands after what follows.
  void EndNow() {
    shell_.EndStarted();
    ended_ = true;
  }

 private:
  platform::Shell& shell_;
  bool succeeded_ = false, ended_ = false;
};

// A Windows program's installer is its executable: copied in under the program's code.
void InstallWindowsProgram(selection::Context& x, const std::string& installerPath) {
  const std::string folder = x.c.InstDir + "\\";
  for (std::size_t i = 3; i < folder.size(); ++i) {
    if (folder[i] != '\\') continue;
    const std::string made = folder.substr(0, i);
    if (x.fs.MakeDir(made) == 0) x.log.Log("stworzyłem folder   "_w + made);
  }
  const std::string program = folder + x.c.Prog + ".exe";
  if (fileops::XferFile(x.fs, x.log, fileops::kCopy, installerPath, program)) {
    RecordInstalledVersion(x, installerPath);
    x.log.Log("instalacja zakończona sukcesem"_w);
    if (const std::string entry = AddMenuEntry(x, program); !entry.empty()) x.log.Status(" " + entry);
  } else {
    x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
  }
}

// A DOS program's installer unpacks itself into the store; its program folder and batch file are
// then moved into the installation.
void InstallDosProgramHeld(selection::Context& x, const std::string& installerPath) {
  const std::string unpackDir = x.c.StoreDir + "\\" + x.c.Prog;
  const std::string unpackedProgram = unpackDir + "\\" + x.c.Marker;
  const std::string marker = unpackedProgram + "\\Helpy\\z.z";
  const std::string programDir = x.c.InstDir + "\\" + x.c.Marker;

  if (InsideUnpackFolder(x.c.InstDir, unpackDir)) {
    x.log.LogAlert("folder instalacji leży w folderze rozpakowania instalatora   "_w + x.c.InstDir);
    return;
  }
  if (!WritePif(x.fs, x.c, x.c.Installer, installerPath)) {
    x.log.LogAlert("nazwa lub ścieżka instalatora nie mieści się w pliku PIF   "_w + installerPath);
    return;
  }
  fileops::StatusKeeper walk(x.log);
  if (!fileops::CopyTree(x.fs, walk, fileops::kDelete, unpackDir, "")) {
    x.log.Log("zablokowany "_w + unpackDir + "   -" + walk.last);
    return;
  }
  if (fileops::ProbeAccess(x.fs, x.log, x.c.InstDir + "\\")) {
    x.log.LogAlert("brak praw dostępu do   "_w + x.c.InstDir);
    return;
  }
  x.log.SetControlsEnabled(false);

  if (const int err = x.shell.Open(installerPath, x.c.StoreDir); err != 0) {
    x.log.LogAlert("nie mogę uruchomić   "_w + installerPath + "   (" + std::to_string(err) + " " +
                   platform::ErrorText(err) + ")");
    fileops::XferFile(x.fs, x.log, fileops::kDelete, x.c.PifName, "");
    return;
  }

  InstallerEnd end(x.shell);

  // The first start of a Windows installer in a Wine prefix waits for the prefix to be made; the
  // installer's own wait begins after that.
  if (x.shell.Preparing()) {
    int prepared = 0;
    for (; prepared < kPreparePasses && x.shell.Preparing(); ++prepared) {
      x.log.Status(" przygotowuję Wine do pierwszego uruchomienia   "_w + std::to_string(prepared) + " s");
      x.log.Pump();
      x.clock.Sleep(kPassMs);
    }
    if (x.shell.Preparing()) {
      end.EndNow();
      x.log.LogAlert("Wine nie przygotował się w ciągu "_w + std::to_string(prepared) + " s");
      Failed(x);
      return;
    }
    x.log.Log("przygotowanie Wine trwało "_w + std::to_string(prepared) + " s");
  }

  int pass = 1;
  bool unpacked = false, gone = false, endedEarly = false;
  for (;; ++pass) {
    x.clock.Sleep(kPassMs);
    if (pass == kWaitPasses) break;
    if ((unpacked = fileops::Exists(x.fs, marker))) break;
    // An installer that has ended has written all it will once one more pass has looked.
    if ((endedEarly = gone)) break;
    gone = !x.shell.Running();
  }
  // An installer finishing during the last pass has still done its work.
  if (!unpacked) unpacked = fileops::Exists(x.fs, marker);
  x.log.Log("rozpakowanie trwało "_w + std::to_string(pass) + " s");
  x.log.Pump();

  if (!unpacked) {
    // The earlier installation stays as it is; a half-unpacked folder is cleared by the next
    // attempt. The installer is ended first, so that nothing of it lands after the failure is told.
    end.EndNow();
    std::string why = "instalator nie rozpakował programu w ciągu "_w + std::to_string(pass) + " s";
    if (endedEarly) {
      why += ": zakończył pracę bez rozpakowania"_w;
      if (const std::string said = x.shell.LastMessage(); !said.empty()) why += " (ostatni komunikat: "_w + said + ")";
    }
    x.log.LogAlert(why);
    Failed(x);
    return;
  }

  const std::string setAside = fileops::MoveAside(x.fs, x.log, programDir);
  if (!setAside.empty()) {
    x.log.Log("poprzednia wersja przeniesiona do   "_w + setAside);
  } else if (fileops::Exists(x.fs, programDir)) {
    // Moving the new program into the old one would mix two versions; the unpacked program stays
    // in the store for the next attempt.
    x.log.LogAlert("nie mogę odsunąć poprzedniej wersji   "_w + programDir);
    Failed(x);
    return;
  }
  const std::string batch = x.c.InstDir + "\\" + x.c.Stem + ".bat";
  const bool placed = PlaceNewVersion(
      x, {unpackedProgram, programDir, unpackDir + "\\" + x.c.Stem + ".bat", batch, setAside, installerPath});
  if (placed) {
    RecordInstalledVersion(x, installerPath);
    x.log.Log("instalacja zakończona sukcesem"_w);
    end.Succeeded();
  }
  fileops::XferFile(x.fs, x.log, fileops::kDelete, x.c.PifName, "");
  fileops::CopyTree(x.fs, x.log, fileops::kDelete, x.c.StoreDir + "\\" + x.c.MainCode, "");
  const std::string entry = placed ? AddMenuEntry(x, batch) : std::string();
  x.log.SetControlsEnabled(true);
  x.log.Status((placed ? " zainstalowany "_w : " nie zainstalowany "_w) + x.c.InstDir +
               (entry.empty() ? std::string() : "   " + entry));
}

// The unpack folder of a program is one for every installation of it: a second install of that
// program started meanwhile (another window, here or on another computer sharing the store) would
// clear it under the first, which would then move a half-unpacked program in and call it
// installed. The install holds the program's hold file in the store throughout; another that
// finds it held changes nothing.
void InstallDosProgram(selection::Context& x, const std::string& installerPath) {
  const std::string holdPath = InstallHoldPath(x.c.StoreDir, x.c.Prog);
  int err = 0;
  auto hold = x.fs.OpenUnshared(holdPath, platform::OpenMode::kCreate, err);
  if (!hold) {
    // Any other failure is the store's own (gone, not writable): the first file step raises it.
    if (err != platform::kSharingViolation) throw platform::IoError(err);
    x.log.LogPrompt("program   "_w + x.c.Prog + "   instaluje właśnie inne okno - nic nie zmieniam w   "_w +
                    x.c.StoreDir);
    return;
  }
  // Erased while held, so that no other install takes the name between; a killed install leaves it
  // behind, for the next to hold again.
  try {
    InstallDosProgramHeld(x, installerPath);
  } catch (const platform::IoError&) {
    x.fs.Erase(holdPath);
    throw;
  }
  x.fs.Erase(holdPath);
}

}  // namespace

std::string InstallHoldPath(const std::string& storeDir, const std::string& prog) {
  return storeDir + "\\~" + prog + ".hold";
}

void InstallProgram(selection::Context& x) {
  if (selection::NeedInstaller(x)) return;
  if (selection::NeedInstDir(x)) return;
  x.log.LogHeading("Instaluję   "_w + x.c.Installer + "   w   " + x.c.InstDir, 1);

  if (!NamesAStoreFile(x.c.Installer)) {
    x.log.LogAlert("niedozwolona nazwa instalatora   "_w + x.c.Installer);
    return;
  }
  const std::string installerPath = x.c.StoreDir + "\\" + x.c.Installer;
  if (!StillAsDownloaded(x, installerPath)) return;
  if (IsWindowsProgram(x.c.Prog))
    InstallWindowsProgram(x, installerPath);
  else
    InstallDosProgram(x, installerPath);
}

}  // namespace operations
