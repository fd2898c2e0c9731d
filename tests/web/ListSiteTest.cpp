// "--list --site" downloads the version page as "pobierz" does (https first, never back to http for
// a site that answered over https) and lists against it; after the window's download the log
// compares each installation with the page it brought.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "main/ListCommand.h"
#include "platform/state/NameList.h"
#include "platform/text/Cp1250.h"
#include "selection/InstalledVersion.h"
#include "selection/RadioGroup.h"
#include "support/ScopedEnv.h"
#include "web/HttpsSite.h"
#include "web/SecureFirst.h"
#include "web/WebWindow.h"

using namespace platform::literals;

namespace {

const QByteArray kPage = "<tr><td><a href=vgl.exe>VGL</a>   5.1o</td></tr>\r\n";

enum class Offered { kHttps, kHttpOnly, kHttpsDropped };

struct SiteCase {
  const char* what;
  Offered offered;
  const char* request;  // what the site was asked, or "" for nothing
  bool listed;          // the page arrived and the list compares with it
};
void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.what; }

class ListSite : public webtest::WebWindowTest {
 protected:
  ListSite() {
    drives.MakeDirs("D:\\Vomar\\VGL\\!GL!");
    selection::VersionRecord r{"VGL", "5.09", "nazwa", "VGL-5-09.exe", "", "2025-01-01 00:00:00", "Vomar-instalator"};
    EXPECT_EQ(selection::WriteVersionRecord(posix, "D:\\Vomar\\VGL", r), 0);
  }
  // What RunList printed, and its exit status.
  std::pair<int, std::string> List(bool json, bool site) {
    std::FILE* out = std::tmpfile();
    const int status = RunList(json, site, out);
    std::rewind(out);
    std::string text;
    for (int ch; (ch = std::fgetc(out)) != EOF;) text += char(ch);
    std::fclose(out);
    return {status, text};
  }
  testsupport::ScopedEnv drivesVariable{"VOMAR_DRIVES", drives.Map().Text().c_str()};
};

class ListSiteTest : public ListSite, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(ListSiteTest, DownloadsThePageAsPobierzDoes) {
  const SiteCase& p = GetParam();
  webtest::HttpsSite https;
  https.Put("vxx.htm", kPage);
  testsupport::ScopedEnv sites{"VOMAR_SITES", https.Site().c_str()};
  if (p.offered == Offered::kHttpOnly) https.DropTls();
  if (p.offered == Offered::kHttpsDropped) {
    ASSERT_EQ(platform::NameListAdd(web::SecureSitesFile(), https.Site()), 0);
    https.DropTls();
  }
  const auto [status, out] = List(false, true);
  const std::string line = "VGL   D:\\Vomar\\VGL   wersja 5.09";
  if (p.listed) {
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("na stronie 5.10   jest nowsza wersja"), std::string::npos) << out;
    EXPECT_EQ(drives.ReadFile("C:\\Veks\\vxx.htm"), kPage.toStdString());
  } else {
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("nie ma strony wersji"), std::string::npos) << out;
    EXPECT_FALSE(drives.PathExists("C:\\Veks\\vxx.htm"));
  }
  EXPECT_NE(out.find(line), std::string::npos) << out;
  if (*p.request)
    EXPECT_EQ(https.Requests(), QStringList({QString::fromLatin1(p.request)}));
  else
    EXPECT_TRUE(https.Requests().isEmpty()) << https.Requests().join(", ").toStdString();
  // A second list without --site reads the stored page, and asks the site nothing.
  const QStringList asked = https.Requests();
  EXPECT_EQ(List(true, false).first, p.listed ? 1 : 0);
  EXPECT_EQ(https.Requests(), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, ListSiteTest,
    ::testing::Values(SiteCase{"https", Offered::kHttps, "https /vxx.htm", true},
                      SiteCase{"http_only", Offered::kHttpOnly, "http /vxx.htm", true},
                      SiteCase{"https_dropped_is_never_downgraded", Offered::kHttpsDropped, "", false}),
    [](const auto& info) { return std::string(info.param.what); });

// The window's download: the log then compares each installation on the chosen disk with the page.
TEST_F(ListSite, DownloadInTheWindowComparesInstallations) {
  webtest::HttpsSite https;
  https.Put("vxx.htm", kPage);
  https.Put("vgl.exe", "MZ installer");
  c().Site = https.Site();
  fin->Dsk->button('D' - 'C')->click();
  ChooseProgram("VGL");
  const int from = LogCount();
  fin->DownClick();
  bool compared = false;
  for (const std::string& l : LogFrom(from))
    if (l.rfind("  wersja w   D:\\Vomar\\VGL:   5.09   w magazynie:   VGL-5-10.exe (5.10)   na stronie:   5.10   (vxx.htm z "_w, 0) == 0) {
      compared = true;
      const std::string behind = "   jest nowsza wersja"_w;
      EXPECT_EQ(l.substr(l.size() - behind.size()), behind);
    }
  EXPECT_TRUE(compared);
}

}  // namespace
