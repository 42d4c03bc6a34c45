"""The mail viewer's .dbx files, written with the mail tests' format script (dbxfile.py):

  Viewer.dbx   four messages: a subject with ':' and '?', two of one subject, and a long text that
               prints over several pages; fields 2 (received, FILETIME), 8 (subject), 13 (sender)
               and 26 (account)
  Cut.dbx      the same file cut inside the third message's record: the first two read, then the
               reader fails

    make-mailview-fixtures.py OUTDIR
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'items', 'tests', 'mail'))

from dbxfile import DbxFile, Field, Node  # noqa: E402

# 31 May 2024 12:00 UTC as a FILETIME; each message an hour later.
BASE_FILETIME = (1717156800 + 11644473600) * 10000000
HOUR = 3600 * 10000000


def text_of(n, subject, lines):
    body = ''.join('Line %d of message %d.\r\n' % (i + 1, n) for i in range(lines))
    return ('From: sender%d@example.org\r\nTo: zelvo@example.org\r\nSubject: %s\r\n\r\n' % (n, subject) +
            body).encode('cp1252')


MESSAGES = [
    (1, 'Re: Plans for Friday?', 3),
    (2, 'Holiday photos', 2),
    (3, 'Holiday photos', 4),
    (4, 'Long report', 160),
]


def viewer_file():
    dbx = DbxFile()
    root = Node([(i + 1, None) for i in range(len(MESSAGES))])
    dbx.place_nodes(root)
    records = []
    for n, subject, lines in MESSAGES:
        fields = [Field(0, direct=n), Field(2, struct.pack('<Q', BASE_FILETIME + n * HOUR)),
                  Field.number(4, 0), Field.text(8, subject), Field.text(13, 'Sender %d' % n),
                  Field.text(26, 'account %d' % n)]
        records.append((dbx.record(fields), fields))
    for (offset, fields), (n, subject, lines) in zip(records, MESSAGES):
        fields[2] = Field.number(4, dbx.text_blocks(text_of(n, subject, lines), (200,)))
        dbx.record(fields, offset=offset)
    root.entries = [(offset, None) for offset, _ in records]
    dbx.write_nodes(root, 0)
    dbx.set_message_index(root.offset, len(MESSAGES))
    return dbx.bytes(), records[2][0]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    data, third = viewer_file()
    with open(os.path.join(out, 'Cut.dbx'), 'wb') as f:
        f.write(data[:third + 8])
    with open(os.path.join(out, 'Viewer.dbx'), 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
