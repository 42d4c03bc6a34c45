// CRegFileRestoreHandler: what follows the extraction of a restored file of registry data: the
// import of .reg files adjusted to this machine and the few other steps some item codes need. The
// items library implements it; the backup manager hands each restored file to the installed one
// (CBackupManger::RestoreRegFile). Called on the restore worker thread.
#pragma once

#include "mfc/String.h"

class CRegFileRestoreHandler
{
public:
    virtual ~CRegFileRestoreHandler() = default;

    // A new restore begins: whatever an earlier restore left pending is forgotten.
    virtual void BeginRestore() = 0;
    // The work of the item code for the restored file. The source and target texts are the
    // identities, users or path roots the data came from and goes to. FALSE when an import the
    // code asks for did not go in (logged and reported): the file is then not restored, and the
    // restore goes on with its next file.
    virtual BOOL RestoreRegFile(LPCSTR pszPath, int nCode, LPCSTR pszSource, LPCSTR pszTarget) = 0;
};
