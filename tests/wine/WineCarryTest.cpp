// What a real Windows program saves on C: through the tool's prefix is the office's: a folder it
// makes, a file it rewrites by a rename over the old one, a file of the office's it erases; its
// licence in its profile stays from start to start, also under another letter for a stick; a
// prefix made afresh keeps what the programs left in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/StandInWine.h"
#include "wine/MenuStart.h"

using testsupport::Ran;
using WineCarry = winetest::MenuStart;

namespace {

std::string SaverBytes() { return testsupport::ReadHostFile(VOMAR_WINDOWS_SAVER); }

uintmax_t SizeOf(const std::string& folder) {
  uintmax_t bytes = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); it != std::filesystem::end(it);
       it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) bytes += it->file_size(ec);
  return bytes;
}

}  // namespace

TEST_F(WineCarry, WhatTheProgramSavesOnCIsTheOfficesAndItsProfileStaysUnderAnotherStick) {
  drives.WriteFile("E:\\Vomar\\VZP\\VZi.exe", SaverBytes());
  drives.WriteFile("C:\\vomar.ini", "[Vomar]\nrok=2025\n");
  drives.WriteFile("C:\\STARY.TXT", "stary\n");
  drives.MakeDirs("C:\\Vomar");
  testsupport::Tree expected = drives.Snapshot("C:\\");
  expected.erase("STARY.TXT");
  expected["EXPORT"] = "<dir>";
  expected["EXPORT/x.xml"] = "<JPK/>\n";
  expected["vomar.ini"] = "[Vomar]\nrok=2026\n";

  const std::vector<std::string> argv = EntryCommand(drives.Map(), "E:\\Vomar\\VZP\\VZi.exe");
  Ran ran = RunAsMenu(argv);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VZP\\WYNIK.TXT"), "licencja nowa\n");
  EXPECT_EQ(drives.Snapshot("C:\\"), expected);
  const std::string prefix = wine.OwnPrefix();
  // What the program made is linked back: Wine's C: holds none of it itself.
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/drive_c/EXPORT"), drives.HostOf("C:\\EXPORT"));
  EXPECT_EQ(std::filesystem::read_symlink(prefix + "/drive_c/vomar.ini"), drives.HostOf("C:\\vomar.ini"));
  EXPECT_FALSE(std::filesystem::exists(prefix + "/drive_c/ROBOCZY.TMP"));

  // The next start sees the office's file as its own, and no clash.
  drives.WriteFile("C:\\STARY.TXT", "stary\n");
  drives.WriteFile("C:\\vomar.ini", "[Vomar]\nrok=2025\n");
  ran = RunAsMenu(argv);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err.find("niewidoczny"), std::string::npos) << ran.err;
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VZP\\WYNIK.TXT"), "licencja byla\n");
  EXPECT_EQ(drives.Snapshot("C:\\"), expected);

  // E: is another stick now: the same prefix, with its profile; no second Wine made.
  const uintmax_t before = SizeOf(wine.data);
  testsupport::TempDrives stick{'E'};
  stick.WriteFile("E:\\Vomar\\VZP\\VZi.exe", SaverBytes());
  platform::DriveMap other = drives.Map();
  other.Set('E', stick.Host('E'));
  ran = RunAsMenu(EntryCommand(other, "E:\\Vomar\\VZP\\VZi.exe"));
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err.find("przygotowuję Wine"), std::string::npos) << ran.err;
  EXPECT_EQ(stick.ReadFile("E:\\Vomar\\VZP\\WYNIK.TXT"), "licencja byla\n");
  EXPECT_EQ(drives.Snapshot("C:\\"), expected);
  EXPECT_EQ(wine.OwnPrefixes(), std::vector<std::string>{prefix});
  const uintmax_t after = SizeOf(wine.data);
  std::printf("the tool's data folder grew by %.1f MB at the start under another stick\n",
              (after > before ? after - before : 0) / 1e6);
  EXPECT_LT(after, before + 100'000'000u);
  EXPECT_TRUE(WineLeft(prefix).empty());
}

// A prefix Wine cannot start in is made afresh: what a run cut short left on Wine's C: reaches the
// office first, and the profile with the licence stays.
TEST_F(WineCarry, APrefixMadeAfreshKeepsWhatProgramsLeftInIt) {
  drives.WriteFile("E:\\Vomar\\VZP\\VZi.exe", SaverBytes());
  drives.MakeDirs("C:\\Vomar");
  const std::vector<std::string> argv = EntryCommand(drives.Map(), "E:\\Vomar\\VZP\\VZi.exe");
  Ran ran = RunAsMenu(argv);
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string prefix = wine.OwnPrefix();
  // As a run cut short leaves it: a file made at C:'s top, not carried yet.
  std::ofstream(prefix + "/drive_c/RANWIN.TXT") << "ranwin\n";
  std::filesystem::remove(prefix + "/drive_c/windows/system32/kernel32.dll");
  std::filesystem::remove(prefix + "/vomar-instalator.ready");  // as the failed start leaves it
  ran = RunAsMenu(argv);
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("przygotowuję Wine"), std::string::npos) << ran.err;
  EXPECT_EQ(drives.ReadFile("C:\\RANWIN.TXT"), "ranwin\n");
  EXPECT_EQ(drives.ReadFile("E:\\Vomar\\VZP\\WYNIK.TXT"), "licencja byla\n");
  EXPECT_TRUE(WineLeft(prefix).empty());
}
