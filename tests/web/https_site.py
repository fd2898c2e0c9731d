#!/usr/bin/env python3
"""A maker's site for the tests: one folder served over https and http on one loopback port.

usage: https_site.py FOLDER CERT KEY PORTFILE REQUESTLOG

A connection that opens with a TLS handshake is served over TLS with CERT and KEY, any other as
plain HTTP, as a site's ports 443 and 80 would be. While FOLDER/.no-tls exists a TLS handshake is
turned away at once: the site has dropped https. Each request is appended to REQUESTLOG as
"https /path" or "http /path". The port goes to PORTFILE once the server listens.
"""
import functools
import http.server
import os
import socket
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def setup(self):
        self.scheme = "http"
        self.turned_away = False
        self.request.settimeout(10)
        try:
            tls = self.request.recv(1, socket.MSG_PEEK) == b"\x16"
        except OSError:
            tls = False
        if tls:
            if os.path.exists(os.path.join(self.directory, ".no-tls")):
                self.turned_away = True
            else:
                # A client that does not trust the certificate ends the handshake here: the
                # error ends this connection only.
                self.request = self.server.context.wrap_socket(self.request, server_side=True)
                self.scheme = "https"
        super().setup()

    def handle(self):
        if not self.turned_away:
            super().handle()

    def log_request(self, code="-", size="-"):
        with open(self.server.request_log, "a") as log:
            log.write("%s %s\n" % (self.scheme, self.path))

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a refused handshake is what some tests ask for


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    folder, cert, key, portfile, request_log = sys.argv[1:]
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(cert, key)
    server.request_log = request_log
    with open(portfile + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(portfile + ".tmp", portfile)
    server.serve_forever()


if __name__ == "__main__":
    main()
