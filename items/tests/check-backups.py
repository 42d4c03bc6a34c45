#!/usr/bin/env python3
"""Checks the backups that items_tests wrote with Debian's unzip and 7-Zip and against the source.

Usage: check-backups.py WRITTEN_FOLDER SOURCE_FOLDER
WRITTEN_FOLDER holds one folder per form of backup and beside it FORM.form: its kind ("zip" one
archive, "set" a volume set), its protection (0 none, 1 zip password, 2 Blowfish) and password.
SOURCE_FOLDER is the backed-up folder (C:\\zelvo-backup-source of the Wine prefix); its file
Locked/open.pst was held open by another program and is not in the backups, nor is anything
below LeftOut/ (names and paths the backup cannot hold).
Zip forms: every part passes `unzip -t` and `7z t`, the last part with a tail of 80 bytes (the
trailer, checked byte by byte); the entries extract byte-exact (pieces of a cut file joined,
named after the file with the 16 hexadecimal digits of their run and their number,
Blowfish .bf0 entries deciphered here), under the names the engine stores (characters the OEM
code page lacks escaped as %XX); index.zdx and indexq.zdx are in the last of several parts.
Set forms: the copies (or .bf0 copies) are byte-exact beside a 128-byte main.zbm and the catalog.
"""
import importlib.util
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ENV = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
TRAILER_KEY = bytes.fromhex("6df710e65b49a65c942ff731fd0c26b4")
SOURCE_ROOT = "C\\zelvo-backup-source"
LOCKED = "Locked/open.pst"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def blowfish_tables():
    path = os.path.join(HERE, "..", "..", "zip", "tools", "make-blowfish-tables.py")
    spec = importlib.util.spec_from_file_location("blowfish_tables", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.pi_words()


PI = blowfish_tables()


class Blowfish:
    """The engine's cipher: blocks of two little-endian words, the key's bytes taken in turn."""

    def __init__(self, key):
        self.p = [PI[i] ^ int.from_bytes(bytes(key[(4 * i + k) % len(key)] for k in range(4)), "big")
                  for i in range(18)]
        self.s = list(PI[18:])
        # The schedule enciphers with the tables as they are being replaced.
        left = right = 0
        for table, count in ((self.p, 18), (self.s, 1024)):
            for i in range(0, count, 2):
                left, right = self.rounds(left, right, self.p)
                table[i], table[i + 1] = left, right
        self.p_back = self.p[::-1]

    def f(self, x):
        s = self.s
        return ((((s[x >> 24] + s[256 + ((x >> 16) & 255)]) & 0xFFFFFFFF) ^ s[512 + ((x >> 8) & 255)])
                + s[768 + (x & 255)]) & 0xFFFFFFFF

    def rounds(self, left, right, p):
        for i in range(16):
            left ^= p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        return left ^ p[17], right ^ p[16]

    def decrypt(self, data):
        out = bytearray()
        for i in range(0, len(data), 8):
            left, right = struct.unpack_from("<II", data, i)
            left, right = self.rounds(left, right, self.p_back)
            out += struct.pack("<II", left, right)
        return bytes(out)


def escaped(name):
    """The name the engine stores for a Windows name: what the OEM code page lacks as %XX."""
    out = []
    for ch in name:
        byte = ch.encode("cp1252")[0]
        if byte < 0x80:
            out.append("%25" if ch == "%" else ch)
            continue
        try:
            kept = ch.encode("cp437").decode("cp437") == ch
        except UnicodeEncodeError:
            kept = False
        out.append(ch if kept else "%%%02X" % byte)
    return "".join(out)


def source_files(root):
    """Stored name (with "/") -> bytes of every file the backups hold."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel == LOCKED or rel.startswith("LeftOut/"):
                continue
            stored = escaped(SOURCE_ROOT + "\\" + rel.replace("/", "\\")).replace("\\", "/")
            with open(path, "rb") as f:
                files[stored] = f.read()
    return files


def padded(n):
    return (n + 7) // 8 * 8


PIECE = re.compile(r"^(.*)\.[0-9A-F]{16}\.(\d{3})$")


def join_pieces(found):
    """Name -> bytes, a cut file's pieces (NAME.ID.000, NAME.ID.001, ..., ID the 16 hexadecimal
    digits of the run that wrote them) joined under NAME."""
    joined = {}
    pieces = {}
    for name in sorted(found):
        match = PIECE.match(name)
        if match:
            pieces.setdefault(match.group(1), []).append((int(match.group(2)), found[name]))
        else:
            joined[name] = found[name]
    for name, parts in pieces.items():
        parts.sort()
        if [n for n, _ in parts] != list(range(len(parts))):
            failures.append("%s: pieces %s" % (name, [n for n, _ in parts]))
        joined[name] = b"".join(data for _, data in parts)
    return joined


def compare(where, found, expected, key):
    """found and expected: name -> bytes; Blowfish copies are NAME.bf0, deciphered to compare."""
    cipher = Blowfish(key.encode()) if key else None
    for name, data in expected.items():
        stored = name + ".bf0" if cipher else name
        if stored not in found:
            fail("%s: %s is missing" % (where, stored))
            continue
        got = found[stored]
        if cipher:
            if len(got) != padded(len(data)):
                fail("%s: %s has %d bytes, not %d" % (where, stored, len(got), padded(len(data))))
                continue
            got = cipher.decrypt(got)[:len(data)]
        if got != data:
            fail("%s: %s differs from its source" % (where, stored))
    extra = set(found) - {n + (".bf0" if cipher else "") for n in expected}
    if extra:
        fail("%s holds more: %s" % (where, sorted(extra)[:10]))


def check_trailer(path, last_part, key):
    with open(path, "rb") as f:
        f.seek(-80, 2)
        t = f.read(80)
    if t[0] * 256 + t[1] != last_part or t[4:8] != b"ZM30":
        fail("%s: trailer %r" % (path, t[:8]))
        return
    if not key:
        if t[2:4] != b"\0\0" or t[8:] != bytes(72):
            fail("%s: a trailer without a password holds %r" % (path, t))
        return
    n = t[3]
    if t[2] != 1 or n != padded(len(key)):
        fail("%s: password flag %d, cipher length %d" % (path, t[2], n))
        return
    if Blowfish(TRAILER_KEY).decrypt(t[8:8 + n]) != key.encode() + bytes(n - len(key)):
        fail("%s: the stored password is not the job's" % path)
    if t[8 + n:] != bytes((i + 100) % 256 for i in range(8 + n, 80)):
        fail("%s: the trailer's filler is wrong" % path)


def check_zip(folder, protection, password, expected):
    parts = sorted(n for n in os.listdir(folder) if n.startswith("Nightly.") and n[8:].isdigit())
    parts.append("Nightly.zbm")
    zip_password = password if protection == 1 else None
    key = password if protection == 2 else None
    out = tempfile.mkdtemp()
    try:
        for i, part in enumerate(parts):
            path = os.path.join(folder, part)
            result = run(["unzip", "-tqq"] + (["-P", zip_password] if zip_password else []) + [path])
            if result.returncode != 0:
                fail("unzip -t %s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))
            result = run(["7zz", "t", "-p" + (zip_password or ""), path])
            if result.returncode != 0:
                fail("7z t %s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))
            last = i == len(parts) - 1
            if last and b"Tail Size = 80" not in result.stdout:
                fail("7z t %s shows no tail of 80 bytes" % path)
            result = run(["unzip", "-qq", "-o"] + (["-P", zip_password] if zip_password else []) + [path, "-d", out])
            if result.returncode != 0:
                fail("unzip %s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))
        check_trailer(os.path.join(folder, "Nightly.zbm"), len(parts) - 1, key)
        found = {}
        for root, _, names in os.walk(out.encode()):
            for name in names:
                path = os.path.join(root, name)
                # Names of MS-DOS entries come out in Latin-1: as the Windows (ANSI) names they were.
                rel = os.path.relpath(path, out.encode()).decode("latin-1").replace(os.sep, "/")
                with open(path, "rb") as f:
                    found[rel] = f.read()
        catalog = {"MyFiles.zdat"} | ({"index.zdx", "indexq.zdx"} if len(parts) > 1 else set())
        suffix = ".bf0" if key else ""
        for name in catalog:
            if name + (suffix if name == "MyFiles.zdat" else "") not in found:
                fail("%s: %s is not in the backup" % (folder, name))
        for name in ("index.zdx", "indexq.zdx"):
            found.pop(name, None)
        found.pop("MyFiles.zdat" + suffix, None)
        compare(folder, join_pieces(found), expected, key)
    finally:
        shutil.rmtree(out)


def check_set(folder, protection, password, expected):
    key = password if protection == 2 else None
    set_folder = os.path.join(folder, "Nightly")
    with open(os.path.join(set_folder, "main.zbm"), "rb") as f:
        header = f.read()
    if len(header) != 128 or header[:3] != b"V30":
        fail("%s: main.zbm %r" % (set_folder, header[:8]))
    elif not key and (header[3:4] != b"0" or header[4:] != bytes((i + 100) % 256 for i in range(4, 128))):
        fail("%s: main.zbm without a password holds %r" % (set_folder, header))
    elif key and (header[3] != 1 or Blowfish(TRAILER_KEY).decrypt(header[5:5 + header[4]])[:len(key)] != key.encode()):
        fail("%s: main.zbm does not hold the job's password" % set_folder)
    found = {}
    for root, _, names in os.walk(set_folder):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, set_folder).replace(os.sep, "/")
            with open(path, "rb") as f:
                found[rel] = f.read()
    for name in ("index.zdx", "indexq.zdx", "indexcrc.zdx", "main.zbm", "MyFiles.zdat" + (".bf0" if key else "")):
        if found.pop(name, None) is None:
            fail("%s: %s is missing" % (set_folder, name))
    # The copies' names are the Windows names the engine stored, as Wine made them on this host.
    compare(set_folder, join_pieces(found), expected, key)


def main(written, source):
    expected = source_files(source)
    if len(expected) < 2000:
        fail("the source holds only %d files" % len(expected))
    forms = sorted(n[:-5] for n in os.listdir(written) if n.endswith(".form"))
    for form in ("one-part", "parts", "zip-password", "blowfish", "set", "set-blowfish"):
        if form not in forms:
            fail("%s was not written" % form)
    for form in forms:
        with open(os.path.join(written, form + ".form"), encoding="latin-1") as f:
            kind, protection, password = (f.read().split("\n") + ["", ""])[:3]
        folder = os.path.join(written, form)
        if kind == "zip":
            check_zip(folder, int(protection), password, expected)
        else:
            check_set(folder, int(protection), password, expected)
    parts = [n for n in os.listdir(os.path.join(written, "parts")) if n[8:].isdigit()] if "parts" in forms else []
    if "parts" in forms and len(parts) < 2:
        fail("parts/ holds %d numbered parts, not several" % len(parts))
    print("%d forms checked against %d source files, %d failures" % (len(forms), len(expected), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
