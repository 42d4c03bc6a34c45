"""The restored-programs record of the restored programs dialog's tests, written with the engine's
archive stream rules (engine/tests/fixtures): restored.dat with three programs restored into the
folder given (as the test program sees it):

  Zelvo Restored Tool    listed; its folder ROOT\\Tool with Tool.exe, a settings key
                         HKCU\\Software\\Zelvo Test\\RestoredTool and a value of ROOT\\tools.ini
  Zelvo Second Tool      listed; its folder ROOT\\Second, no file there (no icon)
  Zelvo Hidden Tool      never listed (its list flag is clear)

and restored-cut.dat, the same record cut short.

    make-restored-fixtures.py OUTDIR ROOT
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINE_FIXTURES = os.path.join(HERE, '..', '..', '..', 'engine', 'tests', 'fixtures')
sys.path.insert(0, ENGINE_FIXTURES)
from archive_stream import load_engine_fixtures, write_fixture_files  # noqa: E402

engine_fixtures = load_engine_fixtures()


def program(name, folder, listed, registry=(), ini=()):
    return {
        'texts1': [name, '', '', 'ALL', 'ALL', '', '', 'Tools', 'Small', ''],
        'pathmustexist': 0, 'uninstall': 1 if listed else 0,
        'texts2': ['', '', '', '', '', 'Tool.exe'],
        'type': -1, 'key': '', 'sub': 1, 'enable': 1, 'value': '',
        'folder': folder, 'mainfile': folder + '\\Tool.exe',
        'registry': list(registry), 'files': [], 'ini': list(ini), 'links': [], 'folders': [],
    }


def main():
    out, root = sys.argv[1], sys.argv[2].replace('/', '\\')
    programs = [
        program('Zelvo Restored Tool', root + '\\Tool', True,
                registry=[{'key': 'HKEY_CURRENT_USER\\Software\\Zelvo Test\\RestoredTool', 'sub': 1, 'values': []}],
                ini=[{'file': root + '\\tools.ini', 'section': 'Tool', 'value': 'on', 'name': 'Enabled'}]),
        program('Zelvo Second Tool', root + '\\Second', True),
        program('Zelvo Hidden Tool', root + '\\Hidden', False),
    ]
    record = bytes(engine_fixtures.array_file('CDataApplicationObject', programs, engine_fixtures.write_definition))
    write_fixture_files(out, {'restored-cut.dat': record[:len(record) - 30], 'restored.dat': record})


if __name__ == '__main__':
    main()
