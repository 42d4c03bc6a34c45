"""The .dbx files of the mail tests, written by dbxfile.py from the format's tables: a Folders.dbx
with nested folders, a folder without file, an orphan, a parent loop and a name that is no plain
file name; message files with a multi-level index tree, direct and indirect fields, texts split
over blocks, deleted records left in the file and entries of value 0; a small message file; and one
damaged variant per kind of damage. Beside each good file a manifest says what a reader must find.

    dbxsamples.py OUTDIR     writes the files into OUTDIR (made when missing)
"""
import os
import sys

from dbxfile import DbxFile, Field, Node, u32

# Folders: (index, parent or None for no parent field, name, .dbx name or None, message count).
# A parent of -1 is written as a four-byte field.
FOLDERS = [
    (1, None, 'Inbox', 'Inbox.dbx', 8),
    (2, -1, 'Sent Items', 'Sent Items.dbx', 2),
    (3, 1, 'Projects', 'Projects.dbx', 1),
    (4, 3, 'Archive 2004', 'Archive 2004.dbx', 1),
    (5, None, 'Local Folders', None, 0),
    (6, 5, 'Drafts', 'Drafts.dbx', 1),
    (7, 42, 'Orphan', 'Orphan.dbx', 1),
    (8, 9, 'Loop A', 'Loop A.dbx', 0),
    (9, 8, 'Loop B', 'Loop B.dbx', 0),
    (10, 10, 'Self', 'Self.dbx', 0),
    (11, 1, 'Outside', '..\\..\\outside.dbx', 0),
]
# The tree the reader fills under its root: (depth, name, check key's file or '').
FOLDER_TREE = [
    (1, 'Inbox', 'Inbox.dbx'),
    (2, 'Projects', 'Projects.dbx'),
    (3, 'Archive 2004', 'Archive 2004.dbx'),
    (2, 'Outside', ''),
    (1, 'Sent Items', 'Sent Items.dbx'),
    (1, 'Local Folders', ''),
    (2, 'Drafts', 'Drafts.dbx'),
]


def folder_fields(folder):
    index, parent, name, dbx, count = folder
    fields = [Field(0, direct=index), Field.text(2, name)]
    if parent == -1:
        fields.append(Field.number(1, 0xFFFFFFFF))
    elif parent is not None:
        fields.append(Field(1, direct=parent))
    if dbx is not None:
        fields.append(Field.text(3, dbx))
    fields.append(Field.number(7, count))
    return fields


def folders_file(patch=None, first_fields=folder_fields):
    """Folders.dbx: the folder records first, then a two-level index (a first child, an entry of
    value 0). patch(file, record offsets) may damage it; first_fields gives the first folder's
    fields."""
    dbx = DbxFile()
    offsets = [dbx.record((first_fields if i == 0 else folder_fields)(f)) for i, f in enumerate(FOLDERS)]
    half = len(offsets) // 2
    leaf = Node([(v, None) for v in offsets[:half]])
    tail = Node([(v, None) for v in offsets[half + 1:]])
    root = Node([(offsets[half], None), (0, None), (0, tail)], first=leaf)
    dbx.set_folder_index(dbx.index(root), len(offsets))
    if patch:
        patch(dbx, offsets)
    return dbx.bytes()


def message_text(n, subject):
    body = ''.join('Line %d of message %d, caf\xe9 \xa3 \u20ac.\r\n' % (i, n) for i in range(1 + n % 4))
    return ('From: sender%d@example.org\r\nTo: zelvo@example.org\r\nSubject: %s\r\n\r\n' % (n, subject) +
            body).encode('cp1252')


class Message:
    """A message record: fields 2, 8, 13 and 26 and its text. field8_direct puts three bytes
    directly into the table; text_direct writes field 4 as a direct offset."""

    def __init__(self, n, subject, text=None, blocks=(), field8_direct=None, text_direct=False, no_26=False,
                 extra=()):
        self.extra = list(extra)
        self.n = n
        self.subject = subject
        self.text = text if text is not None else message_text(n, subject)
        self.blocks = blocks
        self.field8_direct = field8_direct
        self.text_direct = text_direct
        self.no_26 = no_26

    def fields(self, text_offset):
        fields = [Field(0, direct=self.n), Field.text(2, self.subject)]
        fields.append(Field(4, direct=text_offset) if self.text_direct else Field.number(4, text_offset))
        if self.field8_direct is not None:
            fields.append(Field(8, direct=self.field8_direct))
        else:
            fields.append(Field.text(8, 'sender%d@example.org' % self.n))
        fields.append(Field.text(13, '<id%d@example.org>' % self.n))
        if not self.no_26:
            fields.append(Field.text(26, 'account %d' % (self.n % 3)))
        return fields + self.extra

    def field_bytes(self, index):
        for field in self.fields(0):
            if field.index == index:
                return bytes(u32(field.direct))[:3] if field.direct is not None else field.data
        return b''


def message_file(messages, shape, deleted=(), patch=None):
    """A message file laid out index first, then the records, then the texts, so that a cut can hit
    each. shape(list of record offsets) gives the index root; deleted messages get records and
    texts but no place in the index. patch(file, info) may damage it."""
    dbx = DbxFile()
    everything = list(messages) + list(deleted)
    placeholder = shape(list(range(1, len(messages) + 1)))
    dbx.place_nodes(placeholder)
    records = [dbx.record(m.fields(0)) for m in everything]
    # The deleted messages' texts come first, so that the file ends with an indexed message's text.
    order = list(range(len(messages), len(everything))) + list(range(len(messages)))
    texts = [0] * len(everything)
    for i in order:
        texts[i] = dbx.text_blocks(everything[i].text, everything[i].blocks)
    for m, record, text in zip(everything, records, texts):
        dbx.record(m.fields(text), offset=record)
    root = shape(records[:len(messages)])
    _copy_offsets(placeholder, root)
    dbx.write_nodes(root, 0)
    dbx.set_message_index(root.offset, len(messages))
    if patch:
        patch(dbx, {'records': records, 'texts': texts, 'root': root})
    return dbx.bytes()


def _copy_offsets(source, target):
    target.offset = source.offset
    if target.first:
        _copy_offsets(source.first, target.first)
    for (_, a), (_, b) in zip(source.entries, target.entries):
        if b:
            _copy_offsets(a, b)


def flat_shape(values):
    return Node([(v, None) for v in values])


def inbox_shape(values):
    """Three levels: a first child, entries with children (one naming the root's parent rule
    'grand'), entries of value 0."""
    a, b, c, d, e, f, g, h = values
    deep = Node([(d, None), (0, None)])
    first = Node([(a, None), (b, None)])
    middle = Node([(c, deep), (e, None)], entry_parent='grand')
    last = Node([(0, None), (g, None), (h, None)])
    return Node([(0, middle), (f, last)], first=first)


INBOX = [
    Message(1, 'Welcome', blocks=(40,)),
    Message(2, 'Split text', text=b'a\r\nb', blocks=(2,)),
    Message(3, 'Direct field eight', field8_direct=0x636261),
    Message(4, 'Direct text offset', text_direct=True, blocks=(10, 10, 10)),
    Message(5, 'No field 26', no_26=True),
    Message(6, 'Report \xe9t\xe9', blocks=(1,), extra=[Field(16, b'\x34\x12')]),
    Message(7, 'Seventh', blocks=(100,)),
    Message(8, 'Last one', text_direct=True),
]
DELETED = [Message(90, 'DELETED message', blocks=(5,)), Message(91, 'DELETED too')]
SMALL = [Message(1, 'Small', text=b'a\r\nb', blocks=(2,)), Message(2, 'Two', blocks=(8,))]


def small_shape(values):
    return Node([(values[1], None)], first=Node([(values[0], None), (0, None)]))


def inbox_file(patch=None):
    return message_file(INBOX, inbox_shape, DELETED, patch)


def store_file(name):
    """The message file of a folder of the test stores: a few messages of its own."""
    count = sum(ord(c) for c in name) % 3 + 1
    messages = [Message(10 * count + i, '%s %d' % (name, i), blocks=(30,)) for i in range(count)]
    return message_file(messages, flat_shape)


def manifest(messages):
    """One line per expected field and text: index, field (or 'text'), bytes in hex."""
    lines = []
    for i, m in enumerate(messages):
        for index in (2, 8, 13, 26):
            lines.append('%d %d %s' % (i, index, m.field_bytes(index).hex() or '-'))
        lines.append('%d text %s' % (i, m.text.hex()))
    return '\n'.join(lines) + '\n'


def many_file():
    """A root node of 51 entries, the most a node holds."""
    return message_file([Message(100 + i, 'Many %d' % i) for i in range(51)], flat_shape)


def damaged_files():
    """name -> bytes of each damaged variant."""
    inbox = inbox_file()
    files = {}
    inbox_patched = inbox_file

    def node_offset(info):
        return info['root'].offset

    files['cut-header.dbx'] = inbox[:5000]
    probe = {}
    inbox_file(lambda dbx, info: probe.update(info))
    root = probe['root'].offset
    files['cut-node.dbx'] = inbox[:root + 300]
    first_record = probe['records'][0]
    files['cut-record.dbx'] = inbox[:first_record + 20]
    files['cut-text.dbx'] = inbox[:len(inbox) - 5]
    files['entries-52.dbx'] = inbox_patched(lambda dbx, info: dbx.data.__setitem__(node_offset(info) + 0x11, 52))
    files['entries-51.dbx'] = many_file()

    def self_child(dbx, info):
        # The root's second entry gets the root itself as its child.
        base = node_offset(info) + 0x18 + 12
        dbx.put(base + 4, u32(node_offset(info)) + u32(1))
    files['child-is-itself.dbx'] = inbox_patched(self_child)

    def ancestor_child(dbx, info):
        # The deepest node's second entry points back at the middle node above it.
        middle = info['root'].entries[0][1]
        deep = middle.entries[0][1]
        dbx.put(deep.offset + 0x18 + 12 + 4, u32(middle.offset) + u32(1))
    files['child-is-ancestor.dbx'] = inbox_patched(ancestor_child)

    def looping_text(dbx, info):
        # The last block of message 4 (three blocks and the rest) leads back to its first.
        first = info['texts'][3]
        offset = first
        while True:
            following = int.from_bytes(dbx.data[offset + 12:offset + 16], 'little')
            if following == 0:
                break
            offset = following
        dbx.put_u32(offset + 12, first)
    files['looping-text.dbx'] = inbox_patched(looping_text)

    def huge_block(dbx, info):
        dbx.put_u32(info['texts'][0] + 8, 0xFFFFFFF0)
    files['text-past-file.dbx'] = inbox_patched(huge_block)

    def body_past(dbx, info):
        dbx.put_u32(info['records'][2] + 4, 0x7FFFFFF0)
    files['body-past-file.dbx'] = inbox_patched(body_past)

    def field_past(dbx, info):
        # The first table entry of the second record: field 2, indirect, far beyond the body.
        dbx.put_u32(info['records'][1] + 12 + 4, 2 | (0x7FFF << 8))
    files['field-offset-past-record.dbx'] = inbox_patched(field_past)

    def count_past(dbx, info):
        dbx.put_u32(0xC4, 0x7FFFFFFF)
    files['count-past-file.dbx'] = inbox_patched(count_past)

    def descending(dbx, info):
        # Message 1's fields 2 and 4 (both indirect, in table order) swap their data offsets.
        record = info['records'][0]
        second = int.from_bytes(dbx.data[record + 16:record + 20], 'little')
        third = int.from_bytes(dbx.data[record + 20:record + 24], 'little')
        dbx.put_u32(record + 12 + 4, (second & 0x7F) | (third & 0xFFFFFF00))
        dbx.put_u32(record + 12 + 8, (third & 0x7F) | (second & 0xFFFFFF00))
    files['descending-fields.dbx'] = inbox_patched(descending)

    def third_marker(dbx, offsets):
        dbx.put_u32(offsets[2], offsets[2] + 4)
    files['Folders-third-marker.dbx'] = folders_file(patch=third_marker)

    def name_without_nul(folder):
        # The name comes last, so that its field runs to the body's end, and without its NUL.
        index, _, name, _, count = folder
        return [Field(0, direct=index), Field.number(7, count), Field(2, name.encode('cp1252'))]
    files['Folders-text-without-nul.dbx'] = folders_file(first_fields=name_without_nul)
    return files


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)

    write('Folders.dbx', folders_file())
    write('Inbox.dbx', inbox_file())
    write('Small.dbx', message_file(SMALL, small_shape))
    write('Inbox.txt', manifest(INBOX).encode())
    write('Small.txt', manifest(SMALL).encode())
    write('Folders.txt', ''.join('%d %s %s\n' % (d, n.encode('cp1252').hex(), k.encode('cp1252').hex() or '-')
                                 for d, n, k in FOLDER_TREE).encode())
    for name, data in damaged_files().items():
        write(name, data)


if __name__ == '__main__':
    main()
