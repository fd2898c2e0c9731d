// The list of names in the state folder: added once, read back whatever ends its lines, shared by
// runs that add at the same moment, never left torn, and a list that cannot be read said so.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/errors/Errors.h"
#include "platform/state/NameList.h"
#include "platform/state/OwnFiles.h"
#include "support/HelperProcess.h"
#include "support/TempDrives.h"

namespace {

namespace fs = std::filesystem;

fs::path Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class NameListTest : public ::testing::Test {
 protected:
  std::string Text() const {
    std::ifstream in(Path(file), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::TempDrives tmp{};
  const std::string file = tmp.Root() + platform::kHostSeparator + "state" + platform::kHostSeparator + "sites";
};

// Whether the list holds name; a list that cannot be read fails the test.
bool Has(const std::string& file, const std::string& name) {
  bool has = true;
  EXPECT_EQ(platform::NameListHas(file, name, has), 0) << name;
  return has;
}

TEST_F(NameListTest, NamesAddedOnceAreFoundWholeOnly) {
  EXPECT_FALSE(Has(file, "alpha.example")) << "no file: no names";
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);  // makes the folder on the way
  ASSERT_EQ(platform::NameListAdd(file, "beta.example:8443"), 0);
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example:8443\n");
  EXPECT_TRUE(Has(file, "beta.example:8443"));
  for (const char* other : {"alpha", "alpha.example.", "beta.example", "", "lpha.example"})
    EXPECT_FALSE(Has(file, other)) << other;
  EXPECT_NE(platform::NameListAdd(file, "two\nlines"), 0);
  EXPECT_NE(platform::NameListAdd(file, ""), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example:8443\n");
}

TEST_F(NameListTest, ALeftoverOfAnInterruptedWriteChangesNothing) {
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  // A power cut before the rename leaves the half-written new list beside the old one.
  std::ofstream(Path(file + ".new")) << "gar";
  EXPECT_TRUE(Has(file, "alpha.example"));
  EXPECT_FALSE(Has(file, "gar"));
  ASSERT_EQ(platform::NameListAdd(file, "beta.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example\n");
  EXPECT_FALSE(fs::exists(Path(file + ".new")));
}

// A list edited on Windows ends its lines in CR LF, and an editor may leave spaces after a name.
TEST_F(NameListTest, SpacesAndCarriageReturnsEndingALineAreNoPartOfItsName) {
  fs::create_directories(Path(platform::OwnFolderOf(file)));
  std::ofstream(Path(file), std::ios::binary) << "alpha.example\r\nbeta.example:8443  \r\ngamma.example \n";
  for (const char* name : {"alpha.example", "beta.example:8443", "gamma.example"}) EXPECT_TRUE(Has(file, name)) << name;
  EXPECT_FALSE(Has(file, "alpha.example\r"));
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\r\nbeta.example:8443  \r\ngamma.example \n") << "a name there is not added again";
}

// A list that is there but cannot be read may hold any name: the caller learns that it cannot know.
TEST_F(NameListTest, AListThatCannotBeReadIsAnErrorNotAnEmptyList) {
  fs::create_directories(Path(file));  // a folder where the file should be, which no user can read as one
  bool has = true;
  EXPECT_NE(platform::NameListHas(file, "alpha.example", has), 0);
  EXPECT_FALSE(has);
#ifndef _WIN32
  // Root reads a file of mode 000; a user does not (scripts/test-as-user runs this as one).
  if (geteuid() == 0) return;
  fs::remove(Path(file));
  std::ofstream(Path(file)) << "alpha.example\n";
  fs::permissions(Path(file), fs::perms::none);
  has = true;
  EXPECT_EQ(platform::NameListHas(file, "alpha.example", has), platform::kAccessDenied);
  EXPECT_FALSE(has);
#endif
}

// Windows of the tool add their sites at the same moment: none may lose another's.
TEST_F(NameListTest, RunsAddingAtOnceLoseNoName) {
  constexpr int kRuns = 6, kNames = 25;
  std::vector<std::unique_ptr<testsupport::HelperProcess>> runs;
  for (int run = 0; run < kRuns; ++run)
    runs.push_back(std::make_unique<testsupport::HelperProcess>(
        VOMAR_OWN_FILES_PROGRAM,
        std::vector<std::string>{"names", file, std::to_string(run), std::to_string(kNames)}));
  for (auto& run : runs) EXPECT_EQ(run->Wait(), 0) << "adds that failed";
  for (int run = 0; run < kRuns; ++run)
    for (int n = 0; n < kNames; ++n)
      EXPECT_TRUE(Has(file, "run" + std::to_string(run) + "-" + std::to_string(n)));
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRuns * kNames);
}

}  // namespace
