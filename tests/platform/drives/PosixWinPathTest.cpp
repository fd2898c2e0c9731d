// Windows path normalisation: what each element becomes, in a path and in a search pattern.
#include <gtest/gtest.h>

#include "platform/files/FileSystemFixture.h"
#include "platform/drives/WinPath.h"

using namespace platform;

namespace {

struct PathCase {
  const char* path;
  bool pattern;
  const char* elements;  // joined with "|"; the answer when parsing fails
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.path << '"' << (c.pattern ? " (pattern)" : ""); }

class WinPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WinPathTest, NormalisedAsWindowsDoes) {
  const PathCase& c = GetParam();
  WinPath wp;
  const int err = ParseWinPath(c.path, c.pattern, wp);
  std::string got;
  if (err) {
    got = "error " + std::to_string(err);
  } else {
    for (std::size_t i = 0; i < wp.elements.size(); ++i) got += (i ? "|" : "") + wp.elements[i];
  }
  EXPECT_EQ(got, c.elements);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinPathTest,
    ::testing::Values(
        // the last name loses every trailing dot and space
        PathCase{"C:\\a\\b. . ", false, "a|b"}, PathCase{"C:\\a\\b...", false, "a|b"},
        PathCase{"C:\\a\\b\\", false, "a|b"}, PathCase{"C:\\a\\b.\\", false, "a|b"},
        // a name on the way loses one trailing dot and no space
        PathCase{"C:\\dir .\\f.txt", false, "dir |f.txt"}, PathCase{"C:\\a..\\b", false, "a.|b"},
        PathCase{"C:\\a \\b", false, "a |b"}, PathCase{"C:\\a. \\b", false, "a. |b"},
        // three or more dots alone are a name on the way; as the last name they name its folder
        PathCase{"C:\\...\\x", false, "...|x"}, PathCase{"C:\\a\\....", false, "a"},
        PathCase{"C:\\a\\...\\", false, "a"}, PathCase{"C:\\.....", false, ""},
        PathCase{"C:\\a\\... .", false, "a"}, PathCase{"C:\\...\\...", false, "..."},
        // "." and ".." are resolved
        PathCase{"C:\\a\\.\\b\\..\\c", false, "a|c"}, PathCase{"C:\\..\\a", false, "a"},
        // a search pattern keeps its dots, but "." and ".." still lead to a folder
        PathCase{"C:\\a\\abc..", true, "a|abc.."}, PathCase{"C:\\a\\*.", true, "a|*."},
        PathCase{"C:\\a\\.", true, "a"}, PathCase{"C:\\a\\b\\..", true, "a"}, PathCase{"C:\\a\\", true, "a|"},
        PathCase{"C:\\a\\?*", true, "a|?*"}, PathCase{"C:\\a?\\b", true, "error 123"},
        // the DOS wildcards <, > and " are refused rather than matched
        PathCase{"C:\\a\\<.txt", true, "error 123"}, PathCase{"C:\\a\\x>", true, "error 123"},
        PathCase{"C:\\a\\x\"txt", true, "error 123"},
        PathCase{"C:\\a\\b?", false, "error 123"}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace

TEST_F(FileSystemTest, NormalisedPathsReachTheHostNames) {
  drives_.WriteFile("C:\\dir \\f.txt", "spacja");
  drives_.WriteFile("C:\\...\\g.txt", "kropki");
  drives_.WriteFile("C:\\a\\abc", "bez");
  drives_.WriteFile("C:\\a\\abc.d", "z");
  int err = -1;
  EXPECT_TRUE(fs_.Open("C:\\dir .\\f.txt", OpenMode::kRead, err)) << err;
  EXPECT_TRUE(fs_.Open("C:\\DIR \\F.TXT. .", OpenMode::kRead, err)) << err;
  EXPECT_TRUE(fs_.Open("C:\\...\\g.txt", OpenMode::kRead, err)) << err;
  EXPECT_FALSE(fs_.Open("C:\\dir\\f.txt", OpenMode::kRead, err));
  EXPECT_EQ(err, kPathNotFound);
  // A search of a folder's "." is a search for the folder itself.
  EXPECT_EQ(Names("C:\\A\\."), std::vector<std::string>{"a"});
  EXPECT_EQ(Names("C:\\a\\x\\.."), std::vector<std::string>{"a"});
  EXPECT_EQ(Names("C:\\a\\abc.."), std::vector<std::string>{"abc"});
  EXPECT_EQ(Names("C:\\a\\ABC."), std::vector<std::string>{"abc"});
}

// A last name of dots alone names the folder that holds it: nothing named by dots is made.
TEST_F(FileSystemTest, LastNameOfDotsAloneNamesItsFolder) {
  drives_.MakeDirs("C:\\a");
  int err = -1;
  EXPECT_EQ(fs_.MakeDir("C:\\a\\..."), kAlreadyExists);
  EXPECT_EQ(fs_.MakeDir("C:\\a\\....\\"), kAlreadyExists);
  EXPECT_EQ(fs_.MakeDir("C:\\..."), kAccessDenied);  // the drive's root
  EXPECT_FALSE(fs_.Open("C:\\.....", OpenMode::kCreate, err));
  EXPECT_EQ(err, kAccessDenied);
  EXPECT_FALSE(fs_.Open("C:\\a\\...", OpenMode::kCreate, err));
  EXPECT_EQ(err, kAccessDenied);
  EXPECT_EQ(fs_.MakeDir("C:\\a\\nowy..."), 0);
  EXPECT_EQ(Names("C:\\a\\*"), (std::vector<std::string>{".", "..", "nowy"}));
  EXPECT_EQ(Names("C:\\*"), std::vector<std::string>{"a"});
}
