// Another writer changing user.DOSATTRIB between the layer's read and its write (a Samba client
// setting a time, a program clearing the value): the layer's write lands only where the value is
// as it was read, and the change is built again on what the other writer left. The other writer
// steps in through this program's own lsetxattr, which the layer's calls reach first.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <functional>

#include "platform/files/SambaBlobs.h"
#include "platform/errors/Errors.h"
#include "platform/files/PosixFileSystem.h"
#include "support/TempDrives.h"

using namespace platform;

namespace {

// Runs before each of the layer's next `gStepsLeft` attribute writes, on the path written.
std::function<void(const char*)> gOtherWriter;
int gStepsLeft = 0;

std::string Stored(const std::string& host) {
  char buf[256];
  ssize_t n = getxattr(host.c_str(), "user.DOSATTRIB", buf, sizeof buf);
  return n < 0 ? "<none>" : std::string(buf, static_cast<std::size_t>(n));
}

// The other writer uses setxattr and removexattr, which do not come back here.
void SambaStoresItsBlob(const char* path) {
  setxattr(path, "user.DOSATTRIB", kSambaHiddenFile.data(), kSambaHiddenFile.size(), 0);
}
void ProgramClearsTheValue(const char* path) { removexattr(path, "user.DOSATTRIB"); }
void FlipsEveryTime(const char* path) {
  if (removexattr(path, "user.DOSATTRIB") != 0) SambaStoresItsBlob(path);
}

struct RaceCase {
  const char* name;
  mode_t mode;                     // of the file before the change
  bool sambaBlobFirst;             // Samba's blob is there when the layer reads
  void (*other)(const char*);      // what the other writer does before the layer's write
  int steps;                       // before how many writes
  uint32_t set;
  const char* stored;              // "blob" + word for Samba's blob with its creation time
  uint32_t word;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class AttribRace : public ::testing::Test {
 protected:
  void TearDown() override {
    gOtherWriter = nullptr;
    gStepsLeft = 0;
  }
  testsupport::TempDrives drives_{'C'};
  PosixFileSystem fs_{drives_.Map()};
};

class AttribRaceTest : public AttribRace, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(AttribRaceTest, WriteLandsOnlyOnTheValueRead) {
  const RaceCase& c = GetParam();
  drives_.WriteFile("C:\\f.txt", "x");
  const std::string host = drives_.HostOf("C:\\f.txt");
  if (c.sambaBlobFirst) SambaStoresItsBlob(host.c_str());
  ASSERT_EQ(chmod(host.c_str(), c.mode), 0);
  gOtherWriter = c.other;
  gStepsLeft = c.steps;
  EXPECT_EQ(fs_.SetAttributes("C:\\f.txt", c.set), 0);
  gOtherWriter = nullptr;
  chmod(host.c_str(), 0600);  // to read the value as an ordinary user too
  const std::string v = Stored(host);
  if (std::string(c.stored) == "blob") {
    ASSERT_EQ(v.size(), kSambaHiddenFile.size()) << "Samba's blob was overwritten: " << v;
    EXPECT_EQ(SambaWord(v), c.word);
    EXPECT_EQ(v.substr(kSambaCreateTimeAt), kSambaHiddenFile.substr(kSambaCreateTimeAt));
  } else {
    EXPECT_EQ(v, c.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttribRaceTest,
    ::testing::Values(
        // Nothing stored when read; Samba stores its blob with a creation time meanwhile: it stays.
        RaceCase{"SambaCreatesMeanwhile", 0644, false, SambaStoresItsBlob, 1, kAttrSystem | kAttrArchive,
                 "blob", 0x24},
        RaceCase{"SambaCreatesMeanwhileOnAReadOnlyFile", 0444, false, SambaStoresItsBlob, 1, kAttrReadOnly,
                 "blob", 0x01},
        // Samba's blob read; another program clears the value meanwhile: the change starts afresh.
        RaceCase{"ValueClearedMeanwhile", 0644, true, ProgramClearsTheValue, 1, kAttrSystem | kAttrArchive,
                 "0x24", 0}),
    [](const ::testing::TestParamInfo<RaceCase>& i) { return std::string(i.param.name); });

// A writer that changes it before every write: the layer gives up, having changed nothing.
TEST_F(AttribRace, GivingUpLeavesTheModeAsItWas) {
  drives_.WriteFile("C:\\f.txt", "x");
  const std::string host = drives_.HostOf("C:\\f.txt");
  ASSERT_EQ(chmod(host.c_str(), 0464), 0);
  gOtherWriter = FlipsEveryTime;
  gStepsLeft = 1000;
  EXPECT_EQ(fs_.SetAttributes("C:\\f.txt", kAttrReadOnly), kSharingViolation);
  struct stat st;
  ASSERT_EQ(stat(host.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0464u);
}

}  // namespace

// The layer's attribute writes come here first.
int lsetxattr(const char* path, const char* name, const void* value, size_t size, int flags) noexcept {
  using Real = int (*)(const char*, const char*, const void*, size_t, int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "lsetxattr"));
  if (gOtherWriter && gStepsLeft > 0) {
    --gStepsLeft;
    gOtherWriter(path);
  }
  return real(path, name, value, size, flags);
}
