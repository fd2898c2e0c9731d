#include "web/Site.h"

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cctype>
#include <cstdlib>

#include "platform/text/Cp1250.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "web/SecureFirst.h"

using namespace platform::literals;

namespace web {

namespace {

// A drive letter, a colon and a backslash: a path of the store, shown as a local page.
bool IsWindowsPath(const std::string& address) {
  return address.size() >= 3 && std::isalpha(static_cast<unsigned char>(address[0])) && address[1] == ':' &&
         address[2] == '\\';
}

// Takes the probe's page and keeps nothing of it.
class DiscardFile : public platform::File {
 public:
  int Read(char*, std::size_t, std::size_t& got) override {
    got = 0;
    return 0;
  }
  int Write(const char*, std::size_t size, std::size_t& written) override {
    written = size;
    return 0;
  }
  int Close() override { return 0; }
};

}  // namespace

std::vector<std::string> SiteList(const std::string& configured) {
  const char* env = std::getenv("VOMAR_SITES");
  std::string hostList = env && *env ? env : configured;
  std::vector<std::string> hosts;
  std::size_t start = 0;
  while (start <= hostList.size()) {
    std::size_t end = hostList.find(';', start);
    if (end == std::string::npos) end = hostList.size();
    if (end > start) hosts.push_back(hostList.substr(start, end - start));
    start = end + 1;
  }
  // The group always has two items; a single host stands for both.
  if (hosts.empty()) hosts.push_back("localhost");
  if (hosts.size() == 1) hosts.push_back(hosts.front());
  hosts.resize(2);
  return hosts;
}

void wwwClick(selection::Context& x) {
  const int chosen = x.ui.www->itemIndex();
  if (chosen < 0) return;
  x.c.Site = selection::FromQ(x.ui.www->itemText(chosen));
  x.log.LogHeading("łączę się ze stroną   "_w + x.c.Site, 1);
  x.log.Log("pokażę w okienku po lewej   www."_w + x.c.Site + "/kon.htm");
  x.log.Log("proszę pozwolić programowi   Vek   na dostęp do internetu"_w);
  NavigateSecureFirst(x, "www." + x.c.Site + "/kon.htm");
}

void NavigateSecureFirst(selection::Context& x, const std::string& address, const TransferOptions& options) {
  // The page itself is the browser's to load; over https it is asked for once here, to learn
  // whether the site answers securely. Over http there is nothing to learn.
  DiscardFile sink;
  const Reached reached = SecureFirst(QUrl(selection::ToQ("http://" + address)), [&](const QUrl& url) {
    return url.scheme() == "https" ? Transfer(url, sink, options, {}) : TransferResult{};
  });
  LogRoute(x, reached, "połączenia"_w);
  x.log.SetControlsEnabled(true);
  if (reached.route != Route::kRefused)
    Navigate(x, (reached.route == Route::kSecure ? "https://" : "http://") + address);
}

void Navigate(selection::Context& x, const std::string& address) {
  QUrl url;
  if (IsWindowsPath(address)) {
    std::string host;
    const int err = x.fs.HostPath(address, host);
    url = err == 0 || !host.empty() ? QUrl::fromLocalFile(QString::fromStdString(host)) : QUrl("about:blank");
  } else if (address.find("://") != std::string::npos) {
    url = QUrl(selection::ToQ(address));
  } else {
    url = QUrl(selection::ToQ("http://" + address));
  }
  if (!x.ui.IE) return;
  // A page saved into the store is text from the web, shown as a local file: no script of it runs,
  // and it reaches no other local file. A page of the site itself is shown as any browser shows it.
  QWebEngineSettings* settings = x.ui.IE->settings();
  for (const auto attribute :
       {QWebEngineSettings::JavascriptEnabled, QWebEngineSettings::LocalContentCanAccessFileUrls}) {
    if (IsWindowsPath(address))
      settings->setAttribute(attribute, false);
    else
      settings->resetAttribute(attribute);
  }
  x.ui.IE->setUrl(url);
}

}  // namespace web
