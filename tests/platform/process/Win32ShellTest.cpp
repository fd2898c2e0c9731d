// Starting programs on Windows as the installer is started: a Windows program by CreateProcessW in
// its working folder, a DOS program in DOSBox for Windows (a stand-in that writes down what it was
// handed), each in a job that ends with the tool, so that nothing it started outlives the tool.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/files/Win32FileSystem.h"
#include "platform/process/Display.h"
#include "platform/process/Win32Shell.h"
#include "support/HelperProcess.h"
#include "support/Win32Programs.h"

using namespace platform;
using namespace testsupport;

namespace {

// A DOS program: an MZ header without a Windows header behind it.
const std::string kDosProgram = std::string("MZ") + std::string(62, '\0');

bool FolderExists(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring TempPath() {
  wchar_t buf[MAX_PATH + 1];
  return std::wstring(buf, GetTempPathW(MAX_PATH + 1, buf));
}

}  // namespace

class Win32ShellTest : public ::testing::Test {
 protected:
  Win32ShellTest() { folder_.MakeDir(L"Veks"); }

  // The stand-in as a Windows program in the store, and its record.
  std::string WindowsProgram() {
    folder_.CopyStandIn(L"Veks\\VGi-1-10.exe");
    return folder_.Tool(L"Veks\\VGi-1-10.exe");
  }
  // A DOS installer in the store, which the stand-in DOSBox "runs".
  std::string DosProgram() {
    folder_.Write(L"Veks\\VJC-1-20.exe", kDosProgram);
    return folder_.Tool(L"Veks\\VJC-1-20.exe");
  }

  Win32TempFolder folder_;
  const std::wstring log_ = folder_.Wide(L"record.txt");
  const std::wstring childLog_ = folder_.Wide(L"child.txt");
  const std::wstring endFile_ = folder_.Wide(L"koniec");
  Win32Env logEnv_{L"VOMAR_STANDIN_LOG", log_};
  Win32Env waitEnv_{L"VOMAR_STANDIN_WAIT", endFile_};
  Win32Env childEnv_{L"VOMAR_STANDIN_CHILD", nullptr};
  Win32Env sayEnv_{L"VOMAR_STANDIN_SAY", nullptr};
  Win32Env dosboxEnv_{L"VOMAR_DOSBOX", StandInProgram()};
  Win32FileSystem fs_;
  Win32Shell shell_{fs_};
};

TEST_F(Win32ShellTest, WindowsProgramStartsByItselfInItsWorkingFolder) {
  const std::string program = WindowsProgram();
  folder_.MakeDir(L"Praca");
  ASSERT_EQ(shell_.Open(program, folder_.Tool(L"Praca")), 0);
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record));
  EXPECT_EQ(record.cwd, folder_.Wide(L"Praca"));
  // As the shell's "open": the program's path alone, no command shell between.
  EXPECT_EQ(ArgvOf(record.line), std::vector<std::wstring>{folder_.Wide(L"Veks\\VGi-1-10.exe")});
  EXPECT_TRUE(shell_.Running());
  folder_.Write(L"koniec", "");
  ASSERT_TRUE(ReadRecord(log_, record, 20000, true));
  EXPECT_FALSE(ProcessRuns(record.pid, 5000));
  EXPECT_FALSE(shell_.Running());
}

TEST_F(Win32ShellTest, EndStartedEndsTheProgramAndWhatItStarted) {
  Win32Env child(L"VOMAR_STANDIN_CHILD", childLog_);
  ASSERT_EQ(shell_.Open(WindowsProgram(), folder_.Tool(L"Veks")), 0);
  StandInRecord program, grandchild;
  ASSERT_TRUE(ReadRecord(log_, program));
  ASSERT_TRUE(ReadRecord(childLog_, grandchild));
  ASSERT_TRUE(ProcessRuns(program.pid));
  ASSERT_TRUE(ProcessRuns(grandchild.pid));
  shell_.EndStarted();
  EXPECT_FALSE(ProcessRuns(program.pid, 5000));
  EXPECT_FALSE(ProcessRuns(grandchild.pid, 5000));
  EXPECT_FALSE(shell_.Running());
}

TEST_F(Win32ShellTest, EndUnseenLeavesWhatIsOnTheDesktop) {
  ASSERT_EQ(shell_.Open(WindowsProgram(), folder_.Tool(L"Veks")), 0);
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record));
  shell_.EndUnseen();
  // A program on a desktop the operator sees may wait for an answer; one nobody sees is ended.
  EXPECT_EQ(ProcessRuns(record.pid, 2000), HasDisplay());
  shell_.EndStarted();
  EXPECT_FALSE(ProcessRuns(record.pid, 5000));
}

TEST_F(Win32ShellTest, WhatCannotBeStartedAnswersAtOnce) {
  folder_.Write(L"opis.txt", "to nie jest program\r\n");
  folder_.Write(L"pusty.exe", "");
  folder_.Write(L"skrypt.exe", "#!/bin/sh\necho\n");
  folder_.MakeDir(L"folder");
  const std::string store = folder_.Tool(L"Veks");
  EXPECT_EQ(shell_.Open(folder_.Tool(L"opis.txt"), store), kBadExeFormat);
  EXPECT_EQ(shell_.Open(folder_.Tool(L"pusty.exe"), store), kBadExeFormat);
  EXPECT_EQ(shell_.Open(folder_.Tool(L"skrypt.exe"), store), kBadExeFormat);
  EXPECT_EQ(shell_.Open(folder_.Tool(L"folder"), store), kBadExeFormat);
  EXPECT_EQ(shell_.Open(folder_.Tool(L"nie-ma.exe"), store), kFileNotFound);
  EXPECT_EQ(shell_.Open(folder_.Tool(L"brak\\nie-ma.exe"), store), kPathNotFound);
  EXPECT_EQ(shell_.Open(WindowsProgram(), folder_.Tool(L"brak")), kPathNotFound);
  // Only a path on a drive: not a share, a device or a path relative to wherever the tool works.
  SetCurrentDirectoryW(folder_.path().c_str());
  EXPECT_EQ(shell_.Open("Veks\\VGi-1-10.exe", store), kPathNotFound);
  EXPECT_EQ(shell_.Open("\\\\serwer\\Veks\\VGi-1-10.exe", store), kPathNotFound);
  EXPECT_EQ(shell_.Open(WindowsProgram(), "Veks"), kPathNotFound);
  SetCurrentDirectoryW(TempPath().c_str());
  EXPECT_FALSE(shell_.Running());
}

TEST_F(Win32ShellTest, DosProgramRunsInDosBoxWithTheToolsSettingsAndItsLastMessage) {
  // DOSBox writes its messages in the machine's ANSI code page, which need not hold Polish letters.
  Win32Env say(L"VOMAR_STANDIN_SAY", L"Exit to error: brak pamieci");
  folder_.Write(L"koniec", "");
  ASSERT_EQ(shell_.Open(DosProgram(), folder_.Tool(L"Veks")), 0);
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record, 20000, true));
  // DOSBox runs in a run folder of its own, so that its own files stay out of the store.
  EXPECT_EQ(record.cwd.rfind(TempPath() + L"vomar-dos-", 0), 0u) << Utf8Of(record.cwd);
  const std::vector<std::wstring> argv = ArgvOf(record.line);
  ASSERT_EQ(argv.size(), 4u) << Utf8Of(record.line);
  EXPECT_EQ(argv[1], L"-conf");
  EXPECT_EQ(argv[3], L"-noconsole");
  ASSERT_EQ(record.confTexts.size(), 1u);
  const std::string& conf = record.confTexts[0];
  EXPECT_NE(conf.find("cycles=max\n"), std::string::npos);
  // Every drive at its own letter; the store, whose path has names longer than 8.3, by itself at a
  // free letter, and the installer by its full DOS path.
  EXPECT_NE(conf.find("mount c \"C:\\\"\n"), std::string::npos) << conf;
  const std::string store = Utf8Of(folder_.Wide(L"Veks"));
  const char y = FreeDosLetter();
  const std::string mount = std::string("mount ") + static_cast<char>(y - 'A' + 'a') + " \"" + store + "\"\n";
  EXPECT_NE(conf.find(mount + y + ":\ncd \\\n" + y + ":\\VJC-1-20.EXE\nexit\n"), std::string::npos) << conf;

  for (int i = 0; i < 250 && shell_.Running(); ++i) Sleep(20);
  EXPECT_FALSE(shell_.Running());
  EXPECT_EQ(shell_.LastMessage(), "Exit to error: brak pamieci");
  // The run's folder stays for the message until the next start, then goes.
  EXPECT_TRUE(FolderExists(record.cwd));
  ASSERT_EQ(shell_.Open(DosProgram(), folder_.Tool(L"Veks")), 0);
  EXPECT_FALSE(FolderExists(record.cwd));
}

TEST_F(Win32ShellTest, TheMachinesMessageOutlivesItsEnd) {
  Win32Env say(L"VOMAR_STANDIN_SAY", L"Drive C is mounted as local directory");
  ASSERT_EQ(shell_.Open(DosProgram(), folder_.Tool(L"Veks")), 0);
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record));
  // Told while the machine runs ...
  for (int i = 0; i < 250 && shell_.LastMessage().empty(); ++i) Sleep(20);
  EXPECT_EQ(shell_.LastMessage(), "Drive C is mounted as local directory");
  shell_.EndStarted();
  // ... and once it is ended and its run's folder gone.
  EXPECT_FALSE(ProcessRuns(record.pid, 5000));
  EXPECT_FALSE(FolderExists(record.cwd));
  EXPECT_EQ(shell_.LastMessage(), "Drive C is mounted as local directory");
}

TEST_F(Win32ShellTest, WithoutDosBoxADosProgramIsNotStarted) {
  Win32TempFolder empty;
  Win32Env none(L"VOMAR_DOSBOX", nullptr);
  Win32Env path(L"PATH", empty.path());
  Win32Env pf(L"ProgramFiles", empty.path()), pf86(L"ProgramFiles(x86)", empty.path()), w64(L"ProgramW6432", nullptr);
  EXPECT_EQ(shell_.Open(DosProgram(), folder_.Tool(L"Veks")), kExeMachineTypeMismatch);
  EXPECT_FALSE(shell_.Running());
}

// The tool killed while an installer, and what the installer started, still run: nothing of
// theirs runs on. Both the installer's start and the start command.
TEST_F(Win32ShellTest, NothingStartedOutlivesAKilledTool) {
  Win32Env child(L"VOMAR_STANDIN_CHILD", childLog_);
  const std::string program = Utf8Of(folder_.CopyStandIn(L"Veks\\VGi.exe"));
  for (const std::vector<std::string>& how :
       {std::vector<std::string>{"open", program, Utf8Of(folder_.Wide(L"Veks"))}, {"start", program}}) {
    DeleteFileW(log_.c_str());
    DeleteFileW(childLog_.c_str());
    HelperProcess tool(VOMAR_WIN32_TOOL, how);
    EXPECT_EQ(tool.Answer(), how[0] == "open" ? "0" : "start");
    StandInRecord record, grandchild;
    ASSERT_TRUE(ReadRecord(log_, record)) << how[0];
    ASSERT_TRUE(ReadRecord(childLog_, grandchild)) << how[0];
    EXPECT_TRUE(ProcessRuns(record.pid, 300));
    tool.Kill();
    EXPECT_FALSE(ProcessRuns(record.pid, 5000)) << how[0];
    EXPECT_FALSE(ProcessRuns(grandchild.pid, 5000)) << how[0];
  }
}

namespace {

uint64_t CreatedAt(HANDLE process) {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::wstring RunFolderName(DWORD pid, uint64_t created, unsigned n) {
  wchar_t name[80];
  std::swprintf(name, 80, L"vomar-dos-%lu-%llx-%u", static_cast<unsigned long>(pid),
                static_cast<unsigned long long>(created), n);
  return TempPath() + name;
}

}  // namespace

// A killed tool cannot remove its DOS run's folder; the next run removes it once that tool has
// ended, and only then.
TEST_F(Win32ShellTest, RunFoldersOfEndedToolsGoWithTheNextRun) {
  // A tool that has ended: the stand-in, run to its end.
  const std::wstring standIn = StandInProgram();
  std::wstring line = L"standin";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  folder_.Write(L"koniec", "");
  ASSERT_TRUE(CreateProcessW(standIn.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  WaitForSingleObject(pi.hProcess, 20000);
  const std::wstring ended = RunFolderName(pi.dwProcessId, CreatedAt(pi.hProcess), 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // This test's own process, which runs.
  const std::wstring running = RunFolderName(GetCurrentProcessId(), CreatedAt(GetCurrentProcess()), 999999);
  const std::wstring other = TempPath() + L"vomar-dos-cudzy";
  for (const std::wstring& f : {ended, running, other}) {
    ASSERT_TRUE(CreateDirectoryW(f.c_str(), nullptr)) << Utf8Of(f);
    CreateDirectoryW((f + L"\\program").c_str(), nullptr);
    HANDLE h = CreateFileW((f + L"\\dosbox.conf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    CloseHandle(h);
  }
  ASSERT_EQ(shell_.Open(DosProgram(), folder_.Tool(L"Veks")), 0);
  EXPECT_FALSE(FolderExists(ended));
  EXPECT_TRUE(FolderExists(running));
  EXPECT_TRUE(FolderExists(other));
  for (const std::wstring& f : {running, other}) {
    DeleteFileW((f + L"\\dosbox.conf").c_str());
    RemoveDirectoryW((f + L"\\program").c_str());
    RemoveDirectoryW(f.c_str());
  }
}
