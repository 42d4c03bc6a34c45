#!/usr/bin/env python3
"""The personal data the item pages show, made into OUT_FOLDER (made anew), one folder per place of
this user's machine that the test lays it into (ItemDataLayout):

  desktop/     files, a folder with a nested folder, two shortcuts (.lnk)
  favorites/   links at the top and in nested folders
  cookies/     cookie files
  fonts/       two small font files of names of their own
  cursors/     files of the Windows folder's "Cursors", one in a subfolder
  media/       files of the Windows folder's "Media"
  wallpaper/   the wallpaper picture
  wab/         an address book file

Usage: make-item-fixtures.py OUT_FOLDER. Writes a stamp file last.
"""
import os
import shutil
import sys


def data(label, size):
    """Bytes that tell where they came from: text lines, then byte values up to the size."""
    text = ''.join('%s line %d\r\n' % (label, i) for i in range(size // 20 + 1)).encode('ascii')
    return (text + bytes(range(256)) * (size // 256 + 1))[:size]


def shortcut(target):
    """A shell link's header and a target name: enough for a file the desktop lists."""
    return b'L\0\0\0' + b'\x01\x14\x02\0' * 4 + target.encode('ascii') + b'\0'


FILES = {
    'desktop/zelvo notes.txt': data('notes', 1500),
    'desktop/zelvo plan.doc': data('plan', 4096),
    'desktop/zelvo-folder/report.txt': data('report', 777),
    'desktop/zelvo-folder/deeper/deep.txt': data('deep', 321),
    'desktop/Zelvo Notes.lnk': shortcut('C:\\zelvo notes.txt'),
    'desktop/Zelvo Home.lnk': shortcut('C:\\windows'),
    'favorites/Zelvo.url': b'[InternetShortcut]\r\nURL=http://zelvo.example/\r\n',
    'favorites/News/Daily.url': b'[InternetShortcut]\r\nURL=http://daily.example/\r\n',
    'favorites/News/Weekly.url': b'[InternetShortcut]\r\nURL=http://weekly.example/\r\n',
    'favorites/News/Local/Town.url': b'[InternetShortcut]\r\nURL=http://town.example/\r\n',
    'cookies/zelvo@example[1].txt': data('cookie', 210),
    'cookies/zelvo@news.example[2].txt': data('news cookie', 333),
    'fonts/ZelvoSerif.ttf': data('serif', 2500),
    'fonts/ZelvoMono.fon': data('mono', 1200),
    'cursors/zelvo-arrow.cur': data('arrow', 766),
    'cursors/zelvo-set/zelvo-wait.ani': data('wait', 1402),
    'media/zelvo-ding.wav': data('ding', 2048),
    'media/zelvo-chord.wav': data('chord', 3000),
    'wallpaper/zelvo-wall.bmp': b'BM' + data('wall', 4998),
    'wab/zelvo.wab': data('address book', 5000),
}

out = sys.argv[1]
shutil.rmtree(out, ignore_errors=True)
for relative, content in FILES.items():
    path = os.path.join(out, *relative.split('/'))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(content)
with open(os.path.join(out, 'stamp'), 'w') as f:
    f.write('made\n')
