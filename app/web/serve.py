#!/usr/bin/env python3
"""Serves the browser build's page (scripts/web --serve runs it).

Each file goes out as its .br or .gz neighbour when the browser accepts that encoding (the
encoding named in Content-Encoding, Vary: Accept-Encoding), with its own type (the wasm as
application/wasm, so the browser compiles it while it downloads), and with a validator: every
response may be kept, but is checked again with the server before it is used (no-cache, ETag),
so a new build is picked up at once and an unchanged file costs a 304 and no bytes.
"""
import argparse
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
}
# Preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    accepted = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = params.strip()
        if quality.startswith("q=") and quality[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        accepted.add(name.strip().lower())
    return accepted


class SiteHandler(http.server.BaseHTTPRequestHandler):
    root = "."
    server_version = "gulpo-site"

    def do_GET(self):
        self.respond(with_body=True)

    def do_HEAD(self):
        self.respond(with_body=False)

    def resolve(self):
        """The file the request names inside the root, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [part for part in path.split("/") if part]
        if any(part in (".", "..") or part.startswith(".") for part in parts):
            return None
        file = os.path.join(self.root, *parts)
        if os.path.splitext(file)[1] in (".br", ".gz") or not os.path.isfile(file):
            return None
        return file

    def respond(self, with_body):
        file = self.resolve()
        if file is None:
            self.send_error(404)
            return
        encoding, chosen = None, file
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(file + suffix):
                encoding, chosen = name, file + suffix
                break
        with open(chosen, "rb") as handle:
            body = handle.read()
        tag = '"%s%s"' % (hashlib.sha256(body).hexdigest()[:32], "-" + encoding if encoding else "")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_common_headers(tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_common_headers(tag)
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def send_common_headers(self, tag):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--directory", required=True, help="the page's folder (build-web/site)")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080, help="0: any free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    options = parser.parse_args()
    SiteHandler.root = os.path.realpath(options.directory)
    server = http.server.ThreadingHTTPServer((options.host, options.port), SiteHandler)
    server.quiet = options.quiet
    host, port = server.server_address[:2]
    print("serving %s on http://%s:%d/" % (SiteHandler.root, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
