/*
 * Runs a loopback HTTP server for tests. Each connection gets a shared Connection record: Accept
 * wires the socket's signals, the readyRead handler gathers the request until the blank line and
 * calls Respond once, and Respond picks the Route, writes the head and starts Pour. Pour then
 * refills the socket each time bytesWritten fires, building generated bytes on the fly or slicing
 * the stored body. The connection closes once the planned bytes are out, unless the route stalls.
 */
#include "web/TestServer.h"

#include <QTcpSocket>
#include <memory>
#include <stdexcept>

namespace webtest {

namespace {
constexpr qint64 kPourChunk = 32 * 1024;

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Whatever";
  }
}
}  // namespace

// Example: i = 300 gives 2100 + 300/251 = 2101, and 2101 & 0xFF = 53; the i/251 term shifts the
// pattern so it does not repeat every 256 bytes.
char GeneratedByte(qint64 i) { return static_cast<char>((i * 7 + i / 251) & 0xFF); }

QByteArray Generated(qint64 size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) bytes[i] = GeneratedByte(i);
  return bytes;
}

// What is still to be sent on one connection.
struct TestServer::Connection {
  QByteArray request;
  bool answered = false;
  qint64 sent = 0;     // body bytes sent so far
  qint64 toSend = 0;   // body bytes to send in all
  Route route;
};

TestServer::TestServer() {
  // Port 0 lets the system pick a free port, which port() then reports.
  if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("test server cannot listen");
  connect(&server_, &QTcpServer::newConnection, this, &TestServer::Accept);
}

TestServer::~TestServer() {
  // Sockets are parented to the server in Accept, so this aborts every connection still open.
  for (QTcpSocket* socket : findChildren<QTcpSocket*>()) socket->abort();
}

std::string TestServer::Site() const { return "127.0.0.1:" + std::to_string(port()); }

void TestServer::Redirect(const QString& path, const QString& to, int status) {
  Route route;
  route.status = status;
  route.location = to.toUtf8();
  // The short body gives the redirect a non-empty payload that a client must drop.
  route.body = "moved";
  Serve(path, route);
}

void TestServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // Parenting lets the destructor find and abort the socket; deleteLater below frees it on
    // disconnect.
    socket->setParent(this);
    // Both lambdas capture the same shared state, so it lives as long as either connection keeps
    // them.
    auto state = std::make_shared<Connection>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] {
      state->request += socket->readAll();
      // Bytes after the first request are read but ignored, so a connection answers only once.
      if (state->answered) return;
      // A TLS handshake: this server speaks plain HTTP only and turns it away at once, as a site
      // whose https port is closed does.
      if (state->request.startsWith('\x16')) return socket->abort();
      const qsizetype end = state->request.indexOf("\r\n\r\n");
      // The head is incomplete, so wait for more data.
      if (end < 0) return;
      state->answered = true;
      // The path is the second space-separated word of the request line; fewer than two words
      // gives an empty path.
      const QList<QByteArray> words = state->request.left(state->request.indexOf("\r\n")).split(' ');
      Respond(*socket, *state, words.size() >= 2 ? QString::fromUtf8(words[1]) : QString());
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [socket, state] { Pour(*socket, *state); });
  }
}

void TestServer::Respond(QTcpSocket& socket, Connection& state, const QString& path) {
  requests_ << path;
  // An unknown path gets a 404 with the body "no such page".
  state.route = routes_.contains(path) ? routes_.value(path) : webtest::Answer(404, "no such page");
  const Route& route = state.route;
  const qint64 length = route.generated >= 0 ? route.generated : route.body.size();
  // Example: a 100000-byte body with cutAfter 40000 announces Content-Length 100000 but plans to
  // send only 40000.
  state.toSend = route.cutAfter >= 0 ? std::min(route.cutAfter, length) : length;

  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " + Reason(route.status) + "\r\n";
  head += "Content-Type: " + route.contentType + "\r\nConnection: close\r\n";
  if (route.withLength) head += "Content-Length: " + QByteArray::number(length) + "\r\n";
  if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
  head += "\r\n";
  socket.write(head);
  Pour(socket, state);
}

void TestServer::Pour(QTcpSocket& socket, Connection& state) {
  // Ignores bytesWritten before the answer starts or after the socket leaves the connected state.
  if (!state.answered || socket.state() != QAbstractSocket::ConnectedState) return;
  // Keep little in the socket's buffer: the body is made as the peer reads it.
  while (state.sent < state.toSend && socket.bytesToWrite() < 2 * kPourChunk) {
    // Example: with 40000 bytes to send, chunks are 32768 and then 7232.
    const qint64 n = std::min(kPourChunk, state.toSend - state.sent);
    QByteArray chunk;
    if (state.route.generated >= 0) {
      chunk.resize(n);
      for (qint64 i = 0; i < n; ++i) chunk[i] = GeneratedByte(state.sent + i);
    } else {
      chunk = state.route.body.mid(state.sent, n);
    }
    socket.write(chunk);
    state.sent += n;
  }
  // With stall set, the socket stays open and silent after the last planned byte.
  if (state.sent >= state.toSend && !state.route.stall) socket.disconnectFromHost();
}

quint16 RefusingPort() {
  QTcpServer probe;
  // Listening on port 0 reserves a free port; closing it leaves that port with no listener.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace webtest
