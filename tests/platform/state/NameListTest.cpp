// The list of names in the state folder: added once, read back, shared by runs that add at the
// same moment, and never left torn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

TEST_F(NameListTest, NamesAddedOnceAreFoundWholeOnly) {
  EXPECT_FALSE(platform::NameListHas(file, "alpha.example")) << "no file: no names";
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);  // makes the folder on the way
  ASSERT_EQ(platform::NameListAdd(file, "beta.example:8443"), 0);
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example:8443\n");
  EXPECT_TRUE(platform::NameListHas(file, "beta.example:8443"));
  for (const char* other : {"alpha", "alpha.example.", "beta.example", "", "lpha.example"})
    EXPECT_FALSE(platform::NameListHas(file, other)) << other;
  EXPECT_NE(platform::NameListAdd(file, "two\nlines"), 0);
  EXPECT_NE(platform::NameListAdd(file, ""), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example:8443\n");
}

TEST_F(NameListTest, ALeftoverOfAnInterruptedWriteChangesNothing) {
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  // A power cut before the rename leaves the half-written new list beside the old one.
  std::ofstream(Path(file + ".new")) << "gar";
  EXPECT_TRUE(platform::NameListHas(file, "alpha.example"));
  EXPECT_FALSE(platform::NameListHas(file, "gar"));
  ASSERT_EQ(platform::NameListAdd(file, "beta.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example\n");
  EXPECT_FALSE(fs::exists(Path(file + ".new")));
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
      EXPECT_TRUE(platform::NameListHas(file, "run" + std::to_string(run) + "-" + std::to_string(n)));
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRuns * kNames);
}

}  // namespace
