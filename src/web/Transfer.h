#pragma once
// One HTTP download streamed into an open file as the data arrives, on the window's thread: a
// local event loop keeps the window painted but takes no input from the operator, so the call
// blocks the handler as a download always has.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <QByteArray>
#include <QUrl>

#include "platform/files/FileSystem.h"

namespace web {

struct TransferOptions {
  // The download fails when no connection (and, for https, no secure one) stands after this long.
  // A host that drops the packets of a port it does not serve would otherwise hold the window for
  // the system's two minutes of retries, and a site without https is asked over https first. Five
  // seconds are over ten round trips of a slow satellite link, enough for a lookup, a connect and a
  // TLS handshake anywhere.
  std::chrono::milliseconds connectTimeout{5'000};
  // The download fails when no data has arrived for this long.
  std::chrono::milliseconds idleTimeout{60'000};
  // Redirects followed before the download counts as failed (a redirect loop ends here).
  int maxRedirects = 10;
};

struct TransferResult {
  bool ok = false;      // status 200 and the whole resource, as long as Content-Length said
  int64_t bytes = 0;    // written to the file
  bool answered = false;  // a server answered with an HTTP status (over a trusted connection for https)
  int writeError = 0;   // the file took no more: the failure is the disk's, not the site's
  std::string reason;   // why it failed, for the operator (Windows-1250); empty on success
};

// bytes so far and the announced length (-1 when the server gave none).
using ProgressFn = std::function<void(int64_t bytes, int64_t total)>;
// Each piece of the body once it is in the file, in order.
using WrittenFn = std::function<void(const QByteArray& piece)>;

TransferResult Transfer(const QUrl& url, platform::File& file, const TransferOptions& options,
                        const ProgressFn& progress, const WrittenFn& written = {});

}  // namespace web
