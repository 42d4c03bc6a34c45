"""Folder list files (.zex) for the folder list tests, written from the archive stream's rules on
their own (engine/tests/fixtures/archive_stream.py), not by the code under test.

good.zex holds three folders, two of them in one bucket of the map's 17, in the walk order a map
filled with them gives; good-folders.txt names them in that order, one a line, with their fields
"folder|reserved|path|filter|filter2|mode|checked". The other files are good.zex damaged one way
each: a record of another class or schema, a byte after the list, a record named twice (a
back-reference), a null record, a class tag where a record stands, a folder twice; empty.zex is
a list of no folders."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'engine', 'tests',
                                'fixtures'))
from archive_stream import Stream, hash_key, map_walk_order, wildcard_folder_body, write_fixture_files  # noqa: E402


def colliding_pair():
    """Two folder texts of one bucket."""
    seen = {}
    for i in range(1000):
        name = "C:\\Documents\\Project %d" % i
        bucket = hash_key(name) % 17
        if bucket in seen:
            return seen[bucket], name
        seen[bucket] = name
    raise SystemExit("no two names share a bucket")


FIRST, SECOND = colliding_pair()
RECORDS = [
    (FIRST, 0, "", "*.doc;*.xls", "", 0, 1),
    ("<All folders>", 0, "", "*.*", "~*.tmp", 1, 1),
    (SECOND, 7, "kept", "*.*", "*.bak;*.old", 1, 0),
]


def folder_list(walk, damage=None, schema=0, class_name="CWildCardFolder"):
    """The list; damage(s, index, entry) may write the record's place itself and return True."""
    s = Stream()
    s.count(len(walk))
    for index, (key, entry) in enumerate(walk):
        s.string(key)
        if damage is None or not damage(s, index, entry):
            s.object(class_name, wildcard_folder_body(entry), schema)
    return bytes(s.data)


def main():
    out = sys.argv[1]
    walk = map_walk_order([(entry[0], entry) for entry in RECORDS])
    buckets = [hash_key(key) % 17 for key, _ in walk]
    assert buckets.count(hash_key(FIRST) % 17) == 2
    good = folder_list(walk)

    def back_reference(s, index, entry):
        if index != 2:
            return False
        s.u16(2)          # the first record's number (its class is number 1)
        return True

    def null_record(s, index, entry):
        if index != 1:
            return False
        s.u16(0)
        return True

    def class_tag(s, index, entry):
        if index != 1:
            return False
        s.u16(1)          # names the class, not a record
        return True

    duplicate = [walk[0], walk[1], walk[0]]
    files = {
        "good.zex": good,
        "empty.zex": folder_list([]),
        "wrong-class.zex": folder_list(walk, class_name="CWildCardFolderX"),
        "wrong-schema.zex": folder_list(walk, schema=1),
        "trailing-byte.zex": good + b"\0",
        "back-reference.zex": folder_list(walk, back_reference),
        "null-record.zex": folder_list(walk, null_record),
        "class-tag.zex": folder_list(walk, class_tag),
        "folder-twice.zex": folder_list(duplicate),
        "good-folders.txt": "".join("%s|%d|%s|%s|%s|%d|%d\n" % ((key,) + entry[1:]) for key, entry in walk)
        .encode("cp1252"),
    }
    write_fixture_files(out, files)


if __name__ == "__main__":
    main()
