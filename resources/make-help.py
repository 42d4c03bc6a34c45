"""Compiles the help pages into help.chm with Free Pascal's chmcmd.

make-help.py CHMCMD SOURCE_FOLDER OUTPUT_CHM

The pages are compiled in a copy beside the output, so the source tree stays clean. A page that
links to a file the help does not hold is a fault: chmcmd only warns about it, so any warning
fails the build.
"""
import os
import shutil
import subprocess
import sys


def main():
    chmcmd, source, output = sys.argv[1:4]
    work = output + ".pages"
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(source, work)
    result = subprocess.run([chmcmd, "help.hhp"], cwd=work, capture_output=True, text=True, timeout=120)
    text = result.stdout + result.stderr
    problems = [line for line in text.splitlines() if line.startswith(("Warning", "Error"))]
    built = os.path.join(work, "help.chm")
    if result.returncode != 0 or problems or not os.path.isfile(built):
        sys.stderr.write("make-help: chmcmd failed (exit code %d)\n%s\n" % (result.returncode, text))
        return 1
    os.replace(built, output)
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
