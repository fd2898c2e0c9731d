#pragma once
// Every address of the maker's site is asked for over https first, and over http only when the
// site gives no answer over https (connection refused, no TLS, a certificate the system does not
// trust, no connection in time). A site that has answered over https once is remembered, per host
// name, in a small file of the tool's state folder, shared by all its windows; for it http is never
// tried again, so that whoever sits on the office's network path cannot turn the tool back to
// plain http by blocking https. A memory that is there but cannot be read might name any site:
// then http is refused for every one.

#include <functional>
#include <string>

#include <QUrl>

#include "selection/Context.h"
#include "web/Transfer.h"

namespace web {

enum class Route {
  kSecure,   // the site answered over https
  kPlain,    // no answer over https: asked over http
  kRefused,  // no answer over https from a site that answered over it before: nothing asked over http
};

struct Reached {
  Route route = Route::kPlain;
  TransferResult got;        // of the last attempt
  QUrl address;              // of the last attempt
  std::string httpsReason;   // why https gave no answer, when it did not (Windows-1250)
  int rememberError = 0;     // the memory could not be written (the answer itself stands)
  int memoryError = 0;       // the memory could not be read, so http was refused
};

// One attempt at an address; it must write nothing when the address gives no answer.
using AttemptFn = std::function<TransferResult(const QUrl& url)>;

// Runs attempt over https, then over http where the rule allows. address is the http address.
Reached SecureFirst(const QUrl& address, const AttemptFn& attempt);

// Logs which of the two schemes served, or, as an alert, that http was refused; refusal names
// what was refused (Windows-1250: "pobrania", "połączenia"). Why https gave no answer is the
// network library's text, for support: it goes to the log kept on disk alone.
void LogRoute(selection::Context& x, const Reached& reached, const std::string& refusal);

// The file of the host names that answered over https: StateFolder()/https-sites.
std::string SecureSitesFile();
// The form in which a host is remembered: its name in lower case, with ":port" when one is given.
std::string SiteKey(const QUrl& address);

}  // namespace web
