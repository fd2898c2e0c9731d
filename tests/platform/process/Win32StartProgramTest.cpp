// The start command on Windows: an installed batch file in DOSBox for Windows (a stand-in that
// writes down what it was handed) with the Polish keyboard and the office's own settings, a
// Windows program by itself, each waited for; what cannot be started answers at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "platform/errors/Errors.h"
#include "platform/files/Win32FileSystem.h"
#include "platform/process/StartProgram.h"
#include "support/Win32Programs.h"

using namespace platform;
using namespace testsupport;

class Win32StartProgramTest : public ::testing::Test {
 protected:
  Win32StartProgramTest() {
    for (const wchar_t* f : {L"Vomar", L"Vomar\\VJC", L"appdata"}) folder_.MakeDir(f);
    settings_.dosBefore = {"keyb pl 852"};
    settings_.dosSettingsFile = OfficeDosSettings();
  }
  int Start(const std::wstring& file) { return StartAndWait(fs_, folder_.Tool(file), settings_, report_); }

  Win32TempFolder folder_;
  const std::wstring log_ = folder_.Wide(L"record.txt");
  Win32Env logEnv_{L"VOMAR_STANDIN_LOG", log_};
  Win32Env waitEnv_{L"VOMAR_STANDIN_WAIT", nullptr};
  Win32Env childEnv_{L"VOMAR_STANDIN_CHILD", nullptr};
  Win32Env dosboxEnv_{L"VOMAR_DOSBOX", StandInProgram()};
  Win32Env appData_{L"APPDATA", folder_.Wide(L"appdata")};
  Win32FileSystem fs_;
  StartSettings settings_;
  StartReport report_;
};

TEST_F(Win32StartProgramTest, TheOfficesSettingsLieInItsApplicationData) {
  EXPECT_EQ(OfficeDosSettings(), Utf8Of(folder_.Wide(L"appdata\\vomar-instalator\\dosbox.conf")));
}

TEST_F(Win32StartProgramTest, BatchFileRunsInDosBoxInItsFolderWithThePolishKeyboard) {
  folder_.Write(L"Vomar\\VJC\\JC.bat", "@echo off\r\nVJA.EXE\r\n");
  ASSERT_EQ(Start(L"Vomar\\VJC\\JC.bat"), 0);
  EXPECT_EQ(static_cast<int>(report_.kind), static_cast<int>(ProgramKind::kDos));
  // The call returns once the machine has ended, its run's folder gone.
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record, 0, true));
  EXPECT_EQ(GetFileAttributesW(record.cwd.c_str()), INVALID_FILE_ATTRIBUTES);
  // No settings of the office's: the tool's alone.
  ASSERT_EQ(record.confTexts.size(), 1u);
  const std::string& conf = record.confTexts[0];
  // The installation's folder has a name longer than 8.3 on the way (the test's folder), so it is
  // mounted by itself.
  const std::string y(1, FreeDosLetter());
  const std::string tail = y + ":\ncd \\\nkeyb pl 852\ncall " + y + ":\\JC.BAT\nexit\n";
  EXPECT_EQ(conf.compare(conf.size() - tail.size(), tail.size(), tail), 0) << conf;
}

TEST_F(Win32StartProgramTest, TheOfficesOwnSettingsAreReadAfterTheTools) {
  folder_.MakeDir(L"appdata\\vomar-instalator");
  folder_.Write(L"appdata\\vomar-instalator\\dosbox.conf", "[cpu]\r\ncycles=20000\r\n");
  folder_.Write(L"Vomar\\VJC\\JC.bat", "@echo off\r\n");
  ASSERT_EQ(Start(L"Vomar\\VJC\\JC.bat"), 0);
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record, 0, true));
  ASSERT_EQ(record.confs.size(), 2u);
  EXPECT_EQ(record.confs[1], folder_.Wide(L"appdata\\vomar-instalator\\dosbox.conf"));
  EXPECT_EQ(record.confTexts[1], "[cpu]\r\ncycles=20000\r\n");
}

TEST_F(Win32StartProgramTest, WindowsProgramRunsInItsFolderAndIsWaitedFor) {
  folder_.CopyStandIn(L"Vomar\\VJC\\VGi.exe");
  Win32Env wait(L"VOMAR_STANDIN_WAIT", folder_.Wide(L"koniec"));
  std::thread ender([this] {
    StandInRecord record;
    ReadRecord(log_, record);
    Sleep(300);
    folder_.Write(L"koniec", "");
  });
  const int err = Start(L"Vomar\\VJC\\VGi.exe");
  ender.join();
  ASSERT_EQ(err, 0);
  EXPECT_EQ(static_cast<int>(report_.kind), static_cast<int>(ProgramKind::kWindows));
  StandInRecord record;
  ASSERT_TRUE(ReadRecord(log_, record, 0, true));
  EXPECT_EQ(record.cwd, folder_.Wide(L"Vomar\\VJC"));
  EXPECT_FALSE(ProcessRuns(record.pid));
}

TEST_F(Win32StartProgramTest, WhatCannotBeStartedAnswersAtOnce) {
  folder_.Write(L"Vomar\\VJC\\opis.txt", "to nie jest program\r\n");
  folder_.Write(L"Vomar\\VJC\\JC.bat", "@echo off\r\n");
  EXPECT_EQ(Start(L"Vomar\\VJC\\nie-ma.bat"), kFileNotFound);
  EXPECT_EQ(Start(L"Vomar\\brak\\JC.bat"), kPathNotFound);
  EXPECT_EQ(Start(L"Vomar\\VJC\\opis.txt"), kBadExeFormat);
  Win32TempFolder empty;
  Win32Env none(L"VOMAR_DOSBOX", nullptr);
  Win32Env path(L"PATH", empty.path());
  Win32Env pf(L"ProgramFiles", empty.path()), pf86(L"ProgramFiles(x86)", empty.path()), w64(L"ProgramW6432", nullptr);
  EXPECT_EQ(Start(L"Vomar\\VJC\\JC.bat"), kExeMachineTypeMismatch);
  EXPECT_EQ(static_cast<int>(report_.kind), static_cast<int>(ProgramKind::kDos));
}
