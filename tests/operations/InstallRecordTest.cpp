// An installer the tool downloaded is installed only while its bytes match the record beside it;
// one put into the store by hand (no record) installs as ever. On both roads the check comes
// before anything runs or is copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "InstallFixture.h"
#include "selection/InstallerRecord.h"
#include "support/CaseName.h"

using installtest::InstallOnWindow;
using namespace platform::literals;

namespace {

enum class Record {
  kNone,          // put in by hand
  kMatching,
  kSameSizeOtherBytes,
  kOtherSize,
  kGarbled,       // a record without a usable SHA-256
  kAsideMatching, // only the record that stepped aside during a rewrite (a run killed meanwhile)
  kAsideOther,
};

struct RecordCase {
  const char* what;
  const char* code;
  const char* stem;
  const char* folder;
  Record record;
  bool installs;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.what; }

const RecordCase kCases[] = {
    {"Windows, put in by hand", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kNone, true},
    {"Windows, as downloaded", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kMatching, true},
    {"Windows, one byte changed", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kSameSizeOtherBytes, false},
    {"Windows, other size", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kOtherSize, false},
    {"Windows, garbled record", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kGarbled, false},
    {"Windows, record aside, matching", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kAsideMatching, true},
    {"Windows, record aside, other", "VGi", "GQ", "D:\\Vomar\\VGQ", Record::kAsideOther, false},
    {"DOS, put in by hand", "VJC", "JC", "D:\\Vomar\\VJC", Record::kNone, true},
    {"DOS, as downloaded", "VJC", "JC", "D:\\Vomar\\VJC", Record::kMatching, true},
    {"DOS, one byte changed", "VJC", "JC", "D:\\Vomar\\VJC", Record::kSameSizeOtherBytes, false},
};

class InstallRecordTest : public InstallOnWindow, public ::testing::WithParamInterface<RecordCase> {
 protected:
  // The record of the bytes as the tool would have written it after their download.
  void Record(const std::string& installerPath, const std::string& bytes) {
    selection::InstallerRecord r{installtest::Sha256Of(bytes), int64_t(bytes.size()), "http://site/vgi.exe",
                                 "2024-06-15 10:30:00"};
    ASSERT_EQ(selection::WriteInstallerRecord(posix, installerPath, r), 0);
  }
};

TEST_P(InstallRecordTest, ChangedInstallerIsRefusedBeforeAnythingRuns) {
  const RecordCase& p = GetParam();
  const std::string installer = PutInstaller({p.code, p.stem, "1-20", true, /*dos=*/p.code[2] != 'i'});
  const std::string path = "C:\\Veks\\" + installer;
  std::string bytes = drives.ReadFile(path);
  switch (p.record) {
    case Record::kNone:
      break;
    case Record::kMatching:
      Record(path, bytes);
      break;
    case Record::kSameSizeOtherBytes:
      Record(path, bytes);
      bytes[bytes.size() / 2] ^= 0x20;
      PutFile(path, bytes);
      break;
    case Record::kOtherSize:
      Record(path, bytes);
      PutFile(path, bytes + "\n");
      break;
    case Record::kGarbled:
      drives.WriteFile(path + ".sha256", "sha256 nie-wiem\r\nsize 12\r\n");
      break;
    case Record::kAsideMatching:
    case Record::kAsideOther:
      Record(path, p.record == Record::kAsideMatching ? bytes : bytes + "x");
      drives.WriteFile("C:\\Veks\\~" + installer + ".sha256.old", drives.ReadFile(path + ".sha256"));
      std::filesystem::remove(drives.HostOf(path + ".sha256"));
      break;
  }
  OpenWindow();
  Install(p.code, installer, p.folder);

  const std::vector<std::string> log = InstallLog();
  const bool alerted = std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("  >>> ", 0) == 0; });
  const bool copied = drives.PathExists(std::string(p.folder) + "\\" + p.code + ".exe");
  const bool unpacked = drives.PathExists(std::string(p.folder) + "\\!" + p.stem + "!");
  EXPECT_EQ(copied || unpacked, p.installs);
  EXPECT_EQ(alerted, !p.installs) << ::testing::PrintToString(log);
  if (!p.installs) {
    EXPECT_EQ(shell.opened, 0);
    EXPECT_FALSE(drives.PathExists("C:\\Veks\\" + std::string(p.code) + "-1-20.pif"));
    EXPECT_FALSE(drives.PathExists(p.folder));
    EXPECT_FALSE(fin->choices().Busy);
  }
  if (p.record == Record::kSameSizeOtherBytes) {
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "  >>> instalator   "_w + path + "   zmienił się od pobrania - nie instaluję <<<"_w),
              log.end());
  }
  // The store's clean-up after an install leaves the record beside its installer.
  if (p.record == Record::kMatching) {
    EXPECT_TRUE(drives.PathExists(path + ".sha256"));
  }
  EXPECT_TRUE(errorReports.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, InstallRecordTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testsupport::CaseName(info.param.what); });

}  // namespace
