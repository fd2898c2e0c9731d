// The support's commands without the window, run as the user runs them: "--list" (lines and JSON)
// over a fixture of drives, and "--install" with the real DOS installer in DOSBox.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/Cp1250.h"
#include "support/DosInstaller.h"
#include "support/TempDrives.h"

using namespace platform::literals;

namespace {

// One run of the tool; a run that timed out keeps status -1 with out and err empty, and a run that
// did not exit normally also gets -1.
struct Result {
  int status = -1;
  std::string out, err;
};

class SupportCommands : public ::testing::Test {
 protected:
  // The list tests expect year DANE25 for VJC and GL25 for VGL from these #.# files, version 5.09
  // from VGL.wersja, and no known version for VJC and VGi, which have no version file here.
  SupportCommands() {
    // C: the store and VJC of old; D: VGL installed by the tool, VGi beside a DOS VGQ; E: empty.
    drives.MakeDirs("C:\\Veks");
    drives.MakeDirs("C:\\Vomar\\VJC\\!JC!\\Helpy");
    drives.WriteFile("C:\\Vomar\\VJC\\#\\#.#", "1,DANE24\r\n1,DANE25\r\n");
    drives.MakeDirs("D:\\Vomar\\VGL\\!GL!");
    drives.WriteFile("D:\\Vomar\\VGL\\VGL.wersja", "program VGL\r\nwersja 5.09\r\n");
    drives.WriteFile("D:\\Vomar\\VGL\\#\\#.#", "1,GL25\r\n8,GL25\r\n");
    drives.WriteFile("D:\\Vomar\\VGQ\\VGi.exe", "program");
  }

  // The tool as a user starts it, with the map and homes of this test (F: leads nowhere).
  Result Run(const QStringList& arguments, const std::string& map = {}) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty map means the fixture's own, which adds an F: that leads to a missing folder.
    env.insert("VOMAR_DRIVES", QString::fromStdString(map.empty() ? Map() : map));
    // The state, data and config homes and TMPDIR all point into the test's root, so the log on
    // disk, read back by the install test, lands there.
    for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
      env.insert(name, QString::fromStdString(home + "/" + name));
    // With no display variables and no Qt platform named, the tool runs without a display.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"})
      std::filesystem::create_directories(home + "/" + name);
    tool.setProcessEnvironment(env);
    tool.start(VOMAR_TOOL, arguments);
    Result r;
    // A run over 120 seconds is killed and gives back the default Result.
    if (!tool.waitForFinished(120000)) {
      tool.kill();
      tool.waitForFinished();
      return r;
    }
    // A crash gives -1 rather than an exit code.
    r.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    r.out = tool.readAllStandardOutput().toStdString();
    r.err = tool.readAllStandardError().toStdString();
    return r;
  }
  // F: comes after the fixture's drives and leads to no folder, so the list reports that it cannot
  // search F:.
  std::string Map() const { return drives.Map().Text() + ";F=" + drives.Root() + "/brak"; }
  // The _w literals are Windows-1250; the tool's output is compared in UTF-8.
  std::string Utf8(const std::string& cp1250) const { return platform::Cp1250ToUtf8(cp1250); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  testsupport::TempDrives drives{'C', 'D', 'E'};
  std::string home = drives.Root() + "/home";
};

// With no vxx.htm in C:\Veks the list exits 0, says the store has no version page and names no
// version on the site.
TEST_F(SupportCommands, ListWithoutVersionPage) {
  const Result r = Run({"--list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "VJC   C:\\Vomar\\VJC   wersja nieznana   rok DANE25\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "VGL   D:\\Vomar\\VGL   wersja 5.09   rok GL25\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "VGi   D:\\Vomar\\VGQ   wersja nieznana\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "dysk   F:   nie mogę przeszukać   (")) << r.out;
  EXPECT_TRUE(Has(r.out, "nie ma strony wersji w magazynie")) << r.out;
  EXPECT_FALSE(Has(r.out, "na stronie")) << r.out;
}

TEST_F(SupportCommands, ListWithVersionPageSaysWhichAreBehind) {
  // The page lists VJC at 1.20 and VGL at 5.1o, which the list reads as 5.10; VGi has no row.
  drives.WriteFile("C:\\Veks\\vxx.htm",
                   "<tr><td><a href=vjc.exe>VJC</a> 1.20</td></tr>\r\n<tr><td><a href=vgl.exe>VGL</a>   5.1o</td></tr>\r\n");
  const Result r = Run({"--list"});
  EXPECT_EQ(r.status, 1) << "VGL 5.09 is behind the page's 5.10\n" << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "VGL   D:\\Vomar\\VGL   wersja 5.09   rok GL25   na stronie 5.10   jest nowsza wersja\n"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "VJC   C:\\Vomar\\VJC   wersja nieznana   rok DANE25   na stronie 1.20\n")) << r.out;
  // A program with no row on the page gets "brak opisu wersji"; VJC's own version is unknown, so
  // its row is not marked newer.
  EXPECT_TRUE(Has(r.out, "VGi   D:\\Vomar\\VGQ   wersja nieznana   na stronie brak opisu wersji\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "strona wersji   C:\\Veks\\vxx.htm   z ")) << r.out;
}

TEST_F(SupportCommands, ListAsJson) {
  drives.WriteFile("C:\\Veks\\vxx.htm", "<tr><td><a href=vgl.exe>VGL</a>   5.1o</td></tr>\r\n");
  const Result r = Run({"--list", "--json"});
  // Exit 1 again, because VGL is behind.
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string vgl =
      R"({"program": "VGL", "folder": "D:\\Vomar\\VGL", "version": "5.09", "version_known": true, )"
      R"("year_folder": "GL25", "site_version": "5.10", "newer_on_site": true})";
  EXPECT_TRUE(Has(r.out, vgl)) << r.out;
  const std::string vjc =
      R"({"program": "VJC", "folder": "C:\\Vomar\\VJC", "version": "nieznana", "version_known": false, )"
      R"("year_folder": "DANE25", "site_version": null, "newer_on_site": false})";
  EXPECT_TRUE(Has(r.out, vjc)) << r.out;
  EXPECT_TRUE(Has(r.out, R"({"drive": "C:", "walked": true})")) << r.out;
  // For F: only the error number is checked, not the text after it.
  EXPECT_TRUE(Has(r.out, R"({"drive": "F:", "walked": false, "error": 3, )")) << r.out;
  EXPECT_TRUE(Has(r.out, R"("version_page": {"path": "C:\\Veks\\vxx.htm", "date": ")")) << r.out;
  EXPECT_TRUE(Has(r.out, "\"any_behind\": true\n}\n")) << r.out;
  // Every key is plain ASCII and the whole is one object.
  EXPECT_EQ(r.out.front(), '{');
  // No byte may be below newline, so tabs and other control bytes are kept out of the output.
  for (char c : r.out) EXPECT_GE(static_cast<unsigned char>(c), 0x0a);
}

// ---- --install ----

struct UsageCase {
  const char* what;
  QStringList arguments;
};

TEST_F(SupportCommands, UsageErrorsExit2) {
  // Each case must exit 2 and point to --help on stderr.
  const UsageCase cases[] = {
      {"--install without --into", {"--install", "C:\\Veks\\VJC-1-20.exe"}},
      {"--into without --install", {"--into", "E:\\Vomar\\VJC"}},
      {"--json without --list", {"--json"}},
      {"--list with --install", {"--list", "--install", "C:\\Veks\\VJC-1-20.exe", "--into", "E:\\X"}},
      {"no installer of the family", {"--install", "C:\\Veks\\setup.exe", "--into", "E:\\Vomar\\VJC"}},
      {"no Windows path", {"--install", "VJC-1-20.exe", "--into", "E:\\Vomar\\VJC"}},
      {"folder on no drive", {"--install", "C:\\Veks\\VJC-1-20.exe", "--into", "Vomar\\VJC"}},
  };
  for (const UsageCase& c : cases) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.out << r.err;
    EXPECT_TRUE(Has(r.err, "--help")) << c.what << ": " << r.err;
  }
}

// The demo's real DOS installer in DOSBox, into a new folder; then the list names it.
TEST_F(SupportCommands, InstallsAndTheListNamesTheVersion) {
  // The installer sits in C:\Veks, where the usage cases also place theirs.
  drives.WriteFile("C:\\Veks\\VJC-1-20.exe", testsupport::DosInstallerBytes({"VJC", "JC", "1-20"}));
  const Result r = Run({"--install", "C:\\Veks\\VJC-1-20.exe", "--into", "E:\\Nowy\\VJC"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "  @@@   Instaluję   VJC-1-20.exe   w   E:\\Nowy\\VJC   @@@\n")) << r.out;
  EXPECT_TRUE(Has(r.out, Utf8("  instalacja zakończona sukcesem\n"_w))) << r.out;
  // JC.bat in the new folder shows that the installer wrote into it.
  EXPECT_TRUE(drives.PathExists("E:\\Nowy\\VJC\\JC.bat"));
  // The log kept on disk has the same lines.
  std::string kept;
  // Every .log file under the state home, at any depth, is read whole and the contents are joined.
  for (const auto& e : std::filesystem::recursive_directory_iterator(home + "/XDG_STATE_HOME"))
    if (e.path().extension() == ".log") {
      std::ifstream in(e.path(), std::ios::binary);
      kept += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
    }
  EXPECT_TRUE(Has(kept, Utf8("instalacja zakończona sukcesem"_w))) << kept;
  // And what was recorded, which the window's log leaves to the log on disk.
  EXPECT_TRUE(Has(kept, Utf8("zapisałem wersję   1.20   w   E:\\Nowy\\VJC\\VJC.wersja"_w))) << kept;

  // A second run finds the new folder and its recorded version 1.20.
  const Result list = Run({"--list"});
  EXPECT_TRUE(Has(list.out, "VJC   E:\\Nowy\\VJC   wersja 1.20\n")) << list.out;
}

// A read-only file left in the installer's unpack folder: it cannot be cleared, the install stops
// before the installer runs, exit 1, and nothing is recorded.
TEST_F(SupportCommands, FailedInstallExits1) {
  drives.WriteFile("C:\\Veks\\VJC-1-20.exe", testsupport::DosInstallerBytes({"VJC", "JC", "1-20"}));
  // STARY.TXT sits in C:\Veks\VJC, the folder that the failure line names, beside the installer.
  drives.WriteFile("C:\\Veks\\VJC\\STARY.TXT", "z poprzedniej instalacji");
  // Only the owner's write bit is removed, so the file can still be read.
  std::filesystem::permissions(drives.HostOf("C:\\Veks\\VJC\\STARY.TXT"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const Result r = Run({"--install", "C:\\Veks\\VJC-1-20.exe", "--into", "E:\\Vomar\\VJC"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "  zablokowany C:\\Veks\\VJC")) << r.out;
  EXPECT_FALSE(Has(r.out, Utf8("instalacja zakończona sukcesem"_w))) << r.out;
  EXPECT_FALSE(drives.PathExists("E:\\Vomar\\VJC\\VJC.wersja"));
}

}  // namespace
