#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the browser build.

    serve.py FOLDER [--port N] [--quiet]

Prints the address on the first line (port 0, the default for tests, picks a
free one; --port 8080 for playing). Sends .wasm as application/wasm and
nothing is cached, so a rebuilt game is what the browser gets. The page is
served under the strict Content-Security-Policy that game portals use: no
inline script or style, WebAssembly compiled but nothing evaluated.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}
    quiet = False

    # Requests may go to the page's own server and to a service on this
    # machine (the tests' stand-in).
    csp = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
           "img-src 'self' data: blob:; media-src 'self' data: blob:; "
           "connect-src 'self' http://127.0.0.1:*; worker-src 'self' blob:")

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        self.send_header("Content-Security-Policy", self.csp)
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    Handler.quiet = a.quiet
    httpd = http.server.ThreadingHTTPServer(
        ("127.0.0.1", a.port), functools.partial(Handler, directory=a.folder))
    print(f"http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
