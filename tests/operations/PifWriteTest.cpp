// Writing the PIF file beside an installer, on a temporary drive.
#include <gtest/gtest.h>

#include <string>

#include "operations/Pif.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "selection/Choices.h"
#include "support/TempDrives.h"

using operations::WritePif;

namespace {

// Each test gets a fresh temporary drive C with C:\Veks already made. Writes go through a
// FaultyFileSystem wrapped round the real one, so a test can make chosen calls fail and count the
// calls. The Choices object receives the PIF path that WritePif records.
class PifWrite : public ::testing::Test {
 protected:
  PifWrite() { drives.MakeDirs("C:\\Veks"); }

  // Builds the expected whole file from FillPif. Comparing the written bytes with it checks every
  // field, not only the few spot-checked below.
  std::string Image(const std::string& name, const std::string& path) {
    const operations::PifImage image = operations::FillPif(name, path);
    return std::string(image.begin(), image.end());
  }

  testsupport::TempDrives drives{'C'};
  platform::PosixFileSystem posix{drives.Map()};
  platform::FaultyFileSystem fs{posix};
  selection::Choices c;
};

TEST_F(PifWrite, ExampleInstallerGetsItsPifBesideIt) {
  ASSERT_TRUE(WritePif(fs, c, "vjc-1-20.exe", "C:\\Veks\\vjc-1-20.exe"));
  EXPECT_EQ(c.PifName, "C:\\Veks\\vjc-1-20.pif");
  const std::string bytes = drives.ReadFile("C:\\Veks\\vjc-1-20.pif");
  ASSERT_EQ(bytes.size(), 967u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x78);
  // The title field is 30 bytes from offset 2: the upper-cased name without ".exe", padded with
  // spaces, for example 8 characters of "VJC-1-20" plus 22 spaces.
  EXPECT_EQ(bytes.substr(2, 30), "VJC-1-20" + std::string(22, ' '));
  // The program path field is 63 bytes from offset 36: the upper-cased full path padded with NULs,
  // for example 20 characters plus 43 zeros.
  EXPECT_EQ(bytes.substr(36, 63), "C:\\VEKS\\VJC-1-20.EXE" + std::string(43, '\0'));
  EXPECT_EQ(bytes, Image("vjc-1-20.exe", "C:\\Veks\\vjc-1-20.exe"));
}

TEST_F(PifWrite, ALongInstallerThenAShortOneLeavesOnlyTheShort) {
  const std::string longName = std::string(26, 'L') + ".exe";
  ASSERT_TRUE(WritePif(fs, c, longName, "C:\\Veks\\" + longName));
  ASSERT_TRUE(WritePif(fs, c, "VGL-1.exe", "C:\\Veks\\VGL-1.exe"));
  EXPECT_EQ(c.PifName, "C:\\Veks\\VGL-1.pif");
  const std::string bytes = drives.ReadFile("C:\\Veks\\VGL-1.pif");
  EXPECT_EQ(bytes.substr(2, 30), "VGL-1" + std::string(25, ' '));
  EXPECT_EQ(bytes.substr(36, 63), "C:\\VEKS\\VGL-1.EXE" + std::string(46, '\0'));
  EXPECT_EQ(bytes, Image("VGL-1.exe", "C:\\Veks\\VGL-1.exe"));
  // The short write leaves the long installer's own PIF whole, and neither image carries leftovers
  // of the other.
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\" + longName.substr(0, 27) + "pif"), Image(longName, "C:\\Veks\\" + longName));
}

TEST_F(PifWrite, ReplacesAnExistingPifFile) {
  // The old file is 2000 bytes, longer than the 967 written. The exact match below shows the file
  // is replaced, not overwritten in place.
  drives.WriteFile("C:\\Veks\\VJC-1-20.pif", std::string(2000, 'x'));
  ASSERT_TRUE(WritePif(fs, c, "VJC-1-20.exe", "C:\\Veks\\VJC-1-20.exe"));
  EXPECT_EQ(drives.ReadFile("C:\\Veks\\VJC-1-20.pif"), Image("VJC-1-20.exe", "C:\\Veks\\VJC-1-20.exe"));
}

TEST_F(PifWrite, RefusedInstallerWritesNothing) {
  const std::string tooLongName = std::string(31, 'V') + ".exe";
  const std::string deepStore = "C:\\Veks\\" + std::string(50, 'd');
  drives.MakeDirs(deepStore);
  c.PifName = "C:\\Veks\\earlier.pif";
  // Three refused calls: a 31-character name, longer than the 30-byte title; a path of 8+50+13 =
  // 71 characters, longer than the 63-byte field; and an installer that is itself a .pif.
  EXPECT_FALSE(WritePif(fs, c, tooLongName, "C:\\Veks\\" + tooLongName));
  EXPECT_FALSE(WritePif(fs, c, "VJC-1-20.exe", deepStore + "\\VJC-1-20.exe"));
  EXPECT_FALSE(WritePif(fs, c, "VJC.pif", "C:\\Veks\\VJC.pif"));
  EXPECT_EQ(c.PifName, "C:\\Veks\\earlier.pif");
  // No Open at all, and PifName unchanged: refusal happens before anything touches the disk.
  EXPECT_EQ(fs.Count(platform::FsCall::Open), 0);
}

TEST_F(PifWrite, FailuresOfCreateWriteAndCloseAreRaised) {
  struct Case {
    platform::FsCall call;
    int error;
  } cases[] = {
      {platform::FsCall::Open, platform::kAccessDenied},
      {platform::FsCall::Write, platform::kDiskFull},
      {platform::FsCall::Close, platform::kWriteFault},
  };
  for (const Case& k : cases) {
    fs.Clear();
    // Only names containing ".pif" fail. Clear removes the previous case's failure and counts, and
    // PifName is emptied to show it is set again before the failing call.
    fs.Fail(k.call, ".pif", k.error);
    c.PifName.clear();
    try {
      WritePif(fs, c, "VJC-1-20.exe", "C:\\Veks\\VJC-1-20.exe");
      ADD_FAILURE() << "no error raised for error " << k.error;
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.code(), k.error);
    }
    // PifName is recorded even though the write then threw.
    EXPECT_EQ(c.PifName, "C:\\Veks\\VJC-1-20.pif");
  }
}

}  // namespace
