// What Linux and Samba disks of real offices hold and a Windows path cannot name: every walk either
// carries such an entry under its real name or stops as a failure that names it - never a success
// with something left behind. Each case runs as root and again as an ordinary user.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "FileOpsFixture.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "support/AsNobody.h"

using namespace platform::literals;
using fileops::CopyTree;
using fileopstest::Recorder;
using testsupport::AsRootAndAsNobody;

namespace {

// Drives C and D with a source tree C:\Src, made afresh by whoever runs the case.
struct Disk {
  testsupport::TempDrives drives{'C', 'D'};
  platform::PosixFileSystem fs{drives.Map()};
  Recorder r;
  // A host path below C:\Src; "/" parts folders, so that a name may hold a backslash.
  std::string Host(const std::string& rel) const { return drives.Host('C') + "/Src/" + rel; }
  void File(const std::string& rel, const std::string& bytes) const {
    const std::string host = Host(rel);
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
};

std::string U8(const std::string& cp1250) { return platform::Cp1250ToUtf8(cp1250); }

const std::string kDenied = " (błąd 5: odmowa dostępu)";
const std::string kTooLong = " (błąd 206: nazwa pliku lub rozszerzenie jest za długie)";
const std::string kTaken = " (błąd 183: nie można utworzyć pliku, który już istnieje)";

// ---- carried under the real name ----

struct CarryCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // host path below C:\Src, bytes
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.what; }

class CarriedTest : public ::testing::TestWithParam<CarryCase> {};

// A copy holds every entry of the tree under its host name with its bytes; a move of that copy
// carries it on whole and leaves nothing; a delete leaves nothing.
TEST_P(CarriedTest, CopyMoveAndDeleteTakeEveryEntry) {
  AsRootAndAsNobody([] {
    Disk d;
    for (const auto& [rel, bytes] : GetParam().files) d.File(rel, bytes);
    const testsupport::Tree tree = d.drives.Snapshot("C:\\Src");
    for (const auto& [rel, bytes] : GetParam().files) ASSERT_EQ(tree.at(rel), bytes) << rel;

    ASSERT_TRUE(CopyTree(d.fs, d.r, fileops::kCopy, "C:\\Src", "D:\\Kopia")) << U8(d.r.LastStatus());
    EXPECT_EQ(d.drives.Snapshot("D:\\Kopia"), tree);
    ASSERT_TRUE(CopyTree(d.fs, d.r, fileops::kMove, "D:\\Kopia", "C:\\Przeniesione")) << U8(d.r.LastStatus());
    EXPECT_EQ(d.drives.Snapshot("C:\\Przeniesione"), tree);
    EXPECT_FALSE(d.drives.PathExists("D:\\Kopia"));
    ASSERT_TRUE(CopyTree(d.fs, d.r, fileops::kDelete, "C:\\Src", "")) << U8(d.r.LastStatus());
    EXPECT_FALSE(d.drives.PathExists("C:\\Src"));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Names, CarriedTest,
    ::testing::Values(
        CarryCase{"TrailingSpacesAndDots",
                  {{"raport.t01 ", "spacja"}, {"raport.t01.", "kropka"}, {"raport.t01", "sam"},
                   {"druki/wzory./w.txt", "w"}, {"druki/wzory/w.txt", "inny"}, {"dir /f.txt", "f"}}},
        CarryCase{"OutsideTheCodePage",
                  {{"druki/Звіт/a.txt", "zvit"}, {"Іванов.t02", "ivanov"}, {"k.t01", "k"}, {"😀.txt", "u"}}},
        CarryCase{"LetterCaseTwins",
                  {{"X.#GL", "duze"}, {"x.#gl", "male"}, {"druki/A.txt", "A"}, {"druki/a.txt", "a"},
                   {"Kadry/p.txt", "P"}, {"kadry/p.txt", "p"}}},
        CarryCase{"CharactersWindowsForbids",
                  {{"a:b.txt", "dwukropek"}, {"co?.txt", "pytajnik"}, {"x*y", "gwiazdka"},
                   {"a\\..\\VJC-1-20.exe", "ukosnik"}, {"tab\tz", "tab"}}},
        CarryCase{"BytesThatAreNoUtf8", {{"ksi\xEA\xBF" "ka.t01", "latin2"}, {"druki/\xB3\xF3\x64\xBC", "lodz"}}}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- named in a failure ----

struct FailCase {
  const char* what;
  std::function<void(Disk&)> make;
  std::string status;  // the status the copy stops with (UTF-8)
  std::string target = "D:\\Kopia";
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

class NamedFailureTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(NamedFailureTest, CopyStopsAtOnceNamingTheEntry) {
  AsRootAndAsNobody([] {
    Disk d;
    d.File("a.txt", "a");
    GetParam().make(d);
    EXPECT_FALSE(CopyTree(d.fs, d.r, fileops::kCopy, "C:\\Src", GetParam().target));
    EXPECT_EQ(U8(d.r.LastStatus()), GetParam().status);
  });
}

std::string Deep(int levels) {
  std::string rel;
  for (int i = 0; i < levels; ++i) rel += (i ? "/" : "") + std::string("folder-z-dluga-nazwa");
  return rel;
}
std::string Win(const std::string& rel) {
  std::string w = rel;
  std::replace(w.begin(), w.end(), '/', '\\');
  return w;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NamedFailureTest,
    ::testing::Values(
        FailCase{"Pipe", [](Disk& d) { ASSERT_EQ(mkfifo(d.Host("z.t02").c_str(), 0666), 0); },
                 " nie mogę odczytać C:\\Src\\z.t02"},
        FailCase{"Socket",
                 [](Disk& d) {
                   const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                   sockaddr_un addr{};
                   addr.sun_family = AF_UNIX;
                   const std::string h = d.Host("gniazdo");
                   std::memcpy(addr.sun_path, h.c_str(), h.size() + 1);
                   ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                   close(fd);
                 },
                 " nie mogę odczytać C:\\Src\\gniazdo"},
        // A file whose path passes 259 characters, in a folder that does not.
        FailCase{"FilePastThePathLimit",
                 [](Disk& d) { d.File(Deep(11) + "/" + std::string(40, 'p') + ".txt", "p"); },
                 " nie mogę odczytać C:\\Src\\" + Win(Deep(11)) + "\\" + std::string(40, 'p') + ".txt"},
        // Windows makes a folder only up to 248 characters: the copy of the 11th level cannot be.
        FailCase{"FolderPastTheFolderLimit", [](Disk& d) { d.drives.MakeDirs("C:\\Src\\" + Win(Deep(12))); },
                 " nie mogę założyć D:\\Kopia-o-dluzszej-nazwie\\" + Win(Deep(11)) +
                     kTooLong,
                 "D:\\Kopia-o-dluzszej-nazwie"},
        // The search of a folder's entries is a path too: past 259 characters it cannot be made.
        FailCase{"FolderThatCannotBeSearched", [](Disk& d) { d.drives.MakeDirs("C:\\Src\\" + Win(Deep(13))); },
                 " nie mogę odczytać folderu C:\\Src\\" + Win(Deep(12)) + kTooLong,
                 "D:\\K"},
        FailCase{"FileWhereTheFolderGoes",
                 [](Disk& d) {
                   d.File("druki/x.txt", "x");
                   d.drives.WriteFile("D:\\Kopia\\druki", "plik");
                 },
                 " nie mogę założyć D:\\Kopia\\druki" + kTaken}),
    [](const auto& info) { return std::string(info.param.what); });

// A folder that is there and cannot be listed fails, with its name: as an ordinary user the host
// refuses a folder without the read bit; root reads it and carries it.
TEST(UnlistedFolder, FailsForWhoCannotListItAndIsCarriedByWhoCan) {
  AsRootAndAsNobody([] {
    Disk d;
    d.File("druki/kadry/umowa.txt", "tajne");
    ASSERT_EQ(chmod(d.Host("druki/kadry").c_str(), 0300), 0);
    const bool copied = CopyTree(d.fs, d.r, fileops::kCopy, "C:\\Src", "D:\\Kopia");
    chmod(d.Host("druki/kadry").c_str(), 0700);
    if (geteuid() == 0) {
      EXPECT_TRUE(copied);
      EXPECT_EQ(d.drives.ReadFile("D:\\Kopia\\druki\\kadry\\umowa.txt"), "tajne");
    } else {
      EXPECT_FALSE(copied);
      EXPECT_EQ(U8(d.r.LastStatus()), " nie mogę odczytać folderu C:\\Src\\druki\\kadry" + kDenied);
    }
  });
}

// The same refusal as the host gives it, for whoever runs the test.
TEST(UnlistedFolder, EveryWalkFailsNamingIt) {
  for (int kind : {fileops::kCopy, fileops::kMove, fileops::kDelete}) {
    Disk d;
    d.File("druki/kadry/umowa.txt", "tajne");
    platform::FaultyFileSystem faulty(d.fs);
    faulty.Fail(platform::FsCall::Find, "\\kadry\\*.*", platform::kAccessDenied);
    EXPECT_FALSE(CopyTree(faulty, d.r, kind, "C:\\Src", kind == fileops::kDelete ? "" : "D:\\Kopia")) << kind;
    EXPECT_EQ(U8(d.r.LastStatus()), " nie mogę odczytać folderu C:\\Src\\druki\\kadry" + kDenied) << kind;
    EXPECT_EQ(d.drives.ReadFile("C:\\Src\\druki\\kadry\\umowa.txt"), "tajne");
  }
}

// The top folder of a walk that is not there has nothing to carry; one that cannot be listed fails.
TEST(UnlistedFolder, TopFolderMissingIsNothingUnlistedIsAFailure) {
  Disk d;
  EXPECT_TRUE(CopyTree(d.fs, d.r, fileops::kCopy, "C:\\Brak", "D:\\Kopia"));
  d.File("x.txt", "x");
  platform::FaultyFileSystem faulty(d.fs);
  faulty.Fail(platform::FsCall::Find, "C:\\Src\\*.*", platform::kAccessDenied);
  EXPECT_FALSE(CopyTree(faulty, d.r, fileops::kCopy, "C:\\Src", "D:\\Kopia2"));
  EXPECT_EQ(U8(d.r.LastStatus()), " nie mogę odczytać folderu C:\\Src" + kDenied);
}

}  // namespace
