#!/usr/bin/env python3
"""The wizard pages' test files, written with the engine's archive stream rules into the folder
given (fixtures\\wizard\\ beside the test program).

MainTree.xsel: the main items tree's stored ticks as the data selection page finds them in a
job's folder: Registry, Favorites, Windows Settings, Desktop and the second Outlook Express
identity ("Work") ticked, every other entry unticked. The records are named by the entries' texts,
read from the resource files."""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'engine', 'tests', 'fixtures'))
from archive_stream import Stream, write_fixture_files  # noqa: E402

UNCHECKED, CHECKED = 1, 2
# The identities the tests' identity list reports.
IDENTITIES = ['Main Identity', 'Work']


def strings():
    """Resource string texts by their id names, read from the resource files."""
    ids = {}
    with open(os.path.join(ROOT, 'resources', 'ResourceIds.h'), encoding='cp1252') as f:
        for line in f:
            m = re.match(r'#define\s+(\w+)\s+(\d+)\s*$', line)
            if m:
                ids[m.group(1)] = int(m.group(2))
    by_number = {}
    folder = os.path.join(ROOT, 'resources')
    for name in sorted(os.listdir(folder)):
        if name.endswith('.rc'):
            with open(os.path.join(folder, name), encoding='cp1252') as f:
                for line in f:
                    m = re.match(r'\s*(\w+)\s*,?\s*"((?:[^"]|"")*)"\s*$', line)
                    if m and m.group(1) in ids:
                        by_number.setdefault(ids[m.group(1)], m.group(2).replace('""', '"'))
    return {name: by_number[number] for name, number in ids.items() if number in by_number}


def main_tree(text):
    ticked = {'IDS_CATEGORY_REGISTRY', 'IDS_CATEGORY_FAVORITES', 'IDS_CATEGORY_WIN_SETTINGS', 'IDS_CATEGORY_DESKTOP'}
    records = []
    for name in ['IDS_CATEGORY_OUTLOOK', 'IDS_CATEGORY_MSN', 'IDS_CATEGORY_EUDORA', 'IDS_CATEGORY_REGISTRY',
                 'IDS_CATEGORY_FAVORITES', 'IDS_CATEGORY_IE_SETTINGS', 'IDS_CATEGORY_WIN_SETTINGS',
                 'IDS_CATEGORY_DESKTOP', 'IDS_CATEGORY_WAB', 'IDS_CATEGORY_FONTS']:
        records.append((text[name], CHECKED if name in ticked else UNCHECKED))
    records += [(IDENTITIES[0], UNCHECKED), (IDENTITIES[1], CHECKED)]
    s = Stream()

    def record(s, item):
        s.string(item[0])
        s.i32(item[1])
    s.object_array('CCheckStateString', records, record)
    return bytes(s.data)


if __name__ == '__main__':
    write_fixture_files(sys.argv[1], {'MainTree.xsel': main_tree(strings())})
