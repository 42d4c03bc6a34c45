/*
 * Stores and restores one tree item through MFC serialization.
 */
#include "engine/BackupTreeItem.h"

#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CBackupTreeItem, CObject, 0)

CBackupTreeItem::CBackupTreeItem(LPCSTR pszName, LPCSTR pszText, DWORD nCode)
    : m_strName(pszName), m_strText(pszText), m_nCode(nCode)
{
}

void CBackupTreeItem::Serialize(CArchive& ar)
{
    // Both branches must keep one field order, or stored items read back wrongly.
    if (ar.IsStoring())
        ar << m_strName << m_strText << m_nCode;
    else
        ar >> m_strName >> m_strText >> m_nCode;
}
