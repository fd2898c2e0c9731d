#pragma once
// The maker's site over https for the tests: tests/web/https_site.py, serving a folder over https
// and plain http on one loopback port, with a server certificate from a certificate authority that
// this test program makes and trusts (as Qt's default TLS configuration, so only inside this
// process), or from one it makes and does not trust.

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>

namespace webtest {

enum class Authority { kTrusted, kUntrusted };

class HttpsSite {
 public:
  explicit HttpsSite(Authority authority = Authority::kTrusted);
  ~HttpsSite();
  HttpsSite(const HttpsSite&) = delete;
  HttpsSite& operator=(const HttpsSite&) = delete;

  // host:port, as the tool's site names are written.
  std::string Site() const { return "127.0.0.1:" + std::to_string(port_); }
  void Put(const std::string& name, const QByteArray& bytes);
  // From now on a TLS handshake is turned away: the site has dropped https.
  void DropTls();
  // "https /path" or "http /path", in order.
  QStringList Requests() const;

 private:
  std::filesystem::path dir_;
  QProcess process_;
  int port_ = 0;
};

}  // namespace webtest
