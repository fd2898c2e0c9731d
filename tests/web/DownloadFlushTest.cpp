// A download takes its name only once its bytes are on the disk: the part file is written,
// flushed, closed and renamed, then the store folder is flushed, and only then does an earlier copy
// go. A flush that fails is a failed write: the earlier file keeps its name and its bytes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "selection/InstallerRecord.h"
#include "selection/QtText.h"
#include "web/WebWindow.h"

using namespace platform::literals;

namespace {

const QByteArray kInstaller = "MZ" + webtest::Generated(100'000);
const std::string kStore = "C:\\Veks";

class DownloadFlushTest : public webtest::WebWindowTest {
 protected:
  void Serve() {
    server.ServeBody("/vxx.htm", webtest::PageOf({"VGL</a> 5.12"}));
    server.ServeBody("/vgl.exe", kInstaller);
  }
  // What happened to one local name, its part and aside files, and the flushes of the store
  // folder among them.
  std::vector<std::string> Around(const std::string& local) const {
    std::vector<std::string> out;
    bool begun = false;
    for (const auto& e : order.events) {
      const bool mine = e.find("\\" + local) != std::string::npos || e.find("\\~" + local) != std::string::npos;
      begun = begun || mine;
      if (begun && (mine || e == "flush folder " + kStore)) out.push_back(e);
    }
    return out;
  }
};

struct Placed {
  const char* what;
  std::string local;
  std::string earlier;  // bytes of an earlier file of that name; empty: none
  std::vector<std::string> events;
};
void PrintTo(const Placed& p, std::ostream* os) { *os << p.what; }

class DownloadPlaced : public DownloadFlushTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(DownloadPlaced, IsFlushedBeforeItsRenameAndItsFolderAfter) {
  const Placed& p = GetParam();
  ChooseProgram("VGL");
  if (!p.earlier.empty()) drives.WriteFile(kStore + "\\" + p.local, p.earlier);
  Serve();
  fin->DownClick();
  std::vector<std::string> around = Around(p.local);
  // The page's folder flush may be followed by the installer's: only this name's part is compared.
  around.resize(std::min(around.size(), p.events.size()));
  EXPECT_EQ(around, p.events);
}

const std::string kPart = kStore + "\\~VGL-5-12.exe.part", kTarget = kStore + "\\VGL-5-12.exe",
                  kAside = kStore + "\\~VGL-5-12.exe.old", kPagePart = kStore + "\\~vxx.htm.part",
                  kPage = kStore + "\\vxx.htm", kRecordPart = kStore + "\\~VGL-5-12.exe.sha256.part";

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadPlaced,
    ::testing::Values(Placed{"Page", "vxx.htm", "", {"hold " + kPagePart, "write " + kPagePart, "flush " + kPagePart,
                                                     "rename " + kPagePart + " -> " + kPage,
                                                     "flush folder " + kStore, "close " + kPagePart}},
                      Placed{"InstallerOverAnEarlierOne",
                             "VGL-5-12.exe",
                             "the earlier 5.12",
                             {"hold " + kPart, "write " + kPart, "flush " + kPart, "rename " + kTarget + " -> " + kAside,
                              "rename " + kPart + " -> " + kTarget, "flush folder " + kStore, "erase " + kAside,
                              // its record, and only then is the part let go
                              "write " + kRecordPart, "flush " + kRecordPart, "close " + kRecordPart,
                              "rename " + kRecordPart + " -> " + kTarget + ".sha256", "flush folder " + kStore,
                              "close " + kPart}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DownloadFlushTest, FailedFlushKeepsTheEarlierInstallerAndSaysWhy) {
  ChooseProgram("VGL");
  drives.WriteFile(kStore + "\\VGL-5-12.exe", "the earlier 5.12");
  Serve();
  fs.Fail(platform::FsCall::Flush, "~VGL-5-12.exe.part", platform::kWriteFault);
  fin->DownClick();
  EXPECT_EQ(drives.ReadFile(kTarget), "the earlier 5.12");
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "vxx.htm"}));
  EXPECT_EQ(selection::FromQ(fin->Status->text()),
            " nie pobrano   vgl.exe   (błąd zapisu:   "_w + platform::ErrorText(platform::kWriteFault) + ")");
  for (const auto& e : order.events) EXPECT_NE(e.rfind("rename " + kPart, 0), 0u) << e;
}

// Once the new installer has its name, a folder that cannot be flushed changes nothing of what is
// in the store: the log says what is there, the record goes with the installer that has the name,
// and the earlier installer stays aside, as a power cut may yet take the new name.
TEST_F(DownloadFlushTest, FailedFolderFlushAfterTheRenameSaysWhatIsInTheStore) {
  ChooseProgram("VGL");
  drives.WriteFile(kTarget, "the earlier 5.12");
  Serve();
  fs.Fail(platform::FsCall::FlushFolder, kStore, platform::kWriteFault, 1, 1);  // the page's goes through
  const int from = LogCount();
  fin->DownClick();
  const std::vector<std::string> log = LogFrom(from);
  const std::string flushLine = "błąd zapisu folderu   C:\\Veks   ("_w + platform::ErrorText(platform::kWriteFault) +
                                ")   - zanik zasilania może cofnąć nazwę   VGL-5-12.exe"_w;
  auto at = std::find(log.begin(), log.end(), webtest::L("i zapisuję jako   "_w + kTarget));
  ASSERT_NE(at, log.end());
  ASSERT_GE(log.end() - at, 4);
  EXPECT_EQ(at[1].rfind("  SHA-256:   ", 0), 0u) << at[1];
  EXPECT_EQ(at[2], webtest::L(flushLine));
  EXPECT_EQ(at[3], webtest::L("poprzedni plik zostaje jako   "_w + kAside));
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("zostawiono") != l.npos; }),
            0);
  EXPECT_EQ(drives.ReadFile(kTarget), kInstaller.toStdString());
  EXPECT_EQ(drives.ReadFile(kAside), "the earlier 5.12");
  EXPECT_EQ(selection::CheckInstallerRecord(fs, kTarget).check, selection::RecordCheck::kMatches);
  EXPECT_EQ(selection::FromQ(fin->Status->text()), " " + flushLine);
}

}  // namespace
