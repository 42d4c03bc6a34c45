/*
 * Holds the file as two levels of parallel lists: m_keyNames[i] names m_keys[i], and within a key
 * names[j] belongs to values[j], so additions and removals must touch both lists at the same
 * index. Lookups scan from the front and compare exactly. ReadFile feeds each pair it finds
 * through SetValue, so reading merges into what is already held; call Reset first for a fresh
 * load. WriteFile puts the lists out in their stored order.
 */
#include "classlib/IniFile.h"

#include "mfc/StdioFile.h"

#include <stdlib.h>

namespace {

CString WithoutLineBreaks(CString text)
{
    // The pair goes first so that it becomes one blank: "a\r\nb" gives "a b", where two single
    // replacements would leave two blanks.
    text.Replace("\r\n", " ");
    text.Replace('\r', ' ');
    text.Replace('\n', ' ');
    return text;
}

} // namespace

int CIniFile::FindKey(const CString& strKey) const
{
    for (size_t i = 0; i < m_keyNames.size(); ++i)
        if (m_keyNames[i].Compare(strKey) == 0)
            return (int)i;
    return -1;
}

int CIniFile::FindName(const Key& key, const CString& strName)
{
    for (size_t i = 0; i < key.names.size(); ++i)
        if (key.names[i].Compare(strName) == 0)
            return (int)i;
    return -1;
}

bool CIniFile::ReadFile()
{
    if (::GetFileAttributesA(m_strPath) == INVALID_FILE_ATTRIBUTES)
        return false;
    CStdioFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        m_strError = "Unable to open ini file.";
        return false;
    }
    // Stays empty until the first header, so pairs above it are stored under a key with an empty
    // name.
    CString strKey;
    CString line;
    try {
        while (file.ReadString(line)) {
            if (line.IsEmpty())
                continue;
            // A header only sets the name for the lines after it. The key itself is created by its
            // first pair, so an empty section leaves no trace in memory.
            if (line[0] == '[' && line[line.GetLength() - 1] == ']') {
                strKey = line;
                strKey.TrimLeft('[');
                strKey.TrimRight(']');
                continue;
            }
            // The first "=" splits the line: "a=b=c" gives name "a" and value "b=c". Blanks around
            // it stay part of the name and value. A repeated name overwrites the earlier value but
            // keeps its place.
            int nEquals = line.Find('=');
            if (nEquals >= 0)
                SetValue(strKey, line.Left(nEquals), line.Mid(nEquals + 1), true);
        }
    } catch (CException* e) {
        // A read error ends the file here; what was read so far stays.
        e->Delete();
    }
    file.Abort();
    return true;
}

bool CIniFile::WriteFile()
{
    CStdioFile file;
    if (!file.Open(m_strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText))
        return false;
    try {
        for (size_t k = 0; k < m_keys.size(); ++k) {
            const Key& key = m_keys[k];
            if (key.names.empty())
                continue;
            file.WriteString("[" + WithoutLineBreaks(m_keyNames[k]) + "]\n");
            for (size_t v = 0; v < key.names.size(); ++v)
                file.WriteString(WithoutLineBreaks(key.names[v]) + "=" + WithoutLineBreaks(key.values[v]) + "\n");
            file.WriteString("\n");
        }
        // Closing inside the try matters: buffered text may reach the disk only now, and a failure
        // then must also return false.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
    return true;
}

CString CIniFile::GetValue(const CString& strKey, const CString& strName)
{
    int nKey = FindKey(strKey);
    if (nKey < 0) {
        m_strError = "Unable to locate specified key.";
        return CString();
    }
    const Key& key = m_keys[(size_t)nKey];
    int nName = FindName(key, strName);
    if (nName < 0) {
        m_strError = "Unable to locate specified value.";
        return CString();
    }
    return key.values[(size_t)nName];
}

int CIniFile::GetValueI(const CString& strKey, const CString& strName)
{
    CString value = GetValue(strKey, strName);
    if (value.IsEmpty())
        return -1;
    // Text without leading digits gives 0 and "12abc" gives 12. A stored "-1" can't be told from a
    // missing value.
    return atoi(value);
}

bool CIniFile::SetValue(const CString& strKey, const CString& strName, const CString& strValue, bool bCreate)
{
    int nKey = FindKey(strKey);
    if (nKey < 0) {
        if (!bCreate)
            return false;
        m_keyNames.push_back(strKey);
        m_keys.emplace_back();
        nKey = (int)m_keys.size() - 1;
    }
    Key& key = m_keys[(size_t)nKey];
    int nName = FindName(key, strName);
    if (nName < 0) {
        if (!bCreate)
            return false;
        key.names.push_back(strName);
        key.values.emplace_back();
        nName = (int)key.names.size() - 1;
    }
    key.values[(size_t)nName] = strValue;
    return true;
}

// The path and the last error text stay.
void CIniFile::Reset()
{
    m_keys.clear();
    m_keyNames.clear();
}

bool CIniFile::DeleteKey(const CString& strKey)
{
    int nKey = FindKey(strKey);
    if (nKey < 0)
        return false;
    // Later keys move down by one, so an index from FindKey is stale after this.
    m_keys.erase(m_keys.begin() + nKey);
    m_keyNames.erase(m_keyNames.begin() + nKey);
    return true;
}

bool CIniFile::DeleteValue(const CString& strKey, const CString& strName)
{
    int nKey = FindKey(strKey);
    if (nKey < 0)
        return false;
    Key& key = m_keys[(size_t)nKey];
    int nName = FindName(key, strName);
    if (nName < 0)
        return false;
    // The key remains even when its last value goes: GetNumValues then returns 0 rather than -1,
    // and WriteFile leaves the key out.
    key.names.erase(key.names.begin() + nName);
    key.values.erase(key.values.begin() + nName);
    return true;
}

int CIniFile::GetNumValues(const CString& strKey) const
{
    int nKey = FindKey(strKey);
    return nKey < 0 ? -1 : (int)m_keys[(size_t)nKey].names.size();
}
