// CIniFile: the whole content of one INI-style text file in memory. Sections ("keys") of
// name-value pairs keep the order in which they were first set; names compare exactly
// (case-sensitive). The file is read and written as a whole.
#pragma once

#include "mfc/String.h"

#include <vector>

class CIniFile
{
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    void SetPath(const CString& strPath) { m_strPath = strPath; }
    CString GetPath() const { return m_strPath; }

    // Adds what the file holds to the object; false when it is missing or cannot be opened.
    // Lines without "=" (comments) carry no value and are skipped.
    bool ReadFile();
    // Replaces the file with the object's keys, skipping keys without values. A line break in a
    // name or value would split its line, so each one is written as a blank. False when the file
    // could not be created or written whole (a full disk), so that a caller never takes a cut
    // project header for a good one.
    bool WriteFile();

    // An empty string when the key or the name is missing (the reason goes to GetError).
    CString GetValue(const CString& strKey, const CString& strName);
    // The leading decimal digits of the value, as atoi reads them; -1 when missing or empty.
    int GetValueI(const CString& strKey, const CString& strName);
    // Without bCreate a missing key or name makes this fail.
    bool SetValue(const CString& strKey, const CString& strName, const CString& strValue, bool bCreate);

    void Reset();
    bool DeleteKey(const CString& strKey);
    bool DeleteValue(const CString& strKey, const CString& strName);
    // -1 for a missing key.
    int GetNumValues(const CString& strKey) const;

    // The reason of the last failed lookup or read.
    CString GetError() const { return m_strError; }

private:
    struct Key
    {
        std::vector<CString> values;
        std::vector<CString> names;
    };

    int FindKey(const CString& strKey) const;
    static int FindName(const Key& key, const CString& strName);

    CString m_strPath;
    std::vector<Key> m_keys;
    std::vector<CString> m_keyNames;
    CString m_strError;
};
