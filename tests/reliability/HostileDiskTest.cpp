// Disks that hold what no Windows disk would: paths past 260 characters, names the code page
// lacks, names that spell a backslash in disguise; and the ordinary hard cases, names with spaces
// and Polish letters. The tool keeps working and touches nothing it did not list.
#include <gtest/gtest.h>

#include <fstream>

#include "NewYearFixture.h"
#include "fileops/FileOps.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"

using namespace platform::literals;

namespace reltest {
namespace {

class HostileDisk : public NewYearWindow {};

// A Windows path reaches no deeper than 259 characters: the folder whose search would pass them is
// named in a failure, and the year keeps its mark for the next run, once the path is shortened.
TEST_F(HostileDisk, ThreeHundredCharacterPathInTheOldYear) {
  Write(List(), "1,DANE23\r\n");
  std::string deep = Old() + R"(\druki)";
  while (deep.size() < 300) deep += R"(\folder-z-dluga-nazwa)";
  Write(deep + R"(\plik.txt)", "gleboko");
  Write(Old() + R"(\druki\plytko.txt)", "P");
  Write(Old() + R"(\k.#gl)", "K");
  const Tree oldYear = Snapshot(Old());
  ChooseNewYear();
  const Lines log = Go();

  EXPECT_EQ(log.back(), "###   otwarcie nowego roku zakończone z błędami - sprawdź komunikaty powyżej   ###"_w);
  // Its search, the folder and "\*.*", would be 260 characters long.
  const std::string unlisted = deep.substr(0, 256);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      W(">>> nie mogę skopiować   " + Old() + "\\druki   do   " + inst + "\\dane24\\druki   - nie mogę "
                        "odczytać folderu " + unlisted + " (błąd 206: nazwa pliku lub rozszerzenie jest za długie) <<<")),
            log.end());
  EXPECT_TRUE(There(inst + R"(\dane24\.vomar-nowy-rok)"));
  EXPECT_TRUE(reports.empty()) << reports.front().toStdString();
  EXPECT_EQ(Snapshot(Old()), oldYear);
  EXPECT_EQ(Read(inst + R"(\dane24\k.#gl)"), "K");
  EXPECT_TRUE(ControlsBack());
}

TEST_F(HostileDisk, SpacesAndPolishLettersInFolderAndFileNames) {
  inst = R"(D:\Księgowość\VGL)";
  dataDir = "żółw23";
  Write(List(), W("1,żółw23\r\n2,Inny Rok\r\n"));
  Write(Old() + R"(\druki\Zaległe faktury.txt)", "F");
  Write(Old() + R"(\Wzór umowy.wzo)", "U");
  Write(Old() + R"(\Księga główna.#gl)", "K");
  ChooseNewYear();
  const Lines log = Go();

  EXPECT_EQ(log.back(), "###   otwarcie nowego roku zakończone sukcesem   ###"_w);
  const std::string made = inst + R"(\żółw24)";
  EXPECT_EQ(Read(made + R"(\druki\Zaległe faktury.txt)"), "F");
  EXPECT_EQ(Read(made + R"(\Wzór umowy.wzo)"), "U");
  EXPECT_EQ(Read(made + R"(\Księga główna.#gl)"), "K");
  EXPECT_EQ(Read(List()), W("1,żółw24\r\n1,żółw23\r\n8,żółw24\r\n2,Inny Rok\r\n"));
  EXPECT_TRUE(reports.empty());
}

// A name the code page lacks is carried under its real name, like every other.
TEST_F(HostileDisk, NamesOutsideTheCodePageAreCarriedByTheirRealNames) {
  Write(List(), "1,DANE23\r\n");
  Write(Old() + R"(\druki\日本.txt)", "J");
  Write(Old() + R"(\druki\Звіт\a.txt)", "Z");
  Write(Old() + R"(\Іванов.t02)", "I");
  Write(Old() + R"(\k.#gl)", "K");
  ChooseNewYear();
  const Lines log = Go();
  EXPECT_EQ(log.back(), "###   otwarcie nowego roku zakończone sukcesem   ###"_w);
  EXPECT_EQ(Read(inst + R"(\dane24\druki\日本.txt)"), "J");
  EXPECT_EQ(Read(inst + R"(\dane24\druki\Звіт\a.txt)"), "Z");
  EXPECT_EQ(Read(inst + R"(\dane24\Іванов.t02)"), "I");
  EXPECT_EQ(Read(inst + R"(\dane24\k.#gl)"), "K");
  EXPECT_TRUE(reports.empty());
}

// ---- names that spell a path in disguise ----

class Quiet : public fileops::Reporter {
 public:
  void Status(const std::string&) override {}
  void Log(const std::string&) override {}
  void Pump() override {}
};

// The overlong two-byte forms of "\" and "." that a careless UTF-8 decoder takes for the real ones.
const std::string kBackslash = "\xC1\x9C";
const std::string kDot = "\xC0\xAE";

struct SpellingCase {
  const char* what;
  std::string hostName;  // in the unpack folder, spelling a path to the installer beside it
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.what; }

class HostNameSpellingAPath : public ::testing::TestWithParam<SpellingCase> {};

// Listed, the name is one of its own, and clearing the unpack folder, as an installation does
// first, erases it and leaves the installer alone.
TEST_P(HostNameSpellingAPath, NamesNoOtherFile) {
  testsupport::TempDrives drives{'C'};
  platform::PosixFileSystem fs{drives.Map()};
  Quiet quiet;
  drives.WriteFile(R"(C:\Veks\VJC-1-20.exe)", "MZ installer");
  drives.MakeDirs(R"(C:\Veks\VJC)");
  { std::ofstream(drives.Host('C') + "/Veks/VJC/" + GetParam().hostName) << "x"; }

  int err = 0;
  auto search = fs.Find(R"(C:\Veks\VJC\*.*)", platform::kFilterAny, err);
  ASSERT_TRUE(search);
  platform::DirEntry e;
  bool seen = false;
  while (search->Next(e)) {
    if (e.name == "." || e.name == "..") continue;
    seen = true;
    EXPECT_EQ(e.name.find('\\'), std::string::npos) << e.name;
  }
  EXPECT_TRUE(seen);
  search.reset();

  EXPECT_TRUE(fileops::CopyTree(fs, quiet, fileops::kDelete, R"(C:\Veks\VJC)", ""));
  EXPECT_EQ(drives.ReadFile(R"(C:\Veks\VJC-1-20.exe)"), "MZ installer");
  EXPECT_FALSE(drives.PathExists(R"(C:\Veks\VJC)"));
}

INSTANTIATE_TEST_SUITE_P(
    HostileNames, HostNameSpellingAPath,
    ::testing::Values(SpellingCase{"BackslashInDisguise", "a" + kBackslash + ".." + kBackslash + kDot + kDot +
                                                              kBackslash + "VJC-1-20.exe"},
                      // A Linux name may hold real backslashes.
                      SpellingCase{"RealBackslashes", "x\\..\\..\\VJC-1-20.exe"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace reltest
