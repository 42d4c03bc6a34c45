// CShellSelectionItem: one ticked folder of the shell folder tree as a selection file keeps it:
// its path and absolute id list, its check state (2, 3 or 4 when collected; 1 to 4 accepted),
// whether its sub-folders were never listed, whether all of its files were ticked ("whole") and
// otherwise the paths and id lists of the ticked ones. It owns its id lists.
//
// Stored form (schema 0): "V1", state, children not listed, whole folder (32-bit each), the names
// (count, strings), the path, the id list, a 32-bit count of id lists and the id lists (CPidl).
// A record whose first string is not "V1" is of the older form: that string is the path, the
// three numbers and the names follow, and nothing else.
#pragma once

#include "controls/Pidl.h"
#include "foundation/OwnedObArray.h"
#include "mfc/StringArray.h"

class CShellSelectionItem : public CObject
{
    DECLARE_SERIAL(CShellSelectionItem)
public:
    CShellSelectionItem() = default;
    CShellSelectionItem(LPCSTR pszPath, DWORD nCheckState);

    void Serialize(CArchive& ar) override;
    // Takes a copy of the list as one of the ticked files'.
    void AddCheckedFile(LPCSTR pszPath, LPCITEMIDLIST pidl);
    void ClearCheckedFiles();
    BOOL IsWholeFolder() const { return m_nWholeFolder != 0; }
    BOOL AreChildrenNotListed() const { return m_nChildrenNotListed != 0; }

    CString m_strPath;
    DWORD m_nCheckState = 0;
    DWORD m_nChildrenNotListed = 0;
    DWORD m_nWholeFolder = 0;
    CStringArray m_checkedNames;
    CPidl m_pidl;
    COwnedObArray m_checkedPidls;   // of CPidl, one per name
};
