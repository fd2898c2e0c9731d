// The carry of what programs left at the top of the tool's prefix's C: to the office's C:, with
// the prefix on the office's file system (a rename) and on another one (a copy, flushed, then the
// prefix's copy erased): new entries, a file replaced by a rename, a clash with the office's
// change, a renamed and an erased link, a disk that fills up, and a carry cut short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors/Errors.h"
#include "platform/process/WinePrefix.h"
#include "platform/text/Cp1250.h"
#include "support/FileSizeLimit.h"
#include "support/StandInWine.h"
#include "support/TempDrives.h"

using namespace platform;
using namespace platform::literals;
namespace fs = std::filesystem;

namespace {

void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Later than every stamp before it, on any file system's clock.
void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

struct Where {
  const char* name;
  bool otherFileSystem;  // the prefix on /dev/shm, the office's C: on the disk
};

class WineCarryTest : public ::testing::TestWithParam<Where> {
 protected:
  WineCarryTest() {
    const std::string base = GetParam().otherFileSystem && fs::is_directory("/dev/shm")
                                 ? "/dev/shm/vomar-carry-" + std::to_string(getpid())
                                 : drives.Root() + "/data";
    plan.prefix = base + "/wine/0123456789abcdef";
    plan.own = true;
    plan.officeC = drives.Host('C');
    EXPECT_EQ(SetLetters(plan, drives.Map()), kOk);
    Put(plan.prefix + "/vomar-instalator.ready", "");
    Tick();
    drives.WriteFile("C:\\vomar.ini", "stary\n");
    drives.WriteFile("C:\\STARY.TXT", "stary\n");
    drives.MakeDirs("C:\\Vomar");
    std::vector<std::string> hidden;
    EXPECT_EQ(KeepCInStep(plan, true, hidden), kOk);
    EXPECT_EQ(CarryEnded(plan), kOk);
    Tick();
    NoteStart(plan);  // a program starts now
    Tick();
  }
  ~WineCarryTest() override {
    if (GetParam().otherFileSystem) fs::remove_all("/dev/shm/vomar-carry-" + std::to_string(getpid()));
  }
  std::string C(const std::string& name) const { return plan.prefix + "/drive_c/" + name; }
  std::string Link(const std::string& name) const {
    return fs::is_symlink(C(name)) ? fs::read_symlink(C(name)).string() : std::string();
  }
  int Carry() {
    told.clear();
    const int err = CarryToOffice(plan, told);
    std::vector<std::string> hidden;
    KeepCInStep(plan, true, hidden);
    CarryEnded(plan);
    return err;
  }

  testsupport::TempDrives drives{'C'};
  WinePlan plan;
  std::vector<std::string> told;
};

TEST_P(WineCarryTest, WhatTheProgramMadeReplacedOrErasedReachesTheOffice) {
  Put(C("EXPORT/2026/x.xml"), "<JPK/>\n");  // a new folder
  Put(C("RANWIN.TXT"), "ranwin\n");          // a new file
  fs::remove(C("vomar.ini"));                // the link replaced by a rename over it
  Put(C("vomar.ini"), "nowy\n");
  fs::remove(C("STARY.TXT"));                // the link erased
  Put(C("Vomar.tmp"), "");                   // made and ...
  fs::remove(C("Vomar.tmp"));                // ... erased in the run: nothing of it anywhere
  ASSERT_EQ(Carry(), kOk);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(drives.Snapshot("C:\\"), (testsupport::Tree{{"EXPORT", "<dir>"},
                                                        {"EXPORT/2026", "<dir>"},
                                                        {"EXPORT/2026/x.xml", "<JPK/>\n"},
                                                        {"RANWIN.TXT", "ranwin\n"},
                                                        {"Vomar", "<dir>"},
                                                        {"vomar.ini", "nowy\n"}}));
  for (const char* name : {"EXPORT", "RANWIN.TXT", "vomar.ini", "Vomar"})
    EXPECT_EQ(Link(name), drives.HostOf(std::string("C:\\") + name)) << name;
  EXPECT_FALSE(fs::exists(C("STARY.TXT")));
  // Nothing half-made is left beside the office's entries.
  for (const auto& e : fs::directory_iterator(drives.Host('C')))
    EXPECT_EQ(e.path().filename().string().find(".vomar-carry"), std::string::npos) << e.path();
}

// The office changed a file while the program had it: both are kept, and the operator told.
TEST_P(WineCarryTest, AFileTheOfficeChangedMeanwhileIsKeptBesideTheProgramsOwn) {
  fs::remove(C("vomar.ini"));
  Put(C("vomar.ini"), "z programu\n");
  drives.WriteFile("C:\\vomar.ini", "z biura\n");
  drives.WriteFile("C:\\STARY.TXT", "zmieniony w biurze\n");
  fs::remove(C("STARY.TXT"));
  ASSERT_EQ(Carry(), kOk);
  EXPECT_EQ(drives.ReadFile("C:\\vomar.ini"), "z biura\n");
  EXPECT_EQ(drives.ReadFile("C:\\STARY.TXT"), "zmieniony w biurze\n");
  std::string kept;
  for (const auto& e : fs::directory_iterator(drives.Host('C')))
    if (e.path().filename().string().rfind("vomar (Wine ", 0) == 0) kept = e.path().filename().string();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.substr(kept.size() - 5), ").ini");
  EXPECT_EQ(drives.ReadFile("C:\\" + kept), "z programu\n");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "C:\\vomar.ini   zmieniony i w Wine, i na dysku C: biura; wersja z Wine to   C:\\"_w + kept);
  EXPECT_EQ(Link("vomar.ini"), drives.HostOf("C:\\vomar.ini"));
}

TEST_P(WineCarryTest, ALinkTheProgramRenamedRenamesTheOfficesEntry) {
  fs::rename(C("vomar.ini"), C("vomar.bak"));
  ASSERT_EQ(Carry(), kOk);
  EXPECT_FALSE(fs::exists(drives.HostOf("C:\\vomar.ini")));
  EXPECT_EQ(drives.ReadFile("C:\\vomar.bak"), "stary\n");
  EXPECT_EQ(Link("vomar.bak"), drives.HostOf("C:\\vomar.bak"));
  EXPECT_FALSE(fs::exists(C("vomar.ini")));
}

// A disk that fills up: the office's C: gets nothing half-written, the prefix keeps the program's
// file for the next carry, and the operator is told.
TEST_P(WineCarryTest, AFullDiskKeepsThePrefixsCopyForTheNextCarry) {
  if (!GetParam().otherFileSystem) GTEST_SKIP() << "a rename within one file system writes no bytes";
  Put(C("EXPORT/x.xml"), std::string(64 * 1024, 'x'));
  {
    testsupport::FileSizeLimit full(1024);
    if (!full.Set()) GTEST_SKIP() << "the file size limit cannot be set";
    EXPECT_EQ(Carry(), kDiskFull);
  }
  EXPECT_FALSE(fs::exists(drives.HostOf("C:\\EXPORT")));
  EXPECT_EQ(fs::file_size(C("EXPORT/x.xml")), 64u * 1024);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("C:\\EXPORT   nie przeniosłem z Wine na dysk C: biura   (błąd 112"_w, 0), 0u) << told[0];
  for (const auto& e : fs::directory_iterator(drives.Host('C')))
    EXPECT_EQ(e.path().filename().string().find(".vomar-carry"), std::string::npos) << e.path();
  ASSERT_EQ(Carry(), kOk);
  EXPECT_EQ(drives.ReadFile("C:\\EXPORT\\x.xml"), std::string(64 * 1024, 'x'));
  EXPECT_EQ(Link("EXPORT"), drives.HostOf("C:\\EXPORT"));
}

// A carry cut short after the office's copy was in place, before the prefix's went: the next one
// takes the same file for carried, and clears what it had half-copied.
TEST_P(WineCarryTest, ACarryCutShortEndsWithTheNext) {
  Put(C("RANWIN.TXT"), "ranwin\n");
  fs::copy_file(C("RANWIN.TXT"), drives.HostOf("C:\\RANWIN.TXT"));
  fs::last_write_time(drives.HostOf("C:\\RANWIN.TXT"), fs::last_write_time(C("RANWIN.TXT")));
  Put(drives.Host('C') + "/.vomar-carry-0123456789abcdef-EXPORT/x.xml", "pol");
  ASSERT_EQ(Carry(), kOk);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(drives.Snapshot("C:\\"), (testsupport::Tree{{"RANWIN.TXT", "ranwin\n"},
                                                        {"STARY.TXT", "stary\n"},
                                                        {"Vomar", "<dir>"},
                                                        {"vomar.ini", "stary\n"}}));
  EXPECT_EQ(Link("RANWIN.TXT"), drives.HostOf("C:\\RANWIN.TXT"));
}

INSTANTIATE_TEST_SUITE_P(PrefixOn, WineCarryTest,
                         ::testing::Values(Where{"the_offices_file_system", false}, Where{"another_file_system", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
