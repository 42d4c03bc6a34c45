// CShellLinkInfo: the settings of one shortcut file, as CShellLink and CUrlShellLink write them.
// Stored: target, arguments, description, hot key (WORD), icon path, show command (one byte),
// working folder, link name. The item id list and the icon index are not stored.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

#include <shtypes.h>

class CShellLinkInfo : public CObject
{
    DECLARE_SERIAL(CShellLinkInfo)
public:
    CShellLinkInfo();
    CShellLinkInfo(const CShellLinkInfo& other);
    CShellLinkInfo& operator=(const CShellLinkInfo& other);
    ~CShellLinkInfo() override;

    // Loading replaces every stored field and drops the item id list and the icon index.
    void Serialize(CArchive& ar) override;

    // Used instead of the target when set. The record takes the list over and frees it with the
    // shell's allocator; NULL removes it.
    void SetItemIdList(LPITEMIDLIST pidl);
    LPCITEMIDLIST GetItemIdList() const { return m_pidl; }

    CString m_strTarget;        // a path, or the URL of an Internet shortcut
    CString m_strArguments;
    CString m_strDescription;
    WORD m_wHotKey;             // virtual key in the low byte, modifiers in the high byte
    CString m_strIconPath;
    int m_nIconIndex;
    int m_nShowCmd;
    CString m_strWorkingDir;
    CString m_strLinkName;      // kept with the record; not written into the shortcut

private:
    LPITEMIDLIST m_pidl;
};
