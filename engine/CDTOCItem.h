// CCDTOCItem: one volume of the catalog with the files it holds, in the order they were added.
#pragma once

#include "engine/CDObject.h"
#include "foundation/OwnedObArray.h"

class CCDTOCItem : public CObject
{
    DECLARE_SERIAL(CCDTOCItem)
public:
    CCDTOCItem() = default;

    // Stream order: a schema word 0, the volume index, the files as an object array.
    void Serialize(CArchive& ar) override;

    // Appends an entry for the source file with its modification time (0 when it cannot be
    // read) and, with the disc-name flag set, its disc paths. The entry's index in the volume.
    // nTime: the source's modification time when the caller knows it, else timeUnknown (read
    // from the file).
    int AddFile(LPCSTR pszSourcePath, LPCSTR pszStoredName, DWORD nSize, LPCSTR pszText, DWORD nTime = timeUnknown);
    static const DWORD timeUnknown = 0xFFFFFFFF;
    void RemoveAll() { m_files.RemoveAll(); }

    int GetFileCount() const { return (int)m_files.GetSize(); }
    CCDObject* GetFile(int nIndex) const { return static_cast<CCDObject*>(m_files.GetAt(nIndex)); }
    void RemoveFile(int nIndex) { m_files.RemoveAt(nIndex); }

    // Seconds since 1970 of the file's last write, 0 when it cannot be read or does not fit.
    static DWORD GetFileTime32(LPCSTR pszPath);

    int m_nVolume = 0;
    COwnedObArray m_files;      // of CCDObject
    int m_bDiscNames = 0;       // copied from the catalog; not stored
};
