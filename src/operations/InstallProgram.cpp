#include "operations/InstallProgram.h"

#include <string>

#include "fileops/FileOps.h"
#include "operations/Pif.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "selection/Checks.h"

using namespace platform::literals;

namespace operations {

namespace {

constexpr int kWaitPasses = 30;
constexpr unsigned kPassMs = 999;

// The installer's name comes from a folder listing; it must name a file of the store itself.
bool NamesAStoreFile(const std::string& installer) {
  for (const char* part : {"\\", "/", "..", ":"})
    if (installer.find(part) != std::string::npos) return false;
  return true;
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

// The end of a DOS install that stopped once the installer had run: nothing was moved.
void Failed(selection::Context& x) {
  x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
  fileops::XferFile(x.fs, x.log, fileops::kDelete, x.c.PifName, "");
  x.log.SetControlsEnabled(true);
  x.log.Status(" nie zainstalowany "_w + x.c.InstDir);
}

// A Windows program's installer is its executable: copied in under the program's code.
void InstallWindowsProgram(selection::Context& x, const std::string& installerPath) {
  const std::string folder = x.c.InstDir + "\\";
  for (std::size_t i = 3; i < folder.size(); ++i) {
    if (folder[i] != '\\') continue;
    const std::string made = folder.substr(0, i);
    if (x.fs.MakeDir(made) == 0) x.log.Log("stworzyłem folder   "_w + made);
  }
  if (fileops::XferFile(x.fs, x.log, fileops::kCopy, installerPath, folder + x.c.Prog + ".exe"))
    x.log.Log("instalacja zakończona sukcesem"_w);
  else
    x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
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
  if (!fileops::CopyTree(x.fs, x.log, fileops::kDelete, unpackDir, "")) {
    x.log.Log("zablokowany "_w + unpackDir);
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

  int pass = 1;
  bool unpacked = false;
  for (;; ++pass) {
    x.clock.Sleep(kPassMs);
    if (pass == kWaitPasses) break;
    if ((unpacked = fileops::Exists(x.fs, marker))) break;
  }
  // An installer finishing during the last pass has still done its work.
  if (!unpacked) unpacked = fileops::Exists(x.fs, marker);
  x.log.Log("rozpakowanie trwało "_w + std::to_string(pass) + " s");
  x.log.Pump();

  if (!unpacked) {
    // The earlier installation stays as it is; a half-unpacked folder is cleared by the next
    // attempt. The installer is ended first, so that nothing of it lands after the failure is told.
    x.shell.EndStarted();
    x.log.LogAlert("instalator nie rozpakował programu w ciągu "_w + std::to_string(kWaitPasses) + " s");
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
  if (fileops::CopyTree(x.fs, x.log, fileops::kMove, unpackedProgram, programDir))
    x.log.Log("instalacja zakończona sukcesem"_w);
  else
    x.log.Log("INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w);
  fileops::XferFile(x.fs, x.log, fileops::kMove, unpackDir + "\\" + x.c.Stem + ".bat",
                    x.c.InstDir + "\\" + x.c.Stem + ".bat");
  fileops::XferFile(x.fs, x.log, fileops::kDelete, x.c.PifName, "");
  fileops::CopyTree(x.fs, x.log, fileops::kDelete, x.c.StoreDir + "\\" + x.c.MainCode, "");
  x.log.SetControlsEnabled(true);
  x.log.Status(" zainstalowany "_w + x.c.InstDir);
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
  if (IsWindowsProgram(x.c.Prog))
    InstallWindowsProgram(x, installerPath);
  else
    InstallDosProgram(x, installerPath);
}

}  // namespace operations
