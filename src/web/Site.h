#pragma once
// The choice of web site and the embedded browser.

#include <string>
#include <vector>

#include "selection/Context.h"
#include "web/Transfer.h"

namespace web {

// The two host names of the site: VOMAR_SITES ("host1;host2") when set, else the configured ones.
std::vector<std::string> SiteList(const std::string& configured);
void wwwClick(selection::Context& x);
// Shows an address in IE: an address without a scheme is a web address, a Windows path a local page.
void Navigate(selection::Context& x, const std::string& address);
// Shows a web address without a scheme in IE over https when the site answers over it, else over
// http, unless the site answered over https before: then it logs an alert and shows nothing (the
// rule of SecureFirst). The log tells which.
void NavigateSecureFirst(selection::Context& x, const std::string& address, const TransferOptions& options = {});

}  // namespace web
