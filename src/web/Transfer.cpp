#include "web/Transfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "selection/QtText.h"

using namespace platform::literals;

namespace web {

namespace {

constexpr qint64 kChunk = 64 * 1024;

int StatusOf(QNetworkReply& reply) {
  return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

std::string Seconds(std::chrono::milliseconds ms) {
  return platform::FmtThousands((ms.count() + 999) / 1000) + " s";
}

}  // namespace

TransferResult Transfer(const QUrl& url, platform::File& file, const TransferOptions& options,
                        const ProgressFn& progress) {
  TransferResult result;
  int64_t total = -1;

  QNetworkProxyFactory::setUseSystemConfiguration(true);
  QNetworkAccessManager manager;
  manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkRequest request(url);
  request.setMaximumRedirectsAllowed(options.maxRedirects);
  // Uncompressed, so that Content-Length counts the bytes that reach the file.
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

  QNetworkReply* reply = manager.get(request);
  // Data waits in the reply only until the next readyRead, so memory stays flat for any size.
  reply->setReadBufferSize(4 * kChunk);

  QEventLoop loop;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(options.idleTimeout);

  auto fail = [&](const std::string& reason) {
    if (!result.reason.empty()) return;
    result.reason = reason;
    reply->abort();
  };

  auto drain = [&] {
    if (!result.reason.empty()) return;
    if (reply->bytesAvailable() <= 0) return;
    const int status = StatusOf(*reply);
    if (status != 200) return fail("HTTP " + std::to_string(status));
    if (total < 0) {
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid()) total = length.toLongLong();
    }
    while (reply->bytesAvailable() > 0) {
      const QByteArray chunk = reply->read(kChunk);
      if (chunk.isEmpty()) break;
      std::size_t written = 0;
      const int err = file.Write(chunk.constData(), static_cast<std::size_t>(chunk.size()), written);
      result.bytes += static_cast<int64_t>(written);
      if (err != 0) return fail("błąd zapisu:   "_w + platform::ErrorText(err));
    }
    if (progress) progress(result.bytes, total);
  };

  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    idle.start();
    drain();
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] { idle.start(); });
  QObject::connect(reply, &QNetworkReply::redirected, &loop, [&] { idle.start(); });
  QObject::connect(&idle, &QTimer::timeout, &loop,
                   [&] { fail("brak danych przez "_w + Seconds(options.idleTimeout)); });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

  if (!reply->isFinished()) {
    idle.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  idle.stop();
  drain();

  if (result.reason.empty()) {
    const int status = StatusOf(*reply);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (total < 0 && length.isValid()) total = length.toLongLong();
    if (reply->error() == QNetworkReply::TooManyRedirectsError) {
      result.reason = "za dużo przekierowań"_w;
    } else if (status != 0 && status != 200) {
      result.reason = "HTTP " + std::to_string(status);
    } else if (reply->error() != QNetworkReply::NoError) {
      result.reason = selection::FromQ(reply->errorString());
    } else if (status != 200) {
      result.reason = "brak odpowiedzi HTTP"_w;
    } else if (total >= 0 && result.bytes != total) {
      result.reason = "przerwano po   "_w + platform::FmtThousands(result.bytes) + " z " +
                      platform::FmtThousands(total) + " B";
    }
  }
  result.ok = result.reason.empty();
  return result;
}

}  // namespace web
