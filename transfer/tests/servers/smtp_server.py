"""SMTP server for the mail tests (aiosmtpd) with LOGIN, PLAIN and CRAM-MD5, and what Python's
email package makes of each message it accepts.

Usage: smtp_server.py CONTROL_PORT REPORT_FOLDER
The only account is "zelvo" with the password "secret". Every message accepted is kept in
REPORT_FOLDER as mail-N.eml (the bytes received) beside mail-N.txt, its reading: one field a line,
"name value", the value as the hexadecimal digits of its UTF-8 text. Fields: mail_from, rcpt (one
per recipient), from, to, cc, reply_to (each "display name|address"), subject, x_mailer, date_ok
(1 when the Date header parses), text (the text/plain part), attachment ("name|size|md5", one per
attachment), defect (one per defect found anywhere in the message) and defects (their count).
A recipient whose address begins with "refused@" is refused with 550. Command "auth" gives the
AUTH mechanism of the last login ("none" before any).
"""
import asyncio
import base64
import hashlib
import hmac
import logging
import os
import secrets
import sys
import threading
import warnings
from email import message_from_bytes, policy
from email.utils import parsedate_to_datetime

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

import peer

# aiosmtpd warns of its own deprecated fields on every login.
warnings.filterwarnings("ignore")
logging.getLogger("mail.log").setLevel(logging.ERROR)
USER = b"zelvo"
PASSWORD = b"secret"
count = [0]
last_auth = ["none"]


def authenticator(server, session, envelope, mechanism, auth_data):
    last_auth[0] = mechanism
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == USER and auth_data.password == PASSWORD
    # handled=False: aiosmtpd itself answers 535 to a failure.
    return AuthResult(success=ok, handled=False)


def field(name, value):
    return "%s %s\n" % (name, str(value).encode("utf-8").hex())


def address_fields(name, header):
    if header is None:
        return ""
    return "".join(field(name, "%s|%s" % (a.display_name, a.addr_spec)) for a in header.addresses)


def header_defects(msg):
    found = []
    for part in msg.walk():
        found.extend(str(d) for d in part.defects)
        for key in part.keys():
            for value in part.get_all(key):
                found.extend("%s: %s" % (key, d) for d in getattr(value, "defects", ()))
    return found


def read_message(envelope):
    data = envelope.original_content or envelope.content
    msg = message_from_bytes(data, policy=policy.default)
    lines = [field("mail_from", envelope.mail_from)]
    lines += [field("rcpt", r) for r in envelope.rcpt_tos]
    lines.append(address_fields("from", msg["From"]))
    lines.append(address_fields("to", msg["To"]))
    lines.append(address_fields("cc", msg["Cc"]))
    lines.append(address_fields("reply_to", msg["Reply-To"]))
    lines.append(field("subject", msg["Subject"]))
    lines.append(field("x_mailer", msg["X-Mailer"]))
    try:
        parsedate_to_datetime(str(msg["Date"]))
        lines.append(field("date_ok", 1))
    except (TypeError, ValueError):
        lines.append(field("date_ok", 0))
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            payload = part.get_payload(decode=True) or b""
            lines.append(field("attachment", "%s|%d|%s" % (part.get_filename(), len(payload),
                                                           hashlib.md5(payload).hexdigest())))
        elif part.get_content_type() == "text/plain":
            lines.append(field("text", part.get_content()))
    defects = header_defects(msg)
    lines += [field("defect", d) for d in defects]
    lines.append(field("defects", len(defects)))
    return "".join(lines)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refused@"):
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def auth_CRAM__MD5(self, server, args):
        last_auth[0] = "CRAM-MD5"
        challenge = ("<%s.%d@zelvo.test>" % (secrets.token_hex(4), os.getpid())).encode()
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes) or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(PASSWORD, challenge, hashlib.md5).hexdigest().encode()
        return AuthResult(success=user == USER and hmac.compare_digest(digest, expected), handled=False,
                          auth_data=LoginPassword(user, b""))

    async def handle_DATA(self, server, session, envelope):
        count[0] += 1
        base = os.path.join(sys.argv[2], "mail-%d" % count[0])
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        report = read_message(envelope)
        with open(base + ".txt", "w", encoding="ascii") as f:
            f.write(report)
        return "250 OK message %d accepted" % count[0]


def start():
    loop = asyncio.new_event_loop()
    factory = lambda: SMTP(Handler(), hostname="zelvo.test", auth_require_tls=False,
                           authenticator=authenticator, data_size_limit=None, loop=loop)
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    threading.Thread(target=loop.run_forever, daemon=True).start()
    return server.sockets[0].getsockname()[1]


def accepted(_):
    return count[0]


def auth(_):
    return last_auth[0]


peer.serve(start, {"accepted": accepted, "auth": auth})
