#include "web/HttpsSite.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace webtest {

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place, so the pattern becomes the created folder's path;
// failure throws.
fs::path MakeTempDir(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string("vomar-") + what + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return pattern;
}

void Run(const std::string& command) {
  // Output is discarded, and any nonzero shell status throws with the command text.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A certificate authority and a server certificate for 127.0.0.1 signed by it, as NAME.crt/.key
// and NAME-site.crt/.key.
void MakeAuthority(const fs::path& dir, const std::string& name) {
  const std::string d = dir.string() + "/", ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  Run("openssl req -x509" + ec + " -days 2 -subj '/CN=" + name + " test authority' -keyout " + d + name +
      ".key -out " + d + name + ".crt -addext basicConstraints=critical,CA:TRUE" +
      " -addext keyUsage=critical,keyCertSign,cRLSign");
  Run("openssl req -new" + ec + " -subj /CN=127.0.0.1 -keyout " + d + name + "-site.key -out " + d + name +
      "-site.csr");
  std::ofstream(d + name + "-site.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                           "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
  // -CAcreateserial makes openssl create the serial file beside the authority on its first
  // signing.
  Run("openssl x509 -req -days 2 -in " + d + name + "-site.csr -CA " + d + name + ".crt -CAkey " + d + name +
      ".key -CAcreateserial -extfile " + d + name + "-site.ext -out " + d + name + "-site.crt");
}

// Made once for the test program; the trusted authority joins Qt's default configuration.
class Certificates {
 public:
  Certificates() : dir_(MakeTempDir("ca")) {
    MakeAuthority(dir_, "trusted");
    MakeAuthority(dir_, "untrusted");
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString((dir_ / "trusted.crt").string())));
    QSslConfiguration::setDefaultConfiguration(config);
  }
  ~Certificates() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

const Certificates& TheCertificates() {
  // As a function-local static, it is made when the first site is built and removed at program
  // exit, after all tests.
  static const Certificates certificates;
  return certificates;
}

}  // namespace

HttpsSite::HttpsSite(Authority authority) : dir_(MakeTempDir("site")) {
  const Certificates& certs = TheCertificates();
  // Both certificate pairs always exist, and the name only picks the pair the script serves.
  const std::string name = authority == Authority::kTrusted ? "trusted" : "untrusted";
  fs::create_directory(dir_ / "www");
  const fs::path portFile = dir_ / "port";
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start("python3", {VOMAR_HTTPS_SITE, QString::fromStdString((dir_ / "www").string()),
                             QString::fromStdString(certs.Path(name + "-site.crt")),
                             QString::fromStdString(certs.Path(name + "-site.key")),
                             QString::fromStdString(portFile.string()),
                             QString::fromStdString((dir_ / "requests").string())});
  // Polls every 20 ms for up to 20 s, and gives up early if the python process has exited, because
  // the port file would then never appear.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(portFile)) {
    if (std::chrono::steady_clock::now() > giveUp || process_.state() == QProcess::NotRunning)
      throw std::runtime_error("the https site did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Site() builds host:port from the number the script wrote here.
  std::ifstream(portFile) >> port_;
}

HttpsSite::~HttpsSite() {
  // The process is stopped, with up to 5 s to finish, before its folder is removed.
  process_.kill();
  process_.waitForFinished(5000);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void HttpsSite::Put(const std::string& name, const QByteArray& bytes) {
  std::ofstream(dir_ / "www" / name, std::ios::binary).write(bytes.constData(), bytes.size());
}

void HttpsSite::DropTls() { std::ofstream(dir_ / "www" / ".no-tls").put('\n'); }

QStringList HttpsSite::Requests() const {
  QFile log(QString::fromStdString((dir_ / "requests").string()));
  // If no request has been logged yet, there is no log file, so this gives an empty list.
  if (!log.open(QIODevice::ReadOnly)) return {};
  // Empty parts are skipped, so the trailing newline adds no entry.
  return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace webtest
