/*
 * Runs a test again as the user kNobody, in one of two ways. RunAsNobody starts the test program
 * afresh, filtered to the current test. AsNobody uses a gtest death test whose child gives up
 * root. RunAsNobody first makes a private home owned by that user. It passes the drives root
 * through kGivenDrivesVariable, so the child reuses the first run's drives, and it gathers the
 * child's output to show on failure. InNobodyRun lets that child tell itself apart from the first
 * run.
 */
#include "support/AsNobody.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/TempDrives.h"

extern char** environ;

namespace testsupport {

namespace {

// The variables of this process, less those that lead to root's own folders, plus the given ones.
std::vector<std::string> Environment(const std::vector<std::string>& own) {
  std::vector<std::string> env;
  for (char** v = environ; *v; ++v) {
    const std::string entry = *v;
    const std::string name = entry.substr(0, entry.find('='));
    // HOME, TMPDIR and the XDG_ variables are left out so that only the ones under the new home
    // count, and a drives variable from outside is left out so that only the one passed in own
    // counts.
    if (name == "HOME" || name == "TMPDIR" || name.rfind("XDG_", 0) == 0 || name == kGivenDrivesVariable) continue;
    env.push_back(entry);
  }
  env.insert(env.end(), own.begin(), own.end());
  return env;
}

// The pointers stay valid only while texts lives unchanged; the list ends in the null that
// exec-style calls need.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// nftw callback: lchown changes a link itself, not what it leads to; answering -1 stops the walk
// and makes nftw fail.
int GiveOne(const char* path, const struct stat*, int, struct FTW*) {
  return lchown(path, kNobody, kNobody) == 0 ? 0 : -1;
}

}  // namespace

// Both tests are needed: root running its own tests is not a nobody run, nor is an ordinary user
// without the variable.
bool InNobodyRun() { return geteuid() != 0 && std::getenv(kGivenDrivesVariable) != nullptr; }

void RunAsNobody(const std::string& drivesRoot) {
  ASSERT_EQ(geteuid(), 0u) << "only root can run a test as another user";
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();

  std::string home = (std::filesystem::temp_directory_path() / "vomar-nobody-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why home's own writable data is passed.
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  for (const char* sub : {"/run", "/state", "/data", "/config", "/cache", "/tmp"})
    ASSERT_EQ(mkdir((home + sub).c_str(), 0700), 0);
  ASSERT_TRUE(GiveToNobody(home));
  std::vector<std::string> env =
      Environment({"HOME=" + home, "XDG_RUNTIME_DIR=" + home + "/run", "XDG_STATE_HOME=" + home + "/state",
                   "XDG_DATA_HOME=" + home + "/data", "XDG_CONFIG_HOME=" + home + "/config",
                   "XDG_CACHE_HOME=" + home + "/cache", "TMPDIR=" + home + "/tmp",
                   std::string(kGivenDrivesVariable) + "=" + drivesRoot});
  std::vector<std::string> args = {"test-as-nobody", filter};
  std::vector<char*> envp = Pointers(env), argv = Pointers(args);

  // The program is opened here, as root: the user need not reach the folder it lies in.
  const int program = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(program, 0);
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const uid_t uid = kNobody;
  const gid_t gid = kNobody;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    // Supplementary groups, then the group, then the user: after setuid the process could no
    // longer change its groups. Exit 126 marks rights not dropped, 127 a failed exec.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    fexecve(program, argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(program);
  std::string output;
  char buffer[4096];
  // Reading ends at end of file, once every holder of the pipe's writing end has closed it; an
  // EINTR only repeats the read.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run as nobody failed:\n" << output;
  // A filter that matched nothing would pass as well.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// At most 16 folders are kept open at once during the walk; FTW_PHYS walks links as links.
bool GiveToNobody(const std::string& root) { return nftw(root.c_str(), GiveOne, 16, FTW_PHYS) == 0; }

void AsNobody(const std::function<void()>& body) {
  // The child starts the test program afresh rather than copy this process: a program with threads
  // (a window's, for one) cannot be copied safely.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Passes only if the child exits with 0 after running the body without a failure; exit 3 means
  // its rights could not be dropped.
  EXPECT_EXIT(
      {
        // The child's failures go where the death test shows them.
        dup2(2, 1);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "")
      << "the case fails for an ordinary user";
}

void AsRootAndAsNobody(const std::function<void()>& body) {
  body();
  // No second run when not root, or when the first run already failed fatally.
  if (geteuid() == 0 && !::testing::Test::HasFatalFailure()) AsNobody(body);
}

}  // namespace testsupport
