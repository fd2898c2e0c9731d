// Polish letters in the installer's name, Polish letters and a space in the installation folder:
// the installation still runs the whole road.
#include <gtest/gtest.h>

#include <algorithm>

#include "operations/InstallFixture.h"

using namespace platform::literals;

namespace reltest {
namespace {

std::string W(const std::string& utf8) { return platform::Utf8ToCp1250(utf8); }

class InstallNames : public installtest::InstallOnWindow {};

TEST_F(InstallNames, PolishLettersInTheInstallerAndTheFolder) {
  drives.WriteFile("D:\\Biuro Rachunkowe\\Księgowość\\!JC!\\program.dat", "VJC 1-07");
  const std::string installer = PutInstaller({"VJC", "JC", "żółw"});
  const std::string folder = "D:\\Biuro Rachunkowe\\Księgowość";
  OpenWindow();
  ChooseProgram("VJC");
  ChooseDisk('D');
  ChooseLine(fin->Prx, W(installer));
  // A folder line is taken up to its first space, so the operator chooses such a folder by hand.
  fin->choices().InstDir = W(folder);
  ASSERT_EQ(fin->choices().Installer, W(installer));
  Execute();

  const std::vector<std::string> log = InstallLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "  instalacja zakończona sukcesem"_w), log.end());
  EXPECT_TRUE(errorReports.empty());
  EXPECT_EQ(shell.openedFile, W("C:\\Veks\\" + installer));
  EXPECT_EQ(drives.ReadFile(folder + "\\!JC!\\program.dat"), "VJC żółw");
  EXPECT_EQ(drives.ReadFile(folder + "\\!JC!-aa\\program.dat"), "VJC 1-07");
  EXPECT_EQ(drives.ReadFile(folder + "\\JC.bat"), "@echo off\r\n");
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC-żółw.pif"));
  EXPECT_TRUE(drives.PathExists("C:\\Veks\\" + installer));
}

}  // namespace
}  // namespace reltest
