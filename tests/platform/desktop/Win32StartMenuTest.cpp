// The Start menu on Windows: a shortcut per installation that runs the tool's start command,
// written and read back through the shell's own IShellLinkW, named as the menu shows it; the
// office's own files in the folder are neither replaced nor removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/desktop/Win32ShellLink.h"
#include "platform/desktop/Win32StartMenu.h"
#include "platform/errors/Errors.h"
#include "platform/text/Cp1250.h"
#include "platform/text/Win32Text.h"
#include "support/Win32Programs.h"

using namespace platform;
using namespace platform::literals;
using namespace testsupport;

namespace {

// The folder names of the shortcuts in folder, sorted.
std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// A drive letter that this machine does not have.
char MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char l = 'Q'; l <= 'Y'; ++l)
    if (!(drives & (1u << (l - 'A')))) return l;
  return 0;
}

}  // namespace

class Win32StartMenuTest : public ::testing::Test {
 protected:
  Win32StartMenuTest() {
    folder_.MakeDir(L"tool");
    folder_.CopyStandIn(L"tool\\vomar-instalator.exe");
    for (const wchar_t* f : {L"E", L"E\\Vomar", L"E\\Vomar\\VJC", L"D", L"D\\Księgowość", L"D\\Księgowość\\VJC"})
      folder_.MakeDir(f);
    folder_.Write(L"E\\Vomar\\VJC\\JC.bat", "@echo off\r\n");
    folder_.Write(L"D\\Księgowość\\VJC\\JC.bat", "@echo off\r\n");
  }
  MenuItem Item(const std::wstring& folder) const {
    return {"VJC", "faktury-magazyny", folder_.Tool(folder), folder_.Tool(folder + L"\\JC.bat")};
  }
  std::wstring Menu() const { return folder_.Wide(L"Start\\Vomar"); }

  Win32TempFolder folder_;
  const std::wstring tool_ = folder_.Wide(L"tool\\vomar-instalator.exe");
  StartMenu menu_{Utf8Of(Menu()), Utf8Of(tool_)};
};

TEST_F(Win32StartMenuTest, AShortcutRunsTheStartCommandForItsTarget) {
  std::string written;
  ASSERT_EQ(menu_.Add(Item(L"E\\Vomar\\VJC"), written), 0);
  EXPECT_EQ(written, Utf8Of(Menu() + L"\\VJC faktury-magazyny.lnk"));
  EXPECT_EQ(Names(Menu()), std::vector<std::wstring>{L"VJC faktury-magazyny.lnk"});
  ShellLink link;
  ASSERT_EQ(ReadShellLink(Menu() + L"\\VJC faktury-magazyny.lnk", link), 0);
  EXPECT_EQ(link.path, tool_);
  EXPECT_EQ(ArgvOf(L"vomar-instalator " + link.arguments),
            (std::vector<std::wstring>{L"vomar-instalator", L"--start", folder_.Wide(L"E\\Vomar\\VJC\\JC.bat")}));
  EXPECT_EQ(link.folder, folder_.Wide(L"E\\Vomar\\VJC"));
  EXPECT_EQ(link.description, L"VJC faktury-magazyny, " + folder_.Wide(L"E\\Vomar\\VJC"));
  // Written again for the same target, it stays one shortcut.
  ASSERT_EQ(menu_.Add(Item(L"E\\Vomar\\VJC"), written), 0);
  EXPECT_EQ(Names(Menu()).size(), 1u);
}

// An installation in a profile whose name Windows-1250 cannot spell: the shortcut carries the
// characters themselves, so that the start command finds the program, and is read back as the
// installation it was written for.
TEST_F(Win32StartMenuTest, APathBeyondTheCodePageReachesTheShortcutAsItIs) {
  const std::wstring folder = folder_.Wide(L"E\\Олена\\VJC");
  folder_.MakeDir(L"E\\Олена");
  folder_.MakeDir(L"E\\Олена\\VJC");
  folder_.Write(L"E\\Олена\\VJC\\JC.bat", "@echo off\r\n");
  const MenuItem item{"VJC", "faktury-magazyny", ToolPathOfWide(folder), ToolPathOfWide(folder + L"\\JC.bat")};
  std::string written;
  ASSERT_EQ(menu_.Add(item, written), 0);
  ShellLink link;
  ASSERT_EQ(ReadShellLink(Menu() + L"\\VJC faktury-magazyny.lnk", link), 0);
  EXPECT_EQ(ArgvOf(L"vomar-instalator " + link.arguments),
            (std::vector<std::wstring>{L"vomar-instalator", L"--start", folder + L"\\JC.bat"}));
  EXPECT_EQ(link.folder, folder);
  EXPECT_EQ(link.description, L"VJC faktury-magazyny, " + folder);
  // Read back as the same installation: written again it stays one shortcut, and it is not gone.
  ASSERT_EQ(menu_.Add(item, written), 0);
  EXPECT_EQ(Names(Menu()), std::vector<std::wstring>{L"VJC faktury-magazyny.lnk"});
  EXPECT_TRUE(menu_.RemoveGone().empty());
  ASSERT_TRUE(DeleteFileW((folder + L"\\JC.bat").c_str()));
  folder_.Write(L"E\\Олена\\VJC\\DANE.DBF", "");
  EXPECT_EQ(menu_.RemoveGone(), std::vector<std::string>{"VJC   " + item.target});
}

TEST_F(Win32StartMenuTest, SeveralInstallationsOfAProgramShowTheirFolders) {
  std::string written;
  ASSERT_EQ(menu_.Add(Item(L"E\\Vomar\\VJC"), written), 0);
  ASSERT_EQ(menu_.Add(Item(L"D\\Księgowość\\VJC"), written), 0);
  // The folder as a file name can hold it: no ":", a space for each "\".
  const std::wstring base = StartMenu::FileNameOf(folder_.Tool()).substr(0, StartMenu::FileNameOf(folder_.Tool()).size() - 4);
  const std::wstring d = L"VJC faktury-magazyny (" + base + L" D Księgowość VJC).lnk";
  const std::wstring e = L"VJC faktury-magazyny (" + base + L" E Vomar VJC).lnk";
  EXPECT_EQ(Names(Menu()), (std::vector<std::wstring>{d, e}));
  EXPECT_EQ(written, Utf8Of(Menu() + L"\\" + d));
  ShellLink link;
  ASSERT_EQ(ReadShellLink(Menu() + L"\\" + d, link), 0);
  EXPECT_EQ(link.description, L"VJC faktury-magazyny, " + folder_.Wide(L"D\\Księgowość\\VJC"));

  // One of them gone: its shortcut goes, and the other's name no longer needs its folder.
  folder_.Write(L"D\\Księgowość\\VJC\\DANE.DBF", "");  // an empty folder may be a share not up yet
  ASSERT_TRUE(DeleteFileW(folder_.Wide(L"D\\Księgowość\\VJC\\JC.bat").c_str()));
  EXPECT_EQ(menu_.RemoveGone(), std::vector<std::string>{"VJC   " + folder_.Tool(L"D\\Księgowość\\VJC\\JC.bat")});
  EXPECT_EQ(Names(Menu()), std::vector<std::wstring>{L"VJC faktury-magazyny.lnk"});
  ASSERT_EQ(ReadShellLink(Menu() + L"\\VJC faktury-magazyny.lnk", link), 0);
  EXPECT_EQ(link.folder, folder_.Wide(L"E\\Vomar\\VJC"));
}

TEST_F(Win32StartMenuTest, TheOfficesOwnFilesAreNeitherReplacedNorRemoved) {
  // The office's own shortcut of that name (to a program long gone), and another of its files.
  folder_.MakeDir(L"Start");
  folder_.MakeDir(L"Start\\Vomar");
  ShellLink own;
  own.path = folder_.Wide(L"nie-ma\\JC.pif");
  own.arguments = L"--start " + folder_.Wide(L"nie-ma\\JC.bat");
  own.folder = folder_.Wide(L"nie-ma");
  own.description = L"VJC faktury-magazyny, " + own.folder;
  ASSERT_EQ(WriteShellLink(Menu() + L"\\VJC faktury-magazyny.lnk", own), 0);
  folder_.Write(L"Start\\Vomar\\notatki.txt", "nasze");
  std::string written;
  EXPECT_EQ(menu_.Add(Item(L"E\\Vomar\\VJC"), written), kAlreadyExists);
  EXPECT_EQ(written, "");
  EXPECT_TRUE(menu_.RemoveGone().empty());
  EXPECT_EQ(Names(Menu()), (std::vector<std::wstring>{L"VJC faktury-magazyny.lnk", L"notatki.txt"}));
  ShellLink still;
  ASSERT_EQ(ReadShellLink(Menu() + L"\\VJC faktury-magazyny.lnk", still), 0);
  EXPECT_EQ(still.path, own.path);
}

TEST_F(Win32StartMenuTest, ATargetOnADriveThatIsNotThereKeepsItsShortcut) {
  const char drive = MissingDrive();
  ASSERT_NE(drive, 0);
  const std::string away = std::string(1, drive) + ":\\Vomar\\VGL";
  std::string written;
  ASSERT_EQ(menu_.Add({"VGL", "księga główna"_w, away, away + "\\GL.bat"}, written), 0);
  ASSERT_EQ(menu_.Add({"VGQ", "księga"_w, folder_.Tool(L"E\\Vomar"), folder_.Tool(L"E\\Vomar\\VGi.exe")}, written), 0);
  // A share not connected yet says nothing of its files; a drive that is there does.
  EXPECT_EQ(menu_.RemoveGone(), std::vector<std::string>{"VGQ   " + folder_.Tool(L"E\\Vomar\\VGi.exe")});
  EXPECT_EQ(Names(Menu()), std::vector<std::wstring>{L"VGL księga główna.lnk"});
}

TEST_F(Win32StartMenuTest, WhatAShortcutCannotHoldIsRefused) {
  std::string written;
  EXPECT_EQ(menu_.Add({"VJC", "faktury\nmagazyny", folder_.Tool(L"E"), folder_.Tool(L"E\\JC.bat")}, written), kInvalidName);
  EXPECT_EQ(menu_.Add({"", "faktury", folder_.Tool(L"E"), folder_.Tool(L"E\\JC.bat")}, written), kInvalidParameter);
  EXPECT_EQ(menu_.Add({"V JC", "faktury", folder_.Tool(L"E"), folder_.Tool(L"E\\JC.bat")}, written), kInvalidParameter);
  EXPECT_TRUE(Names(Menu()).empty());
}

TEST(Win32ShortcutNameTest, AsAFileNameCanHoldIt) {
  EXPECT_EQ(StartMenu::FileNameOf("VJC faktury-magazyny"), L"VJC faktury-magazyny.lnk");
  EXPECT_EQ(StartMenu::FileNameOf("VJC faktury (E:\\Vomar\\VJC)"), L"VJC faktury (E Vomar VJC).lnk");
  EXPECT_EQ(StartMenu::FileNameOf("VGL księga główna"_w), L"VGL księga główna.lnk");
  EXPECT_EQ(StartMenu::FileNameOf("a/b*c?d\"e<f>g|h"), L"a b c d e f g h.lnk");
  EXPECT_EQ(StartMenu::FileNameOf("koniec. "), L"koniec.lnk");
}
