/*
 * Checks how the host file system resolves Windows paths. Each path element is found whatever its
 * letter case, Polish letters included, with names passed in Windows-1250. A missing name or
 * folder gives a Windows error code: for a last element apart from one for a folder or drive, and
 * the same for file searches.
 */
#include <sys/stat.h>
#include <sys/time.h>

#include "FileSystemFixture.h"

using namespace platform;
using namespace platform::literals;

TEST_F(FileSystemTest, EveryElementIsFoundWhateverItsLetterCase) {
  drives_.WriteFile("C:\\Dane\\Firma\\Żółw.TXT", "x");
  int err = 0;
  // The three spellings differ in the case of the ASCII and the Polish letters and of the drive
  // letter. Each must open the one file and resolve to its stored host spelling.
  for (const char* spelt : {"C:\\dane\\FIRMA\\żółw.txt", "C:\\DANE\\firma\\ŻÓŁW.TXT", "c:\\Dane\\Firma\\Żółw.TXT"}) {
    SCOPED_TRACE(spelt);
    auto f = fs_.Open(Utf8ToCp1250(spelt), OpenMode::kRead, err);
    ASSERT_TRUE(f) << err;
    char c = 0;
    std::size_t got = 0;
    EXPECT_EQ(f->Read(&c, 1, got), 0);
    EXPECT_EQ(c, 'x');
    std::string host;
    EXPECT_EQ(fs_.HostPath(Utf8ToCp1250(spelt), host), 0);
    EXPECT_EQ(host, Host("C:\\Dane\\Firma\\Żółw.TXT"));
  }
}

TEST_F(FileSystemTest, MissingLastElementIsTwoMissingFolderIsThree) {
  drives_.MakeDirs("C:\\a");
  uint32_t attr;
  // Only the last element is missing, so the error is kFileNotFound. A missing folder or an
  // unmapped drive Q gives kPathNotFound instead.
  EXPECT_EQ(fs_.GetAttributes("C:\\a\\nic", attr), kFileNotFound);
  EXPECT_EQ(fs_.GetAttributes("C:\\brak\\nic", attr), kPathNotFound);
  EXPECT_EQ(fs_.GetAttributes("Q:\\nic", attr), kPathNotFound);
  EXPECT_EQ(FindError("C:\\brak\\*.*"), kPathNotFound);
  // A pattern that matches nothing in an existing folder is kFileNotFound, like a missing last
  // element.
  EXPECT_EQ(FindError("C:\\a\\x*"), kFileNotFound);
  EXPECT_EQ(FindError("Q:\\*.*"), kPathNotFound);
}
