#!/usr/bin/env python3
"""Checks the backups that transfer_tests took out of self-extracting programs.

Usage: check-written.py WRITTEN_FOLDER ORIGINAL_BACKUP
Every .zbm in the folder must pass Debian's `unzip -t` and equal the original backup byte for
byte. The folder must hold at least one.
"""
import os
import subprocess
import sys


def main():
    folder, original = sys.argv[1], sys.argv[2]
    with open(original, "rb") as f:
        expected = f.read()
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".zbm")) if os.path.isdir(folder) else []
    failures = []
    if not names:
        failures.append("no backup was written into " + folder)
    for name in names:
        path = os.path.join(folder, name)
        result = subprocess.run(["unzip", "-t", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if result.returncode != 0:
            failures.append("unzip -t %s: %s" % (name, result.stdout.decode(errors="replace")))
        with open(path, "rb") as f:
            if f.read() != expected:
                failures.append(name + " differs from the original backup")
        print("checked " + name)
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
