#include "AsNobody.h"

#include <ftw.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport {

namespace {

int GiveOne(const char* path, const struct stat*, int, struct FTW*) {
  return lchown(path, kNobody, kNobody) == 0 ? 0 : -1;
}

}  // namespace

bool GiveToNobody(const std::string& root) { return nftw(root.c_str(), GiveOne, 16, FTW_PHYS) == 0; }

void AsNobody(const std::function<void()>& body) {
  // The child starts the test program afresh rather than copy this process: a program with threads
  // (a window's, for one) cannot be copied safely.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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
  if (geteuid() == 0 && !::testing::Test::HasFatalFailure()) AsNobody(body);
}

}  // namespace testsupport
