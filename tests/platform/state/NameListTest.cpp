// The list of names in the state folder: added once, read back, shared by runs that add at the
// same moment, and never left torn.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/state/NameList.h"

namespace {

namespace fs = std::filesystem;

class NameListTest : public ::testing::Test {
 protected:
  NameListTest() {
    std::string pattern = (fs::temp_directory_path() / "vomar-names-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    file = dir + "/state/sites";
  }
  ~NameListTest() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string Text() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir, file;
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
  std::ofstream(file + ".new") << "gar";
  EXPECT_TRUE(platform::NameListHas(file, "alpha.example"));
  EXPECT_FALSE(platform::NameListHas(file, "gar"));
  ASSERT_EQ(platform::NameListAdd(file, "beta.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example\n");
  EXPECT_FALSE(fs::exists(file + ".new"));
}

// Windows of the tool add their sites at the same moment: none may lose another's.
TEST_F(NameListTest, RunsAddingAtOnceLoseNoName) {
  constexpr int kRuns = 6, kNames = 25;
  std::vector<pid_t> children;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      for (int n = 0; n < kNames; ++n)
        failed += platform::NameListAdd(file, "run" + std::to_string(run) + "-" + std::to_string(n)) != 0;
      _exit(failed);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int run = 0; run < kRuns; ++run)
    for (int n = 0; n < kNames; ++n)
      EXPECT_TRUE(platform::NameListHas(file, "run" + std::to_string(run) + "-" + std::to_string(n)));
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRuns * kNames);
}

}  // namespace
