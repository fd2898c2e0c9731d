#pragma once
// The choice of web site and the embedded browser.

#include <string>
#include <vector>

#include "selection/Context.h"

namespace web {

// The two host names of the site: VOMAR_SITES ("host1;host2") when set, else the configured ones.
std::vector<std::string> SiteList(const std::string& configured);
void wwwClick(selection::Context& x);
// Shows an address in IE: an address without a scheme is a web address, a Windows path a local page.
void Navigate(selection::Context& x, const std::string& address);

}  // namespace web
