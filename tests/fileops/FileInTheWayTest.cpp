// A file where a walk searches a folder (the folder of a mask, the top of a tree) is no folder that
// is not there: each walk fails and names it, and the file stays where it is.
#include "FileOpsFixture.h"

using namespace platform::literals;
using fileopstest::FileOpsTest;

namespace {

struct Walk {
  const char* name;
  std::function<bool(FileOpsTest&)> run;
};

class FileInTheWay : public FileOpsTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(FileInTheWay, TheWalkFailsNamingIt) {
  drives.WriteFile("C:\\Src", "plik w miejscu folderu");
  EXPECT_FALSE(GetParam().run(*this));
  // Wine answers a search in a file with 123 where Windows answers 267 (docs/windows-fidelity.md).
  const std::string why = testsupport::UnderWine() ? "błąd 123: nieprawidłowa nazwa pliku, katalogu lub etykiety woluminu"
                                                   : "błąd 267: nieprawidłowa nazwa katalogu";
  EXPECT_EQ(r.LastStatus(), platform::Utf8ToCp1250(" nie mogę odczytać folderu C:\\Src (" + why + ")"));
  EXPECT_EQ(drives.ReadFile("C:\\Src"), "plik w miejscu folderu");
}

INSTANTIATE_TEST_SUITE_P(
    EveryWalk, FileInTheWay,
    ::testing::Values(
        Walk{"MaskCopy", [](FileOpsTest& t) { return fileops::CopyMask(t.fs, t.r, fileops::kCopy, "C:\\Src", "*.wzo", "D:\\Dst"); }},
        Walk{"MaskMove", [](FileOpsTest& t) { return fileops::CopyMask(t.fs, t.r, fileops::kMove, "C:\\Src", "*.*", "D:\\Dst"); }},
        Walk{"TreeCopy", [](FileOpsTest& t) { return fileops::CopyTree(t.fs, t.r, fileops::kCopy, "C:\\Src", "D:\\Dst"); }},
        Walk{"TreeMove", [](FileOpsTest& t) { return fileops::CopyTree(t.fs, t.r, fileops::kMove, "C:\\Src", "D:\\Dst"); }},
        Walk{"TreeDelete", [](FileOpsTest& t) { return fileops::CopyTree(t.fs, t.r, fileops::kDelete, "C:\\Src", ""); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
