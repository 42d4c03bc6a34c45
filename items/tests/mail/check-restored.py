"""The host's checks of the mail items' restore tests: the archive the backing-up half wrote passes
Debian's unzip -t, and every file the restoring half lists equals, byte for byte, the original the
fixture script wrote.

    check-restored.py SHARE SECOND_ENV BUILD FIXTURES

SHARE holds mail/Mail.zbm and mail-restored.txt (lines "<Windows path>\\t<fixture path>", in
code page 1252); C: is SECOND_ENV's drive, Y: the build tree BUILD; FIXTURES is fixtures/mail.
"""
import os
import subprocess
import sys


def host_path(root, parts):
    """The path below root, each part matched without regard to case, as Wine matches them."""
    path = root
    for part in parts:
        exact = os.path.join(path, part)
        if not os.path.exists(exact) and os.path.isdir(path):
            for name in os.listdir(path):
                if name.lower() == part.lower():
                    exact = os.path.join(path, name)
                    break
        path = exact
    return path


def main():
    share, second, build, fixtures = sys.argv[1:5]
    result = subprocess.run(['unzip', '-t', os.path.join(share, 'mail', 'Mail.zbm')], capture_output=True, text=True,
                            errors='replace', timeout=120)
    if result.returncode != 0:
        sys.exit('unzip -t failed:\n' + result.stdout + result.stderr)
    drives = {'c': os.path.join(second, 'pfx', 'drive_c'), 'y': build}
    with open(os.path.join(share, 'mail-restored.txt'), 'rb') as f:
        lines = [line for line in f.read().decode('cp1252').splitlines() if line]
    failures = []
    for line in lines:
        restored, original = line.split('\t')
        drive, rest = restored.split(':\\', 1)
        path = host_path(drives[drive.lower()], rest.split('\\'))
        with open(os.path.join(fixtures, *original.split('\\')), 'rb') as f:
            expected = f.read()
        if not os.path.isfile(path):
            failures.append('missing: %s (%s)' % (restored, path))
            continue
        with open(path, 'rb') as f:
            if f.read() != expected:
                failures.append('differs: %s from %s' % (restored, original))
    if len(lines) < 30 or failures:
        sys.exit('%d files restored; %s' % (len(lines), '\n'.join(failures)))
    print('%d restored files equal their originals; the archive passes unzip -t' % len(lines))


if __name__ == '__main__':
    main()
