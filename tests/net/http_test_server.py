#!/usr/bin/env python3
"""A small HTTP(S) server on 127.0.0.1 for the HTTP client's tests.

Prints its port on the first line of stdout, then serves until stdin closes
or LIFETIME seconds have passed, whichever comes first.

  /bytes?size=N       N bytes (byte i is i % 251); honours Range with 206,
                      Accept-Ranges: "Bytes " (capital, trailing blank)
  /whole?size=N       the same bytes, always 200, no Accept-Ranges
  /status?code=N      that status with a short body
  /stall?size=N       headers for N bytes, one byte, then one byte a minute
  /redirect?hops=N    302 N times, then /bytes?size=100
  /loop               302 to itself, without end
  /headers            the request line and headers as the body
  /feed?name=F        the file F of the feed folder given on the command line
  /big?size=N         N bytes of XML-ish filler, no Content-Length
  /chunked?size=N     the /bytes pattern in chunked encoding, with a trailer
  any absolute URL    (a proxy request) "proxied GET <url>"
"""
import argparse
import os
import socketserver
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qs, urlsplit

LIFETIME = 600   # seconds; the server never outlives a test run
STALL_LIMIT = 120  # seconds one stalled answer may last


def pattern(start, end):
    return bytes((i % 251) for i in range(start, end))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    feed_folder = "."

    def log_message(self, *args):
        pass

    def send_body(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path.startswith("http://") or self.path.startswith("https://"):
            return self.send_body(200, ("proxied GET " + self.path).encode())
        url = urlsplit(self.path)
        query = {k: v[0] for k, v in parse_qs(url.query).items()}
        size = int(query.get("size", "0"))
        route = getattr(self, "route_" + url.path.strip("/"), None)
        if route is None:
            return self.send_body(404, b"no such route")
        return route(query, size)

    def route_bytes(self, query, size):
        accept = [("Accept-Ranges", "Bytes ")]
        wanted = self.headers.get("Range", "")
        if wanted.startswith("bytes=") and wanted.endswith("-"):
            start = int(wanted[6:-1])
            if start >= size:
                return self.send_body(416, b"", [("Content-Range", "bytes */%d" % size)])
            return self.send_body(206, pattern(start, size),
                                  accept + [("Content-Range", "bytes %d-%d/%d" % (start, size - 1, size))])
        return self.send_body(200, pattern(0, size), accept)

    def route_whole(self, query, size):
        return self.send_body(200, pattern(0, size))

    def route_status(self, query, size):
        return self.send_body(int(query["code"]), b"status body")

    def route_stall(self, query, size):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        deadline = time.time() + STALL_LIMIT
        try:
            for i in range(size):
                self.wfile.write(pattern(i, i + 1))
                self.wfile.flush()
                if self.server.stopping.wait(60) or time.time() >= deadline:
                    break
        except OSError:
            pass
        self.close_connection = True

    def route_redirect(self, query, size):
        hops = int(query.get("hops", "1"))
        target = "/bytes?size=100" if hops <= 1 else "/redirect?hops=%d" % (hops - 1)
        return self.send_body(302, b"moved", [("Location", target)])

    def route_loop(self, query, size):
        return self.send_body(302, b"again", [("Location", "/loop")])

    def route_headers(self, query, size):
        text = self.requestline + "\r\n" + str(self.headers)
        return self.send_body(200, text.encode())

    def route_feed(self, query, size):
        name = os.path.basename(query.get("name", ""))
        try:
            with open(os.path.join(self.feed_folder, name), "rb") as f:
                body = f.read()
        except OSError:
            return self.send_body(404, b"no such feed")
        return self.send_body(200, body, [("Content-Type", "text/xml")])

    def route_chunked(self, query, size):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Trailer", "X-Checksum")
        self.end_headers()
        for start in range(0, size, 1000):
            piece = pattern(start, min(start + 1000, size))
            self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
        self.wfile.write(b"0\r\nX-Checksum: none\r\n\r\n")

    def route_big(self, query, size):
        # No length: the client can only stop by itself.
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"<Filler>" + b"x" * 1016 + b"</Filler>"
        sent = 0
        try:
            while sent < size:
                self.wfile.write(chunk)
                sent += len(chunk)
        except OSError:
            pass
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--feeds", default=".")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    Handler.feed_folder = args.feeds
    server = Server(("127.0.0.1", 0), Handler)
    server.stopping = threading.Event()
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    # Ends when the test closes our stdin, or after LIFETIME at the latest.
    waiter = threading.Thread(target=sys.stdin.read, daemon=True)
    waiter.start()
    waiter.join(LIFETIME)
    server.stopping.set()
    server.shutdown()


if __name__ == "__main__":
    main()
