#!/usr/bin/env python3
"""The folder tree the road tests back up, written into the folder given (the road tests copy it
into the Wine prefix, the host's check compares the backups with it).

source\\ holds Documents (text files, an empty file, a file with blanks and accents in its name,
a subfolder), Photos (incompressible files in two year folders) and Music (left unticked by the
tests): deterministic bytes, so every run backs up the same tree."""

import hashlib
import os
import sys


def text_bytes(seed, size):
    words = [b'backup', b'zelvo', b'letter', b'invoice', b'holiday', b'report', b'weekly', b'notes']
    out = bytearray()
    i = 0
    while len(out) < size:
        digest = hashlib.sha256(b'%d-%d' % (seed, i)).digest()
        out += words[digest[0] % len(words)] + (b'\r\n' if digest[1] % 9 == 0 else b' ')
        i += 1
    return bytes(out[:size])


def random_bytes(seed, size):
    out = bytearray()
    i = 0
    while len(out) < size:
        out += hashlib.sha256(b'random %d %d' % (seed, i)).digest()
        i += 1
    return bytes(out[:size])


FILES = {
    'Documents/letter.txt': text_bytes(1, 4100),
    'Documents/empty.txt': b'',
    'Documents/Caf\u00e9 menu 2024.txt': text_bytes(2, 1900),
    'Documents/Taxes/2023 return.txt': text_bytes(3, 70000),
    'Documents/Taxes/receipts.csv': text_bytes(4, 12000),
    'Photos/2023/beach.jpg': random_bytes(5, 150000),
    'Photos/2024/garden.jpg': random_bytes(6, 90000),
    'Music/song.mp3': random_bytes(7, 60000),
}


def main():
    out = os.path.join(sys.argv[1], 'source')
    for name, data in FILES.items():
        path = os.path.join(out, *name.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Written in UTF-8, as Wine reads the host's names.
        with open(path, 'wb') as f:
            f.write(data)
    with open(os.path.join(sys.argv[1], 'stamp'), 'w') as f:
        f.write('made\n')


if __name__ == '__main__':
    main()
