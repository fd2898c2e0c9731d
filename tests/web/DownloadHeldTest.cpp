// Two windows downloading one file into one store: while one downloads it, another (here a real
// second process holding the temporary file as a downloading window does) changes nothing and says
// so; once the holder is gone, the next download runs whole over what it left.
#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/text/Cp1250.h"
#include "selection/QtText.h"
#include "support/OtherHolder.h"
#include "web/Fetch.h"
#include "web/WebWindow.h"

using namespace platform::literals;
using webtest::L;

namespace {

const QByteArray kInstaller = "MZ" + webtest::Generated(200'000);
const std::string kOthers = "what the other window wrote so far";

struct HeldCase {
  const char* name;
  const char* local;     // the file the other window downloads
  QStringList requests;  // what this window asked the site for meanwhile
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class DownloadHeld : public webtest::WebWindowTest, public ::testing::WithParamInterface<HeldCase> {
 protected:
  DownloadHeld() {
    drives.WriteFile("C:\\Veks\\vxx.htm", "VGL</a> 5.11\r\n");
    drives.WriteFile("C:\\Veks\\VGL-5-12.exe", "the earlier 5.12");
    server.ServeBody("/vxx.htm", webtest::PageOf({"VGL</a> 5.12"}));
    server.ServeBody("/vgl.exe", kInstaller);
  }
  std::string Part() const { return "C:\\Veks\\" + web::PartName(GetParam().local); }
};

TEST_P(DownloadHeld, AnotherWindowsDownloadIsLeftAloneAndTheOperatorToldSo) {
  const HeldCase& h = GetParam();
  ChooseProgram("VGL");
  drives.WriteFile(Part(), kOthers);
  testsupport::OtherHolder other('C', drives.HostOf("C:\\"), Part());
  ASSERT_EQ(other.Answer(), "held");
  const testsupport::Tree before = drives.Snapshot("C:\\Veks");

  const int from = LogCount();
  fin->DownClick();
  const std::vector<std::string> log = LogFrom(from);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), L("###   plik   "_w + h.local + "   pobiera właśnie inne okno - nic nie zmieniam w   C:\\Veks   ###"_w));
  EXPECT_EQ(server.Requests(), h.requests);
  // The other window's bytes are as it wrote them, and the earlier installer is where it was.
  EXPECT_EQ(drives.ReadFile(Part()), kOthers);
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), "the earlier 5.12");
  if (h.requests.isEmpty()) {
    EXPECT_EQ(drives.Snapshot("C:\\Veks"), before);
  }
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VGL-5-12.exe.sha256"));
  EXPECT_FALSE(c().Busy);
  EXPECT_TRUE(fin->Down->isEnabled());

  // The other window gone (killed, its hold ended with it), the download runs over what it left.
  other.Kill();
  fin->DownClick();
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\vxx.htm"), "VGL</a> 5.12\r\n");
  EXPECT_FALSE(drives.PathExists(Part()));
}

INSTANTIATE_TEST_SUITE_P(Files, DownloadHeld,
                         ::testing::Values(HeldCase{"VersionPage", "vxx.htm", {}},
                                           HeldCase{"Installer", "VGL-5-12.exe", {"/vxx.htm"}}),
                         [](const auto& info) { return std::string(info.param.name); });

using DownloadHolds = webtest::WebWindowTest;

// What this window holds, the other cannot take: it learns that the file is being downloaded.
TEST_F(DownloadHolds, ItsFileWhileItRuns) {
  ChooseProgram("VGL");
  server.ServeBody("/vxx.htm", webtest::PageOf({"VGL</a> 5.12"}));
  server.ServeBody("/vgl.exe", kInstaller);
  std::string seen;
  order.onEvent = [&](const std::string& event) {
    if (event != "write C:\\Veks\\~VGL-5-12.exe.part" || !seen.empty()) return;
    testsupport::OtherHolder other('C', drives.HostOf("C:\\"), "C:\\Veks\\~VGL-5-12.exe.part");
    seen = other.Answer();
  };
  fin->DownClick();
  order.onEvent = nullptr;
  EXPECT_EQ(seen, "error 32");
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VGL-5-12.exe"), kInstaller.toStdString());
}

}  // namespace
