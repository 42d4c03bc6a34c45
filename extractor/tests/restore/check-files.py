"""The host's check of the restore program's end-to-end test: every file the backing-up half put
beside its source (SHARE/myfiles) came back, byte for byte, with its time to the second and under
the same name, into the source's folder on the restoring system (C:\\ZelvoSource of SECOND_ENV),
and nothing else did.

    check-files.py SHARE SECOND_ENV
"""
import os
import sys


def tree(root):
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = path
    return found


def main():
    share, second = sys.argv[1:3]
    expected = tree(os.path.join(share, 'myfiles'))
    restored = tree(os.path.join(second, 'pfx', 'drive_c', 'ZelvoSource'))
    if not expected:
        sys.exit('no source files in %s' % share)
    failures = []
    for relative, path in sorted(expected.items()):
        if relative not in restored:
            failures.append('missing: %s' % relative)
            continue
        with open(path, 'rb') as a, open(restored[relative], 'rb') as b:
            if a.read() != b.read():
                failures.append('differs: %s' % relative)
        # Whole seconds from the nanoseconds: a float of the time rounds 0.9999999 s up.
        source_time = os.stat(path).st_mtime_ns // 10**9
        restored_time = os.stat(restored[relative]).st_mtime_ns // 10**9
        if source_time != restored_time:
            failures.append('time %d, not %d (%+d s): %s' % (restored_time, source_time,
                                                             restored_time - source_time, relative))
    for relative in sorted(set(restored) - set(expected)):
        failures.append('not in the backup: %s' % relative)
    if failures:
        sys.exit('\n'.join(failures))
    print('%d files restored byte for byte with their times' % len(expected))


if __name__ == '__main__':
    main()
