// Files opened without sharing: a second opener, in this process or another, is refused with 32
// while the first holds the file, and gets it once the holder closed it or died; the refusal
// changes nothing of the file.
#include <gtest/gtest.h>

#include "platform/files/FileSystemFixture.h"
#include "support/HostFileSystem.h"
#include "support/OtherHolder.h"

using namespace platform;

namespace {

class HoldTest : public FileSystemTest {
 protected:
  std::unique_ptr<File> Hold(const std::string& path, OpenMode mode, int& err) {
    return fs_.OpenUnshared(path, mode, err);
  }
};

TEST_F(HoldTest, SecondHolderInTheSameProcessIsRefusedUntilTheFirstCloses) {
  int err = 0;
  auto first = Hold("C:\\m.txt", OpenMode::kCreate, err);
  ASSERT_TRUE(first) << err;
  EXPECT_FALSE(Hold("C:\\M.TXT", OpenMode::kReadWrite, err));
  EXPECT_EQ(err, kSharingViolation);
  first.reset();
  EXPECT_TRUE(Hold("C:\\m.txt", OpenMode::kReadWrite, err)) << err;
}

// What is refused is the hold: kCreate would empty it, and must not while another holds it. Plain
// opens go on reading it on a POSIX host (windows-fidelity.md); Windows refuses them too.
TEST_F(HoldTest, HolderInAnotherProcessRefusesEveryHoldAndKeepsTheFileAsItIs) {
  drives_.WriteFile("C:\\d\\m.txt", "zawartość");
  {
    testsupport::OtherHolder other('C', drives_.HostOf("C:\\"), "C:\\d\\m.txt");
    ASSERT_EQ(other.Answer(), "held");
    for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kCreate}) {
      int err = 0;
      EXPECT_FALSE(Hold("C:\\d\\m.txt", mode, err));
      EXPECT_EQ(err, kSharingViolation);
    }
    int err = 0;
    auto plain = fs_.Open("C:\\d\\m.txt", OpenMode::kRead, err);
    EXPECT_EQ(err, testsupport::kThisHost.heldRefusesPlainOpens ? kSharingViolation : kOk);
  }
  EXPECT_EQ(drives_.ReadFile("C:\\d\\m.txt"), "zawartość");
}

TEST_F(HoldTest, HolderKilledLetsTheNextOneHold) {
  drives_.WriteFile("C:\\m.txt", "x");
  testsupport::OtherHolder other('C', drives_.HostOf("C:\\"), "C:\\m.txt");
  ASSERT_EQ(other.Answer(), "held");
  other.Kill();
  int err = 0;
  auto held = Hold("C:\\m.txt", OpenMode::kReadWrite, err);
  ASSERT_TRUE(held) << err;
  // Another process is now the one refused.
  testsupport::OtherHolder third('C', drives_.HostOf("C:\\"), "C:\\m.txt");
  EXPECT_EQ(third.Answer(), "error 32");
}

// The holder may erase the file it holds; the next hold is on the file the name then leads to.
TEST_F(HoldTest, FileErasedByItsHolderIsMadeAnewByTheNext) {
  int err = 0;
  auto first = Hold("C:\\m.txt", OpenMode::kCreate, err);
  ASSERT_TRUE(first) << err;
  EXPECT_EQ(fs_.Erase("C:\\m.txt"), 0);
  EXPECT_FALSE(Hold("C:\\m.txt", OpenMode::kReadWrite, err));
  if (testsupport::UnderWine()) {
    std::printf("Wine differs from Windows here: a file erased while held keeps its name until it is closed\n");
    EXPECT_EQ(err, kSharingViolation);
    first.reset();
  } else {
    EXPECT_EQ(err, kFileNotFound);
  }
  auto second = Hold("C:\\m.txt", OpenMode::kCreate, err);
  ASSERT_TRUE(second) << err;
  EXPECT_TRUE(drives_.PathExists("C:\\m.txt"));
}

struct Refusal {
  const char* what;
  const char* path;
  OpenMode mode;
  int error;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class HoldRefusal : public HoldTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(HoldRefusal, AnswersAsWindowsWould) {
  drives_.WriteFile("C:\\d\\f.txt", "x");
  drives_.WriteFile("C:\\ro.txt", "x");
  ASSERT_EQ(fs_.SetAttributes("C:\\ro.txt", kAttrReadOnly), 0);
  int err = 0;
  EXPECT_FALSE(Hold(GetParam().path, GetParam().mode, err));
  EXPECT_EQ(err, GetParam().error);
  EXPECT_EQ(drives_.ReadFile("C:\\ro.txt"), "x");
}

INSTANTIATE_TEST_SUITE_P(Table, HoldRefusal,
                         ::testing::Values(Refusal{"ForReadingOnly", "C:\\d\\f.txt", OpenMode::kRead, kInvalidParameter},
                                           Refusal{"Folder", "C:\\d", OpenMode::kReadWrite, kAccessDenied},
                                           Refusal{"ReadOnlyFile", "C:\\ro.txt", OpenMode::kCreate, kAccessDenied},
                                           Refusal{"Missing", "C:\\d\\g.txt", OpenMode::kReadWrite, kFileNotFound},
                                           Refusal{"MissingFolder", "C:\\x\\g.txt", OpenMode::kCreate, kPathNotFound}),
                         [](const auto& info) { return std::string(info.param.what); });

// The flushes answer as the other calls do: success on what is there, the path's error otherwise.
TEST_F(FileSystemTest, FlushesOfFilesFoldersAndVolumes) {
  drives_.WriteFile("C:\\d\\f.txt", "x");
  int err = 0;
  auto f = fs_.Open("C:\\d\\f.txt", OpenMode::kReadWrite, err);
  ASSERT_TRUE(f);
  std::size_t n = 0;
  ASSERT_EQ(f->Write("y", 1, n), 0);
  EXPECT_EQ(f->Flush(), 0);
  EXPECT_EQ(f->Close(), 0);
  EXPECT_EQ(f->Flush(), kInvalidHandle);
  EXPECT_EQ(fs_.FlushFolder("C:\\D"), 0);
  EXPECT_EQ(fs_.FlushFolder("C:\\"), 0);
  EXPECT_EQ(fs_.FlushFolder("C:\\nie-ma"), kPathNotFound);
  EXPECT_EQ(fs_.FlushVolume("C:\\d"), 0);
  EXPECT_EQ(fs_.FlushVolume("Q:\\"), kPathNotFound);
}

// A volume's flush after an operation is not stopped by a file that an earlier one wrote and that
// now takes no writer (a program installed before and running from it), then or later.
TEST_F(FileSystemTest, AVolumeFlushPassesAFileAnotherHolds) {
  for (const char* folder : {"C:\\d", "C:\\rok"}) ASSERT_EQ(fs_.MakeDir(folder), 0);
  for (const char* path : {"C:\\d\\VGi.exe", "C:\\rok\\dane.dbf"}) {
    int err = 0;
    auto f = fs_.Open(path, OpenMode::kCreate, err);
    ASSERT_TRUE(f) << err;
    std::size_t n = 0;
    ASSERT_EQ(f->Write("MZ", 2, n), 0);
    ASSERT_EQ(f->Close(), 0);
  }
  testsupport::OtherHolder running('C', drives_.HostOf("C:\\"), "C:\\d\\VGi.exe");
  ASSERT_EQ(running.Answer(), "held");
  EXPECT_EQ(fs_.FlushVolume("C:\\rok"), 0);
  EXPECT_EQ(fs_.FlushVolume("C:\\"), 0);
  EXPECT_EQ(fs_.FlushVolume("C:\\"), 0);
}

}  // namespace
