// The choice of web site and what the embedded browser is sent to, on the real window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <cstdlib>
#include <memory>

#include "main/TFin.h"
#include "platform/text/Cp1250.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/process/PosixShell.h"
#include "selection/QtText.h"
#include "selection/RadioGroup.h"
#include "support/FakeClock.h"
#include "support/TempDrives.h"
#include "web/Site.h"
#include "web/WebWindow.h"

using namespace platform::literals;

namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) unsetenv(name_);
    else setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

class SiteChoiceTest : public ::testing::Test {
 protected:
  SiteChoiceTest() {
    drives.MakeDirs("C:\\Veks");
    fin = std::make_unique<TFin>(fs, clock, shell);
  }

  std::vector<std::string> LogFrom(int from) const {
    std::vector<std::string> lines;
    for (int i = from; i < fin->Rap->count(); ++i) lines.push_back(selection::FromQ(fin->Rap->item(i)->text()));
    return lines;
  }

  ScopedEnv sites{"VOMAR_SITES", "alpha.example;beta.example"};
  testsupport::TempDrives drives{'C'};
  platform::PosixFileSystem fs{drives.Map()};
  testsupport::FakeClock clock;
  platform::PosixShell shell{fs, drives.Map()};
  std::unique_ptr<TFin> fin;
};

TEST_F(SiteChoiceTest, StartsWithTheFirstSiteAndTheBrowserSentNowhere) {
  EXPECT_EQ(fin->choices().Site, "alpha.example");
  EXPECT_EQ(fin->www->itemIndex(), 0);
  EXPECT_EQ(fin->www->itemText(1), "beta.example");
  EXPECT_TRUE(fin->IE->url().isEmpty()) << fin->IE->url().toString().toStdString();
}

TEST_F(SiteChoiceTest, ChoosingTheSecondSiteLogsItAndShowsItsPage) {
  const int from = fin->Rap->count();
  const int prxLines = fin->Prx->count();
  const std::string store = fin->choices().StoreDir;
  QTest::mouseClick(fin->www->button(1), Qt::LeftButton);

  EXPECT_EQ(fin->choices().Site, "beta.example");
  std::vector<std::string> log = LogFrom(from);
  ASSERT_EQ(log.size(), 5u);
  // The site is not reachable here, over https either: the page is shown over http, as it says.
  EXPECT_EQ(log.back(), "  połączenie nieszyfrowane   http   (strona nie odpowiada przez https)"_w);
  log.pop_back();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "  ",
                     "  @@@   łączę się ze stroną   beta.example   @@@"_w,
                     "  pokażę w okienku po lewej   www.beta.example/kon.htm"_w,
                     "  proszę pozwolić programowi   Vek   na dostęp do internetu"_w,
                 }));
  // The heading stays the selected line; the controls are given back.
  EXPECT_EQ(fin->choices().LogHead, static_cast<uint32_t>(from + 1));
  EXPECT_EQ(fin->Rap->currentRow(), from + 1);
  EXPECT_FALSE(fin->choices().Busy);
  EXPECT_TRUE(fin->Down->isEnabled());
  EXPECT_TRUE(fin->www->isEnabled());
  EXPECT_EQ(fin->IE->url(), QUrl("http://www.beta.example/kon.htm"));
  // No list refresh, no store search.
  EXPECT_EQ(fin->Prx->count(), prxLines);
  EXPECT_EQ(fin->choices().StoreDir, store);

  QTest::mouseClick(fin->www->button(0), Qt::LeftButton);
  EXPECT_EQ(fin->choices().Site, "alpha.example");
  EXPECT_EQ(fin->IE->url(), QUrl("http://www.alpha.example/kon.htm"));
}

TEST_F(SiteChoiceTest, NavigateTakesWebAddressesAndStorePaths) {
  selection::Context& x = fin->ctx();
  web::Navigate(x, "www.beta.example:8080/kon.htm");
  EXPECT_EQ(fin->IE->url(), QUrl("http://www.beta.example:8080/kon.htm"));
  web::Navigate(x, "localhost:8080/kon.htm");
  EXPECT_EQ(fin->IE->url(), QUrl("http://localhost:8080/kon.htm"));
  web::Navigate(x, "https://beta.example/kon.htm");
  EXPECT_EQ(fin->IE->url(), QUrl("https://beta.example/kon.htm"));

  drives.WriteFile("C:\\Veks\\vxx.htm", "<html></html>\r\n");
  web::Navigate(x, "C:\\VEKS\\VXX.HTM");
  EXPECT_EQ(fin->IE->url(), QUrl::fromLocalFile(QString::fromStdString(drives.HostOf("C:\\Veks\\vxx.htm"))));
  // A page that is not there is still shown as that local file (the browser tells it is missing).
  web::Navigate(x, "C:\\Veks\\missing.htm");
  EXPECT_EQ(fin->IE->url(), QUrl::fromLocalFile(QString::fromStdString(drives.HostOf("C:\\Veks\\missing.htm"))));
}

// The version page saved in the store is text from the web shown as a local file: none of its
// scripts runs and it reaches no other local file. A page of the site itself is shown as any
// browser shows it, scripts and all.
class SavedPageTest : public webtest::WebWindowTest {
 protected:
  // Shows an address in the window's browser and waits until the page has loaded.
  void Show(const std::string& address) {
    QSignalSpy loaded(fin->IE, &QWebEngineView::loadFinished);
    web::Navigate(x(), address);
    ASSERT_TRUE(loaded.wait(30'000)) << address;
    QApplication::processEvents();
  }
  // Runs a script in the tool's own world of the page, which the page's settings do not switch
  // off, with the page's origin and its rights.
  QString Ask(const QString& script) {
    QString answer;
    bool done = false;
    fin->IE->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
      answer = v.toString();
      done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 30'000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(done) << script.toStdString();
    return answer;
  }
};

constexpr char kScriptedPage[] =
    "<html><head><title>strona</title></head><body><script>document.title = 'skrypt';</script></body></html>";
// Asks for another file beside the page.
const QString kReadBeside = QStringLiteral(
    "(function() { try { var r = new XMLHttpRequest(); r.open('GET', 'inny.txt', false); r.send();"
    " return 'read: ' + r.responseText; } catch (e) { return 'refused'; } })()");

TEST_F(SavedPageTest, RunsNoScriptAndReachesNoOtherLocalFile) {
  drives.WriteFile("C:\\Veks\\vxx.htm", kScriptedPage);
  drives.WriteFile("C:\\Veks\\inny.txt", "poufne");
  webtest::Route page = webtest::Answer(200, kScriptedPage);
  page.contentType = "text/html";
  server.Serve("/kon.htm", page);
  const std::string sitePage = "http://" + server.Site() + "/kon.htm";

  const QString title = QStringLiteral("document.title");
  Show(sitePage);
  EXPECT_EQ(Ask(title), "skrypt") << "a page of the site runs its scripts";
  Show("C:\\Veks\\vxx.htm");
  EXPECT_EQ(Ask(title), "strona") << "the saved page's script did not run";
  EXPECT_EQ(Ask(kReadBeside), "refused");
  Show(sitePage);
  EXPECT_EQ(Ask(title), "skrypt") << "the site's page runs its scripts again";
}

TEST(SiteList, TakesTheEnvironmentOverTheConfiguredHosts) {
  {
    ScopedEnv env("VOMAR_SITES", "127.0.0.1:8080;beta.example");
    EXPECT_EQ(web::SiteList("one.example;two.example"), (std::vector<std::string>{"127.0.0.1:8080", "beta.example"}));
  }
  {
    ScopedEnv env("VOMAR_SITES", "");
    EXPECT_EQ(web::SiteList("one.example;two.example"), (std::vector<std::string>{"one.example", "two.example"}));
    EXPECT_EQ(web::SiteList("only.example"), (std::vector<std::string>{"only.example", "only.example"}));
  }
}

}  // namespace
