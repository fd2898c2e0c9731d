#pragma once
// A home of a test's own for the real Wine: HOME, the data folder where the tool's prefixes go, no
// WINEPREFIX of the machine's, Wine's debug output off. Whatever Wine still runs in a prefix under
// it is ended when the home goes (wineserver -k with that prefix), and the machine's ~/.wine is
// never reached.

#include <string>
#include <vector>

#include "support/ScopedEnv.h"

namespace winetest {

class WineHome {
 public:
  explicit WineHome(const std::string& root);
  ~WineHome();
  WineHome(const WineHome&) = delete;
  WineHome& operator=(const WineHome&) = delete;

  // The variables for a command run as another process ("NAME=value").
  std::vector<std::string> Env() const;
  // The prefixes of the tool's own made so far.
  std::vector<std::string> OwnPrefixes() const;
  std::string OwnPrefix() const;  // the first of them, "" when there is none
  // Ends Wine in prefix, as the tests' teardown does.
  static void EndWine(const std::string& prefix);
  // The office's own prefix (~/.wine of this home) with a wineserver running in it.
  std::string StartOfficeWine() const;

  const std::string home, data;

 private:
  // The same for the test's own process, whose window starts installers.
  testsupport::ScopedEnv home_, data_, prefix_, debug_;
};

}  // namespace winetest
