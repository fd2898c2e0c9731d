// The record beside a downloaded installer: written by rename, read back, compared with the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "selection/InstallerRecord.h"
#include "selection/Sha256.h"
#include "support/OrderRecorder.h"
#include "support/TempDrives.h"

namespace {

using selection::RecordCheck;

const std::string kInstaller = "C:\\Veks\\VGL-5-12.exe";

class InstallerRecordTest : public ::testing::Test {
 protected:
  InstallerRecordTest() { drives.MakeDirs("C:\\Veks"); }

  // Puts the bytes in as the installer and answers their record.
  selection::InstallerRecord Put(const std::string& bytes, const std::string& source = "https://site/vgl.exe") {
    drives.WriteFile(kInstaller, bytes);
    selection::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return {hash.HexDigest(), int64_t(bytes.size()), source, "2024-06-15 10:30:00"};
  }
  std::vector<std::string> StoreFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drives.HostOf("C:\\Veks")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempDrives drives{'C'};
  platform::PosixFileSystem posix{drives.Map()};
  platform::FaultyFileSystem fs{posix};
};

TEST_F(InstallerRecordTest, ARecordWrittenAfterADownloadMatchesUntilTheBytesChange) {
  EXPECT_EQ(selection::CheckInstallerRecord(fs, kInstaller).check, RecordCheck::kNoRecord);
  const selection::InstallerRecord first = Put("MZ first");
  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, first), 0);
  selection::RecordVerdict v = selection::CheckInstallerRecord(fs, kInstaller);
  EXPECT_EQ(v.check, RecordCheck::kMatches);
  EXPECT_EQ(v.recorded.source, "https://site/vgl.exe");
  EXPECT_EQ(v.recorded.time, "2024-06-15 10:30:00");

  drives.WriteFile(kInstaller, "MZ fir5t");
  v = selection::CheckInstallerRecord(fs, kInstaller);
  EXPECT_EQ(v.check, RecordCheck::kDiffers);
  EXPECT_EQ(v.foundSize, 8);
  EXPECT_NE(v.foundSha256, first.sha256);

  // A new download writes a new record over the old one and leaves nothing else behind.
  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ second, longer")), 0);
  EXPECT_EQ(selection::CheckInstallerRecord(fs, kInstaller).check, RecordCheck::kMatches);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "VGL-5-12.exe.sha256"}));
}

// A new installer whose record could not take its name must not pass for one put in by hand: the
// old record stays, and the new bytes are refused.
TEST_F(InstallerRecordTest, ARefusedRenameKeepsTheOldRecordSoTheNewBytesAreRefused) {
  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ first")), 0);
  fs.Fail(platform::FsCall::Rename, "~VGL-5-12.exe.sha256.part", platform::kAccessDenied);
  EXPECT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ second")), platform::kAccessDenied);
  EXPECT_EQ(selection::CheckInstallerRecord(fs, kInstaller).check, RecordCheck::kDiffers);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "VGL-5-12.exe.sha256"}));
}

TEST_F(InstallerRecordTest, AFailedWriteLeavesNoPartAndAnInstallerGoneIsNoMatch) {
  fs.Fail(platform::FsCall::Write, ".sha256.part", platform::kDiskFull);
  EXPECT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ first")), platform::kDiskFull);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe"}));
  fs.Clear();

  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ first")), 0);
  std::filesystem::remove(drives.HostOf(kInstaller));
  const selection::RecordVerdict v = selection::CheckInstallerRecord(fs, kInstaller);
  EXPECT_EQ(v.check, RecordCheck::kUnreadable);
  EXPECT_EQ(v.err, platform::kFileNotFound);
}

// A power cut must not leave a record's name on bytes that never reached the disk: the record is
// flushed before it takes its name, and the store folder after.
TEST_F(InstallerRecordTest, TheRecordIsOnTheDiskBeforeItTakesItsNameAndTheFolderAfter) {
  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ first")), 0);
  testsupport::OrderRecorder order{fs};
  ASSERT_EQ(selection::WriteInstallerRecord(order, kInstaller, Put("MZ second")), 0);
  const std::string part = "C:\\Veks\\~VGL-5-12.exe.sha256.part";
  const std::string aside = "C:\\Veks\\~VGL-5-12.exe.sha256.old";
  EXPECT_EQ(order.events, (std::vector<std::string>{"write " + part, "flush " + part, "close " + part,
                                                    "rename " + kInstaller + ".sha256 -> " + aside,
                                                    "rename " + part + " -> " + kInstaller + ".sha256",
                                                    "flush folder C:\\Veks", "erase " + aside}));
}

// A flush that fails is a failed write: the new record takes no name, and the old one still
// refuses the new bytes.
TEST_F(InstallerRecordTest, AFailedFlushIsAFailedWrite) {
  ASSERT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ first")), 0);
  fs.Fail(platform::FsCall::Flush, ".sha256.part", platform::kWriteFault);
  EXPECT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ second")), platform::kWriteFault);
  EXPECT_EQ(selection::CheckInstallerRecord(fs, kInstaller).check, RecordCheck::kDiffers);
  EXPECT_EQ(StoreFiles(), (std::vector<std::string>{"VGL-5-12.exe", "VGL-5-12.exe.sha256"}));
  fs.Clear();

  fs.Fail(platform::FsCall::FlushFolder, "C:\\Veks", platform::kWriteFault);
  EXPECT_EQ(selection::WriteInstallerRecord(fs, kInstaller, Put("MZ third")), platform::kWriteFault);
}

TEST_F(InstallerRecordTest, RecordsThatSayNothingUsableAreUnreadable) {
  Put("MZ first");
  const std::string sha = std::string(64, 'a');
  for (const std::string& text : std::vector<std::string>{"", "size 8\r\n", "sha256 " + sha + "\r\n",
                                  "sha256 " + std::string(64, 'A') + "\r\nsize 8\r\n",
                                  "sha256 " + sha + "\r\nsize -8\r\n", "sha256 " + sha.substr(1) + "\r\nsize 8\r\n"}) {
    drives.WriteFile(kInstaller + ".sha256", text);
    EXPECT_EQ(selection::CheckInstallerRecord(fs, kInstaller).check, RecordCheck::kUnreadable) << text;
  }
}

}  // namespace
