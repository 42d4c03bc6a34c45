#!/usr/bin/env python3
"""Checks the archives that zip_tests wrote with Debian's unzip, zipinfo and 7-Zip.

Usage: check-written.py WRITTEN_FOLDER
The folder holds corpus/ (the files the corpus archives hold) and the archives. Beside an archive
X.zip, X.zip.names lists the entry names it must hold (one a line) and X.zip.password the
password of its entries. Every archive must pass `unzip -t`; the corpus archives must extract
byte-exact with their files' times and show the header fields the engine writes; every archive with entries must pass
`7z t` too (with -p for the encrypted ones).
split/ holds sets of split volumes (X.000, X.001, ..., X.zbm). Each is renamed the way zip names
volumes (X.z01, X.z02, ..., X.zip) and must pass `7z t`. The sets named small* hold no entry that
crosses more than one volume boundary: Debian's `zip -s 0` copies an entry that crosses more
only in part. Those are joined with it, must pass `unzip -t` and extract to their corpus files.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures"))
fixtures = __import__("make-fixtures")

ENV = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
LEVELS = {"level-1.zip": -1, "level0.zip": 0, "level1.zip": 1, "level2.zip": 2, "level6.zip": 6, "level9.zip": 9}
# Deflate level class in flag bits 1-2.
SUBTYPE = {-1: 0, 1: 6, 2: 4, 6: 0, 9: 2}
PASSWORD = "secret pass"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def password_of(path):
    if os.path.exists(path + ".password"):
        with open(path + ".password", encoding="ascii") as f:
            return f.read().strip()
    return None


def tree(root, encoding):
    """Relative name -> bytes (None for a folder) of everything under root."""
    result = {}
    for folder, dirs, files in os.walk(root.encode()):
        for name in dirs + files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root.encode()).decode(encoding).replace(os.sep, "/")
            if os.path.isdir(path):
                result[rel + "/"] = None
            else:
                with open(path, "rb") as f:
                    result[rel] = f.read()
    return result


def check_test(path, password):
    args = ["unzip", "-tqq"] + (["-P", password] if password else []) + [path]
    result = run(args)
    # unzip warns (exit code 1) about an archive without entries, however well formed.
    empty = result.returncode == 1 and b"zipfile is empty" in result.stdout
    if result.returncode != 0 and not empty:
        fail("unzip -t %s: %s" % (path, result.stdout.decode(errors="replace")))
    if not empty:
        result = run(["7zz", "t", "-p" + (password or ""), path])
        if result.returncode != 0:
            fail("7z t %s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))


def check_names(path):
    with open(path + ".names", "rb") as f:
        expected = [n for n in f.read().decode("latin-1").split("\n") if n]
    result = run(["zipinfo", "-1", path])
    # zipinfo shows the stored (OEM) bytes; the corpus names are Windows (ANSI) names.
    actual = [n for n in result.stdout.decode("cp437").split("\n") if n and n != "Empty zipfile."]
    if actual != expected:
        fail("%s holds %s, expected %s" % (path, actual, expected))


def check_times(path, target, corpus_root):
    """unzip gives every extracted file the time of its corpus file to the second: it reads the
    extended timestamp the engine writes (the DOS time alone rounds odd seconds down)."""
    for folder, _, files in os.walk(target.encode()):
        for name in files:
            extracted = os.path.join(folder, name)
            rel = os.path.relpath(extracted, target.encode()).decode("latin-1")
            source = os.path.join(corpus_root, rel).encode("utf-8")
            # Whole seconds from the nanoseconds: a float of the time may round a fraction up.
            extracted_time = os.stat(extracted).st_mtime_ns // 10**9
            source_time = os.stat(source).st_mtime_ns // 10**9
            if extracted_time != source_time:
                fail("%s %s: extracted with time %d, the file's is %d" % (path, rel, extracted_time, source_time))


def check_extraction(path, corpus, password):
    target = tempfile.mkdtemp()
    try:
        # Names of MS-DOS entries come out in Latin-1: as the Windows (ANSI) names they were.
        args = ["unzip", "-qq"] + (["-P", password] if password else []) + [path, "-d", target]
        result = run(args)
        if result.returncode != 0:
            fail("unzip %s: %s" % (path, result.stdout.decode(errors="replace")))
            return
        extracted = tree(target, "latin-1")
        if extracted != corpus:
            fail("%s extracts to %s, not the corpus %s" % (path, sorted(extracted), sorted(corpus)))
        check_times(path, target, os.path.join(os.path.dirname(path), "corpus"))
    finally:
        shutil.rmtree(target)


def check_headers(path, level, password):
    for e in fixtures.zipinfo_entries(path):
        name = e["name"].decode("cp437")
        folder = name.endswith("/")
        where = "%s %s" % (path, name)
        if e["system"] != 0 or e["made_by_version"] != "2.0":
            fail("%s: made by system %s version %s" % (where, e["system"], e["made_by_version"]))
        if e["needed_version"] != ("1.0" if folder else "2.0"):
            fail("%s: needs version %s" % (where, e["needed_version"]))
        stored = folder or level == 0 or e["usize"] < 5
        if e["method"] != (0 if stored else 8) or (not stored and e["subtype"] != SUBTYPE[level]):
            fail("%s: method %s subtype %s at level %s" % (where, e["method"], e["subtype"], level))
        if e["dos"] != (0x10 if folder else 0x20) or e["high"] >> 12 != (0o4 if folder else 0o10):
            fail("%s: attributes %x %o" % (where, e["dos"], e["high"]))
        encrypted = bool(password) and not folder and e["usize"] > 0
        if e["encrypted"] != encrypted or e["descriptor"] != encrypted:
            fail("%s: encrypted %s, data descriptor %s" % (where, e["encrypted"], e["descriptor"]))


def check_password_growth(plain, encrypted):
    plain_sizes = {e["name"]: e["csize"] for e in fixtures.zipinfo_entries(plain)}
    for e in fixtures.zipinfo_entries(encrypted):
        grow = 12 if e["encrypted"] else 0
        if e["csize"] != plain_sizes[e["name"]] + grow:
            fail("%s: %d bytes encrypted, %d plain" % (e["name"], e["csize"], plain_sizes[e["name"]]))


def check_split_set(last, corpus):
    folder, name = os.path.split(last)
    stem = name[:-4]
    password = password_of(last)
    work = tempfile.mkdtemp()
    try:
        for volume in os.listdir(folder):
            base, ext = os.path.splitext(volume)
            if base != stem or ext == ".password":
                continue
            renamed = stem + (".zip" if ext == ".zbm" else ".z%02d" % (int(ext[1:]) + 1))
            shutil.copy(os.path.join(folder, volume), os.path.join(work, renamed))
        whole = os.path.join(work, stem + ".zip")
        result = run(["7zz", "t", "-p" + (password or ""), whole])
        if result.returncode != 0:
            fail("7z t %s: %s" % (last, result.stdout.decode(errors="replace")[-400:]))
        if not stem.startswith("small"):
            return
        joined = os.path.join(work, "joined.zip")
        result = run(["zip", "-s", "0", whole, "--out", joined])
        if result.returncode != 0:
            fail("zip -s 0 %s: %s" % (last, result.stdout.decode(errors="replace")))
            return
        check_test(joined, password)
        target = os.path.join(work, "out")
        result = run(["unzip", "-qq"] + (["-P", password] if password else []) + [joined, "-d", target])
        if result.returncode != 0:
            fail("unzip %s: %s" % (last, result.stdout.decode(errors="replace")))
            return
        extracted = tree(target, "latin-1")
        if not extracted or any(corpus.get(n) != data for n, data in extracted.items()):
            fail("%s extracts to %s, not to corpus files" % (last, sorted(extracted)))
    finally:
        shutil.rmtree(work)


def check_padded_sizes(path):
    """bf0-sizes.zip holds N.bin.bf0 entries: each gives N rounded up to whole 8-byte blocks."""
    names = run(["zipinfo", "-1", path]).stdout.decode("cp437").split()
    for name in names:
        size = int(name.split(".")[0])
        data = run(["unzip", "-p", path, name]).stdout
        if len(data) != (size + 7) // 8 * 8:
            fail("%s %s: unzip -p gives %d bytes for a file of %d" % (path, name, len(data), size))


def main(folder):
    corpus = tree(os.path.join(folder, "corpus"), "utf-8")
    archives = sorted(n for n in os.listdir(folder) if n.endswith(".zip"))
    expected = list(LEVELS) + ["password.zip", "bf0-sizes.zip"]
    for name in expected:
        if name not in archives:
            fail("%s was not written" % name)
    for name in archives:
        path = os.path.join(folder, name)
        password = password_of(path)
        check_test(path, password)
        if os.path.exists(path + ".names"):
            check_names(path)
        if name == "bf0-sizes.zip":
            check_padded_sizes(path)
        if name in LEVELS or name == "password.zip":
            check_extraction(path, corpus, password)
            check_headers(path, LEVELS.get(name, 6), password)
    if "password.zip" in archives and "level6.zip" in archives:
        check_password_growth(os.path.join(folder, "level6.zip"), os.path.join(folder, "password.zip"))
    split = os.path.join(folder, "split")
    sets = sorted(n for n in os.listdir(split) if n.endswith(".zbm")) if os.path.isdir(split) else []
    for name in ("corpus.zbm", "secret.zbm", "small.zbm"):
        if name not in sets:
            fail("split/%s was not written" % name)
    for name in sets:
        check_split_set(os.path.join(split, name), corpus)
    print("%d archives and %d split sets checked, %d failures" % (len(archives), len(sets), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
