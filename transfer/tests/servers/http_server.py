"""HTTP server for the transfer tests (http.server), serving the files of a folder.

Usage: http_server.py CONTROL_PORT ROOT
The path may start with words that change how the file is served, in any order:
  /nolength/  no Content-Length header; the end of the body is the end of the connection
  /cut/       the header announces the whole file, half of it is sent, then the connection closes
  /auth/      Basic authentication as "zelvo" with "secret"; otherwise 401 with a small page
  /slow/      sent at the rate set by "rate N" (bytes a second)
A file that is not there gives 404. Commands: "rate N"; "requests" gives the paths asked for so far,
separated by blanks; "waitbytes N" and "killafter N" act on the body sent last (see
peer.ByteCounter).
"""
import base64
import email.utils
import http.server
import os
import sys
import threading
import time
import urllib.parse

import peer

MODES = ("nolength", "cut", "auth", "slow")
state = {"rate": 65536, "requests": []}
counter = peer.ByteCounter()
lock = threading.Lock()
CREDENTIALS = "Basic " + base64.b64encode(b"zelvo:secret").decode()
UNAUTHORIZED_PAGE = b"<html><body>401 Authorization Required</body></html>"


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with lock:
            state["requests"].append(self.path)
        words = urllib.parse.urlsplit(self.path).path.lstrip("/").split("/")
        modes = set()
        while words and words[0] in MODES:
            modes.add(words.pop(0))
        if "auth" in modes and self.headers.get("Authorization") != CREDENTIALS:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="zelvo"')
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(UNAUTHORIZED_PAGE)))
            self.end_headers()
            self.wfile.write(UNAUTHORIZED_PAGE)
            return
        path = os.path.join(sys.argv[2], *words)
        if not words or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
        if "nolength" not in modes:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if "cut" in modes:
            body = body[:len(body) // 2]
        self.send_body(body, "slow" in modes)
        self.close_connection = True

    def send_body(self, body, slow):
        counter.reset()
        start = time.monotonic()
        sent = 0
        step = 1024 if slow else 65536
        while sent < len(body):
            chunk = body[sent:sent + step]
            self.wfile.write(chunk)
            self.wfile.flush()
            sent += len(chunk)
            counter.add(len(chunk))
            delay = start + sent / state["rate"] - time.monotonic() if slow else 0
            if delay > 0:
                time.sleep(delay)


def start():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def rate(args):
    state["rate"] = max(1, int(args[0]))
    return state["rate"]


def requests(_):
    with lock:
        return " ".join(state["requests"])


peer.serve(start, dict(counter.commands(), rate=rate, requests=requests))
