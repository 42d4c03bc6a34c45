"""Writes Outlook Express .dbx files from the format's tables alone: the 9404-byte header, index
nodes of 636 bytes (a 24-byte header and 51 entries of 12 bytes), indexed records (a 12-byte header,
a field table and its data) and message text blocks (a 16-byte header and the text), all
little-endian, every object carrying its own file offset as its marker.

A file is built up object by object; the damaged variants of the tests patch its bytes afterwards.
"""
import struct

HEADER_SIZE = 0x24BC
NODE_SIZE = 0x27C
MAX_ENTRIES = 51


def u32(value):
    return struct.pack('<I', value & 0xFFFFFFFF)


class Field:
    """One field of a record: direct (three bytes inside the table entry, given as a number) or
    indirect (bytes in the record's data area)."""

    def __init__(self, index, data=None, direct=None):
        self.index = index
        self.data = data
        self.direct = direct

    @staticmethod
    def text(index, value):
        return Field(index, value.encode('cp1252') + b'\0')

    @staticmethod
    def number(index, value):
        return Field(index, u32(value))


class Node:
    """An index node: an optional first child, then entries (value, child or None). parent_of_entry
    'node' makes an entry's child name this node as its parent, 'grand' this node's own parent."""

    def __init__(self, entries, first=None, entry_parent='node'):
        self.first = first
        self.entries = entries
        self.entry_parent = entry_parent
        self.offset = 0

    def count(self):
        total = self.first.count() if self.first else 0
        for value, child in self.entries:
            total += (1 if value else 0) + (child.count() if child else 0)
        return total

    def values(self):
        out = self.first.values() if self.first else []
        for value, child in self.entries:
            if value:
                out.append(value)
            if child:
                out += child.values()
        return out


class DbxFile:
    def __init__(self):
        self.data = bytearray(HEADER_SIZE)

    def alloc(self, size):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        self.data += bytes(size)
        return offset

    def put(self, offset, raw):
        self.data[offset:offset + len(raw)] = raw

    def put_u32(self, offset, value):
        self.put(offset, u32(value))

    def record(self, fields, offset=None):
        """An indexed record; its indirect fields' data follow one another in table order."""
        table = b''
        area = b''
        for field in fields:
            if field.direct is not None:
                table += bytes([field.index | 0x80]) + struct.pack('<I', field.direct)[:3]
            else:
                table += u32(field.index | (len(area) << 8))
                area += field.data
        body = table + area
        if offset is None:
            offset = self.alloc(12 + len(body))
        self.put(offset, u32(offset) + u32(len(body)) + b'\x01\x00' + bytes([len(fields), 0]) + body)
        return offset

    def text_blocks(self, text, sizes):
        """The text split into blocks of the given sizes (the last takes the rest); the offset of the
        first block."""
        pieces = []
        rest = text
        for size in sizes:
            pieces.append(rest[:size])
            rest = rest[size:]
        pieces.append(rest)
        pieces = [p for p in pieces if p]
        offsets = [self.alloc(16 + len(p)) for p in pieces]
        for i, (offset, piece) in enumerate(zip(offsets, pieces)):
            following = offsets[i + 1] if i + 1 < len(offsets) else 0
            self.put(offset, u32(offset) + u32(0) + u32(len(piece)) + u32(following) + piece)
        return offsets[0]

    def index(self, root):
        """Places and writes the nodes of the tree below root; the root's offset."""
        self.place_nodes(root)
        self.write_nodes(root, 0)
        return root.offset

    def place_nodes(self, node):
        node.offset = self.alloc(NODE_SIZE)
        if node.first:
            self.place_nodes(node.first)
        for _, child in node.entries:
            if child:
                self.place_nodes(child)

    def write_nodes(self, node, parent):
        raw = bytearray(NODE_SIZE)
        raw[0:4] = u32(node.offset)
        raw[8:12] = u32(node.first.offset if node.first else 0)
        raw[12:16] = u32(parent)
        raw[0x11] = len(node.entries)
        raw[0x14:0x18] = u32(node.first.count() if node.first else 0)
        for i, (value, child) in enumerate(node.entries):
            base = 0x18 + 12 * i
            raw[base:base + 12] = u32(value) + u32(child.offset if child else 0) + u32(child.count() if child else 0)
        self.put(node.offset, bytes(raw))
        if node.first:
            self.write_nodes(node.first, node.offset)
        for _, child in node.entries:
            if child:
                self.write_nodes(child, node.offset if node.entry_parent == 'node' else parent)

    def set_message_index(self, root, count):
        self.put_u32(0xC4, count)
        self.put_u32(0xE4, root)

    def set_folder_index(self, root, count):
        self.put_u32(0xCC, count)
        self.put_u32(0xEC, root)

    def bytes(self):
        return bytes(self.data)
