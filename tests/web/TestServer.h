#pragma once
// A small HTTP/1.1 server of the tests' own on 127.0.0.1 and a free port: serves given bodies,
// answers 404 for everything else, redirects, and misbehaves on request (cuts a transfer short,
// or stops sending without closing). Each answer closes its connection; a TLS handshake is cut off at
// once, so the tool's https attempt finds no https here. It runs on the thread's
// event loop, so a download that waits in a local loop of the same thread is served meanwhile.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <string>

class QTcpSocket;

namespace webtest {

struct Route {
  int status = 200;
  QByteArray body;
  QByteArray location;         // Location header of a redirect
  bool withLength = true;      // announce Content-Length (else the end of the body is the close)
  qint64 generated = -1;       // instead of body: this many bytes of GeneratedByte, sent as the peer reads
  qint64 cutAfter = -1;        // send only this many bytes of the body (the announced length stays)
  bool stall = false;          // after cutAfter bytes keep the connection open and send nothing more
  QByteArray contentType = "application/octet-stream";
};

inline Route Answer(int status, const QByteArray& body) {
  Route route;
  route.status = status;
  route.body = body;
  return route;
}

// Byte i of a generated body.
char GeneratedByte(qint64 i);
QByteArray Generated(qint64 size);

class TestServer : public QObject {
 public:
  TestServer();
  ~TestServer() override;

  quint16 port() const { return server_.serverPort(); }
  // host:port, as the tool's site names are written.
  std::string Site() const;

  void Serve(const QString& path, Route route) { routes_.insert(path, std::move(route)); }
  void ServeBody(const QString& path, const QByteArray& body) { Serve(path, Answer(200, body)); }
  void Redirect(const QString& path, const QString& to, int status = 302);
  void Remove(const QString& path) { routes_.remove(path); }

  // The paths asked for, in order.
  const QStringList& Requests() const { return requests_; }

 private:
  struct Connection;
  void Accept();
  void Respond(QTcpSocket& socket, Connection& state, const QString& path);
  static void Pour(QTcpSocket& socket, Connection& state);

  QTcpServer server_;
  QHash<QString, Route> routes_;
  QStringList requests_;
};

// A port on 127.0.0.1 that refuses connections: it was free a moment ago.
quint16 RefusingPort();

}  // namespace webtest
