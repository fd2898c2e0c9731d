// The download of the version page and the installer into the store, on the real window, from
// the tests' own HTTP server.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <optional>

#include "main/ErrorReport.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "selection/QtText.h"
#include "web/Download.h"
#include "web/WebWindow.h"
#include "support/CaseName.h"
#include "support/FileSizeLimit.h"

using namespace platform::literals;
using namespace std::chrono_literals;
using webtest::L;
using webtest::PageOf;

namespace {

// The installer body is "MZ" followed by 300,000 generated bytes, 300,002 in all, which is the
// size the list entry and the status line are expected to show.
const QByteArray kInstaller = "MZ" + webtest::Generated(300'000);

// Gives the SHA-256 of the bytes as lowercase hex, the form the log's "SHA-256:" line is compared
// against.
std::string Sha(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Fixture for downloads through the real window. Each helper reads the log from a count taken just
// before the press, so only the lines of that one download are compared.
class DownloadTest : public webtest::WebWindowTest {
 protected:
  // The site root as the log writes it in "nie jest dostępny na" lines, with the trailing slash.
  std::string Base() const { return "http://" + server.Site() + "/"; }
  // The heading line each download starts with, after an empty line, naming the program and the
  // tests' server.
  std::string Heading(const std::string& prog) const {
    return "@@@   pobieranie   "_w + prog + "   ze strony   " + server.Site() + "   @@@";
  }
  // The address the browser is expected to show after a download: the host path behind
  // C:\Veks\vxx.htm as a local file URL, whether or not the page was saved.
  QUrl PageUrl() const { return QUrl::fromLocalFile(QString::fromStdString(drives.HostOf("C:\\Veks\\vxx.htm"))); }

  // Presses "pobierz" and answers the log lines it wrote.
  std::vector<std::string> Download() {
    // Taken before the press so that LogFrom answers only the lines this download added.
    const int from = LogCount();
    fin->DownClick();
    return WithoutRouteLines(LogFrom(from));
  }
  // The same with a short wait for data.
  std::vector<std::string> DownloadWaiting(std::chrono::milliseconds idle) {
    const int from = LogCount();
    // Goes through web::DownClick instead of the button so the wait for data can be shortened; the
    // other fetch options keep their defaults.
    web::FetchOptions options;
    options.idleTimeout = idle;
    web::DownClick(x(), options);
    return WithoutRouteLines(LogFrom(from));
  }

  // This site speaks plain http only, so each file is fetched over http after the https attempt
  // found no https; the line that says so is SecureDownloadTest's matter and is left out here, once
  // checked to be there.
  static std::vector<std::string> WithoutRouteLines(const std::vector<std::string>& lines) {
    // The line logged when a file is fetched over plain http after https found nothing; it is
    // dropped from every log the tests compare.
    const std::string route = L("połączenie nieszyfrowane   http   (strona nie odpowiada przez https)"_w);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == route) {
        // Checks that each dropped route line sits right after a "pobieram" line. The i > 0 test
        // keeps lines[i - 1] from reading before the first line.
        EXPECT_TRUE(i > 0 && lines[i - 1].rfind(L("pobieram   "_w), 0) == 0) << "a route line follows its download";
        continue;
      }
      kept.push_back(lines[i]);
    }
    return kept;
  }

  // Answers at most the first n lines. For a log shorter than n, e.g. 3 lines with n = 8, it gives
  // all 3, so the comparison fails instead of reading past the end.
  std::vector<std::string> Head(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.begin(), lines.begin() + std::min(n, lines.size())};
  }
};

TEST_F(DownloadTest, VersionOnTheLastLineNamesTheInstaller) {
  ChooseProgram("VGL");
  // The version is on the last line and written "5.1o". The expected save name VGL-5-10.exe shows
  // the letter o read as a zero.
  server.ServeBody("/vxx.htm", PageOf({"<html><body><table>", "<tr><td><a href=vnp.exe>VNP</a> 2.01</td></tr>",
                                       "<tr><td><a href=vgl.exe>VGL</a>   5.1o"}));
  server.ServeBody("/vgl.exe", kInstaller);

  const std::vector<std::string> log = Download();
  // The first eight lines are: the page fetched and saved, then the installer fetched, saved under
  // its version and hashed, then the search of the store; later lines are not compared.
  EXPECT_EQ(Head(log, 8), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGL")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("i zapisuję jako   C:\\Veks\\VGL-5-10.exe"_w),
                              L("SHA-256:   " + Sha(kInstaller)),
                              L("poszukuję   VGL   w folderze   C:\\Veks"_w),
                          }));
  EXPECT_EQ(server.Requests(), QStringList({"/vxx.htm", "/vgl.exe"}));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-10.exe"), kInstaller.toStdString());
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-10.exe", "VGL-5-10.exe.sha256", "vxx.htm"}));
  EXPECT_EQ(fin->IE->url(), PageUrl());
  // The refreshed list holds the new installer alone, so it is chosen at once.
  ASSERT_EQ(fin->Prx->count(), 1);
  // 300.002 B is the 300,002 bytes of kInstaller, written with a dot between thousands.
  EXPECT_EQ(selection::FromQ(fin->Prx->item(0)->text()).rfind(" VGL-5-10.exe   300.002 B   ", 0), 0u);
  // With exactly one installer listed it becomes the chosen one without a click.
  EXPECT_EQ(c().Installer, "VGL-5-10.exe");
  EXPECT_FALSE(c().Busy);
  EXPECT_TRUE(fin->Down->isEnabled());
}

TEST_F(DownloadTest, OnlyTheFirstLineWithTheCodeCounts) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\VGL-4-00.exe", "old");
  // The VGQ line does not carry the code, and the 6.00 line comes after the first VGL line, so
  // 5.12 names the installer.
  server.ServeBody("/vxx.htm", PageOf({"VGQ</a> 9.99", "VGL</a> 5.12", "VGL</a> 6.00"}));
  server.ServeBody("/vgl.exe", kInstaller);
  Download();
  EXPECT_EQ(StoreFiles(),
            (std::vector<std::string>{"VGL-4-00.exe", "VGL-5-12.exe", "VGL-5-12.exe.sha256", "vxx.htm"}));
  // Two installers now: none is chosen.
  EXPECT_EQ(fin->Prx->count(), 2);
  // "-" is the chosen installer when the list holds more than one, here VGL-4-00.exe and
  // VGL-5-12.exe.
  EXPECT_EQ(c().Installer, "-");
}

TEST_F(DownloadTest, VersionLineLongerThan65535Characters) {
  ChooseProgram("VGL");
  // 100,000 spaces put the code past 65,535 characters on one line; the page must still yield
  // version 5.12.
  server.ServeBody("/vxx.htm", PageOf({"<html>", std::string(100'000, ' ') + "<a href=vgl.exe>VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  Download();
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "VGL-5-12.exe.sha256", "vxx.htm"}));
}

TEST_F(DownloadTest, MatchIsCaseSensitive) {
  ChooseProgram("VGi");
  // Neither "vgi" nor "VGI" equals the code "VGi", so no version is found and the installer is
  // saved as VGi.exe.
  server.ServeBody("/vxx.htm", PageOf({"<a href=vgi.exe>vgi</a> 1.23", "<a>VGI</a> 1.24"}));
  server.ServeBody("/vgi.exe", kInstaller);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(Head(log, 7), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGi")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
                              L("VGi   nie ma opisu wersji"),
                              L("pobieram   vgi.exe   ( VGi   finansowo-okienkowy )"),
                              L("i zapisuję jako   C:\\Veks\\VGi.exe"_w),
                          }));
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGi.exe", "VGi.exe.sha256", "vxx.htm"}));
}

// One row of the table: the text after "VGL</a> " on the page and the store name the installer is
// expected under.
struct NameCase {
  std::string version;  // as the page writes it after "VGL</a> "
  std::string saved;
};

class VersionNameTest : public DownloadTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(VersionNameTest, InstallerIsSavedUnderTheVersion) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"<a href=vgl.exe>VGL</a> " + GetParam().version}));
  server.ServeBody("/vgl.exe", kInstaller);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\" + GetParam().saved), kInstaller.toStdString());
  // The save line must name the same file that was written, wherever it falls in the log.
  EXPECT_NE(std::find(log.begin(), log.end(), L("i zapisuję jako   C:\\Veks\\"_w + GetParam().saved)), log.end());
}

// Cases traced in the table: "5.1234" keeps two digits after the point and is saved as VGL-5-12;
// "5.1 beta" stops at the space and is saved as VGL-5-1; "5 12" is saved like "5.12". Cases
// without a usable minor part, such as "5", "5.1<b>" and "5.\.", are saved as VGL.exe with no
// version.
INSTANTIATE_TEST_SUITE_P(Table, VersionNameTest,
                         ::testing::Values(NameCase{"5.12", "VGL-5-12.exe"}, NameCase{"5.1o", "VGL-5-10.exe"},
                                           NameCase{"5.1O", "VGL-5-1O.exe"}, NameCase{"5.1", "VGL-5-1.exe"},
                                           NameCase{"5.1234", "VGL-5-12.exe"}, NameCase{"5.1 beta", "VGL-5-1.exe"},
                                           NameCase{"5 12", "VGL-5-12.exe"},
                                           NameCase{"5", "VGL.exe"}, NameCase{"5.1<b>", "VGL.exe"},
                                           NameCase{"5.\\.", "VGL.exe"}),
                         [](const auto& info) { return testsupport::CaseName("version " + info.param.version); });

TEST_F(DownloadTest, PageWithoutTheLineSavesTheInstallerWithoutVersion) {
  ChooseProgram("VJC");
  server.ServeBody("/vxx.htm", PageOf({"<html>", "VGL</a> 5.12", "</html>"}));
  server.ServeBody("/vjc.exe", kInstaller);
  const std::vector<std::string> log = Download();
  // Index 4 follows the empty line, heading, page fetch and page save. Index 6 comes after the
  // installer's fetch line at 5.
  EXPECT_EQ(log.at(4), L("VJC   nie ma opisu wersji"));
  EXPECT_EQ(log.at(6), L("i zapisuję jako   C:\\Veks\\VJC.exe"_w));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC.exe"), kInstaller.toStdString());
}

TEST_F(DownloadTest, UnreachableSiteLogsBothFailuresAndGivesTheControlsBack) {
  ChooseProgram("VGL");
  // Both fetches fail against this port, so each file gets a not-available line and a line saying
  // the store did not have it.
  const std::string site = "127.0.0.1:" + std::to_string(webtest::RefusingPort());
  c().Site = site;
  const std::string base = "http://" + site + "/";
  const std::vector<std::string> log = Download();
  EXPECT_EQ(Head(log, 9), (std::vector<std::string>{
                              L(""),
                              L("@@@   pobieranie   VGL   ze strony   " + site + "   @@@"),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("plik   vxx.htm   nie jest dostępny na   "_w + base),
                              L("w folderze   C:\\Veks   nie było   vxx.htm"_w),
                              L("VGL   nie ma opisu wersji"),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("plik   vgl.exe   nie jest dostępny na   "_w + base),
                              L("w folderze   C:\\Veks   nie było   VGL.exe"_w),
                          }));
  // No page and no installer reach the store, and no .sha256 record either.
  EXPECT_TRUE(StoreFiles().empty());
  // The browser is sent to the saved page even though none was saved.
  EXPECT_EQ(fin->IE->url(), PageUrl());
  EXPECT_FALSE(c().Busy);
  EXPECT_TRUE(fin->Down->isEnabled());
}

TEST_F(DownloadTest, FailedDownloadErasesTheOldPageButKeepsTheOldInstaller) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\vxx.htm", "VGL</a> 4.00\r\n");
  drives.WriteFile("C:\\Veks\\VGL.exe", "old installer");
  c().Site = "127.0.0.1:" + std::to_string(webtest::RefusingPort());
  const std::vector<std::string> log = Download();
  // A failed page fetch erases the earlier page, so a stale version cannot be read from it.
  EXPECT_EQ(log.at(4), L("w folderze   C:\\Veks   skasowano stary   vxx.htm"_w));
  // The stale page is not read: no version from it.
  EXPECT_EQ(log.at(5), L("VGL   nie ma opisu wersji"));
  // The installer is treated differently from the page: an earlier VGL.exe stays in place when the
  // new one cannot be fetched.
  EXPECT_EQ(log.at(8), L("w folderze   C:\\Veks   zostawiono poprzedni   VGL.exe"_w));
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL.exe"}));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL.exe"), "old installer");
}

// The page arrives whole but cannot replace a read-only earlier copy: the log says so, and the
// earlier page's version is not read.
TEST_F(DownloadTest, ArrivedPageThatCannotReplaceAReadOnlyOneIsNotRead) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\vxx.htm", "VGL</a> 4.00\r\n");
  // The read-only attribute makes the rename over the earlier page fail after the page has fully
  // arrived.
  ASSERT_EQ(fs.SetAttributes("C:\\Veks\\vxx.htm", platform::kAttrReadOnly), 0);
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(Head(log, 8), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGL")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("plik   vxx.htm   pobrany, ale nie mogę go zapisać jako   C:\\Veks\\vxx.htm"_w),
                              L("w folderze   C:\\Veks   zostawiono poprzedni   vxx.htm"_w),
                              L("VGL   nie ma opisu wersji"),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("i zapisuję jako   C:\\Veks\\VGL.exe"_w),
                          }));
  // The installer is still fetched and saved, without a version, because the page gave none.
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL.exe", "VGL.exe.sha256", "vxx.htm"}));
  // The earlier page keeps its bytes even though a whole new page arrived.
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\vxx.htm"), "VGL</a> 4.00\r\n");
}

// One row: whether an earlier installer of the same name exists, and the words the log's
// in-the-folder line must then use.
struct ArrivedNotSavedCase {
  const char* what;
  std::string earlier;  // an earlier installer of the same name; empty: none
  std::string word;     // of the in-the-folder line
};

void PrintTo(const ArrivedNotSavedCase& c, std::ostream* os) { *os << c.what; }

class ArrivedNotSavedTest : public DownloadTest, public ::testing::WithParamInterface<ArrivedNotSavedCase> {};

// The installer arrives whole but the rename to its name is refused: no "not available" line.
TEST_P(ArrivedNotSavedTest, ArrivedInstallerIsToldAsNotSaved) {
  const ArrivedNotSavedCase& k = GetParam();
  ChooseProgram("VGL");
  if (!k.earlier.empty()) drives.WriteFile("C:\\Veks\\VGL-5-12.exe", k.earlier);
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  // The new file's rename is refused; the earlier one's steps aside and back are not.
  fs.Fail(platform::FsCall::Rename, "~VGL-5-12.exe.part", platform::kAccessDenied);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(Head(log, 7), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGL")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("plik   vgl.exe   pobrany, ale nie mogę go zapisać jako   C:\\Veks\\VGL-5-12.exe"_w),
                              L("w folderze   C:\\Veks   "_w + k.word + "   VGL-5-12.exe"),
                          }))
      << k.what;
  // Without an earlier installer the store ends with the page alone; no part file or record is
  // left behind.
  if (k.earlier.empty()) {
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"vxx.htm"})) << k.what;
  } else {
    // Nothing is lost: the earlier installer is back under its name.
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "vxx.htm"})) << k.what;
    EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), k.earlier);
  }
  EXPECT_FALSE(c().Busy);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrivedNotSavedTest,
                         ::testing::Values(ArrivedNotSavedCase{"no earlier installer", "", "nie było"_w},
                                           ArrivedNotSavedCase{"an earlier installer, kept", "old", "zostawiono poprzedni"_w}),
                         [](const auto& info) { return testsupport::CaseName(info.param.what); });

TEST_F(DownloadTest, MissingInstallerOnTheSite) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  const std::vector<std::string> log = Download();
  EXPECT_EQ(Head(log, 7), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGL")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("plik   vgl.exe   nie jest dostępny na   "_w + Base()),
                              L("w folderze   C:\\Veks   nie było   VGL-5-12.exe"_w),
                          }));
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"vxx.htm"}));
  // The status line gives the HTTP status of the failed installer request.
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " nie pobrano   vgl.exe   (HTTP 404)");
}

TEST_F(DownloadTest, TransferCutHalfWayLeavesNoPartAndTheOldInstallerIntact) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\VGL-5-12.exe", "the earlier 5.12");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  webtest::Route cut;
  cut.body = kInstaller;
  // The server stops after 150,001 of the 300,002 bytes. The half-written part must be gone and
  // the earlier installer still chosen.
  cut.cutAfter = kInstaller.size() / 2;
  server.Serve("/vgl.exe", cut);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(log.at(5), L("plik   vgl.exe   nie jest dostępny na   "_w + Base()));
  EXPECT_EQ(log.at(6), L("w folderze   C:\\Veks   zostawiono poprzedni   VGL-5-12.exe"_w));
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "vxx.htm"}));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), "the earlier 5.12");
  EXPECT_EQ(c().Installer, "VGL-5-12.exe");
}

TEST_F(DownloadTest, NewInstallerReplacesTheOldOneOfTheSameName) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\VGL-5-12.exe", "the earlier 5.12");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  Download();
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "VGL-5-12.exe.sha256", "vxx.htm"}));
}

TEST_F(DownloadTest, SilentSiteFailsAfterTheWaitForData) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  webtest::Route stall;
  stall.body = kInstaller;
  // The server sends 1,000 bytes and then nothing, so only the shortened wait for data ends the
  // fetch.
  stall.cutAfter = 1000;
  stall.stall = true;
  server.Serve("/vgl.exe", stall);
  const std::vector<std::string> log = DownloadWaiting(300ms);
  EXPECT_EQ(log.at(5), L("plik   vgl.exe   nie jest dostępny na   "_w + Base()));
  // The expected status gives the wait as 1 s although the fetch was told 300 ms.
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " nie pobrano   vgl.exe   (brak danych przez 1 s)"_w);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"vxx.htm"}));
  EXPECT_FALSE(c().Busy);
}

TEST_F(DownloadTest, StatusLineShowsTheBytesSoFar) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  Download();
  // When the answer states its length, the status shows bytes so far out of the total; both are
  // 300,002 at the end.
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " pobieram 300.002 B z 300.002 B");

  webtest::Route unsized;
  unsized.body = kInstaller;
  // Without a stated length the status shows only the bytes so far.
  unsized.withLength = false;
  server.Serve("/vgl.exe", unsized);
  Download();
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " pobieram 300.002 B");
}

TEST_F(DownloadTest, RedirectedInstallerIsFollowed) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  // The installer is served one redirect away; the saved file and its hash must match the final
  // body alone.
  server.Redirect("/vgl.exe", "/pliki/vgl.exe");
  server.ServeBody("/pliki/vgl.exe", kInstaller);
  const std::vector<std::string> log = Download();
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  // The body of the redirect answer is not part of the file, nor of its hash.
  EXPECT_EQ(log.at(6), L("SHA-256:   " + Sha(kInstaller)));
}

TEST_F(DownloadTest, RedirectLoopIsAFailure) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  // The two paths redirect to each other, and the fetch is expected to give up with the
  // not-available line and no installer file.
  server.Redirect("/vgl.exe", "/vgl2.exe");
  server.Redirect("/vgl2.exe", "/vgl.exe");
  const std::vector<std::string> log = Download();
  EXPECT_EQ(log.at(5), L("plik   vgl.exe   nie jest dostępny na   "_w + Base()));
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"vxx.htm"}));
}

// A store that takes no more bytes is the store's fault, not the site's: the log says so, with the
// error's text and the folder, and the earlier installer stays as it was.
enum class Full { kFaultyWrite, kFileSizeLimit };
struct FullStoreCase {
  const char* name;
  Full how;
};
void PrintTo(const FullStoreCase& c, std::ostream* os) { *os << c.name; }

class FullStoreTest : public DownloadTest, public ::testing::WithParamInterface<FullStoreCase> {};

TEST_P(FullStoreTest, SaysTheWriteFailedAndKeepsTheEarlierInstaller) {
  ChooseProgram("VGL");
  drives.WriteFile("C:\\Veks\\VGL-5-12.exe", "the earlier 5.12");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  // The size limit is held in an optional so it is set only in the kernel case and lifted by reset
  // after the download.
  std::optional<testsupport::FileSizeLimit> limit;
  if (GetParam().how == Full::kFaultyWrite) {
    // Only writes to files whose name contains VGL-5-12 fail, so the page is still saved.
    fs.Fail(platform::FsCall::Write, "VGL-5-12", platform::kDiskFull, 1);
  } else {
    // The kernel stops the installer's file part way, as a disk that fills up does; the page fits.
    limit.emplace(100'000);
    // Where the process cannot lower its file size limit, this case is skipped rather than failed.
    if (!limit->Set()) GTEST_SKIP() << "the process may not limit the size of its files";
  }
  const std::vector<std::string> log = Download();
  // Lifted before the checks so nothing the test writes afterwards runs into the limit.
  limit.reset();
  EXPECT_EQ(Head(log, 7), (std::vector<std::string>{
                              L(""),
                              L(Heading("VGL")),
                              L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
                              L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
                              L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
                              L("błąd zapisu   VGL-5-12.exe   w folderze   C:\\Veks   (za mało miejsca na dysku)"_w),
                              L("w folderze   C:\\Veks   zostawiono poprzedni   VGL-5-12.exe"_w),
                          }));
  // Both ways of filling the store must give the same disk-full text in the status line.
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " nie pobrano   vgl.exe   (błąd zapisu:   za mało miejsca na dysku)"_w);
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), "the earlier 5.12");
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "vxx.htm"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, FullStoreTest,
                         ::testing::Values(FullStoreCase{"FaultDecoratorFailsAWrite", Full::kFaultyWrite},
                                           FullStoreCase{"KernelStopsTheFile", Full::kFileSizeLimit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, ReadErrorInTheSavedPageEndsTheHandlerWithTheErrorReport) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  QString report;
  // The hook catches the error report's text instead of letting it show.
  SetErrorReportHook([&report](const QString& text) { report = text; });
  fs.Fail(platform::FsCall::Read, "vxx.htm", platform::kReadFault);
  const std::vector<std::string> log = Download();
  // Cleared here so the hook does not catch reports in later tests.
  SetErrorReportHook({});
  EXPECT_EQ(selection::FromQ(report).rfind(platform::IoError(platform::kReadFault).what(), 0), 0u)
      << report.toStdString();
  // The read failure on the saved page ends the handler before the installer is requested.
  EXPECT_EQ(server.Requests(), QStringList({"/vxx.htm"}));
  // The last line logged is the page's save line; nothing follows the failure in the log.
  EXPECT_EQ(log.back(), L("i zapisuję jako   C:\\Veks\\vxx.htm"_w));
  EXPECT_FALSE(c().Busy);
}

TEST_F(DownloadTest, WithoutAStoreNothingIsDownloaded) {
  ChooseProgram("VGL");
  // With no store folder the heading is still logged, then the refusal; nothing is requested.
  c().StoreDir.clear();
  const std::vector<std::string> log = Download();
  EXPECT_EQ(log, (std::vector<std::string>{L(""), L(Heading("VGL")),
                                           L("###   nie ma folderu na instalatory - nie mogę pobrać   ###"_w)}));
  EXPECT_TRUE(server.Requests().isEmpty());
  EXPECT_FALSE(c().Busy);
}

TEST_F(DownloadTest, WithoutAProgramOnlyThePrompt) {
  // No program is chosen, so only the prompt is logged; there is no heading and no request.
  const std::vector<std::string> log = Download();
  EXPECT_EQ(log, (std::vector<std::string>{L("###   wybierz obsługiwany program   ###"_w)}));
  EXPECT_TRUE(server.Requests().isEmpty());
  EXPECT_TRUE(StoreFiles().empty());
}

TEST_F(DownloadTest, DownButtonRunsTheDownload) {
  ChooseProgram("VDY");
  server.ServeBody("/vxx.htm", PageOf({"VDY</a> 3.04"}));
  server.ServeBody("/vdy.exe", kInstaller);
  ASSERT_TRUE(fin->Down->isEnabled());
  // A real mouse click, unlike DownClick, checks that the button is wired to the download.
  QTest::mouseClick(fin->Down, Qt::LeftButton);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VDY-3-04.exe", "VDY-3-04.exe.sha256", "vxx.htm"}));
}

TEST_F(DownloadTest, LocalNameWithAPathIsRefused) {
  ChooseProgram("VGL");
  server.ServeBody("/vgl.exe", kInstaller);
  const int from = LogCount();
  // The local name has a path in it, so Fetch refuses it before any request. The log shows the
  // fetch line and the refusal, and nothing is written above the store.
  EXPECT_EQ(web::Fetch(x(), Base(), "vgl.exe", "..\\VGL.exe", "note", web::FetchKind::kInstaller), web::Fetched::kFailed);
  EXPECT_EQ(LogFrom(from), (std::vector<std::string>{L("pobieram   vgl.exe   ( note )"),
                                                     L("niedozwolona nazwa pliku   ..\\VGL.exe")}));
  EXPECT_TRUE(server.Requests().isEmpty());
  EXPECT_FALSE(drives.PathExists("C:\\VGL.exe"));
}

}  // namespace
