// One HTTP download streamed into a file, against the tests' own server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <vector>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "web/TestServer.h"
#include "web/Transfer.h"

using namespace platform::literals;
using namespace std::chrono_literals;

namespace {

// A file that keeps what is written and how, and can refuse writes from a chosen byte on.
class MemoryFile : public platform::File {
 public:
  std::string data;
  std::size_t writes = 0;
  std::size_t largestWrite = 0;
  int64_t failAt = -1;  // a write that would reach past this byte fails with disk full

  int Read(char*, std::size_t, std::size_t& got) override {
    got = 0;
    return platform::kAccessDenied;
  }
  int Write(const char* bytes, std::size_t size, std::size_t& written) override {
    ++writes;
    largestWrite = std::max(largestWrite, size);
    written = size;
    if (failAt >= 0 && static_cast<int64_t>(data.size() + size) > failAt) {
      written = static_cast<std::size_t>(failAt) - data.size();
      data.append(bytes, written);
      return platform::kDiskFull;
    }
    data.append(bytes, size);
    return 0;
  }
  int Close() override { return 0; }
};

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system proxy settings are honoured; the loopback server must be reached directly.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(name);
  }

  web::TransferResult Get(const QString& path, web::TransferOptions options = {}) {
    return web::Transfer(QUrl(QString("http://127.0.0.1:%1%2").arg(server.port()).arg(path)), file, options,
                         [this](int64_t bytes, int64_t total) { progress.emplace_back(bytes, total); });
  }

  webtest::TestServer server;
  MemoryFile file;
  std::vector<std::pair<int64_t, int64_t>> progress;
};

TEST_F(TransferTest, WholeBodyReachesTheFile) {
  server.ServeBody("/vgl.exe", "MZ installer bytes");
  const web::TransferResult r = Get("/vgl.exe");
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.reason, "");
  EXPECT_EQ(file.data, "MZ installer bytes");
  EXPECT_EQ(r.bytes, 18);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(int64_t{18}, int64_t{18}));
}

TEST_F(TransferTest, BodyWithoutLengthEndsAtTheClose) {
  webtest::Route route;
  route.body = "page without a length";
  route.withLength = false;
  server.Serve("/vxx.htm", route);
  const web::TransferResult r = Get("/vxx.htm");
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(file.data, "page without a length");
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().second, -1);
}

TEST_F(TransferTest, MissingFileIsAFailureAndWritesNothing) {
  const web::TransferResult r = Get("/vgq.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "HTTP 404");
  EXPECT_EQ(file.data, "");
}

TEST_F(TransferTest, ServerErrorWithABodyIsAFailure) {
  server.Serve("/vjc.exe", webtest::Answer(500, "broken"));
  const web::TransferResult r = Get("/vjc.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "HTTP 500");
  EXPECT_EQ(file.data, "");
}

TEST_F(TransferTest, RedirectsAreFollowedAndTheirBodiesDropped) {
  server.Redirect("/vgl.exe", "/files/vgl.exe", 301);
  server.Redirect("/files/vgl.exe", QString("http://127.0.0.1:%1/files/v2/vgl.exe").arg(server.port()));
  server.ServeBody("/files/v2/vgl.exe", "the real one");
  const web::TransferResult r = Get("/vgl.exe");
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(file.data, "the real one");
  EXPECT_EQ(server.Requests(), QStringList({"/vgl.exe", "/files/vgl.exe", "/files/v2/vgl.exe"}));
}

TEST_F(TransferTest, RedirectLoopFailsAfterTheAllowedNumber) {
  server.Redirect("/a.exe", "/b.exe");
  server.Redirect("/b.exe", "/a.exe");
  web::TransferOptions options;
  options.maxRedirects = 5;
  const web::TransferResult r = Get("/a.exe", options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "za dużo przekierowań"_w);
  EXPECT_EQ(file.data, "");
  EXPECT_LE(server.Requests().size(), 7);
}

TEST_F(TransferTest, RedirectAwayFromTheWebIsRefused) {
  server.Redirect("/vgl.exe", "file:///etc/hostname");
  const web::TransferResult r = Get("/vgl.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "niedozwolone przekierowanie   file:///etc/hostname"_w);
  EXPECT_EQ(file.data, "");
}

TEST_F(TransferTest, TransferCutShortIsAFailure) {
  webtest::Route route;
  route.body = webtest::Generated(100'000);
  route.cutAfter = 40'000;
  server.Serve("/vgl.exe", route);
  const web::TransferResult r = Get("/vgl.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.empty());
  EXPECT_LE(r.bytes, 40'000);
}

TEST_F(TransferTest, SilenceLongerThanTheIdleTimeFails) {
  webtest::Route route;
  route.body = webtest::Generated(10'000);
  route.cutAfter = 3'000;
  route.stall = true;
  server.Serve("/vgl.exe", route);
  web::TransferOptions options;
  options.idleTimeout = 300ms;
  QElapsedTimer clock;
  clock.start();
  const web::TransferResult r = Get("/vgl.exe", options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "brak danych przez 1 s"_w);
  EXPECT_EQ(r.bytes, 3'000);
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_LT(clock.elapsed(), 5'000);
}

TEST_F(TransferTest, SlowButSteadyTransferIsNotCutByTheIdleTime) {
  // 2 MB pours in many small pieces; the idle time is shorter than the whole transfer but every
  // piece restarts it.
  webtest::Route route;
  route.generated = 2'000'000;
  server.Serve("/vgl.exe", route);
  web::TransferOptions options;
  options.idleTimeout = 1'000ms;
  const web::TransferResult r = Get("/vgl.exe", options);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.bytes, 2'000'000);
}

TEST_F(TransferTest, LargeFileIsWrittenAsItArrives) {
  constexpr int64_t kSize = 8 * 1024 * 1024 + 17;
  webtest::Route route;
  route.generated = kSize;
  server.Serve("/vgl.exe", route);
  const web::TransferResult r = Get("/vgl.exe");
  ASSERT_TRUE(r.ok) << r.reason;
  ASSERT_EQ(static_cast<int64_t>(file.data.size()), kSize);
  EXPECT_TRUE(file.data == webtest::Generated(kSize).toStdString());
  // Written in pieces while the transfer ran, never gathered whole first.
  EXPECT_LE(file.largestWrite, 64u * 1024u);
  EXPECT_GT(progress.size(), 10u);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].first, progress[i - 1].first);
  EXPECT_EQ(progress.front().second, kSize);
  EXPECT_EQ(progress.back(), std::make_pair(kSize, kSize));
}

TEST_F(TransferTest, FailedWriteStopsTheTransfer) {
  webtest::Route route;
  route.generated = 4'000'000;
  server.Serve("/vgl.exe", route);
  file.failAt = 100'000;
  const web::TransferResult r = Get("/vgl.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "błąd zapisu:   "_w + platform::ErrorText(platform::kDiskFull));
  EXPECT_EQ(r.bytes, 100'000);
}

TEST_F(TransferTest, RefusedConnectionIsAFailure) {
  const web::TransferResult r =
      web::Transfer(QUrl(QString("http://127.0.0.1:%1/vxx.htm").arg(webtest::RefusingPort())), file, {}, {});
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.empty());
  EXPECT_EQ(file.data, "");
}

// A host that takes the connection but never answers the TLS handshake (a firewall that swallows
// a port, a server that waits for something else) holds the window only for the connect limit, not
// for the wait for data; an answer that comes at once never meets the limit.
TEST_F(TransferTest, HandshakeThatHangsEndsAtTheConnectLimitAndCountsAsNoAnswer) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  web::TransferOptions options;
  options.connectTimeout = 300ms;
  options.idleTimeout = 60s;
  QElapsedTimer timer;
  timer.start();
  const web::TransferResult got =
      web::Transfer(QUrl(QString("https://127.0.0.1:%1/vgl.exe").arg(silent.serverPort())), file, options, {});
  EXPECT_LT(timer.elapsed(), 5'000);
  EXPECT_EQ(got.reason, "brak połączenia przez 1 s"_w);
  EXPECT_FALSE(got.answered);
  EXPECT_FALSE(got.ok);
}

TEST_F(TransferTest, AnswersOfTheServerAreToldApartFromNoAnswer) {
  server.ServeBody("/here", "body");
  web::TransferOptions options;
  options.connectTimeout = 300ms;
  EXPECT_TRUE(Get("/here", options).answered);
  EXPECT_TRUE(Get("/missing", options).answered);  // a 404 is an answer all the same
  const web::TransferResult refused =
      web::Transfer(QUrl(QString("http://127.0.0.1:%1/x").arg(webtest::RefusingPort())), file, options, {});
  EXPECT_FALSE(refused.answered);
  // This server speaks no TLS: the handshake is cut off, which is no answer either.
  const web::TransferResult noTls =
      web::Transfer(QUrl(QString("https://127.0.0.1:%1/here").arg(server.port())), file, options, {});
  EXPECT_FALSE(noTls.answered);
  EXPECT_FALSE(noTls.reason.empty());
}

}  // namespace
