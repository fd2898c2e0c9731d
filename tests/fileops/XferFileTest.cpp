/*
 * Tests Exists and XferFile against the fixture's temporary drives. Each parameterised suite
 * describes its cases as a struct whose name becomes the gtest test name. Some cases carry a setup
 * callback that prepares the drives before the call. Each XferFile test checks the returned bool
 * and the one status line recorded in r.statuses. It also checks the resulting files and that
 * nothing was logged or pumped. Expected texts with Polish letters pass through the _w literal or
 * Utf8ToCp1250 before comparison, while plain-ASCII ones are compared as written.
 */
#include <functional>
#include <memory>

#include "FileOpsFixture.h"
#include "platform/errors/Errors.h"
#include "platform/files/FaultyFileSystem.h"

using namespace platform::literals;
using fileops::Exists;
using fileops::XferFile;
using fileopstest::FileOpsTest;
using fileopstest::Pattern;

namespace {

// ---- Exists ----

struct ExistsCase {
  const char* name;
  const char* path;
  bool exists;
};
// Printing only the name makes gtest show the case name in failure messages instead of a byte dump
// of the struct.
void PrintTo(const ExistsCase& c, std::ostream* os) { *os << c.name; }

class ExistsTest : public FileOpsTest, public ::testing::WithParamInterface<ExistsCase> {};

// One tree serves every case: a read-only file, a dot-named file, a subfolder and an empty folder.
// The cases expect a case-insensitive match, folders and wildcards that match to count, and an
// empty folder's *.* listing to count while a missing folder's does not.
TEST_P(ExistsTest, AnyEntryCounts) {
  drives.WriteFile("C:\\Dir\\plain.txt", "x");
  drives.WriteFile("C:\\Dir\\.hidden", "x");
  drives.MakeDirs("C:\\Dir\\Sub");
  drives.MakeDirs("C:\\Empty");
  // The read-only attribute must not hide the file from Exists.
  SetReadOnly("C:\\Dir\\plain.txt");
  EXPECT_EQ(Exists(fs, GetParam().path), GetParam().exists);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExistsTest,
    ::testing::Values(ExistsCase{"ReadOnlyFile", "C:\\Dir\\plain.txt", true},
                      ExistsCase{"OtherCase", "C:\\DIR\\PLAIN.TXT", true},
                      ExistsCase{"OtherCaseOfTheNameOnly", "C:\\Dir\\Plain.TXT", true},
                      ExistsCase{"HiddenFile", "C:\\Dir\\.hidden", true},
                      ExistsCase{"Folder", "C:\\Dir\\Sub", true},
                      ExistsCase{"Wildcard", "C:\\Dir\\*.txt", true},
                      ExistsCase{"WildcardMatchingNothing", "C:\\Dir\\*.wzo", false},
                      ExistsCase{"EmptyFolderListing", "C:\\Empty\\*.*", true},
                      ExistsCase{"MissingFolderListing", "C:\\Missing\\*.*", false},
                      ExistsCase{"MissingFile", "C:\\Dir\\none.txt", false},
                      ExistsCase{"UnderMissingFolder", "C:\\Missing\\plain.txt", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- delete ----

struct DeleteCase {
  const char* name;
  // Runs before the delete and leaves C:\Work\item missing, a file, a folder or a read-only file.
  std::function<void(FileOpsTest&, testsupport::TempDrives&)> setup;
  bool result;
  const char* statusHead;  // the path follows it
  // Whether the path still exists after the delete.
  bool stays;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public FileOpsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, ReportsByResultAndStatus) {
  const DeleteCase& c = GetParam();
  c.setup(*this, drives);
  const std::string path = "C:\\Work\\item";
  // A delete uses only the source path, so the target is empty.
  EXPECT_EQ(XferFile(fs, r, fileops::kDelete, path, ""), c.result);
  // Exactly one status line is expected: the head and then the path.
  EXPECT_EQ(r.statuses, std::vector<std::string>{platform::Utf8ToCp1250(c.statusHead) + path});
  EXPECT_EQ(drives.PathExists(path), c.stays);
  EXPECT_TRUE(r.logs.empty());
  // Pumps stay at zero, since a delete never lets the window handle its messages.
  EXPECT_EQ(r.pumps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteTest,
    ::testing::Values(
        DeleteCase{"Nothing", [](FileOpsTest&, testsupport::TempDrives& d) { d.MakeDirs("C:\\Work"); }, true,
                   " nie ma ", false},
        DeleteCase{"File", [](FileOpsTest&, testsupport::TempDrives& d) { d.WriteFile("C:\\Work\\item", "abc"); },
                   true, " skasowany ", false},
        DeleteCase{"Folder", [](FileOpsTest&, testsupport::TempDrives& d) { d.MakeDirs("C:\\Work\\item"); }, false,
                   " nie mogę skasować ", true},
        DeleteCase{"ReadOnlyFile",
                   [](FileOpsTest& t, testsupport::TempDrives& d) {
                     d.WriteFile("C:\\Work\\item", "abc");
                     // ASSERT in this void lambda returns only from the lambda on failure, not
                     // from the test.
                     ASSERT_EQ(t.fs.SetAttributes("C:\\Work\\item", platform::kAttrReadOnly), 0);
                   },
                   false, " nie mogę skasować ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- copy and move: the outcomes ----

TEST_F(FileOpsTest, CopyKeepsSourceAndMoveRemovesIt) {
  // Move removes the source, so each pass writes the source again. Statuses are cleared per pass,
  // but pumps and logs are not, so their checks cover both passes together.
  for (int kind : {fileops::kCopy, fileops::kMove}) {
    SCOPED_TRACE(kind);
    const std::string content = Pattern(123457);
    drives.WriteFile("C:\\Src\\data.bin", content);
    drives.MakeDirs("D:\\Dst");
    r.statuses.clear();
    ASSERT_TRUE(XferFile(fs, r, kind, "C:\\Src\\data.bin", "D:\\Dst\\data.bin"));
    EXPECT_EQ(drives.ReadFile("D:\\Dst\\data.bin"), content);
    // The source remains only after a copy.
    EXPECT_EQ(drives.PathExists("C:\\Src\\data.bin"), kind == fileops::kCopy);
    const std::string verb = kind == fileops::kCopy ? " skopiowałem "_w : " przeniosłem "_w;
    // The status reads verb, source, " do ", target.
    EXPECT_EQ(r.statuses, std::vector<std::string>{verb + "C:\\Src\\data.bin do D:\\Dst\\data.bin"});
    EXPECT_EQ(r.pumps, 0);
    EXPECT_TRUE(r.logs.empty());
  }
}

// A 5-byte source over a 70000-byte target must leave exactly 5 bytes, with no tail of the old
// content.
TEST_F(FileOpsTest, CopyReplacesLongerTargetCompletely) {
  drives.WriteFile("C:\\a.txt", "short");
  drives.WriteFile("C:\\b.txt", Pattern(70000));
  ASSERT_TRUE(XferFile(fs, r, fileops::kCopy, "C:\\a.txt", "C:\\b.txt"));
  EXPECT_EQ(drives.ReadFile("C:\\b.txt"), "short");
}

TEST_F(FileOpsTest, CopyReplacesProtectedTargetAndClearsItsAttributes) {
  const uint32_t protections[] = {platform::kAttrReadOnly, platform::kAttrHidden,
                                  platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem};
  drives.WriteFile("C:\\new.txt", "new content");
  for (uint32_t protection : protections) {
    SCOPED_TRACE(protection);
    // Under Wine only the combined case is skipped. Read-only alone and hidden alone still run.
    if (testsupport::UnderWine() && (protection & platform::kAttrReadOnly) && protection != platform::kAttrReadOnly) {
      std::printf("Wine differs from Windows here: for an ordinary user it stores no hidden or system attribute "
                  "beside read-only\n");
      continue;
    }
    // Rewritten each pass because the previous copy replaced its content.
    drives.WriteFile("C:\\old.txt", "old");
    ASSERT_EQ(fs.SetAttributes("C:\\old.txt", protection), 0);
    // Confirms the attributes took hold, so the check after the copy proves the copy cleared them.
    ASSERT_EQ(Attributes("C:\\old.txt") & protection, protection);
    ASSERT_TRUE(XferFile(fs, r, fileops::kCopy, "C:\\new.txt", "C:\\old.txt"));
    EXPECT_EQ(drives.ReadFile("C:\\old.txt"), "new content");
    EXPECT_EQ(Attributes("C:\\old.txt") & (platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem),
              0u);
  }
}

struct RefusedCase {
  const char* name;
  std::function<void(FileOpsTest&, testsupport::TempDrives&)> setup;
  const char* target;
  bool sourceBlamed;  // " nie mogę odczytać " + source, else " nie mogę założyć " + target
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Each case runs for both kCopy and kMove, passed as int.
class RefusedTest : public FileOpsTest, public ::testing::WithParamInterface<std::tuple<RefusedCase, int>> {};

TEST_P(RefusedTest, WritesNothingAndKeepsTheSource) {
  const auto& [c, kind] = GetParam();
  const std::string source = "C:\\Src\\data.bin";
  drives.WriteFile(source, "payload");
  drives.MakeDirs("D:\\Dst");
  c.setup(*this, drives);
  // MissingSource erases the source in setup, so the payload check below runs only if it still
  // exists.
  const bool hadSource = drives.PathExists(source);
  // D: must be unchanged afterwards, so even a partial target file would fail the test.
  const auto targetsBefore = fileopstest::Tree(fs, "D:");

  EXPECT_FALSE(XferFile(fs, r, kind, source, c.target));
  const std::string want = c.sourceBlamed ? " nie mogę odczytać "_w + source : " nie mogę założyć "_w + c.target;
  EXPECT_EQ(r.statuses, std::vector<std::string>{want});
  if (hadSource) {
    EXPECT_EQ(drives.ReadFile(source), "payload");
  }
  EXPECT_EQ(fileopstest::Tree(fs, "D:"), targetsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTest,
    ::testing::Combine(
        ::testing::Values(
            // Opened for writing too, so a read-only source is refused even when only reading is needed.
            RefusedCase{"ReadOnlySource",
                        [](FileOpsTest& t, testsupport::TempDrives&) {
                          ASSERT_EQ(t.fs.SetAttributes("C:\\Src\\data.bin", platform::kAttrReadOnly), 0);
                        },
                        "D:\\Dst\\data.bin", true},
            RefusedCase{"MissingSource",
                        [](FileOpsTest& t, testsupport::TempDrives&) {
                          // Erase returns 0 on success.
                          ASSERT_EQ(t.fs.Erase("C:\\Src\\data.bin"), 0);
                        },
                        "D:\\Dst\\data.bin", true},
            RefusedCase{"MissingTargetFolder", [](FileOpsTest&, testsupport::TempDrives&) {},
                        "D:\\Missing\\data.bin", false},
            RefusedCase{"TargetIsFolder",
                        [](FileOpsTest&, testsupport::TempDrives& d) { d.MakeDirs("D:\\Dst\\Sub\\data.bin"); },
                        "D:\\Dst\\Sub\\data.bin", false}),
        ::testing::Values(int(fileops::kCopy), int(fileops::kMove))),
    [](const auto& info) {
      // For example "MissingSourceMove".
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == fileops::kCopy ? "Copy" : "Move");
    });


// ---- the same file under another name ----

struct SelfCase {
  const char* name;
  const char* target;
};
void PrintTo(const SelfCase& c, std::ostream* os) { *os << c.name; }

class OntoItselfTest : public FileOpsTest, public ::testing::WithParamInterface<std::tuple<SelfCase, int>> {};

TEST_P(OntoItselfTest, IsRefusedAndTheFileKeepsItsBytes) {
  const auto& [c, kind] = GetParam();
  const std::string content = Pattern(60000);
  drives.WriteFile("C:\\Dir\\Data.bin", content);
  // Every spelling is refused for both copy and move.
  EXPECT_FALSE(XferFile(fs, r, kind, "C:\\Dir\\Data.bin", c.target));
  const std::string verb = kind == fileops::kCopy ? " nie mogę skopiować"_w : " nie mogę przenieść"_w;
  // The message ends with the source as given, not the target's spelling. For OtherCase it still
  // ends in C:\Dir\Data.bin.
  EXPECT_EQ(r.statuses, std::vector<std::string>{verb + " pliku na niego samego C:\\Dir\\Data.bin"});
  EXPECT_EQ(drives.ReadFile("C:\\Dir\\Data.bin"), content);
  // Only the folder and the 60000-byte file remain, so no second or temporary file was left.
  EXPECT_EQ(fileopstest::Tree(fs, "C:"), std::vector<std::string>({"C:\\Dir\\", "C:\\Dir\\Data.bin 60000"}));
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OntoItselfTest,
    ::testing::Combine(::testing::Values(SelfCase{"SameSpelling", "C:\\Dir\\Data.bin"},
                                         SelfCase{"OtherCase", "c:\\DIR\\data.BIN"},
                                         SelfCase{"OtherCaseOfTheNameOnly", "C:\\Dir\\DATA.bin"},
                                         SelfCase{"OtherDriveLetter", "E:\\Dir\\Data.bin"}),
                       ::testing::Values(int(fileops::kCopy), int(fileops::kMove))),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == fileops::kCopy ? "Copy" : "Move");
    });

TEST_F(FileOpsTest, SameNameInAnotherFolderIsNoSelfCopy) {
  drives.WriteFile("C:\\A\\x.bin", "one");
  drives.WriteFile("C:\\B\\x.bin", "two");
  // E is the folder of C under another letter: the same name in another folder is another file.
  ASSERT_TRUE(XferFile(fs, r, fileops::kCopy, "C:\\A\\x.bin", "E:\\B\\x.bin"));
  // The file in B was overwritten through E, so the copy was not refused.
  EXPECT_EQ(drives.ReadFile("C:\\B\\x.bin"), "one");
}

// ---- progress of a large file ----

TEST_F(FileOpsTest, LargeFileShowsItsSizeWhileCopyingWithoutPumping) {
  // The two sizes straddle the boundary. Only the larger file gets the size line, with dots as
  // thousands separators, before its result line.
  drives.WriteFile("C:\\big.bin", Pattern(10'000'001));
  drives.WriteFile("C:\\small.bin", Pattern(10'000'000));
  ASSERT_TRUE(XferFile(fs, r, fileops::kCopy, "C:\\big.bin", "D:\\big.bin"));
  ASSERT_TRUE(XferFile(fs, r, fileops::kCopy, "C:\\small.bin", "D:\\small.bin"));
  EXPECT_EQ(r.statuses, std::vector<std::string>({" plik D:\\big.bin 10.000.001 B ... ",
                                                  " skopiowałem C:\\big.bin do D:\\big.bin"_w,
                                                  " skopiowałem C:\\small.bin do D:\\small.bin"_w}));
  // Even a large file's progress line does not pump.
  EXPECT_EQ(r.pumps, 0);
  EXPECT_EQ(drives.ReadFile("D:\\big.bin"), drives.ReadFile("C:\\big.bin"));
}

}  // namespace
