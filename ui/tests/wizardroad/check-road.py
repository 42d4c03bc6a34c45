#!/usr/bin/env python3
"""Checks the backups that ui_wizard_road_tests wrote with Debian's unzip and 7-Zip.

Usage: check-road.py WRITTEN_FOLDER DRIVE_C
WRITTEN_FOLDER holds NAME.zbm and beside it NAME.form: "zip", the password (empty: none), then
one line per check: "file PATH" (the backup holds the file of the Wine prefix byte-exact),
"absent PATH" (it does not hold that file) and "program PATH" (some entry equals that file).
A NAME.exe beside it, the backup's self-extractor, passes `7z t` with the password too.
DRIVE_C is the Wine prefix's drive C:. A backup with a password passes `unzip -t` and `7z t` with
it and is refused by `unzip -t` without it."""
import os
import shutil
import subprocess
import sys
import tempfile

ENV = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, env=ENV, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=120)


def host_path(drive_c, windows_path):
    assert windows_path[:3].upper() == "C:\\", windows_path
    return os.path.join(drive_c, *windows_path[3:].split("\\"))


def extracted_files(folder):
    """Every extracted file by its path below the folder, '/' between the parts; unzip turns the
    stored names (the OEM code page 437) into ISO 8859-1."""
    files = {}
    for root, _dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.fsencode(os.path.relpath(path, folder)).decode("latin-1").replace(os.sep, "/")] = path
    return files


def check(written, drive_c, name):
    backup = os.path.join(written, name + ".zbm")
    with open(os.path.join(written, name + ".form"), encoding="cp1252") as f:
        lines = f.read().splitlines()
    password = lines[1]
    pw = ["-P", password] if password else []
    result = run(["unzip", "-t"] + pw + [backup])
    if result.returncode != 0:
        fail("%s: unzip -t: %s" % (name, result.stdout.decode("latin-1")[-600:]))
    result = run(["7zz", "t", "-p" + password, backup])
    if result.returncode != 0:
        fail("%s: 7z t: %s" % (name, result.stdout.decode("latin-1")[-600:]))
    sfx = os.path.join(written, name + ".exe")
    if os.path.exists(sfx):
        result = run(["7zz", "t", "-p" + password, sfx])
        if result.returncode != 0:
            fail("%s.exe: 7z t: %s" % (name, result.stdout.decode("latin-1")[-600:]))
    if password:
        if run(["unzip", "-t", backup]).returncode == 0:
            fail("%s: unzip -t passes without the password" % name)
        if run(["unzip", "-t", "-P", password + "x", backup]).returncode == 0:
            fail("%s: unzip -t passes with a wrong password" % name)
    out = tempfile.mkdtemp()
    try:
        result = run(["unzip", "-q", "-o"] + pw + [backup, "-d", out])
        if result.returncode not in (0, 1):
            fail("%s: unzip: %s" % (name, result.stdout.decode("latin-1")[-600:]))
        files = extracted_files(out)
        for line in lines[2:]:
            kind, path = line.split(" ", 1)
            tail = "/".join(path[3:].split("\\"))
            found = [p for rel, p in files.items() if rel.lower().endswith(tail.lower())]
            if kind == "absent":
                if found:
                    fail("%s holds %s" % (name, path))
                continue
            with open(host_path(drive_c, path), "rb") as f:
                expected = f.read()
            if kind == "program":
                found = [p for p in files.values() if open(p, "rb").read() == expected]
                if not found:
                    fail("%s: no entry equals %s" % (name, path))
                continue
            if len(found) != 1:
                fail("%s: %d entries for %s among %s" % (name, len(found), path, sorted(files)))
            elif open(found[0], "rb").read() != expected:
                fail("%s: %s differs" % (name, path))
    finally:
        shutil.rmtree(out)


def main():
    written, drive_c = sys.argv[1], sys.argv[2]
    names = sorted(n[:-5] for n in os.listdir(written) if n.endswith(".form"))
    if not names:
        fail("no backup in " + written)
    for name in names:
        check(written, drive_c, name)
        print("checked " + name)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
