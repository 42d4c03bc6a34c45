"""The control channel every test server shares.

A test (a Windows program under Wine) listens on a port of 127.0.0.1 and starts a server script
with that port as its first argument. The script connects back, starts its service on a free port
of 127.0.0.1 and reports "port N". Then it reads one command a line and answers each with one line
that starts with "ok" or "error". Whatever happens, the server ends when the control connection
closes (the test ended, or died) or when its time limit passes, so that no server outlives its
test: "kill" ends it at once, mid-transfer, as a crash would.
"""
import os
import socket
import sys
import threading

TIME_LIMIT = 600
WAIT_LIMIT = 30


class ByteCounter:
    """The bytes of the transfer under way, for commands that act at a point of it:
    "waitbytes N" answers once N bytes have gone (an error after WAIT_LIMIT seconds);
    "killafter N" ends the server the moment N bytes have gone; "resetbytes" starts the count
    again (each transfer starts it again too)."""

    def __init__(self):
        self.condition = threading.Condition()
        self.count = 0
        self.kill_after = None

    def reset(self, _=None):
        with self.condition:
            self.count = 0
        return 0

    def add(self, n):
        with self.condition:
            self.count += n
            if self.kill_after is not None and self.count >= self.kill_after:
                os._exit(0)
            self.condition.notify_all()

    def wait(self, args):
        target = int(args[0])
        with self.condition:
            if not self.condition.wait_for(lambda: self.count >= target, WAIT_LIMIT):
                raise TimeoutError("%d bytes after %d seconds" % (self.count, WAIT_LIMIT))
            return self.count

    def kill(self, args):
        with self.condition:
            self.kill_after = int(args[0])
        return args[0]

    def commands(self):
        return {"waitbytes": self.wait, "killafter": self.kill, "resetbytes": self.reset}



def serve(start_service, commands=None):
    """start_service() starts the service and gives its port; commands maps a command word to a
    function of the remaining words that returns the reply text after "ok"."""
    control = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20)
    control.settimeout(None)
    timer = threading.Timer(TIME_LIMIT, lambda: os._exit(3))
    timer.daemon = True
    timer.start()
    try:
        port = start_service()
    except Exception as error:  # reported to the test, which fails with the reason
        control.sendall(("error %s\n" % error).encode())
        os._exit(2)
    control.sendall(b"port %d\n" % port)
    table = dict(commands or {})
    reader = control.makefile("rb")
    for raw in reader:
        words = raw.decode("utf-8", "replace").split()
        if not words:
            continue
        if words[0] == "kill":
            os._exit(0)
        if words[0] == "stop":
            break
        handler = table.get(words[0])
        try:
            reply = "ok " + str(handler(words[1:])) if handler else "error unknown command"
        except Exception as error:
            reply = "error %s" % error
        control.sendall((reply.replace("\n", " ") + "\n").encode())
    os._exit(0)
