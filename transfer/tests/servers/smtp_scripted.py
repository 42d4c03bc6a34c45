"""A scripted SMTP peer for the cases a real server does not show: replies that arrive in pieces
and a server that says nothing.

Usage: smtp_scripted.py CONTROL_PORT MODE
MODE "pieces": every reply comes in several sends, cut inside and between lines, 50 ms apart; the
EHLO reply has several lines; AUTH LOGIN then takes "zelvo" and "secret" (235), anything else 535.
MODE "silent": connections are accepted and never answered.
MODE "mute-after-greeting": the greeting comes, nothing after it.
Command "received" gives the lines the last client sent, separated by "|".
"""
import base64
import socket
import sys
import threading
import time

import peer

received = []


def send_in_pieces(conn, text, cuts):
    data = text.encode()
    last = 0
    for cut in list(cuts) + [len(data)]:
        if cut > last:
            conn.sendall(data[last:cut])
            time.sleep(0.05)
            last = cut


def reply(conn, text):
    # Cuts: after two characters, in the middle, and just before the final CR LF.
    n = len(text)
    send_in_pieces(conn, text, sorted({2, n // 2, n - 1}))


def talk(conn):
    mode = sys.argv[2]
    if mode == "silent":
        time.sleep(peer.TIME_LIMIT)
        return
    reply(conn, "220 scripted ESMTP ready\r\n")
    if mode == "mute-after-greeting":
        time.sleep(peer.TIME_LIMIT)
        return
    reader = conn.makefile("rb")
    expect = None
    user = b""
    for raw in reader:
        line = raw.decode("latin-1").rstrip("\r\n")
        received.append(line)
        if expect == "user":
            user = base64.b64decode(line)
            expect = "password"
            reply(conn, "334 UGFzc3dvcmQ6\r\n")
        elif expect == "password":
            expect = None
            ok = user == b"zelvo" and base64.b64decode(line) == b"secret"
            reply(conn, "235 2.7.0 Authentication successful\r\n" if ok else "535 5.7.8 Bad credentials\r\n")
        elif line.upper().startswith("EHLO"):
            reply(conn, "250-scripted.test greets you\r\n250-AUTH LOGIN PLAIN\r\n250-8BITMIME\r\n250 HELP\r\n")
        elif line.upper().startswith("HELO"):
            reply(conn, "250 scripted.test\r\n")
        elif line.upper() == "AUTH LOGIN":
            expect = "user"
            reply(conn, "334 VXNlcm5hbWU6\r\n")
        elif line.upper() == "QUIT":
            reply(conn, "221 bye\r\n")
            break
        else:
            reply(conn, "502 not scripted\r\n")
    conn.close()


def start():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(5)

    def accept_loop():
        while True:
            conn, _ = listener.accept()
            del received[:]
            threading.Thread(target=talk, args=(conn,), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    return listener.getsockname()[1]


peer.serve(start, {"received": lambda _: "|".join(received)})
