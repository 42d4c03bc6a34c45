"""What the mail programs leave on a machine, for the mail items' tests: Eudora (its program key,
deudora.ini and data folder), three Outlook Express identities and one of version 4 only, and two
MSN users; and what installing them leaves on a clean machine. Files go into folders of OUTDIR,
registry data into .reg files in which the tests put their own folders for @ROOT@.

    mailsetup.py OUTDIR

  source\\Eudora\\deudora.ini     program folder (DataFolder = @ROOT@\\EudoraData)
  source\\EudoraData\\...         data files, mailboxes in nested .fol folders, a plain subfolder
  source\\OE\\Main\\...           the main identity's store (Folders.dbx and message files)
  profile\\...                   the store of the identity rooted at %USERPROFILE%\\zelvo-mail-store
  msn\\...                       the MSN store folder (local application data\\Microsoft\\MSN\\db)
  source.reg                    every key of the source machine
  target\\Eudora\\deudora.ini     the clean machine's program folder (DataFolder = @ROOT@\\EudoraMail)
  target.reg                    the clean machine's Eudora key and one empty identity
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dbxsamples import folders_file, inbox_file, store_file  # noqa: E402

MAIN = '{5A1D0001-0000-4000-8000-00000000A001}'
NO_STORE = '{5A1D0002-0000-4000-8000-00000000A002}'
WORK = '{5A1D0003-0000-4000-8000-00000000A003}'
OLD = '{5A1D0004-0000-4000-8000-00000000A004}'
TARGET = '{7A2D0001-0000-4000-8000-00000000B001}'
MSN_USERS = [('alice@example.org', '{6B1C0001-0000-4000-8000-00000000C001}'),
             ('bob.smith@example.net', '{6B1C0002-0000-4000-8000-00000000C002}')]


def data(label, size=300):
    """Bytes of a file that tell where they came from: text lines, then every byte value."""
    text = ''.join('%s line %d\r\n' % (label, i) for i in range(size // 24 + 1)).encode('cp1252')
    return text + bytes(range(256))[: size % 256]


EUDORA = {
    'in.mbx': data('in', 900),
    'out.mbx': data('out', 500),
    'Trash.MBX': data('trash', 200),
    'Spesen \u20ac.mbx': data('spesen', 260),
    'in.toc': data('in toc', 100),
    'nndbase.txt': data('nicknames', 120),
    'nndbase.toc': data('nicknames toc', 40),
    'eudora.ini': b'[Settings]\r\nRealName=Zelvo Tester\r\nReturnAddress=zelvo@example.org\r\n',
    'signatur.pce': data('signature', 60),
    'Sigs\\Standard.txt': b'Regards,\r\nZelvo\r\n',
    'Sigs\\Alternate.txt': b'-- \r\nZ.\r\n',
    'Nickname\\Friends.txt': data('friends', 80),
    'filters.pce': data('filters', 70),
    'Filters\\Junk.pcf': data('junk', 90),
    'attach\\photo.jpg': bytes(range(256)) * 3,
    'usuggest.tlx': data('suggest', 50),
    'uchange.tlx': data('change', 50),
    'lmos.dat': data('lmos', 64),
    'rcpdbase.txt': data('recipients', 64),
    'plugins\\esp.dll': bytes(range(255, -1, -1)) * 2,
    'plugins\\Data\\esp.cfg': b'[esp]\r\nOn=1\r\n',
    'Embedded\\logo.gif': b'GIF89a' + bytes(range(100)),
    'History.lst': data('history', 30),
    'Work.fol\\Clients.mbx': data('clients', 400),
    'Work.fol\\notes.txt': b'not a mailbox\r\n',
    'Work.fol\\Old.fol\\2004.mbx': data('2004', 350),
    'Plain\\hidden.mbx': data('plain folder', 50),
}
EUDORA_INI = '[Settings]\r\nDataFolder=@ROOT@\\%s\r\nUseAppData=0\r\n'

# The message files of the folders Folders.dbx names; Archive 2004 has no file, Orphan's folder
# names no parent there is.
STORE_FILES = ['Sent Items.dbx', 'Projects.dbx', 'Drafts.dbx', 'Orphan.dbx']

MSN_FILES = {
    'alice-example-org.sdf': data('alice store', 700),
    'ALICE-example-org-2.sdf': data('alice second store', 300),
    'bob-smith-example-net.sdf': data('bob store', 500),
    'contacts.wab': data('address book', 220),
    'readme.txt': b'not a store\r\n',
}


def identity(guid, name, versions, store=None, settings=True):
    lines = ['[HKEY_CURRENT_USER\\Identities\\%s]' % guid, '"Username"="%s"' % name, '"User ID"="%s"' % guid]
    base = 'HKEY_CURRENT_USER\\Identities\\%s\\Software\\Microsoft\\Outlook Express' % guid
    for version in versions:
        lines.append('[%s\\%s]' % (base, version))
        if store is not None and version == '5.0':
            lines.append('"Store Root"="%s"' % store.replace('\\', '\\\\'))
    if settings:
        lines += ['[%s\\5.0\\Rules\\Mail\\000]' % base, '"Name"="Rule of %s"' % name,
                  '"Criteria"=hex:01,02,03,04,%02x' % (len(name) & 0xFF),
                  '[%s\\5.0\\Block Senders\\Mail\\Criteria\\0]' % base, '"Sender"="spam@%s.example"' % name.split()[0].lower(),
                  '[%s\\5.0\\Mail]' % base, '"Check Mail On Startup"=dword:00000001', '"Owner"="%s"' % name,
                  '[%s\\5.0\\signatures\\00000000]' % base, '"name"="Signature of %s"' % name,
                  '"text"="Best,\\\\n%s"' % name,
                  '[HKEY_CURRENT_USER\\Identities\\%s\\Software\\Microsoft\\Internet Account Manager]' % guid,
                  '"Default Mail Account"="00000001"',
                  '[HKEY_CURRENT_USER\\Identities\\%s\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001]' % guid,
                  '"Account Name"="Mail of %s"' % name, '"POP3 Server"="pop.%s.example"' % name.split()[0].lower()]
    return lines


def msn_user(user, guid, n):
    key = 'HKEY_CURRENT_USER\\Software\\Microsoft\\MSN6\\Users\\%s' % user
    return ['[%s]' % key, '"GUID"="%s"' % guid,
            '[%s\\MSMail\\Software\\Microsoft\\MSMail\\1.0]' % key, '"Store Root"="C:\\\\old\\\\msn\\\\%d"' % n,
            '"Signature"="sent by %s"' % user, '"Poll"=dword:%08x' % (30 + n),
            '[%s\\MSMail\\Software\\Microsoft\\MSMail\\Accounts\\%s]' % (key, user), '"Owner"="%s"' % user,
            '"Server"="mail%d.example"' % n]


def source_reg():
    lines = ['REGEDIT4', '',
             '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe]',
             '@="@ROOT@\\\\Eudora\\\\Eudora.exe"', '"Path"="@ROOT@\\\\Eudora"',
             '[HKEY_CURRENT_USER\\Identities]', '"Default User ID"="%s"' % MAIN,
             '[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000007]',
             '"Account Name"="Shared mail"', '"SMTP Server"="smtp.shared.example"']
    lines += identity(MAIN, 'Main Identity', ['4.0', '5.0'], '@ROOT@\\OE\\Main')
    lines += identity(NO_STORE, 'No Store', ['4.0', '5.0'], None, settings=False)
    lines += identity(WORK, 'Work', ['4.0', '5.0'], '%USERPROFILE%\\zelvo-mail-store')
    lines += identity(OLD, 'Old', ['4.0'], None, settings=False)
    for n, (user, guid) in enumerate(MSN_USERS):
        lines += msn_user(user, guid, n + 1)
    return lines


def target_reg():
    return ['REGEDIT4', '',
            '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe]',
            '@="@ROOT@\\\\Eudora\\\\Eudora.exe"', '"Path"="@ROOT@\\\\Eudora"',
            '[HKEY_CURRENT_USER\\Identities]', '"Default User ID"="%s"' % TARGET,
            '[HKEY_CURRENT_USER\\Identities\\%s]' % TARGET, '"Username"="Main Identity"', '"User ID"="%s"' % TARGET,
            '[HKEY_CURRENT_USER\\Identities\\%s\\Software\\Microsoft\\Outlook Express\\5.0]' % TARGET,
            '"Store Root"="@ROOT@\\\\OE\\\\Target"']


def main():
    out = sys.argv[1]

    def write(relative, content):
        path = os.path.join(out, *relative.split('\\'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(content)

    for name, content in EUDORA.items():
        write('source\\EudoraData\\' + name, content)
    write('source\\Eudora\\deudora.ini', (EUDORA_INI % 'EudoraData').encode())
    write('target\\Eudora\\deudora.ini', (EUDORA_INI % 'EudoraMail').encode())
    for store, suffix in (('source\\OE\\Main', ''), ('profile', ' of work')):
        write(store + '\\Folders.dbx', folders_file())
        write(store + '\\Inbox.dbx', inbox_file() if not suffix else store_file('Inbox' + suffix))
        for name in STORE_FILES:
            write(store + '\\' + name, store_file(name + suffix))
    for name, content in MSN_FILES.items():
        write('msn\\' + name, content)
    write('source.reg', ('\r\n'.join(source_reg()) + '\r\n').encode('cp1252'))
    write('target.reg', ('\r\n'.join(target_reg()) + '\r\n').encode('cp1252'))
    write('stamp', b'')


if __name__ == '__main__':
    main()
