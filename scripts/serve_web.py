"""Serves a folder as the page's static site on 127.0.0.1: compressed for a client that accepts
it (brotli where Debian's python3-brotli is installed, else gzip; everything but the pictures,
which are compressed already), the files' Last-Modified times, and 304 to a client whose copy
is current.
    serve_web.py FOLDER PORT
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys

try:
    import brotli
except ImportError:
    brotli = None

COMPRESSED = {".html", ".js", ".css", ".svg", ".webmanifest", ".wasm", ".json"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}

    @staticmethod
    @functools.lru_cache(maxsize=256)
    def compressed(path, mtime, encoding):
        with open(path, "rb") as file:
            body = file.read()
        return brotli.compress(body, quality=11) if encoding == "br" else gzip.compress(body, 9, mtime=0)

    def encoding_accepted(self):
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        if brotli is not None and "br" in accepted:
            return "br"
        return "gzip" if "gzip" in accepted else None

    def current_at_client(self, mtime):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False

    def send_head(self):
        asked = self.translate_path(self.path)
        path = os.path.join(asked, "index.html") if os.path.isdir(asked) else asked
        redirect = os.path.isdir(asked) and not self.path.split("?")[0].endswith("/")
        encoding = self.encoding_accepted()
        if redirect or not encoding or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        mtime = os.stat(path).st_mtime
        if self.current_at_client(mtime):
            self.send_response(304)
            self.end_headers()
            return None
        body = self.compressed(path, mtime, encoding)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(mtime)))
        self.end_headers()
        return io.BytesIO(body)


def compress_ahead(folder):
    """Compresses every file once before the first visit, so that none waits for it."""
    encoding = "br" if brotli is not None else "gzip"
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.splitext(name)[1] in COMPRESSED:
                SiteHandler.compressed(path, os.stat(path).st_mtime, encoding)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        compress_ahead(folder)
        print(f"The page is at http://127.0.0.1:{port}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
