#!/usr/bin/env python3
"""Serves one folder over HTTP on the loopback address, at a free port.

usage: serve.py FOLDER PORTFILE

Binds 127.0.0.1 (and ::1 on the same port where the host has it, since "localhost" may resolve to
either), writes the port number to PORTFILE once it listens, and serves until it is killed.
"""
import functools
import os
import http.server
import socket
import sys
import threading


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".htm": "text/html; charset=utf-8",
        ".exe": "application/octet-stream",
    }

    def handle(self):
        # The site speaks plain HTTP only: the tool's https attempt (a TLS handshake) is turned
        # away at once, as a host whose https port is closed does.
        try:
            if self.connection.recv(1, socket.MSG_PEEK) == b"\x16":
                return
        except OSError:
            return
        super().handle()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        sys.stderr.write("%s\n" % (format % args))


class Server6(http.server.ThreadingHTTPServer):
    address_family = socket.AF_INET6


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, portfile = sys.argv[1], sys.argv[2]
    handler = functools.partial(SiteHandler, directory=folder)
    servers = [http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)]
    port = servers[0].server_address[1]
    try:
        servers.append(Server6(("::1", port), handler))
    except OSError:
        pass  # no IPv6 loopback here: 127.0.0.1 alone
    with open(portfile + ".tmp", "w") as f:
        f.write(str(port))
    os.replace(portfile + ".tmp", portfile)
    for s in servers[1:]:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    servers[0].serve_forever()


if __name__ == "__main__":
    main()
