// What the Linux and Samba disks of real offices hold, met by a new year opened by mouse on the real
// window with the log kept on disk: never a success with something left behind. An entry is either
// carried under its real name, or the year ends with a failure that names it (in UTF-8 in the log
// on disk) and keeps its mark, so that the next run finishes it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ReliabilityWindow.h"
#include "main/TFin.h"
#include "operations/UnfinishedMark.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/log/LogFile.h"
#include "platform/process/PosixShell.h"
#include "platform/text/Cp1250.h"
#include "selection/Catalogue.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "support/AsNobody.h"
#include "support/ClickLine.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"

using namespace platform::literals;

namespace reltest {
namespace {

const std::string kSuccess = "###   otwarcie nowego roku zakończone sukcesem   ###";
const std::string kWithErrors = "###   otwarcie nowego roku zakończone z błędami - sprawdź komunikaty powyżej   ###";

// The window over C and D with its log on disk, the clock in January 2025.
class OfficeDisk {
 public:
  OfficeDisk() {
    clock.now = {2025, 1, 8, 10, 0, 0};
    fin = std::make_unique<TFin>(fs, clock, shell, &disk);
    fin->show();
  }

  // By mouse: the program, disk D, the new-year mode, the data folder line that begins with
  // `dataDir` (UTF-8), "wykonaj". Answers the log lines the operation wrote, in UTF-8.
  Lines NewYear(const char* code, const std::string& dataDir) {
    const auto& items = selection::CatalogueItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].compare(0, 3, code) == 0) QTest::mouseClick(fin->Vxx->button(int(i)), Qt::LeftButton);
    QTest::mouseClick(fin->Dsk->button('D' - 'C'), Qt::LeftButton);
    fin->SelectMode(2);
    fin->ReleasePanel(fin->bNew);
    if (!testsupport::ClickLine(fin->Prx, W(dataDir))) ADD_FAILURE() << "no data folder line " << dataDir;
    return Again();
  }
  // "wykonaj" once more, the same choices.
  Lines Again() {
    const int from = fin->Rap->count();
    QTest::mouseClick(fin->Go, Qt::LeftButton);
    Lines out;
    for (int i = from; i < fin->Rap->count(); ++i) out.push_back(fin->Rap->item(i)->text().toStdString().substr(2));
    return out;
  }
  static bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // The lines of the log on disk, without their times.
  Lines OnDisk() const {
    Lines out;
    std::ifstream in(state.Root() + "/log/2025-01-08.log", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      line = line.substr(std::min<std::size_t>(line.size(), 9));
      out.push_back(line.rfind("  ", 0) == 0 ? line.substr(2) : line);
    }
    return out;
  }
  bool ControlsBack() const { return !fin->choices().Busy && fin->Go->isEnabled() && fin->Vxx->isEnabled(); }

  testsupport::TempDrives drives{'C', 'D'};
  testsupport::TempDrives state{'S'};
  platform::PosixFileSystem posix{drives.Map()};
  platform::FaultyFileSystem fs{posix};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  platform::LogFile disk{state.Root() + "/log", clock, "Vomar-instalator"};
  ReportCatcher caught;
  std::unique_ptr<TFin> fin;
};

// A VGL installation on D: with its folder list and the old year dane24.
void Vgl(OfficeDisk& o) {
  o.drives.MakeDirs(R"(D:\Vomar\VGL\!GL!)");
  o.drives.WriteFile(R"(D:\Vomar\VGL\#\#.#)", "1,DANE24\r\n");
  o.drives.WriteFile(R"(D:\Vomar\VGL\dane24\k.#gl)", "K");
}
const char* kOld = R"(D:\Vomar\VGL\dane24)";
const char* kNew = R"(D:\Vomar\VGL\dane25)";
std::string Old(const std::string& rel) { return std::string(kOld) + "\\" + rel; }
std::string New(const std::string& rel) { return std::string(kNew) + "\\" + rel; }

// ---- a data folder with a space ----

struct SpaceCase {
  const char* folder;   // as on the disk
  const char* cut;      // what the list line gives, up to its first space
  const char* newName;  // the year the cut name would have led to
};

void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.folder; }

class SpaceInTheDataFolder : public ::testing::TestWithParam<SpaceCase> {};

// The name is cut at its first space, as the lists take a line's value; a year is never opened from
// the folder that cut name leads to, which is not there: nothing is touched.
TEST_P(SpaceInTheDataFolder, StopsBeforeAnythingIsTouched) {
  OfficeDisk o;
  const std::string old = std::string(R"(D:\Vomar\VGQ\)") + GetParam().folder;
  o.drives.WriteFile(R"(D:\Vomar\VGQ\VGi.exe)", "MZ");
  o.drives.WriteFile(R"(D:\Vomar\VGQ\#\#.#)", std::string("1,") + GetParam().folder + "\r\n");
  o.drives.WriteFile(old + R"(\k.#gq)", "K");
  const testsupport::Tree before = o.drives.Snapshot(R"(D:\Vomar\VGQ)");

  const Lines log = o.NewYear("VGi", GetParam().folder);
  const std::string prompt = std::string("###   nie ma folderu starego roku   D:\\Vomar\\VGQ\\") + GetParam().cut + "   ###";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), prompt);
  EXPECT_EQ(o.drives.Snapshot(R"(D:\Vomar\VGQ)"), before);
  EXPECT_FALSE(o.drives.PathExists(std::string(R"(D:\Vomar\VGQ\)") + GetParam().newName));
  EXPECT_TRUE(OfficeDisk::Has(o.OnDisk(), prompt));
  EXPECT_TRUE(o.ControlsBack());
  EXPECT_TRUE(o.caught.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, SpaceInTheDataFolder,
                         ::testing::Values(SpaceCase{"Firma 2025", "Firma", "Firmb"},
                                           SpaceCase{"2025 Biuro", "2025", "2026"}),
                         [](const auto& info) { return std::string(info.param.cut); });

// ---- entries carried under their real names ----

struct CarryCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // host path below the old year, bytes
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.what; }

class CarriedIntoTheNewYear : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CarriedIntoTheNewYear, EachUnderItsOwnName) {
  OfficeDisk o;
  Vgl(o);
  for (const auto& [rel, bytes] : GetParam().files) {
    const std::string host = o.drives.HostOf(kOld) + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
  const Lines log = o.NewYear("VGL", "dane24");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), kSuccess);
  for (const auto& [rel, bytes] : GetParam().files) {
    std::ifstream in(o.drives.HostOf(kNew) + "/" + rel, std::ios::binary);
    EXPECT_TRUE(in) << rel;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << rel;
  }
  EXPECT_FALSE(o.drives.PathExists(New(operations::kUnfinishedMark)));
  EXPECT_TRUE(o.caught.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CarriedIntoTheNewYear,
    ::testing::Values(
        CarryCase{"LetterCaseTwins",
                  {{"X.#GL", "duze"}, {"x.#gl", "male"}, {"druki/A.txt", "A"}, {"druki/a.txt", "a"}}},
        CarryCase{"TrailingSpaceAndDot",
                  {{"raport.t01 ", "spacja"}, {"raport.t01.", "kropka"}, {"raport.t01", "sam"},
                   {"druki/wzory./w.txt", "wzor"}}},
        CarryCase{"OutsideTheCodePage", {{"druki/Звіт/a.txt", "zvit"}, {"Іванов.t02", "ivanov"}, {"k.t01", "k"}}}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- entries named in a failure ----

// A pipe would block the copy for ever, the window with it: the year ends at once as a failure that
// names it, by its real name also in the log on disk, and keeps its mark.
TEST(OfficeDisk, PipeInTheOldYearEndsTheYearAsAFailureNamingIt) {
  OfficeDisk o;
  Vgl(o);
  o.drives.WriteFile(Old("k.t01"), "k");
  ASSERT_EQ(mkfifo(o.drives.HostOf(Old("Іванов.t02")).c_str(), 0666), 0);
  const Lines log = o.NewYear("VGL", "dane24");

  const std::string alert = std::string(">>> nie mogę skopiować   ") + kOld + "\\*.t*   do   " + kNew +
                            "   - nie mogę odczytać " + kOld + "\\Іванов.t02 <<<";
  EXPECT_TRUE(OfficeDisk::Has(log, alert)) << ::testing::PrintToString(log);
  EXPECT_EQ(log.back(), kWithErrors);
  EXPECT_TRUE(OfficeDisk::Has(o.OnDisk(), alert));
  EXPECT_TRUE(o.drives.PathExists(New(operations::kUnfinishedMark)));
  EXPECT_EQ(o.drives.ReadFile(New("k.#gl")), "K");
  EXPECT_TRUE(o.ControlsBack());
  EXPECT_TRUE(o.caught.texts.empty());
}

// A folder of the old year that exists but cannot be listed fails its step with its name; the mark
// stays, and once the folder can be read "wykonaj" finishes the year with its files.
TEST(OfficeDisk, UnlistableFolderKeepsTheYearUnfinishedUntilItCanBeRead) {
  OfficeDisk o;
  Vgl(o);
  o.drives.WriteFile(Old(R"(druki\kadry\umowa.txt)"), "tajne");
  o.fs.Fail(platform::FsCall::Find, R"(\kadry\*.*)", platform::kAccessDenied);
  const Lines log = o.NewYear("VGL", "dane24");
  const std::string alert = std::string(">>> nie mogę skopiować   ") + kOld + "\\druki   do   " + kNew +
                            "\\druki   - nie mogę odczytać folderu " + kOld +
                            "\\druki\\kadry (błąd 5: odmowa dostępu) <<<";
  EXPECT_TRUE(OfficeDisk::Has(log, alert)) << ::testing::PrintToString(log);
  EXPECT_EQ(log.back(), kWithErrors);
  EXPECT_TRUE(o.drives.PathExists(New(operations::kUnfinishedMark)));

  o.fs.Clear();
  const Lines again = o.Again();
  EXPECT_TRUE(OfficeDisk::Has(again, std::string("dokańczam otwieranie nowego roku   ") + kNew));
  EXPECT_EQ(again.back(), kSuccess);
  EXPECT_EQ(o.drives.ReadFile(New(R"(druki\kadry\umowa.txt)")), "tajne");
  EXPECT_EQ(o.drives.ReadFile(R"(D:\Vomar\VGL\#\#.#)"), "1,dane25\r\n1,DANE24\r\n8,dane25\r\n");
}

// The same as the kernel gives it: a folder of another user without rights for others. Root reads
// it and carries it; an ordinary user's year fails naming it.
TEST(OfficeDisk, FolderOfAnotherUserAsRootAndAsAnOrdinaryUser) {
  testsupport::AsRootAndAsNobody([] {
    OfficeDisk o;
    Vgl(o);
    o.drives.WriteFile(Old(R"(druki\kadry\umowa.txt)"), "tajne");
    const std::string kadry = o.drives.HostOf(Old(R"(druki\kadry)"));
    ASSERT_EQ(chmod(kadry.c_str(), 0700), 0);
    if (geteuid() == 0) ASSERT_EQ(chown(kadry.c_str(), testsupport::kNobody, testsupport::kNobody), 0);
    else ASSERT_EQ(chmod(kadry.c_str(), 0), 0);  // the user's own folder, as unreadable to him
    const Lines log = o.NewYear("VGL", "dane24");
    chmod(kadry.c_str(), 0700);
    if (geteuid() == 0) {
      EXPECT_EQ(log.back(), kSuccess);
      EXPECT_EQ(o.drives.ReadFile(New(R"(druki\kadry\umowa.txt)")), "tajne");
    } else {
      EXPECT_EQ(log.back(), kWithErrors);
      EXPECT_TRUE(OfficeDisk::Has(log, std::string(">>> nie mogę skopiować   ") + kOld + "\\druki   do   " + kNew +
                                           "\\druki   - nie mogę odczytać folderu " + kOld +
                                           "\\druki\\kadry (błąd 5: odmowa dostępu) <<<"));
      EXPECT_TRUE(o.drives.PathExists(New(operations::kUnfinishedMark)));
    }
  });
}

}  // namespace
}  // namespace reltest
