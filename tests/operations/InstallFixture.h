#pragma once
// The real window over temporary drives C (the installer store C:\Veks) and D (installations),
// with a clock whose waits are instant and stand-in installers that unpack a program tree into the
// working folder, as the self-extracting installers of the DOS programs do: the real DOS
// self-extractor run in DOSBox, or for fault cases a small shell script saved under the installer's
// name.

#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "main/ErrorReport.h"
#include "main/TFin.h"
#include "platform/text/Cp1250.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/Catalogue.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "selection/Sha256.h"
#include "support/DosInstaller.h"
#include "support/FakeClock.h"
#include "support/ClickLine.h"
#include "support/TempDrives.h"

namespace installtest {

using namespace platform::literals;

// The SHA-256 of bytes, lower-case hex, as the records beside installers and installations hold it.
inline std::string Sha256Of(const std::string& bytes) {
  selection::Sha256 hash;
  hash.Add(bytes.data(), bytes.size());
  return hash.HexDigest();
}

// Starts programs for real, and then waits (bounded) until the stand-in installer has ended, or
// until finishedWhen says so, so that what the operation finds after its instant waits does not
// depend on timing.
class FinishingShell : public platform::Shell {
 public:
  explicit FinishingShell(platform::PosixShell& inner) : inner_(inner) {}

  int Open(const std::string& file, const std::string& workDir) override {
    ++opened;
    openedFile = file;
    openedWorkDir = workDir;
    const int err = inner_.Open(file, workDir);
    if (err == 0) {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      auto done = [this] { return finishedWhen ? finishedWhen() : !inner_.Running(); };
      while (!(finished = done()) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return err;
  }
  void EndStarted() override {
    ++ended;
    inner_.EndStarted();
  }
  void EndUnseen() override { inner_.EndUnseen(); }
  bool Running() override { return inner_.Running(); }
  bool Preparing() override { return inner_.Preparing(); }
  std::string LastMessage() override { return inner_.LastMessage(); }

  int opened = 0;
  int ended = 0;
  bool finished = false;
  std::string openedFile, openedWorkDir;
  std::function<bool()> finishedWhen;

 private:
  platform::PosixShell& inner_;
};

// What a stand-in installer unpacks, and whether it writes the marker file that says it is done.
struct Unpacks {
  std::string prog;  // names the unpack folder
  std::string stem;  // the marker folder is "!" + stem + "!", the batch file stem + ".bat"
  std::string version = "1-20";
  bool marker = true;  // false: the script ends without it, the DOS installer runs on and never writes it
  bool dos = false;    // the real DOS self-extractor instead of a script (DOS programs only)
};

class InstallOnWindow : public ::testing::Test {
 protected:
  InstallOnWindow() {
    drives.MakeDirs("C:\\Veks");
    SetErrorReportHook([this](const QString& text) { errorReports.push_back(selection::FromQ(text)); });
  }
  ~InstallOnWindow() override { SetErrorReportHook({}); }

  // The shell script of a stand-in installer; its working folder is the store.
  std::string InstallerScript(const Unpacks& u) const {
    const std::string dir = "'" + u.prog + "'", program = "'" + u.prog + "/!" + u.stem + "!'";
    std::string s = "#!/bin/sh\n";
    s += "mkdir -p " + program + "/Helpy " + program + "/Wzory\n";
    s += "printf '%s' '" + u.prog + " " + u.version + "' > " + program + "/program.dat\n";
    s += "printf 'wzor' > " + program + "/Wzory/wzor.txt\n";
    s += "printf '@echo off\\r\\n' > " + dir + "/" + u.stem + ".bat\n";
    if (u.marker) s += "printf '' > " + program + "/Helpy/z.z\n";
    return s;
  }

  // Saves a stand-in installer in the store; answers its file name.
  std::string PutInstaller(const Unpacks& u) {
    const std::string name = u.prog + "-" + u.version + ".exe";
    if (u.dos)
      drives.WriteFile("C:\\Veks\\" + name, testsupport::DosInstallerBytes({u.prog, u.stem, u.version, u.marker}));
    else
      PutFile("C:\\Veks\\" + name, InstallerScript(u));
    return name;
  }

  void PutFile(const std::string& winPath, const std::string& bytes) {
    drives.WriteFile(winPath, bytes);
    std::filesystem::permissions(drives.HostOf(winPath), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }

  void OpenWindow() {
    fin = std::make_unique<TFin>(fs, clock, shell);
    fin->show();
  }

  // The operator's clicks: a catalogue item by its code, a disk by its letter, a line of a list
  // by the text it begins with, the execute button.
  void ChooseProgram(const std::string& code) {
    const auto& items = selection::CatalogueItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].compare(0, 3, code) == 0) return fin->Vxx->button(int(i))->click();
    FAIL() << "no catalogue item " << code;
  }
  void ChooseDisk(char letter) { fin->Dsk->button(letter - 'C')->click(); }
  void ChooseLine(QListWidget* list, const std::string& begin) {
    if (!testsupport::ClickLine(list, begin)) FAIL() << "no line " << begin;
  }
  void Execute() { fin->Go->click(); }

  // The whole road of one installation: program, disk D, installer, folder, "wykonaj".
  void Install(const std::string& code, const std::string& installer, const std::string& folder) {
    ChooseProgram(code);
    ChooseDisk('D');
    ChooseLine(fin->Prx, installer);
    ChooseLine(fin->Fol, folder);
    ASSERT_EQ(fin->choices().Installer, installer);
    ASSERT_EQ(fin->choices().InstDir, folder);
    Execute();
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (int i = 0; i < fin->Rap->count(); ++i) lines.push_back(selection::FromQ(fin->Rap->item(i)->text()));
    return lines;
  }
  // The log lines after the last heading that names the installation.
  std::vector<std::string> InstallLog() const {
    std::vector<std::string> lines = Log();
    for (std::size_t i = lines.size(); i-- > 0;)
      if (lines[i].rfind("  @@@   Instaluję   "_w, 0) == 0) return {lines.begin() + long(i), lines.end()};
    return {};
  }
  std::string StatusText() const { return selection::FromQ(fin->Status->text()); }

  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem posix{drives.Map()};
  platform::FaultyFileSystem fs{posix};
  testsupport::FakeClock clock;
  platform::PosixShell posixShell{posix, drives.Map()};
  FinishingShell shell{posixShell};
  std::unique_ptr<TFin> fin;
  std::vector<std::string> errorReports;
};

}  // namespace installtest
