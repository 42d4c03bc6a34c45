#!/usr/bin/env python3
"""Checks what items_tests' selection run left in written-selection against files written here.

Usage: check-selection.py SELECTION_FOLDER PROGRAMS_FOLDER
The folder holds the backup (one archive), MainTree.xsel (the main items tree's state),
backup.html (the report page) and job.txt (name, description, date, time, backup path, archive
option, backup type text, media kind text; one a line, code page 1252). The run ticked Windows
Settings (the keyboard group) and My Files chose C:\\zelvo-selection-source; the manager had only
those two items.
- maindata.ini and treeobj.zdat, taken out with `unzip -p`, equal byte for byte the files written
  here from the job's values and the records the gathering must have made.
- MainTree.xsel equals the state file written here from the category table: every category's
  text (from the resource files) and its state.
- backup.html holds the head's lines in order with the job's values as text, and the gathering's
  counts and sizes equal what `unzip -l` lists.
PROGRAMS_FOLDER holds the backup of one job holding My Files (a folder of two files) and the tests'
tiny program (Programs.zbm), its MainTree.xsel and programs.xsel, job.txt (name, description, date,
time) and program.txt (the folder the program was found in): maindata.ini, treeobj.zdat,
MainTree.xsel, programs.xsel and the Programs records (myapp.zdat) equal byte for byte the files
written here from the job's values, the category table, the program's definition and that folder.
"""
import importlib.util
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'engine', 'tests', 'fixtures'))
from archive_stream import Stream  # noqa: E402

_spec = importlib.util.spec_from_file_location('program_fixtures', os.path.join(HERE, 'fixtures', 'make-program-fixtures.py'))
program_fixtures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(program_fixtures)

ENV = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
SOURCE = "C/zelvo-selection-source/"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def strings():
    """Resource string texts by number, read from the resource files."""
    ids = {}
    with open(os.path.join(ROOT, 'resources', 'ResourceIds.h'), encoding='cp1252') as f:
        for line in f:
            m = re.match(r'#define\s+(\w+)\s+(\d+)\s*$', line)
            if m:
                ids[m.group(1)] = int(m.group(2))
    texts = {}
    folder = os.path.join(ROOT, 'resources')
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.rc'):
            continue
        with open(os.path.join(folder, name), encoding='cp1252') as f:
            for line in f:
                m = re.match(r'\s*(\w+)\s*,?\s*"((?:[^"]|"")*)"\s*$', line)
                if m and m.group(1) in ids:
                    texts.setdefault(ids[m.group(1)], m.group(2).replace('""', '"'))
    return texts


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def unzip_list(path):
    """(name, size) of every entry, as `unzip -l` lists them."""
    out = subprocess.run(['unzip', '-l', path], env=ENV, stdout=subprocess.PIPE, check=True).stdout
    entries = []
    lines = out.decode('cp437').splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith('---------')) + 1
    for line in lines[start:]:
        if line.startswith('---------'):
            break
        size, _date, _time, name = line.split(None, 3)
        entries.append((name.replace('\\', '/'), int(size)))
    return entries


# The texts of the main items tree in tree order: the root, then the categories (no Outlook
# Express identities on this machine).
TREE_TEXTS = [104, 103, 454, 264, 397, 121, 413, 414, 265, 123, 170, 318, 124]


def check_header(backup, values, tree_items, states, xsel_path, text):
    """maindata.ini and treeobj.zdat of the backup and the saved tree state against files written
    here from the job's values (name, description, date, time), the records the gathering must
    have made and the state of each item of the tree."""
    name, description, date, time = values
    ini = ('[Main]\r\nProjectName=%s\r\nProjectDescription=%s\r\nProjectDate=%s\r\nProjectTime=%s\r\n\r\n'
           % (name, description, date, time)).encode('cp1252')
    got = subprocess.run(['unzip', '-p', backup, 'maindata.ini'], env=ENV, stdout=subprocess.PIPE).stdout
    if got != ini:
        fail('%s maindata.ini: %r, written here %r' % (backup, got, ini))

    tree = Stream()

    def record(s, item):
        s.string(item[0])
        s.string(item[1])
        s.u32(item[2])
    tree.object_array('CBackupTreeItem', tree_items, record)
    got = subprocess.run(['unzip', '-p', backup, 'treeobj.zdat'], env=ENV, stdout=subprocess.PIPE).stdout
    if got != bytes(tree.data):
        fail('%s treeobj.zdat: %s, written here %s' % (backup, got.hex(), bytes(tree.data).hex()))

    xsel = Stream()

    def state(s, item):
        s.string(text[item[0]])
        s.i32(item[1])
    xsel.object_array('CCheckStateString', list(zip(TREE_TEXTS, states)), state)
    with open(xsel_path, 'rb') as f:
        got = f.read()
    if got != bytes(xsel.data):
        fail('%s: %s, written here %s' % (xsel_path, got.hex(), bytes(xsel.data).hex()))
    return 3


def check_programs(folder, text):
    """The job of My Files and the program: its header files, tree state, stored program selection
    and Programs records against files written here."""
    with open(os.path.join(folder, 'program.txt'), encoding='cp1252') as f:
        install = f.read().split('\n')[0]
    with open(os.path.join(folder, 'job.txt'), encoding='cp1252') as f:
        values = f.read().split('\n')[:4]
    backup = os.path.join(folder, 'Programs.zbm')
    # Every category is locked: the job has no item of theirs; My Files and Programs are chosen on
    # their own pages. Programs names no data file in the tree records.
    checks = check_header(backup, values, [('MyFiles.zdat', '', 4)], [5] * len(TREE_TEXTS),
                          os.path.join(folder, 'MainTree.xsel'), text)
    selection = Stream()
    selection.string_list(['Tiny Program'])
    with open(os.path.join(folder, 'programs.xsel'), 'rb') as f:
        got = f.read()
    if got != bytes(selection.data):
        fail('programs.xsel: %s, written here %s' % (got.hex(), bytes(selection.data).hex()))
    # The definition as detection found it: its folder and main file on this machine.
    record = dict(program_fixtures.TINY, folder=install, mainfile=install + '\\Tiny.exe')
    records = Stream()
    records.object_array('CDataApplicationObject', [record], program_fixtures.engine_fixtures.write_definition)
    got = subprocess.run(['unzip', '-p', backup, 'myapp.zdat'], env=ENV, stdout=subprocess.PIPE).stdout
    if got != bytes(records.data):
        fail('myapp.zdat: %s, written here %s' % (got.hex(), bytes(records.data).hex()))
    return checks + 2


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, 'job.txt'), encoding='cp1252') as f:
        name, description, date, time, backup_path, archive_option, mode_text, media_text = f.read().split('\n')[:8]
    backup = os.path.join(folder, backup_path.split('\\')[-1])
    text = strings()

    # Only Windows Settings was ticked; the other categories are locked: no item of theirs.
    states = [2 if label == 414 else 5 for label in TREE_TEXTS]
    header_checks = check_header(backup, (name, description, date, time),
                                 [('winsettings.zdat', '', 55), ('MyFiles.zdat', '', 4)], states,
                                 os.path.join(folder, 'MainTree.xsel'), text)

    with open(os.path.join(folder, 'backup.html'), encoding='cp1252') as f:
        lines = [line.strip() for line in f.read().split('<br>')]
    entries = unzip_list(backup)
    mine = [size for entry, size in entries if entry.startswith(SOURCE) and not entry.endswith('/')]
    settings = [size for entry, size in entries if entry.lower().startswith('winsettings/')]
    expected = [
        (500, escape(name)), (501, date), (502, time), (503, escape(description)), (None, ''),
        (504, escape(backup_path)), (505, escape(mode_text)), (508, '%s %s' % (text[506], archive_option)),
        (402, escape(media_text)), (509, None), (513, text[512]), (514, None),
        (544, ''), (545, str(len(settings))), (546, '{:,}'.format(sum(settings))),
        (550, ''), (521, str(len(mine))), (522, '{:,}'.format(sum(mine))),
    ]
    at = 0
    for label, value in expected:
        if label in (544, 550):
            wanted = text[label]
        elif label is None:
            wanted = ''
        elif value is None:
            wanted = text[label] + ' '
        else:
            wanted = text[label] + ' ' + value
        def matches(line):
            if wanted == '':
                return line == ''
            return line.startswith(wanted) if value is None else line.endswith(wanted)
        found = next((i for i in range(at, len(lines)) if matches(lines[i])), None)
        if found is None:
            fail('backup.html: no line %r after line %d' % (wanted, at))
        else:
            at = found + 1
    if not mine or len(settings) != 1:
        fail('unzip -l: %d files of the source, %d of the settings' % (len(mine), len(settings)))
    checks = len(expected) + header_checks + check_programs(sys.argv[2], text)
    print('%d checks, %d failures' % (checks, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
