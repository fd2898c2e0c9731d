#include "web/Transfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "platform/text/Format.h"
#include "selection/QtText.h"

using namespace platform::literals;

namespace web {

namespace {

constexpr qint64 kChunk = 64 * 1024;

int StatusOf(QNetworkReply& reply) { return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string Seconds(std::chrono::milliseconds ms) { return platform::FmtThousands((ms.count() + 999) / 1000) + " s"; }

// A redirect may go to another http or https address, but not from https down to http.
bool RedirectAllowed(const QUrl& from, const QUrl& to) {
  const QString scheme = to.scheme().toLower();
  if (scheme != "http" && scheme != "https") return false;
  return !(from.scheme().toLower() == "https" && scheme == "http");
}

// One request of the chain: its body goes to the file when the answer is 200.
class Exchange {
 public:
  Exchange(QNetworkAccessManager& manager, const QUrl& url, platform::File& file, const TransferOptions& options,
           const ProgressFn& progress, const WrittenFn& written, TransferResult& result)
      : file_(file), progress_(progress), written_(written), result_(result) {
    QNetworkRequest request(url);
    // Followed here, one finished answer at a time (see Transfer).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Uncompressed, so that Content-Length counts the bytes that reach the file.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_.reset(manager.get(request));
    // Data waits in the reply only until the next readyRead, so memory stays flat for any size.
    reply_->setReadBufferSize(4 * kChunk);

    connect_.setSingleShot(true);
    connect_.setInterval(options.connectTimeout);
    // The request has gone out once a connection stands, after its handshake for https.
    for (auto signal : {&QNetworkReply::requestSent, &QNetworkReply::encrypted, &QNetworkReply::metaDataChanged})
      QObject::connect(reply_.get(), signal, &loop_, [this] { connect_.stop(); });
    QObject::connect(&connect_, &QTimer::timeout, &loop_,
                     [this, options] { Fail("brak połączenia przez "_w + Seconds(options.connectTimeout)); });
    idle_.setSingleShot(true);
    idle_.setTimerType(Qt::PreciseTimer);
    idle_.setInterval(options.idleTimeout);
    QObject::connect(reply_.get(), &QNetworkReply::readyRead, &loop_, [this] {
      idle_.start();
      Drain();
    });
    QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged, &loop_, [this] { idle_.start(); });
    QObject::connect(&idle_, &QTimer::timeout, &loop_,
                     [this, options] { Fail("brak danych przez "_w + Seconds(options.idleTimeout)); });
    QObject::connect(reply_.get(), &QNetworkReply::finished, &loop_, &QEventLoop::quit);
  }

  // Runs until the answer has ended; the operator's input waits meanwhile.
  void Run() {
    if (!reply_->isFinished()) {
      connect_.start();
      idle_.start();
      loop_.exec(QEventLoop::ExcludeUserInputEvents);
    }
    connect_.stop();
    idle_.stop();
    if (StatusOf(*reply_) != 0) result_.answered = true;
    Drain();
  }

  QNetworkReply& reply() { return *reply_; }
  int64_t Length() const {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
  }

 private:
  void Fail(const std::string& reason) {
    if (!result_.reason.empty()) return;
    result_.reason = reason;
    // The reply goes with this exchange, which breaks its connection off.
    loop_.quit();
  }

  void Drain() {
    if (!result_.reason.empty() || reply_->bytesAvailable() <= 0) return;
    const int status = StatusOf(*reply_);
    if (IsRedirect(status)) {
      reply_->readAll();  // the body of a redirect is not the file
      return;
    }
    if (status != 200) return Fail("HTTP " + std::to_string(status));
    while (reply_->bytesAvailable() > 0) {
      const QByteArray chunk = reply_->read(kChunk);
      if (chunk.isEmpty()) break;
      std::size_t written = 0;
      const int err = file_.Write(chunk.constData(), static_cast<std::size_t>(chunk.size()), written);
      result_.bytes += static_cast<int64_t>(written);
      if (err != 0) {
        result_.writeError = err;
        return Fail("błąd zapisu:   "_w + platform::ErrorText(err));
      }
      if (written_) written_(chunk);
    }
    if (progress_) progress_(result_.bytes, Length());
  }

  platform::File& file_;
  const ProgressFn& progress_;
  const WrittenFn& written_;
  TransferResult& result_;
  std::unique_ptr<QNetworkReply> reply_;
  QEventLoop loop_;
  QTimer connect_;
  QTimer idle_;
};

}  // namespace

TransferResult Transfer(const QUrl& url, platform::File& file, const TransferOptions& options,
                        const ProgressFn& progress, const WrittenFn& written) {
  TransferResult result;
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  QNetworkAccessManager manager;

  // Redirects are followed by hand: each answer of the chain ends before the next request goes
  // out, so a server that closes every connection cannot mix the headers of one answer into the
  // next, and the number of hops is ours to bound.
  QUrl current = url;
  for (int hops = 0;; ++hops) {
    Exchange exchange(manager, current, file, options, progress, written, result);
    exchange.Run();
    if (!result.reason.empty()) break;

    QNetworkReply& reply = exchange.reply();
    const int status = StatusOf(reply);
    const QUrl location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (IsRedirect(status) && location.isValid()) {
      const QUrl next = current.resolved(location);
      if (hops >= options.maxRedirects) {
        result.reason = "za dużo przekierowań"_w;
      } else if (!RedirectAllowed(current, next)) {
        result.reason = "niedozwolone przekierowanie   "_w + selection::FromQ(next.toString());
      } else {
        current = next;
        continue;
      }
    } else if (status != 0 && status != 200) {
      result.reason = "HTTP " + std::to_string(status);
    } else if (reply.error() != QNetworkReply::NoError) {
      result.reason = selection::FromQ(reply.errorString());
    } else if (status != 200) {
      result.reason = "brak odpowiedzi HTTP"_w;
    } else if (const int64_t total = exchange.Length(); total >= 0 && result.bytes != total) {
      result.reason = "przerwano po   "_w + platform::FmtThousands(result.bytes) + " z " +
                      platform::FmtThousands(total) + " B";
    }
    break;
  }
  result.ok = result.reason.empty();
  return result;
}

}  // namespace web
