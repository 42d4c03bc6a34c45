/*
 * Turns one selection record into archive data and back. Storing writes the V1 layout; loading
 * tells the two layouts apart by the first string and stops with an exception at a state out of
 * range. The order of the fields is the file format, so the storing and loading halves must change
 * together.
 */
#include "controls/ShellSelectionItem.h"

#include "controls/SelectionStream.h"
#include "mfc/ArchiveException.h"

IMPLEMENT_SERIAL(CShellSelectionItem, CObject, 0)

namespace {

const char kVersion[] = "V1";
// The least a stored string (its length byte) and a stored id list (its length) take.
const UINT kMinStringBytes = 1;
const UINT kMinPidlBytes = 4;

}  // namespace

CShellSelectionItem::CShellSelectionItem(LPCSTR pszPath, DWORD nCheckState)
    : m_strPath(pszPath), m_nCheckState(nCheckState)
{
}

void CShellSelectionItem::AddCheckedFile(LPCSTR pszPath, LPCITEMIDLIST pidl)
{
    m_checkedNames.Add(pszPath);
    CPidl* pCopy = new CPidl(pidl);
    try {
        // The array owns the copy only once Add has returned; until then a throw must free it
        // here.
        m_checkedPidls.Add(pCopy);
    } catch (...) {
        delete pCopy;
        throw;
    }
}

void CShellSelectionItem::ClearCheckedFiles()
{
    m_checkedNames.RemoveAll();
    m_checkedPidls.RemoveAll();
}

void CShellSelectionItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kVersion) << m_nCheckState << m_nChildrenNotListed << m_nWholeFolder;
        ar.WriteCount((DWORD)m_checkedNames.GetSize());
        for (INT_PTR i = 0; i < m_checkedNames.GetSize(); ++i)
            ar << m_checkedNames[i];
        ar << m_strPath;
        m_pidl.Serialize(ar);
        ar << (DWORD)m_checkedPidls.GetSize();
        for (INT_PTR i = 0; i < m_checkedPidls.GetSize(); ++i)
            static_cast<CPidl*>(m_checkedPidls[i])->Serialize(ar);
        return;
    }
    CString strFirst;
    ar >> strFirst;
    bool bCurrent = strFirst == kVersion;
    if (!bCurrent)
        m_strPath = strFirst;
    ar >> m_nCheckState >> m_nChildrenNotListed >> m_nWholeFolder;
    // CShellSelectionList sets this number as the tree item's state image, so a stored 5 would
    // lock the folder.
    if (m_nCheckState < 1 || m_nCheckState > 4)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    ClearCheckedFiles();
    DWORD nNames = ReadCountWithin(ar, kMinStringBytes);
    for (DWORD i = 0; i < nNames; ++i) {
        CString strName;
        ar >> strName;
        m_checkedNames.Add(strName);
    }
    if (!bCurrent)
        return;
    ar >> m_strPath;
    m_pidl.Serialize(ar);
    // The last argument matches the plain 32-bit count stored for the id lists; the names' count
    // is in WriteCount form.
    DWORD nPidls = ReadCountWithin(ar, kMinPidlBytes, true);
    for (DWORD i = 0; i < nPidls; ++i) {
        CPidl* pPidl = new CPidl;
        try {
            m_checkedPidls.Add(pPidl);
        } catch (...) {
            delete pPidl;
            throw;
        }
        // Read after Add, so that a throw on damaged data leaves the object with its owner.
        pPidl->Serialize(ar);
    }
}
