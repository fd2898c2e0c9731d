/*
 * Decides whether an address is reached over https or http, and logs which. SecureFirst tries
 * https through the caller's attempt function. When https answers, the site's key is added to a
 * name list in the state folder. Otherwise the list is read: http is refused for a listed site or
 * an unreadable list, and tried for any other. LogRoute turns the resulting Reached into log
 * lines, and SiteKey and SecureSitesFile give both the key and the file.
 */
#include "web/SecureFirst.h"

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/state/NameList.h"
#include "platform/state/StateFolder.h"

using namespace platform::literals;

namespace web {

// Empty when the state folder is unknown; SecureFirst then neither remembers nor consults the
// list, so http stays allowed.
std::string SecureSitesFile() {
  const std::string folder = platform::StateFolder();
  return folder.empty() ? folder : folder + "/https-sites";
}

std::string SiteKey(const QUrl& address) {
  std::string key = address.host().toLower().toStdString();
  if (address.port() != -1) key += ":" + std::to_string(address.port());
  return key;
}

void LogRoute(selection::Context& x, const Reached& reached, const std::string& refusal) {
  const std::string site = SiteKey(reached.address);
  switch (reached.route) {
    case Route::kSecure:
      x.log.Log("połączenie szyfrowane   https"_w);
      break;
    case Route::kPlain:
      x.log.Log("połączenie nieszyfrowane   http   (strona nie odpowiada przez https)"_w);
      x.log.Record("przez https: "_w + reached.httpsReason);
      break;
    case Route::kRefused:
      if (reached.memoryError != 0)
        x.log.LogAlert("nie mogę odczytać listy stron bezpiecznych   "_w + platform::Utf8ToCp1250(SecureSitesFile()) +
                       "   (" + platform::ErrorText(reached.memoryError) + ") - odmawiam "_w + refusal +
                       " bez szyfrowania");
      else
        x.log.LogAlert("strona   "_w + site + "   odpowiadała wcześniej bezpiecznie (https) - odmawiam "_w + refusal +
                       " bez szyfrowania");
      x.log.Record("przez https: "_w + reached.httpsReason);
      break;
  }
  // Checked apart from the switch, although only the https route sets rememberError.
  if (reached.rememberError != 0)
    x.log.Log("nie mogę zapamiętać, że   "_w + site + "   odpowiada przez https   (" +
              platform::ErrorText(reached.rememberError) + ")");
}

Reached SecureFirst(const QUrl& address, const AttemptFn& attempt) {
  Reached r;
  const std::string file = SecureSitesFile();
  const std::string key = SiteKey(address);
  QUrl secure = address;
  secure.setScheme("https");
  r.address = secure;
  r.got = attempt(secure);
  bool known = false;
  if (r.got.answered) {
    r.route = Route::kSecure;
    if (file.empty()) r.rememberError = platform::kPathNotFound;
    else if (platform::NameListHas(file, key, known) != 0 || !known) r.rememberError = platform::NameListAdd(file, key);
    return r;
  }
  r.httpsReason = r.got.reason;
  // Asked only now: another window may have met the site over https meanwhile.
  if (!file.empty()) {
    r.memoryError = platform::NameListHas(file, key, known);
    // A read error refuses http just as a listed site does.
    if (r.memoryError != 0 || known) {
      r.route = Route::kRefused;
      return r;
    }
  }
  r.route = Route::kPlain;
  // Reset to the http address so that address names the last attempt.
  r.address = address;
  r.got = attempt(address);
  return r;
}

}  // namespace web
