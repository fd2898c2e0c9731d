// DOSBox for Windows: where it is found, how a path is handed to a program of the narrow API, and
// which run folders of tools that have ended a new run removes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/errors/Errors.h"
#include "platform/process/Win32DosBox.h"
#include "support/Win32Programs.h"

using namespace platform;
using namespace testsupport;

class Win32DosBoxTest : public ::testing::Test {
 protected:
  // The program folders hold nothing, and PATH only a folder of the test's own.
  Win32DosBoxTest() {
    folder_.MakeDir(L"bin");
    folder_.MakeDir(L"pf");
    folder_.MakeDir(L"pf86");
  }
  Win32TempFolder folder_;
  Win32Env named_{L"VOMAR_DOSBOX", nullptr};
  Win32Env path_{L"PATH", folder_.Wide(L"bin")};
  Win32Env pf_{L"ProgramFiles", folder_.Wide(L"pf")};
  Win32Env pf86_{L"ProgramFiles(x86)", folder_.Wide(L"pf86")};
  Win32Env w64_{L"ProgramW6432", nullptr};
};

TEST_F(Win32DosBoxTest, FoundWhereItsInstallersPutItTheNewestFirst) {
  EXPECT_EQ(FindDosBox(), "");
  for (const wchar_t* version : {L"pf86\\DOSBox-0.74-2", L"pf86\\DOSBox-0.74-3", L"pf86\\DOSBox Staging", L"pf\\DOSBox-0.73"}) {
    folder_.MakeDir(version);
    folder_.CopyStandIn(std::wstring(version) + L"\\DOSBox.exe");
  }
  folder_.MakeDir(L"pf86\\DOSBox-0.75");  // a folder without the program
  EXPECT_EQ(FindDosBox(), Utf8Of(folder_.Wide(L"pf86\\DOSBox-0.74-3\\DOSBox.exe")));
}

TEST_F(Win32DosBoxTest, PathBeforeTheProgramFoldersAndTheVariableBeforeBoth) {
  folder_.MakeDir(L"pf86\\DOSBox-0.74-3");
  folder_.CopyStandIn(L"pf86\\DOSBox-0.74-3\\DOSBox.exe");
  folder_.CopyStandIn(L"bin\\dosbox.exe");
  EXPECT_EQ(FindDosBox(), Utf8Of(folder_.Wide(L"bin\\dosbox.exe")));
  folder_.CopyStandIn(L"bin\\dosbox-x.exe");
  {
    Win32Env byName(L"VOMAR_DOSBOX", L"dosbox-x");
    EXPECT_EQ(FindDosBox(), Utf8Of(folder_.Wide(L"bin\\dosbox-x.exe")));
  }
  {
    Win32Env byPath(L"VOMAR_DOSBOX", folder_.Wide(L"pf86\\DOSBox-0.74-3\\DOSBox.exe"));
    EXPECT_EQ(FindDosBox(), Utf8Of(folder_.Wide(L"pf86\\DOSBox-0.74-3\\DOSBox.exe")));
  }
  // A named program that is not there is not replaced by another.
  Win32Env missing(L"VOMAR_DOSBOX", folder_.Wide(L"nie-ma\\DOSBox.exe"));
  EXPECT_EQ(FindDosBox(), "");
}

TEST_F(Win32DosBoxTest, RelativeFoldersOfPathAreNotSearched) {
  // A dosbox.exe in whatever folder the tool works in (a shared store) is not the office's DOSBox.
  folder_.CopyStandIn(L"dosbox.exe");
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  SetCurrentDirectoryW(folder_.path().c_str());
  Win32Env path(L"PATH", L".;bin");
  const std::string found = FindDosBox();
  SetCurrentDirectoryW(here);
  EXPECT_EQ(found, "");
}

TEST_F(Win32DosBoxTest, PathsReachDosBoxInItsCodePage) {
  // A folder whose name the machine's code page may lack letters of: what DOSBox is handed,
  // read back in that code page, leads to the same folder.
  for (const wchar_t* name : {L"Veks", L"Pobrane pliki", L"Księgowość łąka"}) {
    folder_.MakeDir(name);
    std::wstring usable;
    std::string ansi;
    ASSERT_EQ(NarrowPath(folder_.Wide(name), usable, ansi), 0) << Utf8Of(name);
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring back(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), back.data(), n);
    EXPECT_EQ(back, usable);
    const DWORD attr = GetFileAttributesW(back.c_str());
    EXPECT_TRUE(attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) << Utf8Of(back);
  }
}
