"""Serves a folder as the page's static site on 127.0.0.1: gzip to a client that accepts it
(everything but the pictures, which are compressed already), the files' Last-Modified times,
and 304 to a client whose copy is current.
    serve_web.py FOLDER PORT
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys

COMPRESSED = {".html", ".js", ".css", ".svg", ".webmanifest", ".wasm", ".json"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}

    @staticmethod
    @functools.lru_cache(maxsize=256)
    def gzipped(path, mtime):
        with open(path, "rb") as file:
            return gzip.compress(file.read(), 9, mtime=0)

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
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if redirect or not wants_gzip or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        mtime = os.stat(path).st_mtime
        if self.current_at_client(mtime):
            self.send_response(304)
            self.end_headers()
            return None
        body = self.gzipped(path, mtime)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(mtime)))
        self.end_headers()
        return io.BytesIO(body)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
