// CBackupTreeItem: one checked category of the selection tree, as treeobj.zdat stores it.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CBackupTreeItem : public CObject
{
    DECLARE_SERIAL(CBackupTreeItem)
public:
    CBackupTreeItem() = default;
    CBackupTreeItem(LPCSTR pszName, LPCSTR pszText, DWORD nCode);

    // Stream order: name, text, code.
    void Serialize(CArchive& ar) override;

    CString m_strName;   // data-file name of the category
    CString m_strText;   // display text; only an Outlook Express identity has one
    DWORD m_nCode = 0;   // category code of the selection
};
