/*
 * Checks that TempDrives gives each requested letter, upper-cased, a folder under its root, maps
 * Windows paths onto host paths, and removes the whole tree when it goes out of scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDrives.h"

TEST(TempDrives, LettersAreFoldersAndEverythingGoesAway) {
  std::string root;
  {
    testsupport::TempDrives drives{'C', 'e'};
    root = drives.Root();
    EXPECT_EQ(drives.Map().HostRoot('C'), root + "/C");
    EXPECT_EQ(drives.Map().HostRoot('E'), root + "/E");
    EXPECT_FALSE(drives.Map().HostRoot('D'));
    EXPECT_EQ(drives.HostOf("C:\\Veks\\Żółw.TXT"), root + "/C/Veks/Żółw.TXT");
    EXPECT_EQ(drives.HostOf("e:\\"), root + "/E");
    drives.WriteFile("C:\\a\\b\\plik.txt", "treść");
    EXPECT_EQ(drives.ReadFile("C:\\a\\b\\plik.txt"), "treść");
    EXPECT_TRUE(drives.PathExists("C:\\a\\b"));
    EXPECT_FALSE(drives.PathExists("C:\\a\\c"));
    // Read-only fixtures must not outlive the test.
    ASSERT_EQ(chmod(drives.HostOf("C:\\a\\b\\plik.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod(drives.HostOf("C:\\a\\b").c_str(), 0555), 0);
    // With mode 0 nothing inside can be listed or deleted until the bits come back, so cleanup
    // must handle it.
    ASSERT_EQ(chmod(drives.HostOf("C:\\a").c_str(), 0), 0);
  }
  struct stat st;
  // A failing lstat shows the root itself is gone.
  EXPECT_NE(lstat(root.c_str(), &st), 0);
}
