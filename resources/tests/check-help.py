"""Checks built help files against the help topics the programs open.

check-help.py SOURCE_ROOT HELP_CHM...

The topics come from the program sources themselves, so a topic renamed in the code or in the help
fails here: the topic after "help.chm::/" in a string, the first argument of ShowHelpTopic(...),
and the topics of the main menu's help table ({ID_..._HELP_..., "topic"}; an empty topic opens the
contents). Each help file is listed with 7-Zip; it must hold every topic, and its default topic and
contents file (read from its #SYSTEM file) must be in it too.
"""
import os
import re
import struct
import subprocess
import sys

PATTERNS = {
    "help.chm::/ in a string": re.compile(r'help\.chm::/([^"\s]+)"'),
    "ShowHelpTopic(...)": re.compile(r'ShowHelpTopic\(\s*"([^"]+)"'),
    "the menu's help table": re.compile(r'\{\s*ID_\w*HELP\w*\s*,\s*"([^"]*)"\s*\}'),
}
SOURCE_EXTENSIONS = (".cpp", ".h")
SKIPPED_FOLDERS = {"tests", "build", ".git"}


def code_topics(root):
    """topic -> the source files that name it; every pattern must find at least one topic."""
    topics = {}
    found = {name: 0 for name in PATTERNS}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [f for f in subfolders if f not in SKIPPED_FOLDERS]
        for name in files:
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="latin-1") as source:
                text = source.read()
            for pattern_name, pattern in PATTERNS.items():
                for topic in pattern.findall(text):
                    found[pattern_name] += 1
                    topics.setdefault(topic, set()).add(os.path.relpath(path, root))
    missing_patterns = [name for name, count in found.items() if count == 0]
    return topics, missing_patterns


def listed_names(chm):
    result = subprocess.run(["7zz", "l", "-slt", chm], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError("7zz l %s: %s" % (chm, result.stdout[-600:] + result.stderr[-600:]))
    # The archive's own properties come first; its entries follow the line of dashes.
    entries = result.stdout.split("\n----------\n", 1)[-1]
    return {line[len("Path = "):].replace("\\", "/") for line in entries.splitlines() if line.startswith("Path = ")}


def system_entries(chm):
    """The #SYSTEM file's entries: code -> text (0 the contents file, 2 the default topic)."""
    data = subprocess.run(["7zz", "x", "-so", chm, "#SYSTEM"], capture_output=True, timeout=60).stdout
    entries = {}
    position = 4
    while position + 4 <= len(data):
        code, length = struct.unpack_from("<HH", data, position)
        position += 4
        entries[code] = data[position:position + length].split(b"\0")[0].decode("latin-1")
        position += length
    return entries


def main():
    root, chms = sys.argv[1], sys.argv[2:]
    topics, missing_patterns = code_topics(root)
    failures = ["no topic found for %s: the check no longer sees how the code names topics" % name
                for name in missing_patterns]
    for chm in chms:
        if not os.path.isfile(chm):
            failures.append("%s: not built" % chm)
            continue
        names = listed_names(chm)
        system = system_entries(chm)
        for code, role in ((2, "default topic"), (0, "contents file")):
            if system.get(code, "") not in names:
                failures.append("%s: its %s %r is not in it" % (chm, role, system.get(code)))
        for topic, sources in sorted(topics.items()):
            if topic and topic not in names:
                failures.append("%s: no topic %r (named in %s)" % (chm, topic, ", ".join(sorted(sources))))
    print("%d topics named in the code: %s" % (len(topics), ", ".join(sorted(t or "(contents)" for t in topics))))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
