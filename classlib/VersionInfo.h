// CVersionInfo: the version resource of an executable file and the string values of its first
// translation.
#pragma once

#include "mfc/String.h"

#include <vector>

class CVersionInfo
{
public:
    CVersionInfo();

    CVersionInfo(const CVersionInfo&) = delete;
    CVersionInfo& operator=(const CVersionInfo&) = delete;

    // FALSE for a file without a version resource; the object is then empty.
    BOOL Load(const CString& strFile);

    CString GetProductVersionAsString() const;
    // The string value of that name in the first translation (language 0 and code page 1252 when
    // the resource has no translation table); empty when missing or nothing is loaded.
    CString GetStringValue(LPCSTR lpszName) const;

    WORD GetLanguage() const { return m_wLanguage; }
    WORD GetCodePage() const { return m_wCodePage; }
    int GetTranslationCount() const { return m_nTranslations; }
    // NULL when nothing is loaded.
    const VS_FIXEDFILEINFO* GetFixedFileInfo() const { return m_pFixedInfo; }

private:
    void Clear();

    WORD m_wLanguage;
    WORD m_wCodePage;
    std::vector<BYTE> m_data;
    const DWORD* m_pTranslations;   // inside m_data
    int m_nTranslations;
    const VS_FIXEDFILEINFO* m_pFixedInfo;   // inside m_data
};
