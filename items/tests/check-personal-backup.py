#!/usr/bin/env python3
"""Checks the backup of the personal-data items that items_tests wrote, with Debian's unzip.

Usage: check-personal-backup.py WRITTEN_FOLDER
WRITTEN_FOLDER holds Nightly.zbm and names.txt, the stored names the test read back (one a line,
folders joined by backslashes). The archive must pass `unzip -t`, and `unzip -Z1` must list
exactly those names, among them the ones each item is known to store.
"""
import os
import subprocess
import sys

MUST = [
    "OutlookData/OLReg/OLAccountsP.reg", "OutlookData/OLReg/OLAccounts.reg", "OutlookData/outlook.pst",
    "OutlookData/shared.pst", "OutlookData/held.pst", "Wab/b.wab", "Fav/Zelvo.url", "Fav/Links/News.url",
    "Desktop/zelvo-sub/inner.txt", "Desktop/zelvo-sub/deeper/deep.txt", "Fonts/ZelvoSans.ttf",
    "IEHistory/0_index.dat", "IEHistory/1_index.dat", "IESettings/iesettings.reg",
]


def main(written):
    env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
    archive = os.path.join(written, "Nightly.zbm")
    failures = []
    result = subprocess.run(["unzip", "-tqq", archive], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        failures.append("unzip -t: " + result.stdout.decode(errors="replace")[-400:])
    result = subprocess.run(["unzip", "-Z1", archive], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    listed = set(result.stdout.decode("latin-1").splitlines())
    with open(os.path.join(written, "names.txt"), encoding="latin-1") as f:
        expected = {line.replace("\\", "/") for line in f.read().splitlines() if line}
    for name in sorted(expected - listed):
        failures.append("not listed by unzip: " + name)
    for name in sorted(listed - expected):
        failures.append("listed by unzip but not read back: " + name)
    for name in MUST:
        if name not in listed:
            failures.append("missing: " + name)
    if not any(n.startswith("Fav/{") and n.endswith("}.lnk") for n in listed):
        failures.append("no favourite under a GUID name")
    for failure in failures:
        print("FAIL: " + failure)
    print("%d entries checked" % len(listed))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
