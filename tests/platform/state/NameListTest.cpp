// The list of names in the state folder: added once, read back whatever ends its lines, shared by
// runs that add at the same moment, never left torn, and a list that cannot be read said so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/errors/Errors.h"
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
  std::ofstream(file + ".new") << "gar";
  EXPECT_TRUE(Has(file, "alpha.example"));
  EXPECT_FALSE(Has(file, "gar"));
  ASSERT_EQ(platform::NameListAdd(file, "beta.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\nbeta.example\n");
  EXPECT_FALSE(fs::exists(file + ".new"));
}

// A list edited on Windows ends its lines in CR LF, and an editor may leave spaces after a name.
TEST_F(NameListTest, SpacesAndCarriageReturnsEndingALineAreNoPartOfItsName) {
  fs::create_directories(dir + "/state");
  std::ofstream(file) << "alpha.example\r\nbeta.example:8443  \r\ngamma.example \n";
  for (const char* name : {"alpha.example", "beta.example:8443", "gamma.example"}) EXPECT_TRUE(Has(file, name)) << name;
  EXPECT_FALSE(Has(file, "alpha.example\r"));
  ASSERT_EQ(platform::NameListAdd(file, "alpha.example"), 0);
  EXPECT_EQ(Text(), "alpha.example\r\nbeta.example:8443  \r\ngamma.example \n") << "a name there is not added again";
}

// A list that is there but cannot be read may hold any name: the caller learns that it cannot know.
TEST_F(NameListTest, AListThatCannotBeReadIsAnErrorNotAnEmptyList) {
  fs::create_directories(file);  // a folder where the file should be, which no user can read as one
  bool has = true;
  EXPECT_NE(platform::NameListHas(file, "alpha.example", has), 0);
  EXPECT_FALSE(has);
  // Root reads a file of mode 000; a user does not (scripts/test-as-user runs this as one).
  if (geteuid() == 0) return;
  fs::remove(file);
  std::ofstream(file) << "alpha.example\n";
  fs::permissions(file, fs::perms::none);
  has = true;
  EXPECT_EQ(platform::NameListHas(file, "alpha.example", has), platform::kAccessDenied);
  EXPECT_FALSE(has);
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
      EXPECT_TRUE(Has(file, "run" + std::to_string(run) + "-" + std::to_string(n)));
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRuns * kNames);
}

}  // namespace
