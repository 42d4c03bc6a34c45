"""FTP server for the transfer tests (pyftpdlib), passive and active.

Usage: ftp_server.py CONTROL_PORT ROOT
User "zelvo" with password "secret" may do anything in ROOT; anonymous may read.
Commands: "throttle N" limits every new data connection to N bytes a second (0: no limit);
"rest on|off" accepts or refuses REST; "waitbytes N" and "killafter N" act on the bytes of the
data connection opened last (see peer.ByteCounter).
"""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

import peer


counter = peer.ByteCounter()


class DataHandler(ThrottledDTPHandler):
    read_limit = 0
    write_limit = 0

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        counter.reset()

    def recv(self, buffer_size):
        chunk = super().recv(buffer_size)
        counter.add(len(chunk))
        return chunk

    def send(self, data):
        sent = super().send(data)
        counter.add(sent)
        return sent


class CommandHandler(FTPHandler):
    dtp_handler = DataHandler
    accept_rest = True

    def ftp_REST(self, line):
        if not CommandHandler.accept_rest:
            self.respond("502 REST not allowed here.")
            return
        return FTPHandler.ftp_REST(self, line)


def start():
    authorizer = DummyAuthorizer()
    authorizer.add_user("zelvo", "secret", sys.argv[2], perm="elradfmwMT")
    authorizer.add_anonymous(sys.argv[2], perm="elr")
    CommandHandler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), CommandHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.address[1]


def throttle(args):
    DataHandler.read_limit = DataHandler.write_limit = int(args[0])
    return args[0]


def rest(args):
    CommandHandler.accept_rest = args[0] == "on"
    return args[0]


logging.basicConfig(level=logging.ERROR)
peer.serve(start, dict(counter.commands(), throttle=throttle, rest=rest))
