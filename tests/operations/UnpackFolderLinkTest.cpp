// The store's unpack folder as a link to a folder of the office: clearing it, before and after the
// real DOS installer runs, removes the link and never empties the folder it leads to.
#include <filesystem>

#include "operations/InstallFixture.h"

namespace installtest {
namespace {

TEST_F(InstallOnWindow, UnpackFolderThatIsALinkIsRemovedAndItsFolderKept) {
  drives.WriteFile("C:\\wspolne\\umowy\\umowa1.doc", "umowa");
  drives.WriteFile("C:\\wspolne\\cennik.xls", "ceny");
  drives.WriteFile("C:\\wspolne\\faktury.txt", "faktury");
  const testsupport::Tree shared = drives.Snapshot("C:\\wspolne");
  std::filesystem::create_directory_symlink(drives.HostOf("C:\\wspolne"), drives.HostOf("C:\\Veks\\VJC"));
  const std::string installer = PutInstaller({"VJC", "JC", "1-20", /*marker=*/true, /*dos=*/true});
  OpenWindow();
  Install("VJC", installer, "D:\\Vomar\\VJC");

  EXPECT_EQ(drives.Snapshot("C:\\wspolne"), shared);
  const std::vector<std::string> log = InstallLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "  instalacja zakończona sukcesem"_w);
  EXPECT_TRUE(drives.PathExists("D:\\Vomar\\VJC\\!JC!\\HELPY\\Z.Z"));
  EXPECT_FALSE(drives.PathExists("C:\\Veks\\VJC"));
  EXPECT_TRUE(errorReports.empty());
}

}  // namespace
}  // namespace installtest
