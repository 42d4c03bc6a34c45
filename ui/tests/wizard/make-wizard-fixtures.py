#!/usr/bin/env python3
"""The wizard pages' test files, written with the engine's archive stream rules into the folder
given (fixtures\\wizard\\ beside the test program).

MainTree.xsel: the main items tree's stored ticks as the data selection page finds them in a
job's folder: Registry, Favorites, Windows Settings, Desktop and the second Outlook Express
identity ("Work") ticked, every other entry unticked. The records are named by the entries' texts,
read from the resource files as the selection check reads them."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'engine', 'tests', 'fixtures'))
from archive_stream import Stream, load_script, write_fixture_files  # noqa: E402

check_selection = load_script(os.path.join(ROOT, 'items', 'tests', 'check-selection.py'), 'check_selection')

UNCHECKED, CHECKED = 1, 2
# The identities the tests' identity list reports.
IDENTITIES = ['Main Identity', 'Work']
# The categories below the root, Outlook to Fonts (My Files and the programs stand locked), and
# the ones ticked: Registry, Favorites, Windows Settings, Desktop.
CATEGORIES = check_selection.TREE_TEXTS[1:11]
TICKED = {397, 121, 414, 265}


def main_tree(text):
    records = [(text[number], CHECKED if number in TICKED else UNCHECKED) for number in CATEGORIES]
    records += [(IDENTITIES[0], UNCHECKED), (IDENTITIES[1], CHECKED)]
    s = Stream()

    def record(s, item):
        s.string(item[0])
        s.i32(item[1])
    s.object_array('CCheckStateString', records, record)
    return bytes(s.data)


if __name__ == '__main__':
    write_fixture_files(sys.argv[1], {'MainTree.xsel': main_tree(check_selection.strings())})
