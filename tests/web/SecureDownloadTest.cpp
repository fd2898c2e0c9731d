// Downloads and the contact page over https where the site offers it, over http where it does not,
// and never over http again for a site that once answered over https; a record beside each
// downloaded installer. Against tests/web/https_site.py with a test certificate authority.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QListWidget>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/text/Cp1250.h"
#include "platform/state/NameList.h"
#include "selection/QtText.h"
#include "web/Download.h"
#include "web/HttpsSite.h"
#include "web/SecureFirst.h"
#include "web/Site.h"
#include "web/WebWindow.h"
#include "support/CaseName.h"

using namespace platform::literals;
using webtest::L;
using Lines = std::vector<std::string>;

namespace {

const QByteArray kInstaller = "MZ" + webtest::Generated(200'000);
const QByteArray kPage = webtest::PageOf({"<a href=vgl.exe>VGL</a> 5.12"});
const std::string kSecureLine = L("połączenie szyfrowane   https"_w);
const std::string kPlainLine = L("połączenie nieszyfrowane   http   (strona nie odpowiada przez https)"_w);

std::string Sha(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
bool HasStarting(const Lines& lines, const std::string& begin) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(begin, 0) == 0; });
}
std::string RefusalAlert(const std::string& site, const std::string& what) {
  return L(">>> strona   "_w + site + "   odpowiadała wcześniej bezpiecznie (https) - odmawiam "_w + what +
           " bez szyfrowania <<<");
}

class SecureDownloadTest : public webtest::WebWindowTest {
 protected:
  void Offer(webtest::HttpsSite& https) {
    https.Put("vxx.htm", kPage);
    https.Put("vgl.exe", kInstaller);
    c().Site = https.Site();
  }
  Lines Download() {
    const int from = LogCount();
    fin->DownClick();
    return LogFrom(from);
  }
  static bool Remembered(const std::string& site) {
    bool has = false;
    EXPECT_EQ(platform::NameListHas(web::SecureSitesFile(), site, has), 0);
    return has;
  }
  static void Remember(const std::string& site) {
    ASSERT_EQ(platform::NameListAdd(web::SecureSitesFile(), site), 0);
  }
  Lines PrxLines() const {
    Lines lines;
    for (int i = 0; i < fin->Prx->count(); ++i) lines.push_back(selection::FromQ(fin->Prx->item(i)->text()));
    return lines;
  }
};

TEST_F(SecureDownloadTest, HttpsOfferedIsUsedRememberedAndRecordedBesideTheInstaller) {
  webtest::HttpsSite https;
  Offer(https);
  ChooseProgram("VGL");

  const Lines log = Download();
  const Lines expected = {
      L("pobieram   vxx.htm   ( w celu sprawdzenia numeru wersji )"),
      kSecureLine,
      L("i zapisuję jako   C:\\Veks\\vxx.htm"_w),
      L("pobieram   vgl.exe   ( VGL   stara GL do 2oo8 r. )"),
      kSecureLine,
      L("i zapisuję jako   C:\\Veks\\VGL-5-12.exe"_w),
      L("SHA-256:   " + Sha(kInstaller)),
  };
  ASSERT_GE(log.size(), 2 + expected.size());
  EXPECT_EQ(Lines(log.begin() + 2, log.begin() + 2 + long(expected.size())), expected);
  EXPECT_EQ(https.Requests(), QStringList({"https /vxx.htm", "https /vgl.exe"}));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  EXPECT_TRUE(Remembered(https.Site()));

  // The record: what the installer was, where it came from and when.
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe.sha256"),
            "sha256 " + Sha(kInstaller) + "\r\nsize 200002\r\nsource https://" + https.Site() +
                "/vgl.exe\r\ntime 2024-06-15 10:30:00\r\n");
  EXPECT_EQ(StoreFiles(), (Lines{"VGL-5-12.exe", "VGL-5-12.exe.sha256", "vxx.htm"}));
  // The store lists installers only; the record beside one is not a line of its own.
  ASSERT_EQ(PrxLines().size(), 1u);
  EXPECT_EQ(PrxLines()[0].rfind(" VGL-5-12.exe   ", 0), 0u) << PrxLines()[0];
  EXPECT_EQ(c().Installer, "VGL-5-12.exe");
}

TEST_F(SecureDownloadTest, SiteWithoutHttpsIsReachedOverHttpAndNotRemembered) {
  server.ServeBody("/vxx.htm", kPage);
  server.ServeBody("/vgl.exe", kInstaller);
  ChooseProgram("VGL");

  const Lines log = Download();
  EXPECT_EQ(std::count(log.begin(), log.end(), kPlainLine), 2);
  EXPECT_FALSE(HasStarting(log, kSecureLine));
  // Why https gave no answer, in the network library's words, is kept on disk for support, and
  // only there.
  const std::string disk = DiskLogText();
  const std::size_t at = disk.find("  przez https: ");
  ASSERT_NE(at, std::string::npos) << disk;
  const std::string reason = disk.substr(at + 15, disk.find('\n', at) - at - 15);
  EXPECT_FALSE(reason.empty());
  for (const std::string& line : log) EXPECT_EQ(line.find(platform::Utf8ToCp1250(reason)), std::string::npos) << line;
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  EXPECT_NE(drives.ReadFile("C:\\Veks\\VGL-5-12.exe.sha256").find("source http://" + server.Site() + "/vgl.exe"),
            std::string::npos);
  EXPECT_FALSE(Remembered(server.Site()));
}

TEST_F(SecureDownloadTest, SiteThatDroppedHttpsIsRefusedAndNothingIsDownloaded) {
  webtest::HttpsSite https;
  Offer(https);
  ChooseProgram("VGL");
  Download();
  ASSERT_TRUE(Remembered(https.Site()));

  https.DropTls();
  https.Put("vgl.exe", "MZ another installer");
  const Lines log = Download();
  EXPECT_TRUE(Has(log, RefusalAlert(https.Site(), "pobrania"_w))) << ::testing::PrintToString(log);
  EXPECT_FALSE(HasStarting(log, kPlainLine));
  // The installer is not even asked for: the site would refuse it the same way.
  EXPECT_FALSE(HasStarting(log, L("pobieram   vgl.exe"_w)));
  EXPECT_EQ(https.Requests(), QStringList({"https /vxx.htm", "https /vgl.exe"}));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\vxx.htm"));  // an old page is never read
}

// The memory of the sites met over https fails closed: one that is there but cannot be read might
// name this site, so plain http is refused for every site, and the alert says why; a line of it that
// ends in CR (edited on Windows) or in spaces names its site all the same.
enum class Memory { kUnreadable, kCrLf, kSpaces };
struct MemoryCase {
  const char* name;
  Memory memory;
};
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class SecureMemoryTest : public SecureDownloadTest, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  void Write(const std::string& text) { std::ofstream(web::SecureSitesFile(), std::ios::binary) << text; }
};

TEST_P(SecureMemoryTest, RefusesPlainHttp) {
  server.ServeBody("/vxx.htm", kPage);
  server.ServeBody("/vgl.exe", kInstaller);
  server.ServeBody("/kon.htm", "kontakt");
  const std::string site = server.Site();
  const std::string file = web::SecureSitesFile();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::string alert = RefusalAlert(site, "pobrania"_w), pageAlert = RefusalAlert(site, "połączenia"_w);
  switch (GetParam().memory) {
    case Memory::kUnreadable: {
      std::filesystem::create_directory(file);  // a folder where the file should be: no user reads it as one
      const std::string said = L(">>> nie mogę odczytać listy stron bezpiecznych   "_w + platform::Utf8ToCp1250(file) +
                                 "   (odmowa dostępu) - odmawiam "_w);
      alert = said + "pobrania bez szyfrowania <<<";
      pageAlert = said + "połączenia bez szyfrowania <<<"_w;
      break;
    }
    case Memory::kCrLf:
      Write("inna.example\r\n" + site + "\r\n");
      break;
    case Memory::kSpaces:
      Write(site + "   \n");
      break;
  }
  ChooseProgram("VGL");

  const Lines log = Download();
  EXPECT_TRUE(Has(log, alert)) << ::testing::PrintToString(log);
  EXPECT_FALSE(Has(log, kPlainLine));
  EXPECT_TRUE(server.Requests().isEmpty()) << server.Requests().join(", ").toStdString();
  EXPECT_EQ(StoreFiles(), Lines{});

  const int from = LogCount();
  web::NavigateSecureFirst(x(), site + "/kon.htm");
  EXPECT_TRUE(Has(LogFrom(from), pageAlert)) << ::testing::PrintToString(LogFrom(from));
  // The browser still shows the saved page the download sent it to, not the site's.
  EXPECT_TRUE(fin->IE->url().isLocalFile()) << fin->IE->url().toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Memories, SecureMemoryTest,
                         ::testing::Values(MemoryCase{"Unreadable", Memory::kUnreadable},
                                           MemoryCase{"LinesEndingInCrLf", Memory::kCrLf},
                                           MemoryCase{"LineEndingInSpaces", Memory::kSpaces}),
                         [](const auto& info) { return std::string(info.param.name); });

// A certificate the system does not trust is "no https" only for a site never met over https.
struct UntrustedCase {
  const char* what;
  bool metBefore;
};
void PrintTo(const UntrustedCase& c, std::ostream* os) { *os << c.what; }

class UntrustedCertificateTest : public SecureDownloadTest,
                                 public ::testing::WithParamInterface<UntrustedCase> {};

TEST_P(UntrustedCertificateTest, CountsAsNoHttpsOnlyForASiteNeverMetOverHttps) {
  webtest::HttpsSite https(webtest::Authority::kUntrusted);
  Offer(https);
  if (GetParam().metBefore) Remember(https.Site());
  ChooseProgram("VGL");

  const Lines log = Download();
  EXPECT_FALSE(HasStarting(log, kSecureLine));
  if (GetParam().metBefore) {
    EXPECT_TRUE(Has(log, RefusalAlert(https.Site(), "pobrania"_w))) << ::testing::PrintToString(log);
    EXPECT_TRUE(https.Requests().isEmpty()) << https.Requests().join(", ").toStdString();
    EXPECT_EQ(StoreFiles(), Lines{});
  } else {
    EXPECT_TRUE(HasStarting(log, kPlainLine));
    EXPECT_EQ(https.Requests(), QStringList({"http /vxx.htm", "http /vgl.exe"}));
    EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
    EXPECT_FALSE(Remembered(https.Site()));
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, UntrustedCertificateTest,
                         ::testing::Values(UntrustedCase{"never met over https", false},
                                           UntrustedCase{"met over https before", true}),
                         [](const auto& info) { return testsupport::CaseName(info.param.what); });

// The contact page in the browser follows the same rule.
enum class Offered { kHttps, kHttpOnly };
struct PageCase {
  const char* what;
  Offered offered;
  bool metBefore;
  const char* scheme;  // of the address shown; empty: nothing shown
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

class ContactPageTest : public SecureDownloadTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ContactPageTest, IsShownOverHttpsWhenOfferedAndNeverDowngraded) {
  const PageCase& p = GetParam();
  webtest::HttpsSite https;
  https.Put("kon.htm", "kontakt");
  server.ServeBody("/kon.htm", "kontakt");
  const std::string site = p.offered == Offered::kHttps ? https.Site() : server.Site();
  if (p.metBefore) Remember(site);

  const int from = LogCount();
  web::NavigateSecureFirst(x(), site + "/kon.htm");
  const Lines log = LogFrom(from);
  if (*p.scheme) {
    EXPECT_EQ(fin->IE->url(), QUrl(QString::fromStdString(p.scheme + ("://" + site + "/kon.htm"))));
    EXPECT_TRUE(HasStarting(log, std::string(p.scheme) == "https" ? kSecureLine : kPlainLine));
  } else {
    EXPECT_TRUE(fin->IE->url().isEmpty()) << fin->IE->url().toString().toStdString();
    EXPECT_TRUE(Has(log, RefusalAlert(site, "połączenia"_w))) << ::testing::PrintToString(log);
  }
  EXPECT_EQ(Remembered(site), p.offered == Offered::kHttps || p.metBefore);
  EXPECT_TRUE(fin->Go->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Sites, ContactPageTest,
                         ::testing::Values(PageCase{"https offered", Offered::kHttps, false, "https"},
                                           PageCase{"https offered, met before", Offered::kHttps, true, "https"},
                                           PageCase{"http only", Offered::kHttpOnly, false, "http"},
                                           PageCase{"http only, met over https before", Offered::kHttpOnly,
                                                    true, ""}),
                         [](const auto& info) { return testsupport::CaseName(info.param.what); });

}  // namespace
