#!/usr/bin/env python3
"""Serves Lumora's browser build (build-web/site) as a real web server would: each file
brotli-compressed or else gzipped when the browser takes it (scripts/web/build.sh writes the
.br and .gz beside it), WebAssembly and the manifest with their own types, the build's hashed
files cached for a year, the page, its settings and its service worker always asked for again.

    scripts/web/serve.py [--host ADDRESS] [--port PORT] [--dir SITE]
"""
import argparse
import http.server
import os
import re
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".ogg": "audio/ogg",
}
HASHED = re.compile(r"^lumora\.[0-9a-f]{12}\.(js|wasm|data|[A-Za-z0-9_-]+\.ogg)$")
# The compressed copies, best first.
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header takes (those with a q above 0)."""
    taken = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        if not os.path.isfile(path) or os.path.islink(path):
            self.send_error(404)
            return None
        taken = accepted(self.headers.get("Accept-Encoding", ""))
        coding = next((c for c, ext in CODINGS if c in taken and os.path.isfile(path + ext)), None)
        f = open(path + dict(CODINGS)[coding] if coding else path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        if HASHED.match(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("LUMORA_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    p = argparse.ArgumentParser(description="Serve Lumora's browser build.")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: every one)")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--dir", default=os.path.join(top, "build-web", "site"))
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"lumora-web: no page in {a.dir} (scripts/web/build.sh makes it)")
    handler = lambda *args, **kw: Handler(*args, directory=a.dir, **kw)  # noqa: E731
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        print(f"lumora-web: serving {a.dir} on http://{a.host}:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
