/*
 * Holds shortcut settings as a value that can be copied and archived. Strings and numbers copy
 * plainly, while the item id list is a shell allocation with one owner, so copies clone it.
 * Assignment, loading and destruction all release the old list through SetItemIdList.
 */
#include "classlib/ShellLinkInfo.h"

#include "mfc/Archive.h"

#include <shlobj.h>

IMPLEMENT_SERIAL(CShellLinkInfo, CObject, 0)

CShellLinkInfo::CShellLinkInfo() : m_wHotKey(0), m_nIconIndex(0), m_nShowCmd(SW_SHOW), m_pidl(nullptr) {}

CShellLinkInfo::CShellLinkInfo(const CShellLinkInfo& other)
    : CObject(other), m_strTarget(other.m_strTarget), m_strArguments(other.m_strArguments),
      m_strDescription(other.m_strDescription), m_wHotKey(other.m_wHotKey), m_strIconPath(other.m_strIconPath),
      m_nIconIndex(other.m_nIconIndex), m_nShowCmd(other.m_nShowCmd), m_strWorkingDir(other.m_strWorkingDir),
      m_strLinkName(other.m_strLinkName), m_pidl(other.m_pidl != nullptr ? ::ILClone(other.m_pidl) : nullptr)
{
}

CShellLinkInfo& CShellLinkInfo::operator=(const CShellLinkInfo& other)
{
    if (this == &other)
        return *this;
    m_strTarget = other.m_strTarget;
    m_strArguments = other.m_strArguments;
    m_strDescription = other.m_strDescription;
    m_wHotKey = other.m_wHotKey;
    m_strIconPath = other.m_strIconPath;
    m_nIconIndex = other.m_nIconIndex;
    m_nShowCmd = other.m_nShowCmd;
    m_strWorkingDir = other.m_strWorkingDir;
    m_strLinkName = other.m_strLinkName;
    // The clone is made before SetItemIdList frees the list held so far.
    SetItemIdList(other.m_pidl != nullptr ? ::ILClone(other.m_pidl) : nullptr);
    return *this;
}

CShellLinkInfo::~CShellLinkInfo()
{
    SetItemIdList(nullptr);
}

void CShellLinkInfo::SetItemIdList(LPITEMIDLIST pidl)
{
    // Setting the list already held must not free it, or m_pidl would point to released memory.
    if (m_pidl != nullptr && m_pidl != pidl)
        ::ILFree(m_pidl);
    m_pidl = pidl;
}

void CShellLinkInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and widths here must match the loading branch below, as the archive holds no
        // field names. The show command keeps its low 8 bits: SW_SHOW, 5, comes back as 5.
        ar << m_strTarget << m_strArguments << m_strDescription << m_wHotKey << m_strIconPath << (BYTE)m_nShowCmd
           << m_strWorkingDir << m_strLinkName;
        return;
    }
    BYTE showCmd = 0;
    ar >> m_strTarget >> m_strArguments >> m_strDescription >> m_wHotKey >> m_strIconPath >> showCmd >>
        m_strWorkingDir >> m_strLinkName;
    m_nShowCmd = showCmd;
    m_nIconIndex = 0;
    SetItemIdList(nullptr);
}
