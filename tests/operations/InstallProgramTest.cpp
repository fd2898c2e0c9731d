// Installing a program from the store, on the real window: the operator chooses program, disk,
// installer and folder and presses "wykonaj".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <ostream>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "platform/errors/Errors.h"
#include "support/CaseName.h"

using installtest::InstallOnWindow;
using installtest::Unpacks;
using namespace platform::literals;

namespace {

// Each wanted line appears in the log, in this order (other lines may lie between them).
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
  // `at` marks where the next search starts, so each wanted line must come after the previous
  // match. For example, wanted {A, B} passes against log {B, A, B}, finding A at index 1 and then
  // B at index 2, but fails against log {B, A}.
  auto at = log.begin();
  for (const std::string& line : wanted) {
    auto found = std::find(at, log.end(), line);
    // At the first wanted line not found, the whole log is printed through Cp1250ToUtf8 and the
    // check stops, so only one failure is reported.
    if (found == log.end()) {
      std::string shown;
      for (const auto& l : log) shown += platform::Cp1250ToUtf8(l) + "\n";
      ADD_FAILURE() << "missing, or out of order: [" << platform::Cp1250ToUtf8(line) << "]\nlog:\n" << shown;
      return;
    }
    // Moving past the match, not onto it, means a wanted line listed twice needs two separate
    // occurrences in the log.
    at = found + 1;
  }
}

// The log is exactly these lines: nothing missing, nothing added.
void ExpectLog(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
  // This is an exact comparison: the count, the order and the content of every line must match,
  // including the "  " spacer lines around alerts.
  if (log == wanted) return;
  std::string shown, want;
  // Each line is wrapped in brackets so that the leading and trailing spaces the log lines carry
  // show in the failure message.
  for (const auto& l : log) shown += "[" + platform::Cp1250ToUtf8(l) + "]\n";
  for (const auto& l : wanted) want += "[" + platform::Cp1250ToUtf8(l) + "]\n";
  ADD_FAILURE() << "log:\n" << shown << "wanted:\n" << want;
}

// rfind(begin, 0) returns 0 only when l starts with begin, so this is a prefix test. An empty
// prefix matches any line, and an empty log gives false.
bool HasLineStarting(const std::vector<std::string>& log, const std::string& begin) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(begin, 0) == 0; });
}

// Both outcome lines are built with the _w literal so they compare in the same encoding as the
// log.
const std::string kSuccess = "  instalacja zakończona sukcesem"_w;
const std::string kFailure = "  INSTALACJA ZAKOŃCZYŁA SIĘ NIEPOWODZENIEM"_w;

// ---- every program of the catalogue, each on its road ----

struct Road {
  const char* code;
  bool windows;
  const char* stem;    // of the marker folder and the batch file
  const char* folder;  // the default installation folder on D
};

// Only VGi and VQi take the Windows road. VGi shares stem GQ and its folder with VGQ.
const Road kRoads[] = {
    {"VNP", false, "NP", "D:\\Vomar\\VNP"}, {"VGL", false, "GL", "D:\\Vomar\\VGL"},
    {"VGQ", false, "GQ", "D:\\Vomar\\VGQ"}, {"VGi", true, "GQ", "D:\\Vomar\\VGQ"},
    {"VJC", false, "JC", "D:\\Vomar\\VJC"}, {"VDY", false, "DY", "D:\\Vomar\\VDY"},
    {"VDU", false, "DU", "D:\\Vomar\\VDU"}, {"VLM", false, "LM", "D:\\Vomar\\VLM"},
    {"VBN", false, "BN", "D:\\Vomar\\VBN"}, {"VQi", true, "QE", "D:\\Vomar\\VQE"},
};

// gtest calls this to print a parameter in failure messages, so a failing case shows only its
// code.
void PrintTo(const Road& r, std::ostream* os) { *os << r.code; }

// The fixture provides the window and the drives, shell, clock and fs members that the tests set
// and read. Each parameter is one Road.
class InstallEveryProgram : public InstallOnWindow, public ::testing::WithParamInterface<Road> {};

TEST_P(InstallEveryProgram, TakesItsRoadAndLeavesTheStoreClean) {
  const Road& r = GetParam();
  // The marker folder wraps the stem in exclamation marks; for example, stem "JC" gives "!JC!".
  const std::string code = r.code, folder = r.folder, marker = "!" + std::string(r.stem) + "!";
  // The installer has version "1-20" and a marker, and it is a DOS installer exactly when the road
  // is not Windows. PutInstaller returns its file name in C:\Veks.
  const std::string installer = PutInstaller({code, r.stem, "1-20", true, /*dos=*/!r.windows});
  // The bytes are read before the install so the test can later show that the store copy is
  // unchanged and, on the Windows road, that the installed copy is identical.
  const std::string installerBytes = drives.ReadFile("C:\\Veks\\" + installer);
  OpenWindow();
  Install(code, installer, folder);

  const std::vector<std::string> log = InstallLog();
  // The heading is the first line of the log. It pads the installer and the folder with three
  // spaces and wraps them in "@@@".
  const std::string heading = "  @@@   Instaluję   "_w + installer + "   w   " + folder + "   @@@";
  // On the Windows road the log shows two folder creations, parent first, since neither folder
  // exists yet. On the DOS road it shows one unpack-duration line.
  if (r.windows)
    ExpectLog(log, {heading, "  stworzyłem folder   D:\\Vomar"_w, "  stworzyłem folder   "_w + folder, kSuccess});
  else
    ExpectLog(log, {heading, "  rozpakowanie trwało 1 s"_w, kSuccess});
  // The version record lies at <folder>\<code>.wersja.
  const std::string record = folder + "\\" + code + ".wersja";
  // The version installed, beside the installation, with what it came from.
  const std::string text = drives.ReadFile(record);
  // Everything before "sha256" must match exactly: the code, version 1.20 (the installer name says
  // 1-20), the source, and the installer name, each line ending in CRLF.
  EXPECT_EQ(text.substr(0, text.find("sha256")), "program " + code + "\r\nwersja 1.20\r\nzrodlo nazwa\r\ninstalator " +
                                                    installer + "\r\n");
  // The hash line is searched for rather than placed. It must equal the SHA-256 of the bytes read
  // before the install.
  EXPECT_NE(text.find("\r\nsha256 " + installtest::Sha256Of(installerBytes) + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nnarzedzie Vomar-instalator "), std::string::npos) << text;
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\" + installer), installerBytes) << "the installer stays in the store";
  // On both roads no PIF file may be left in the store afterwards.
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\" + code + "-1-20.pif"));
  EXPECT_FALSE(fin->choices().Busy);
  EXPECT_TRUE(errorReports.empty());

  // On the Windows road nothing runs: there is no shell open, no wait pass, no unpack line and no
  // marker folder.
  if (r.windows) {
    EXPECT_EQ(drives.ReadFile(folder + "\\" + code + ".exe"), installerBytes);
    EXPECT_EQ(shell.opened, 0);
    EXPECT_EQ(clock.sleeps, 0u);
    EXPECT_FALSE(HasLineStarting(log, "  rozpakowanie"));
    EXPECT_FALSE(drives.PathExists(folder + "\\" + marker));
  } else {
    // The DOS installer is opened once, from the store with C:\Veks as its working directory, and
    // the shell must report that it ran to its end.
    EXPECT_EQ(shell.opened, 1);
    EXPECT_TRUE(shell.finished) << "the DOS machine ran the installer to its end";
    EXPECT_EQ(shell.openedFile, "C:\\Veks\\" + installer);
    EXPECT_EQ(shell.openedWorkDir, "C:\\Veks");
    // What the DOS installer unpacked, under the upper-case names DOS gives.
    EXPECT_EQ(drives.ReadFile(folder + "\\" + marker + "\\WERSJA.TXT"), code + " 1-20\r\n");
    EXPECT_EQ(drives.ReadFile(folder + "\\" + marker + "\\HELPY\\POMOC.TXT"), "pomoc programu " + code + "\r\n");
    EXPECT_TRUE(drives.PathExists(folder + "\\" + marker + "\\HELPY\\Z.Z"));
    // The batch file only changes into the marker folder. It is named by the stem, so VJC gets
    // JC.bat containing "cd !JC!".
    EXPECT_EQ(drives.ReadFile(folder + "\\" + r.stem + ".bat"), "@echo off\r\ncd " + marker + "\r\n");
    // The installer unpacks into C:\Veks\<code>, and that folder must be gone once its content has
    // moved.
    EXPECT_FALSE(drives.PathExists("C:\\Veks\\" + code)) << "the unpack folder is cleared";
    EXPECT_FALSE(drives.PathExists(folder + "\\" + code + ".exe"));
    EXPECT_EQ(StatusText(), " zainstalowany " + folder);
  }
}

// Each case is named by its code, for example
// Catalogue/InstallEveryProgram.TakesItsRoadAndLeavesTheStoreClean/VNP. All ten codes are
// distinct, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Catalogue, InstallEveryProgram, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.code); });

// ---- the Windows road ----

TEST_F(InstallOnWindow, WindowsProgramIntoMissingFoldersMakesThemOneByOne) {
  const std::string installer = PutInstaller({"VGi", "GQ", "2-01"});
  OpenWindow();
  Install("VGi", installer, "D:\\Vomar\\VGQ");
  // The folders are made parent first: D:\Vomar before D:\Vomar\VGQ.
  ExpectInOrder(InstallLog(), {"  stworzyłem folder   D:\\Vomar"_w, "  stworzyłem folder   D:\\Vomar\\VGQ"_w, kSuccess});

  // Once both folders exist, a second installation makes none.
  Execute();
  const std::vector<std::string> again = InstallLog();
  // The first run's log had "stworzyłem" lines, so passing here shows that InstallLog holds only
  // the latest run.
  EXPECT_FALSE(HasLineStarting(again, "  stworzyłem"_w));
  ExpectInOrder(again, {kSuccess});
}

TEST_F(InstallOnWindow, WindowsProgramWhoseCopyFailsReportsTheFailure) {
  const std::string installer = PutInstaller({"VQi", "QE"});
  // Opening the destination .exe fails, so the copy cannot start. The status line then names that
  // file.
  fs.Fail(platform::FsCall::Open, "D:\\Vomar\\VQE\\VQi.exe", platform::kAccessDenied);
  OpenWindow();
  Install("VQi", installer, "D:\\Vomar\\VQE");
  const std::vector<std::string> log = InstallLog();
  ExpectInOrder(log, {kFailure});
  EXPECT_FALSE(HasLineStarting(log, kSuccess));
  EXPECT_EQ(StatusText(), " nie mogę założyć D:\\Vomar\\VQE\\VQi.exe"_w);
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VQE\\VQi.exe"));
}

// ---- the DOS road ----

TEST_F(InstallOnWindow, InstallerFinishingInTheFifthPassIsWaitedFor) {
  // An installer that runs on; the marker comes in the fifth pass.
  PutFile("C:\\Veks\\VJC-1-20.exe", "#!/bin/sh\nexec sleep 60\n");
  const std::string installer = "VJC-1-20.exe";
  // The shell counts the installer as finished at once, yet the wait still runs until the marker
  // appears in pass 5.
  shell.finishedWhen = [] { return true; };
  std::string pifDuringWait;
  // onSleep fires on each wait pass with its number. Pass 1 captures the PIF while the installer
  // runs, and pass 5 writes the marker file Helpy\z.z into the unpack folder.
  clock.onSleep = [&](unsigned pass) {
    if (pass == 1) pifDuringWait = drives.ReadFile("C:\\Veks\\VJC-1-20.pif");
    if (pass == 5) drives.WriteFile("C:\\Veks\\VJC\\!JC!\\Helpy\\z.z", "");
  };
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  ExpectInOrder(InstallLog(), {"  rozpakowanie trwało 5 s"_w, kSuccess});
  EXPECT_EQ(clock.sleeps, 5u);
  // Each pass sleeps 999 ms, so five passes total 4995 ms while the log reports 5 s.
  EXPECT_EQ(clock.sleptMs, 5u * 999u);
  // The PIF file lay beside the installer while it ran, and is gone afterwards.
  ASSERT_EQ(pifDuringWait.size(), 967u);
  // Bytes 2 to 31 hold the installer name without its extension, padded with spaces to 30
  // characters. Bytes 36 to 55 hold its full path in upper case.
  EXPECT_EQ(pifDuringWait.substr(2, 30), "VJC-1-20" + std::string(22, ' '));
  EXPECT_EQ(pifDuringWait.substr(36, 20), "C:\\VEKS\\VJC-1-20.EXE");
  // PifName stays in the choices even though the file itself is deleted.
  EXPECT_EQ(fin->choices().PifName, "C:\\Veks\\VJC-1-20.pif");
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\!JC!\\Helpy\\z.z"));
}

TEST_F(InstallOnWindow, InstallerThatNeverFinishesLeavesTheInstallationAloneAndIsEnded) {
  // An earlier installation and its batch file are laid down first to show that a failed install
  // leaves both untouched.
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
  drives.WriteFile("D:\\Vomar\\VJC\\JC.bat", "stary");
  // A real DOS installer that unpacks all but the marker and then runs on, to write LATE.TXT
  // about three seconds later; the waits are instant once it has unpacked.
  const std::string installer = PutInstaller({"VJC", "JC", "1-20", /*marker=*/false, /*dos=*/true});
  // The shell reports finished only once JC.BAT exists in the unpack folder, which the installer
  // writes before running on.
  shell.finishedWhen = [this] { return drives.PathExists("C:\\Veks\\VJC\\JC.BAT"); };
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  // The wait gives up after 30 passes. The alert is framed by two "  " lines and followed by the
  // failure line.
  ExpectLog(InstallLog(), {"  @@@   Instaluję   VJC-1-20.exe   w   D:\\Vomar\\VJC   @@@"_w,
                           "  rozpakowanie trwało 30 s"_w, "  ",
                           "  >>> instalator nie rozpakował programu w ciągu 30 s <<<"_w, "  ", kFailure});
  EXPECT_EQ(shell.ended, 1) << "the DOS machine is ended when the wait gives up";
  EXPECT_FALSE(posixShell.Running());
  // A real five-second sleep outlasts the roughly three seconds after which the installer would
  // write LATE.TXT, so the file's absence shows the process was stopped.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\LATE.TXT")) << "nothing writes into the store after the failure";
  EXPECT_EQ(clock.sleeps, 30u);
  // The old files keep their content and no set-aside copy exists, since the failed run never
  // reached the move.
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-07");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\JC.bat"), "stary");
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\!JC!-aa"));
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
  EXPECT_EQ(StatusText(), " nie zainstalowany D:\\Vomar\\VJC");
  EXPECT_FALSE(fin->choices().Busy);

  // The next attempt, with an installer that works, clears the half-unpacked folder first.
  ASSERT_TRUE(drives.PathExists("C:\\Veks\\VJC\\JC.BAT"));
  // This rewrites the installer as one that unpacks the marker. Clearing finishedWhen stops the
  // JC.BAT condition from deciding when the shell is finished.
  PutInstaller({"VJC", "JC", "1-20", true, /*dos=*/true});
  shell.finishedWhen = nullptr;
  Execute();
  // The half-unpacked C:\Veks\VJC is cleared, the old !JC! is set aside as !JC!-aa, and the new
  // version takes its place.
  ExpectLog(InstallLog(), {"  @@@   Instaluję   VJC-1-20.exe   w   D:\\Vomar\\VJC   @@@"_w, "  rozpakowanie trwało 1 s"_w,
                           "  poprzednia wersja przeniesiona do   D:\\Vomar\\VJC\\!JC!-aa"_w, kSuccess});
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\WERSJA.TXT"), "VJC 1-20\r\n");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\JC.bat"), "@echo off\r\ncd !JC!\r\n");
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC"));
}

// An installer that ends without unpacking is told at once, with why, and the wait ends: nothing
// more can come from it.
TEST_F(InstallOnWindow, InstallerThatEndsWithoutUnpackingIsToldAtOnce) {
  // Each case is an installer ending without unpacking: either its own bytes are broken, or it is
  // given a display the machine cannot open.
  struct Case {
    const char* label;
    const char* display;  // the machine cannot open this one
    bool brokenInstaller;  // the installer's own error: it cannot read what it should unpack
    const char* said;      // in the machine's last message, or nullptr
  };
  // DISPLAY is saved and restored around each install so later code sees the original value; if it
  // was unset, it stays unset.
  const char* kept = std::getenv("DISPLAY");
  const std::string saved = kept ? kept : "";
  OpenWindow();
  for (const Case& c : {Case{"installer_error", nullptr, true, nullptr},
                        Case{"display_it_cannot_open", ":97", false, "video"}}) {
    SCOPED_TRACE(c.label);
    std::string bytes = testsupport::DosInstallerBytes({"VJC", "JC", "1-20"});
    // Only the last byte changes, so the file keeps its size and name.
    if (c.brokenInstaller) bytes.back() = 'Y';
    drives.WriteFile("C:\\Veks\\VJC-1-20.exe", bytes);
    if (c.display) setenv("DISPLAY", c.display, 1); else unsetenv("DISPLAY");
    const unsigned sleepsBefore = clock.sleeps;
    Install("VJC", "VJC-1-20.exe", "D:\\Vomar\\VJC");
    if (kept) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");

    const std::vector<std::string> log = InstallLog();
    // The six lines are the heading, the unpack line, a spacer, the alert, a spacer and the
    // failure line.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "  rozpakowanie trwało 2 s"_w);
    const std::string alert = "  >>> instalator nie rozpakował programu w ciągu 2 s: zakończył pracę bez rozpakowania"_w;
    // Only the alert's prefix is fixed, since a last machine message may follow it.
    EXPECT_EQ(log[3].substr(0, alert.size()), alert) << platform::Cp1250ToUtf8(log[3]);
    if (c.said) {
      EXPECT_NE(log[3].find(" (ostatni komunikat: "), std::string::npos) << platform::Cp1250ToUtf8(log[3]);
      EXPECT_NE(log[3].find(c.said), std::string::npos) << platform::Cp1250ToUtf8(log[3]);
    }
    EXPECT_EQ(log[5], kFailure);
    // The clock is shared across the loop, so each case's passes are counted from the value taken
    // before it.
    EXPECT_EQ(clock.sleeps - sleepsBefore, 2u);
    EXPECT_EQ(StatusText(), " nie zainstalowany D:\\Vomar\\VJC");
  }
}

// However the install ends, a machine nobody can see does not run on after it.
TEST_F(InstallOnWindow, UnseenMachineEndsWithItsInstall) {
  const char* kept = std::getenv("DISPLAY");
  const std::string saved = kept ? kept : "";
  // With DISPLAY unset the machine runs unseen, so it must be ended whichever way the install
  // ends.
  unsetenv("DISPLAY");
  // Unpacks, then waits for a key that never comes.
  drives.WriteFile("C:\\Veks\\VJC-1-20.exe",
                   testsupport::DosInstallerBytes({.code = "VJC", .stem = "JC", .version = "1-20", .waitsForKey = true}));
  // The shell reports finished once the unpacked marker exists, while the installer still waits
  // for a key.
  shell.finishedWhen = [this] { return drives.PathExists("C:\\Veks\\VJC\\!JC!\\HELPY\\Z.Z"); };
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", "D:\\Vomar\\VJC");
  EXPECT_TRUE(shell.finished);
  ExpectLog(InstallLog(), {"  @@@   Instaluję   VJC-1-20.exe   w   D:\\Vomar\\VJC   @@@"_w, "  rozpakowanie trwało 1 s"_w,
                           kSuccess});
  EXPECT_FALSE(posixShell.Running()) << "ended when its install succeeded";

  // The general error report ends the install in the middle of the move.
  fs.Fail(platform::FsCall::Close, "D:\\Vomar\\VJC\\!JC!\\", platform::kDiskFull);
  Execute();
  EXPECT_EQ(errorReports.size(), 1u);
  EXPECT_FALSE(posixShell.Running()) << "ended when the error report ended its install";
  if (kept) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(InstallOnWindow, InstallerThatCannotStartStopsBeforeTheWait) {
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
  PutFile("C:\\Veks\\VJC-1-20.exe", "");  // no program, for DOS runs any bytes as a .COM image
  OpenWindow();
  Install("VJC", "VJC-1-20.exe", "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  // The alert carries error 193 with its ErrorText, and no wait pass follows.
  ExpectInOrder(log, {"  >>> nie mogę uruchomić   C:\\Veks\\VJC-1-20.exe   (193 "_w + platform::ErrorText(193) + ") <<<"});
  EXPECT_FALSE(HasLineStarting(log, "  rozpakowanie"));
  EXPECT_FALSE(HasLineStarting(log, kSuccess));
  // The failed start still counts as one open. The PIF is removed, and the old installation is
  // neither touched nor set aside.
  EXPECT_EQ(shell.opened, 1);
  EXPECT_EQ(clock.sleeps, 0u);
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-07");
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\!JC!-aa"));
  EXPECT_FALSE(fin->choices().Busy);
}

TEST_F(InstallOnWindow, LeftoverUnpackFolderIsRemovedBeforeTheInstallerRuns) {
  drives.WriteFile("C:\\Veks\\VJC\\!JC!\\stary.dat", "z poprzedniej próby");
  drives.WriteFile("C:\\Veks\\VJC\\inne\\x.txt", "x");
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");
  ExpectInOrder(InstallLog(), {kSuccess});
  // stary.dat does not reach the installation, so the leftover folder was cleared before the
  // installer ran.
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\!JC!\\stary.dat"));
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\!JC!\\program.dat"));
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC"));
}

TEST_F(InstallOnWindow, LockedLeftoverUnpackFolderStopsAndKeepsThePif) {
  drives.WriteFile("C:\\Veks\\VJC\\!JC!\\stary.dat", "w użyciu");
  const std::string installer = PutInstaller({"VJC", "JC"});
  fs.Fail(platform::FsCall::Erase, "C:\\Veks\\VJC\\", platform::kSharingViolation);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  // The last log line names the locked folder and the file that could not be erased. The installer
  // never starts, the PIF written earlier stays, and nothing is made on D.
  EXPECT_EQ(log.back(), "  zablokowany C:\\Veks\\VJC   - nie mogę skasować C:\\Veks\\VJC\\!JC!\\stary.dat"_w);
  EXPECT_EQ(shell.opened, 0);
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC-1-20.pif").size(), 967u);
  EXPECT_TRUE(drives.PathExists("C:\\Veks\\VJC\\!JC!\\stary.dat"));
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC"));
  EXPECT_FALSE(fin->choices().Busy);
}

TEST_F(InstallOnWindow, InstallationFolderWithoutAccessStopsWithAnAlert) {
  const std::string installer = PutInstaller({"VJC", "JC"});
  fs.Fail(platform::FsCall::MakeDir, "!--!--!", platform::kAccessDenied);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  // The access alert is expected as the second-to-last log line.
  EXPECT_EQ(log[log.size() - 2], "  >>> brak praw dostępu do   D:\\Vomar\\VJC <<<"_w);
  EXPECT_EQ(shell.opened, 0);
  EXPECT_TRUE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
}

TEST_F(InstallOnWindow, EarlierProgramFolderIsSetAsideAndNamedInTheLog) {
  // The earlier installation includes its marker file, so the disk scan finds it.
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\Helpy\\z.z", "");
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindow();
  // The earlier installation is what the disk scan finds and offers.
  Install("VJC", installer, "D:\\Vomar\\VJC");

  // The unpack completes first, then the old marker folder moves to the first set-aside name
  // "!JC!-aa", and only then comes success.
  ExpectInOrder(InstallLog(), {"  rozpakowanie trwało 1 s"_w,
                               "  poprzednia wersja przeniesiona do   D:\\Vomar\\VJC\\!JC!-aa"_w, kSuccess});
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!-aa\\program.dat"), "VJC 1-07");
  EXPECT_EQ(drives.ReadFile("D:\\Vomar\\VJC\\!JC!\\program.dat"), "VJC 1-20");
}

TEST_F(InstallOnWindow, InstallerNameTooLongForThePifIsRefused) {
  // The name is "VJC-" (4) plus "1-20-" (5) plus 22 x's plus ".exe" (4), which is 35 characters.
  const std::string installer = PutInstaller({"VJC", "JC", "1-20-" + std::string(22, 'x')});
  ASSERT_EQ(installer.size(), 35u);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  const std::vector<std::string> log = InstallLog();
  ExpectInOrder(log, {"  >>> nazwa lub ścieżka instalatora nie mieści się w pliku PIF   C:\\Veks\\"_w + installer + " <<<"});
  EXPECT_FALSE(HasLineStarting(log, kSuccess));
  EXPECT_EQ(shell.opened, 0);
  // The PIF name swaps "exe" for "pif". It is never written, and no folder is made on D.
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\" + installer.substr(0, installer.size() - 3) + "pif"));
  EXPECT_FALSE(drives.PathExists("D:\\Vomar"));
}

TEST_F(InstallOnWindow, FailureToWriteThePifEndsTheOperationWithTheErrorReport) {
  const std::string installer = PutInstaller({"VJC", "JC"});
  // Any write to a path matching ".pif" fails with disk full, so the general error report ends the
  // operation.
  fs.Fail(platform::FsCall::Write, ".pif", platform::kDiskFull);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  ASSERT_EQ(errorReports.size(), 1u);
  EXPECT_NE(errorReports[0].find("112"), std::string::npos) << platform::Cp1250ToUtf8(errorReports[0]);
  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  // The last log line is still the heading, so no later step logged anything.
  EXPECT_EQ(log.back().rfind("  @@@   Instaluję"_w, 0), 0u) << "no step after the heading logged anything";
  EXPECT_EQ(shell.opened, 0);
  EXPECT_EQ(fin->choices().PifName, "C:\\Veks\\VJC-1-20.pif");
}

TEST_F(InstallOnWindow, EarlierProgramThatCannotBeSetAsideIsNotMixedWithTheNewOne) {
  drives.WriteFile("D:\\Vomar\\VJC\\!JC!\\program.dat", "VJC 1-07");
  // Every set-aside name is taken.
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) drives.MakeDirs(std::string("D:\\Vomar\\VJC\\!JC!-") + a + b);
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  ExpectLog(InstallLog(), {"  @@@   Instaluję   VJC-1-20.exe   w   D:\\Vomar\\VJC   @@@"_w, "  rozpakowanie trwało 1 s"_w, "  ",
                           "  >>> nie mogę odsunąć poprzedniej wersji   D:\\Vomar\\VJC\\!JC! <<<"_w, "  ", kFailure});
  // The old folder holds only its own file and no batch file is written, so the versions are not
  // mixed.
  EXPECT_EQ(drives.Snapshot("D:\\Vomar\\VJC\\!JC!"), (testsupport::Tree{{"program.dat", "VJC 1-07"}}));
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\JC.bat"));
  // The unpacked program waits in the store for the next attempt; the PIF file is gone.
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC\\!JC!\\program.dat"), "VJC 1-20");
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
  EXPECT_EQ(StatusText(), " nie zainstalowany D:\\Vomar\\VJC");
  EXPECT_FALSE(fin->choices().Busy);
}

// ---- refusals before anything is done ----

TEST_F(InstallOnWindow, MissingInstallerOrFolderOnlyPrompts) {
  OpenWindow();
  ChooseProgram("VJC");  // the store holds no installer of VJC; no disk is chosen either
  // No installer exists and no disk is chosen, so Execute only prompts.
  Execute();
  EXPECT_EQ(Log().back(), "  ###   wybierz wersję   VJC   do zainstalowania   ###"_w);

  PutInstaller({"VJC", "JC"});
  fin->Pr->click();  // lists the installer, the only one, and takes it
  ASSERT_EQ(fin->choices().Installer, "VJC-1-20.exe");
  Execute();
  EXPECT_EQ(Log().back(), "  ###   wybierz folder z zainstalowanym programem   ###"_w);
  // The prompts go to Log, not to the install log, which stays empty.
  EXPECT_TRUE(InstallLog().empty());
  EXPECT_EQ(shell.opened, 0);
  EXPECT_FALSE(fin->choices().Busy);
}

// Each parameter is the unpack folder itself, a subfolder of it, or the same path in other letter
// case.
class FolderInTheUnpackFolder : public InstallOnWindow, public ::testing::WithParamInterface<const char*> {};

// A half-unpacked program in the store is found by discovery like an installation; installing
// into it would clear it and then report an empty installation as a success.
TEST_P(FolderInTheUnpackFolder, IsRefusedBeforeAnythingIsDone) {
  drives.WriteFile("C:\\Veks\\VJC\\!JC!\\program.dat", "po przerwanej próbie");
  const std::string installer = PutInstaller({"VJC", "JC"});
  const std::string folder = GetParam();
  OpenWindow();
  ChooseProgram("VJC");
  ChooseDisk('C');
  // The folder is added as a line with a leading space, like the window's own lines, and then
  // chosen from the list.
  fin->Fol->addItem(selection::ToQ(" " + folder));
  ChooseLine(fin->Fol, folder);
  ChooseLine(fin->Prx, installer);
  ASSERT_EQ(fin->choices().InstDir, folder);
  Execute();

  // The refusal comes right after the heading: no PIF is written, nothing runs, and the
  // half-unpacked program keeps its content.
  ExpectLog(InstallLog(), {"  @@@   Instaluję   VJC-1-20.exe   w   "_w + folder + "   @@@", "  ",
                           "  >>> folder instalacji leży w folderze rozpakowania instalatora   "_w + folder + " <<<", "  "});
  EXPECT_EQ(shell.opened, 0);
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-1-20.pif"));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC\\!JC!\\program.dat"), "po przerwanej próbie");
  EXPECT_FALSE(fin->choices().Busy);
}

// "C:\VEKS\vjc" differs from the unpack folder only in letter case and is still refused.
INSTANTIATE_TEST_SUITE_P(Folders, FolderInTheUnpackFolder,
                         ::testing::Values("C:\\Veks\\VJC", "C:\\Veks\\VJC\\Stary", "C:\\VEKS\\vjc"),
                         [](const auto& info) { return testsupport::CaseName(info.param); });

// VJC2 starts with the text "C:\Veks\VJC" yet is accepted, so the refusal does not rest on a plain
// string prefix.
TEST_F(InstallOnWindow, FolderBesideTheUnpackFolderIsNotRefused) {
  const std::string installer = PutInstaller({"VJC", "JC"});
  OpenWindow();
  ChooseProgram("VJC");
  ChooseDisk('C');
  fin->Fol->addItem(selection::ToQ(" C:\\Veks\\VJC2"));
  ChooseLine(fin->Fol, "C:\\Veks\\VJC2");
  ChooseLine(fin->Prx, installer);
  Execute();
  ExpectInOrder(InstallLog(), {"  rozpakowanie trwało 1 s"_w, kSuccess});
  EXPECT_TRUE(drives.PathExists("C:\\Veks\\VJC2\\!JC!\\Helpy\\z.z"));
}

// Each parameter leaves the store through a parent step, a subfolder, a drive, or a drive with a
// parent step.
class ClimbingInstallerName : public InstallOnWindow, public ::testing::WithParamInterface<const char*> {};

// A name read from a list line must name a file of the store itself, never one elsewhere.
TEST_P(ClimbingInstallerName, IsRefused) {
  // Real files lie at the targets, so a name that escaped would find something to copy or run.
  drives.WriteFile("C:\\poufne.exe", "cudzy plik");
  drives.WriteFile("C:\\Veks\\sub\\VGi.exe", "cudzy plik");
  const std::string name = GetParam();
  OpenWindow();
  ChooseProgram("VGi");
  ChooseDisk('D');
  // Size and date text follow the name on the line, and the choice keeps only the bare name.
  fin->Prx->addItem(selection::ToQ(" " + name + "   10 B   24-06-15 10:30"));
  ChooseLine(fin->Prx, name);
  ASSERT_EQ(fin->choices().Installer, name);
  Execute();

  ExpectInOrder(InstallLog(), {"  >>> niedozwolona nazwa instalatora   "_w + name + " <<<"});
  // The refusal comes before any folder is made on D or anything is opened.
  EXPECT_FALSE(drives.PathExists("D:\\Vomar"));
  EXPECT_EQ(shell.opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, ClimbingInstallerName,
                         ::testing::Values("..\\poufne.exe", "sub\\VGi.exe", "../poufne.exe", "C:\\poufne.exe",
                                           "C:..\\poufne.exe"),
                         [](const auto& info) { return testsupport::CaseName(info.param); });

}  // namespace
