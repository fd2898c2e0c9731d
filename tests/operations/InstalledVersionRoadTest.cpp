// The version an install puts in place is recorded beside the installation, and the window shows
// it: on the lines of Fol, and in the log once the store holds a version page.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "InstallFixture.h"
#include "platform/errors/Errors.h"
#include "selection/InstalledVersion.h"

using installtest::InstallOnWindow;
using installtest::Unpacks;
using namespace platform::literals;

namespace {

const std::string kSuccess = "  instalacja zakończona sukcesem"_w;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> Lines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(selection::FromQ(list->item(i)->text()));
  return lines;
}

class InstalledVersionRoad : public InstallOnWindow {
 protected:
  // A record as an earlier install by the tool left it.
  void EarlierRecord(const std::string& folder, const std::string& prog, const std::string& version) {
    drives.MakeDirs(folder);
    selection::VersionRecord r{prog, version, "nazwa", prog + "-old.exe", "", "2025-01-02 03:04:05", "Vomar-instalator"};
    ASSERT_EQ(selection::WriteVersionRecord(posix, folder, r), 0);
  }
  void VersionPage(const std::string& line) {
    drives.WriteFile("C:\\Veks\\vxx.htm", "<table>\r\n" + line + "\r\n</table>\r\n");
  }
};

// ---- a failed or rolled-back install leaves the earlier record as it was ----

struct Failing {
  const char* what;
  bool windows;
};
void PrintTo(const Failing& f, std::ostream* os) { *os << f.what; }

class FailedInstallKeepsRecord : public InstalledVersionRoad, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailedInstallKeepsRecord, EarlierRecordStays) {
  const Failing& f = GetParam();
  const std::string code = f.windows ? "VGi" : "VJC", folder = f.windows ? "D:\\Vomar\\VGQ" : "D:\\Vomar\\VJC";
  EarlierRecord(folder, code, "1.10");
  const std::string before = drives.ReadFile(folder + "\\" + code + ".wersja");
  std::string installer;
  if (f.windows) {
    installer = PutInstaller({code, "GQ", "1-20"});
    // The program's copy fails midway, as on a full disk.
    fs.Fail(platform::FsCall::Write, "\\VGQ\\VGi.exe", platform::kDiskFull);
  } else {
    // The installer ends without unpacking the program.
    installer = PutInstaller({code, "JC", "1-20", /*marker=*/false});
  }
  OpenWindow();
  Install(code, installer, folder);
  EXPECT_FALSE(Has(InstallLog(), kSuccess));
  EXPECT_EQ(drives.ReadFile(folder + "\\" + code + ".wersja"), before);
  EXPECT_EQ(selection::InstalledVersion(posix, folder, code), "1.10");
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedInstallKeepsRecord,
                         ::testing::Values(Failing{"Windows_copy_fails", true}, Failing{"DOS_nothing_unpacked", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A program put in place whose record cannot be written must not keep a record of the version it
// replaced.
TEST_F(InstalledVersionRoad, UnwritableRecordRemovesTheEarlierOne) {
  EarlierRecord("D:\\Vomar\\VJC", "VJC", "1.10");
  const std::string installer = PutInstaller({"VJC", "JC", "1-20"});
  fs.Fail(platform::FsCall::Open, "~VJC.wersja.part", platform::kAccessDenied);
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");
  EXPECT_TRUE(Has(InstallLog(), kSuccess));
  EXPECT_FALSE(drives.PathExists("D:\\Vomar\\VJC\\VJC.wersja"));
  EXPECT_EQ(selection::InstalledVersion(posix, "D:\\Vomar\\VJC", "VJC"), selection::kUnknownVersion);
}

// ---- where the version comes from when the installer's name has none ----

struct Source {
  const char* what;
  const char* page;  // the stored page's line, or nullptr for no page
  const char* version;
  const char* from;
};
void PrintTo(const Source& s, std::ostream* os) { *os << s.what; }

class VersionSource : public InstalledVersionRoad, public ::testing::WithParamInterface<Source> {};

TEST_P(VersionSource, NamelessInstallerTakesTheStoredPage) {
  const Source& s = GetParam();
  if (s.page) VersionPage(s.page);
  PutFile("C:\\Veks\\VJC.exe", InstallerScript({"VJC", "JC"}));
  OpenWindow();
  Install("VJC", "VJC.exe", "D:\\Vomar\\VJC");
  ASSERT_TRUE(Has(InstallLog(), kSuccess));
  const std::optional<selection::VersionRecord> r = selection::ReadVersionRecord(posix, "D:\\Vomar\\VJC", "VJC");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->version, s.version);
  EXPECT_EQ(r->from, s.from);
  EXPECT_EQ(r->installer, "VJC.exe");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, VersionSource,
    ::testing::Values(Source{"page_names_it", "<tr><td><a href=vjc.exe>VJC</a> 1.3o</td></tr>", "1.30", "strona"},
                      Source{"page_without_the_program", "<tr><td><a href=vgl.exe>VGL</a> 5.10</td></tr>",
                             "nieznana", ""},
                      Source{"no_page", nullptr, "nieznana", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the window ----

// Fol says each installation's version; the choice taken from a line is still its folder.
TEST_F(InstalledVersionRoad, FolLinesSayTheVersion) {
  EarlierRecord("D:\\Vomar\\VJC", "VJC", "1.10");
  drives.MakeDirs("D:\\Vomar\\VJC\\!JC!");
  drives.MakeDirs("D:\\Stary\\VJC\\!JC!");  // not made by the tool
  drives.MakeDirs("D:\\Vomar\\VGL\\!GL!");
  EarlierRecord("D:\\Vomar\\VGL", "VGL", "5.09");  // another program's record says nothing of VJC
  OpenWindow();
  ChooseProgram("VJC");
  ChooseDisk('D');
  std::vector<std::string> fol = Lines(fin->Fol);
  std::sort(fol.begin(), fol.end());
  EXPECT_EQ(fol, (std::vector<std::string>{" D:\\Stary\\VJC   wersja nieznana", " D:\\Vomar\\VJC   wersja 1.10"}));
  ChooseLine(fin->Fol, "D:\\Vomar\\VJC");
  EXPECT_EQ(fin->choices().InstDir, "D:\\Vomar\\VJC");
  // Suggestions are no installations: they carry no version.
  ChooseProgram("VDY");
  for (const std::string& line : Lines(fin->Fol)) {
    EXPECT_NE(line.find(" - tu programu jeszcze nie ma"), std::string::npos) << line;
    EXPECT_EQ(line.find("wersja"), std::string::npos) << line;
  }
}

// With a version page in the store, choosing the program compares every installation with it.
TEST_F(InstalledVersionRoad, ChoosingTheProgramComparesWithTheStoredPage) {
  EarlierRecord("D:\\Vomar\\VJC", "VJC", "1.10");
  EarlierRecord("D:\\Nowy\\VJC", "VJC", "1.20");
  drives.MakeDirs("D:\\Stary\\VJC\\!JC!");
  PutInstaller({"VJC", "JC", "1-10"});
  PutInstaller({"VJC", "JC", "1-20"});
  drives.MakeDirs("D:\\Vomar\\VJC\\!JC!");
  drives.MakeDirs("D:\\Nowy\\VJC\\!JC!");
  OpenWindow();
  ChooseDisk('D');
  ChooseProgram("VJC");
  const std::vector<std::string> before = Log();
  EXPECT_FALSE(std::any_of(before.begin(), before.end(),
                           [](const std::string& l) { return l.find("wersja w") != std::string::npos; }))
      << "no page, no comparison";

  VersionPage("<tr><td><a href=vjc.exe>VJC</a> 1.2o</td></tr>");
  ChooseProgram("VGL");
  ChooseProgram("VJC");
  std::vector<std::string> compared;
  for (const std::string& line : Log())
    if (line.rfind("  wersja w   "_w, 0) == 0) compared.push_back(line);
  std::sort(compared.begin(), compared.end());
  const std::string store = "   w magazynie:   VJC-1-20.exe (1.20)   na stronie:   ";
  ASSERT_EQ(compared.size(), 3u);
  EXPECT_EQ(compared[0].substr(0, compared[0].find("(vxx.htm")), "  wersja w   D:\\Nowy\\VJC:   1.20"_w + store + "1.20   ");
  EXPECT_EQ(compared[1].substr(0, compared[1].find("(vxx.htm")), "  wersja w   D:\\Stary\\VJC:   nieznana"_w + store + "1.20   ");
  EXPECT_EQ(compared[2].substr(0, compared[2].find("(vxx.htm")), "  wersja w   D:\\Vomar\\VJC:   1.10"_w + store + "1.20   ");
  const std::string behind = "   jest nowsza wersja"_w;
  EXPECT_EQ(compared[2].substr(compared[2].size() - behind.size()), behind);
  EXPECT_EQ(compared[0].find("jest nowsza"), std::string::npos);
  EXPECT_EQ(compared[1].find("jest nowsza"), std::string::npos) << "an unknown version is not called behind";
}

}  // namespace
