// The record of an installed version, the versions in installers' names, their order, and the list
// of every installation on every drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "selection/InstalledVersion.h"
#include "selection/Inventory.h"
#include "selection/StoreLocation.h"
#include "support/TempDrives.h"

namespace {

using selection::CompareVersions;
using selection::VersionOfInstallerName;

// ---- the version an installer's name carries ----

struct NameCase {
  // The installer's file name as it would lie among downloads, given to VersionOfInstallerName
  // unchanged.
  const char* name;
  // The program the name must belong to: the same name under another program gives no version, as
  // the VGL row shows.
  const char* prog;
  const char* version;  // "" for none
};
// gtest prints a parameter through PrintTo in failure messages, so a failing row shows the file
// name and not the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class InstallerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(InstallerNameTest, ReadsTheDownloadsName) {
  // Each dash after the program's name becomes one dot and the digits are kept as written:
  // "VJC-1-20.exe" under VJC gives "1.20", "VJC-1-2.exe" gives "1.2", and the extension counts in
  // any letter case, so ".EXE" still reads.
  EXPECT_EQ(VersionOfInstallerName(GetParam().name, GetParam().prog), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Names, InstallerNameTest,
                         ::testing::Values(NameCase{"VJC-1-20.exe", "VJC", "1.20"},
                                           NameCase{"VGL-5-10.EXE", "VGL", "5.10"},
                                           NameCase{"VGi-2-15.exe", "VGi", "2.15"},
                                           NameCase{"VJC-1-2.exe", "VJC", "1.2"},
                                           NameCase{"VJC.exe", "VJC", ""},           // no version: the page's
                                           NameCase{"VJC-stary.exe", "VJC", ""},     // not a version text
                                           NameCase{"VJC-1-20 kopia.exe", "VJC", ""},
                                           NameCase{"VJC-1--0.exe", "VJC", ""},
                                           NameCase{"VJC-1-20.exe", "VGL", ""},      // another program's
                                           NameCase{"VJC-1-20.zip", "VJC", ""}),
                         [](const auto& info) {
                           // A gtest test name may hold only letters, digits and underscores, so
                           // every other character becomes '_'; for example, the VJC row
                           // "VJC-1-20.exe" becomes "VJC_VJC_1_20_exe".
                           std::string n = std::string(info.param.prog) + "_" + info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           // The row's index ends the name, so two rows whose names differ only in
                           // replaced characters still get distinct test names.
                           return n + "_" + std::to_string(info.index);
                         });

// ---- the order of versions ----

struct OrderCase {
  const char* older;
  const char* newer;
};
// Prints a row as "older < newer", the relation the test expects.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.older << " < " << c.newer; }

class VersionOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrderTest, OlderComesFirst) {
  // Both orders are checked, so a CompareVersions that answered only the sign of one side would
  // fail.
  EXPECT_LT(CompareVersions(GetParam().older, GetParam().newer), 0);
  EXPECT_GT(CompareVersions(GetParam().newer, GetParam().older), 0);
  // IsBehind must agree with CompareVersions for every known pair: the older one is behind and the
  // newer one is not.
  EXPECT_TRUE(selection::IsBehind(GetParam().older, GetParam().newer));
  EXPECT_FALSE(selection::IsBehind(GetParam().newer, GetParam().older));
}

// Runs of digits compare as numbers and not as text: "1.9" comes before "1.10" and "2.99" before
// "10.00". A letter after the same number comes later, so "1.2a" is after "1.2".
INSTANTIATE_TEST_SUITE_P(Versions, VersionOrderTest,
                         ::testing::Values(OrderCase{"1.10", "1.20"}, OrderCase{"1.9", "1.10"},
                                           OrderCase{"5.09", "5.10"}, OrderCase{"2.99", "10.00"},
                                           OrderCase{"1.2a", "1.2b"}, OrderCase{"1.2", "1.2a"},
                                           OrderCase{"DANE24", "DANE25"}, OrderCase{"GL9", "GL10"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(VersionOrder, SameAndUnknown) {
  EXPECT_EQ(CompareVersions("1.20", "1.20"), 0);
  // Leading zeros carry no weight: "01.20" equals "1.20".
  EXPECT_EQ(CompareVersions("01.20", "1.20"), 0);
  EXPECT_FALSE(selection::IsBehind("1.20", "1.20"));
  // An unknown installed version is never behind, and nothing is behind an empty page version, so
  // no update is claimed without both numbers.
  EXPECT_FALSE(selection::IsBehind(selection::kUnknownVersion, "9.99"));
  EXPECT_FALSE(selection::IsBehind("1.10", ""));
}

TEST(NewestYearFolder, TakesTheLargestNamedFolder) {
  // The new year's twin goes before the old line, so the list's order says nothing.
  EXPECT_EQ(selection::NewestYearFolder({"1,DANE24", "1,DANE26", "1,DANE25", "8,DANE26"}), "DANE26");
  // Only the text after the comma counts, with its spaces trimmed: "1, FIRMA25 " gives "FIRMA25",
  // and lines without a comma are passed over.
  EXPECT_EQ(selection::NewestYearFolder({"[firmy]", "1, FIRMA25 ", ""}), "FIRMA25");
  // A line with nothing after its comma names no folder, so the answer is empty.
  EXPECT_EQ(selection::NewestYearFolder({"bez przecinka", "2,"}), "");
}

// ---- the record beside an installation ----

class VersionRecordFile : public ::testing::Test {
 protected:
  // Every field is fixed except the version, so two writes differ only in what the read-back must
  // show.
  selection::VersionRecord Record(const std::string& version) {
    return {"VJC", version, "nazwa", "VJC-1-20.exe", std::string(64, 'a'), "2026-12-18 10:00:00",
            "Vomar-instalator 0.1.0"};
  }
  testsupport::TempDrives drives{'D'};
  platform::PosixFileSystem posix{drives.Map()};
  // FaultyFileSystem wraps the real one, so a test can count calls by kind and make a chosen call
  // fail on a chosen name.
  platform::FaultyFileSystem fs{posix};
};

TEST_F(VersionRecordFile, WrittenWholeAndReadBack) {
  drives.MakeDirs("D:\\Vomar\\VJC");
  ASSERT_EQ(selection::WriteVersionRecord(fs, "D:\\Vomar\\VJC", Record("1.10")), 0);
  // The second write replaces the first record, so the read below must give "1.20".
  ASSERT_EQ(selection::WriteVersionRecord(fs, "D:\\Vomar\\VJC", Record("1.20")), 0);
  const auto r = selection::ReadVersionRecord(fs, "D:\\Vomar\\VJC", "VJC");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->version, "1.20");
  EXPECT_EQ(r->sha256, std::string(64, 'a'));
  EXPECT_EQ(r->tool, "Vomar-instalator 0.1.0");
  // Flushed before it took its name, and its folder after.
  EXPECT_GE(fs.Count(platform::FsCall::Flush), 2);
  EXPECT_GE(fs.Count(platform::FsCall::FlushFolder), 2);
  // Nothing beside it but the record itself.
  EXPECT_EQ(drives.Snapshot("D:\\Vomar\\VJC"), (testsupport::Tree{{"VJC.wersja", drives.ReadFile("D:\\Vomar\\VJC\\VJC.wersja")}}));
  // Another program's record says nothing of this one, and no record is an unknown version.
  EXPECT_EQ(selection::InstalledVersion(fs, "D:\\Vomar\\VJC", "VGL"), selection::kUnknownVersion);
}

// A run ended between the two renames leaves only the earlier record aside: it still counts.
TEST_F(VersionRecordFile, EarlierRecordAsideStillCounts) {
  drives.MakeDirs("D:\\Vomar\\VJC");
  ASSERT_EQ(selection::WriteVersionRecord(fs, "D:\\Vomar\\VJC", Record("1.10")), 0);
  // Only the rename of the new part file fails, so the earlier record has already been moved aside
  // when the write stops.
  fs.Fail(platform::FsCall::Rename, "~VJC.wersja.part", platform::kAccessDenied);
  EXPECT_EQ(selection::WriteVersionRecord(fs, "D:\\Vomar\\VJC", Record("1.20")), platform::kAccessDenied);
  EXPECT_EQ(selection::InstalledVersion(fs, "D:\\Vomar\\VJC", "VJC"), "1.10") << "put back";
  fs.Clear();
  // Moving the record to its aside name by hand reproduces the state left between the two renames.
  ASSERT_EQ(fs.Rename("D:\\Vomar\\VJC\\VJC.wersja", "D:\\Vomar\\VJC\\~VJC.wersja.old"), 0);
  EXPECT_EQ(selection::InstalledVersion(fs, "D:\\Vomar\\VJC", "VJC"), "1.10");
}

// ---- every installation on every drive, one walk a drive ----

class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() {
    drives.MakeDirs("C:\\Vomar\\VJC\\!JC!\\Helpy");
    // Year lines in the same form that NewestYearFolder reads; the expected yearFolder of this
    // installation is DANE26 and not the last line, DANE25.
    drives.WriteFile("C:\\Vomar\\VJC\\#\\#.#", "1,DANE24\r\n1,DANE26\r\n1,DANE25\r\n");
    drives.MakeDirs("C:\\Veks");
    drives.MakeDirs("D:\\Vomar\\VGL\\!GL!");
    drives.MakeDirs("D:\\Vomar\\VGQ");
    // Together with the marker below, this one folder gives two installations, VGi and VGQ, and
    // both are expected in D:\Vomar\VGQ.
    drives.WriteFile("D:\\Vomar\\VGQ\\VGI.EXE", "program");  // the Windows program, any letter case
    drives.MakeDirs("D:\\Vomar\\VGQ\\!GQ!");                // and the DOS one beside it
    drives.MakeDirs("D:\\Vomar\\VGQ\\!GQ!\\!JC!");          // a marker inside a marker: no installation
    drives.MakeDirs("D:\\Test\\VJC\\!JC!");
    // With this record the installation reads as 1.20; installations without a record read as
    // "nieznana".
    drives.WriteFile("D:\\Test\\VJC\\VJC.wersja", "program VJC\r\nwersja 1.20\r\n");
    drives.WriteFile("D:\\Vomar\\VGL\\VGL.wersja", "program VGL\r\nwersja 5.09\r\n");
    drives.MakeDirs("D:\\.ukryty\\VDY\\!DY!");  // dot folders are not walked
    map.Set('F', drives.Root() + "/brak-dysku");  // mapped to nothing: it cannot be walked
  }

  // Each installation is flattened to one line and the lines are sorted, so the order of the walk
  // on the host cannot change the result.
  std::vector<std::string> Found(const selection::Inventory& inv) {
    std::vector<std::string> found;
    for (const auto& i : inv.found)
      found.push_back(i.program + " " + i.folder + " " + i.version + " [" + i.yearFolder + "] " + i.pageVersion +
                      (i.behind ? " behind" : ""));
    std::sort(found.begin(), found.end());
    return found;
  }

  testsupport::TempDrives drives{'C', 'D', 'E'};
  // A copy of the drives' map, so that F can be mapped here without touching the temporary drives.
  platform::DriveMap map = drives.Map();
  platform::PosixFileSystem fs{map};
};

TEST_F(InventoryTest, WithoutVersionPage) {
  // F is asked for and cannot be walked: it ends up in unwalked and not among the installations.
  const selection::Inventory inv = selection::TakeInventory(fs, {'C', 'D', 'E', 'F'}, selection::StoreToRead(fs));
  EXPECT_EQ(inv.store, "C:\\Veks");
  EXPECT_FALSE(inv.pagePresent);
  EXPECT_EQ(Found(inv), (std::vector<std::string>{
                            "VGL D:\\Vomar\\VGL 5.09 [] ",
                            "VGQ D:\\Vomar\\VGQ nieznana [] ",
                            "VGi D:\\Vomar\\VGQ nieznana [] ",
                            "VJC C:\\Vomar\\VJC nieznana [DANE26] ",
                            "VJC D:\\Test\\VJC 1.20 [] ",
                        }));
  ASSERT_EQ(inv.unwalked.size(), 1u);
  EXPECT_EQ(inv.unwalked[0].path, "F:");
  EXPECT_NE(inv.unwalked[0].err, 0);
  EXPECT_FALSE(inv.AnyBehind());
}

TEST_F(InventoryTest, WithVersionPage) {
  // The page's "5.1o" for VGL is expected to read as 5.10, which makes VGL's 5.09 behind; VJC at
  // 1.20 is level, and unknown versions are never behind.
  drives.WriteFile("C:\\Veks\\vxx.htm",
                   "<tr><td><a href=vjc.exe>VJC</a> 1.20</td></tr>\r\n<tr><td><a href=vgl.exe>VGL</a>   5.1o</td></tr>\r\n");
  const selection::Inventory inv = selection::TakeInventory(fs, {'C', 'D', 'E'}, selection::StoreToRead(fs));
  EXPECT_TRUE(inv.pagePresent);
  EXPECT_EQ(Found(inv), (std::vector<std::string>{
                            "VGL D:\\Vomar\\VGL 5.09 [] 5.10 behind",
                            "VGQ D:\\Vomar\\VGQ nieznana [] ",
                            "VGi D:\\Vomar\\VGQ nieznana [] ",
                            "VJC C:\\Vomar\\VJC nieznana [DANE26] 1.20",
                            "VJC D:\\Test\\VJC 1.20 [] 1.20",
                        }));
  EXPECT_TRUE(inv.unwalked.empty());
  EXPECT_TRUE(inv.AnyBehind());
}

// One walk a drive: each folder of a drive is searched once, however many programs there are.
TEST_F(InventoryTest, EachFolderSearchedOnce) {
  platform::FaultyFileSystem counting{fs};
  selection::TakeInventory(counting, {'C', 'D', 'E'}, "");
  // Folders of C, D and E (the roots included), each searched once.
  int folders = 3;
  for (char letter : {'C', 'D', 'E'})
    for (auto it = std::filesystem::recursive_directory_iterator(drives.Host(letter));
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      // Names starting with '.' are neither counted nor descended into, as the inventory skips
      // D:\.ukryty.
      if (it->path().filename().string()[0] == '.') {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory()) ++folders;
    }
  // One Find for each folder proves that one walk of a drive serves every program.
  EXPECT_EQ(counting.Count(platform::FsCall::Find), folders);
}

}  // namespace
