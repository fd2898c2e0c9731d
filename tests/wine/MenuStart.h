#pragma once
// The start command of the built tool with the real Wine, run as a desktop menu runs an entry's
// command: drives C:, D: and E: of the test's own, a home of its own for Wine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/desktop/XdgMenu.h"
#include "platform/errors/Errors.h"
#include "support/DesktopExec.h"
#include "support/Processes.h"
#include "support/RunCommand.h"
#include "support/TempDrives.h"
#include "wine/WineHome.h"

namespace winetest {

class MenuStart : public ::testing::Test {
 protected:
  // The command of the entry the tool writes under map for target, as a menu reads it.
  std::vector<std::string> EntryCommand(const platform::DriveMap& map, const std::string& target) {
    platform::XdgMenu menu(drives.Root() + "/applications", VOMAR_TOOL, map);
    std::string written;
    EXPECT_EQ(menu.Add({"VGi", "kadry-place", target.substr(0, target.rfind('\\')), target}, written), platform::kOk);
    return testsupport::ExecArgv(testsupport::RawEntryValue(written, "Exec").value_or("")).value_or(
        std::vector<std::string>{"/bin/false"});
  }
  // Runs it as a menu does: none of the tool's variables, no display, no Wine prefix of the user's.
  testsupport::Ran RunAsMenu(const std::vector<std::string>& argv) {
    std::vector<std::string> lacks = testsupport::kMenuLacks;
    lacks.push_back("WINEPREFIX");
    return testsupport::RunCommand(argv, lacks, wine.Env(), 400);
  }
  testsupport::Running StartAsMenu(const std::vector<std::string>& argv) {
    std::vector<std::string> lacks = testsupport::kMenuLacks;
    lacks.push_back("WINEPREFIX");
    return testsupport::StartCommand(argv, lacks, wine.Env());
  }
  std::vector<pid_t> WineLeft(const std::string& prefix) const {
    return testsupport::ProcessesWith("WINEPREFIX=" + prefix);
  }

  testsupport::TempDrives drives{'C', 'D', 'E'};
  winetest::WineHome wine{drives.Root()};
};

}  // namespace winetest
