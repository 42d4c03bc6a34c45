/*
 * Decides whether file names fit wildcard patterns and maintains the ";"-separated lists in which
 * patterns are kept. MatchWildcard compares byte by byte through a case table that is built once.
 * The list functions cut a list up with AnyPattern and hand each piece to a test, either a
 * wildcard match or a plain comparison. MatchWildcardList first asks the file system about the
 * path and then passes on the bare name.
 */
#include "foundation/Wildcard.h"

namespace {

// Upper case of every byte as the ANSI code page has it.
struct CFoldTable
{
    unsigned char upper[256];

    CFoldTable()
    {
        for (int c = 0; c < 256; ++c) {
            char sz[2] = {(char)c, 0};
            ::CharUpperBuffA(sz, 1);
            upper[c] = (unsigned char)sz[0];
        }
    }
};

const CFoldTable& FoldTable()
{
    // Built on the first call. C++ initializes a local static once even when threads race for it,
    // and afterwards the table is only read.
    static const CFoldTable s_table;
    return s_table;
}

}  // namespace

bool MatchWildcard(LPCSTR pszPattern, LPCSTR pszText, bool bCaseSensitive)
{
    const unsigned char* pFold = FoldTable().upper;
    auto same = [pFold, bCaseSensitive](unsigned char a, unsigned char b) {
        return bCaseSensitive ? a == b : pFold[a] == pFold[b];
    };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszPattern != nullptr ? pszPattern : "");
    const unsigned char* t = reinterpret_cast<const unsigned char*>(pszText != nullptr ? pszText : "");
    // Up to the first star each character must fit in place, so a mismatch is final: "a?c*" fails
    // on "abd" at the third character.
    while (*t != 0 && *p != '*') {
        if (*p == 0 || (*p != '?' && !same(*p, *t)))
            return false;
        ++p;
        ++t;
    }
    // From the first star on, one restart point: after a mismatch the star takes one more
    // character of the text.
    const unsigned char* pRestart = nullptr;
    const unsigned char* tRestart = nullptr;
    while (*t != 0) {
        if (*p == '*') {
            if (*++p == 0)
                return true;
            // A later star replaces the restart point of an earlier one, which never has to be
            // tried again. With "*ab" on "aab", "b" fails at the second "a"; the pattern goes back
            // to "a", the text to its second character, and the rest fits.
            pRestart = p;
            tRestart = t + 1;
        } else if (*p != 0 && (*p == '?' || same(*p, *t))) {
            ++p;
            ++t;
        } else if (pRestart != nullptr) {
            p = pRestart;
            t = tRestart++;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == 0 || (p[0] == '.' && p[1] == '*' && p[2] == 0);
}

bool MatchWildcardList(CString strPath, CString strPatterns)
{
    // A path that cannot be queried is still judged by its name.
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    int nSlash = strPath.ReverseFind('\\');
    return MatchFileNameList(nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath, strPatterns);
}

namespace {

// The first pattern of the list (as it stands, blanks included; empty ones passed over) for which
// the test holds.
template <class Test>
bool AnyPattern(const CString& strPatterns, Test test)
{
    int nStart = 0;
    while (nStart < strPatterns.GetLength()) {
        int nEnd = strPatterns.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strPatterns.GetLength();
        const CString strPattern = strPatterns.Mid(nStart, nEnd - nStart);
        if (!strPattern.IsEmpty() && test(strPattern))
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

}  // namespace

bool MatchFileNameList(LPCSTR pszName, const CString& strPatterns)
{
    return AnyPattern(strPatterns, [&](const CString& strPattern) { return MatchWildcard(strPattern, pszName, false); });
}

CString FileTypePattern(LPCSTR pszPath)
{
    CString strName = pszPath;
    int nSlash = strName.ReverseFind('\\');
    strName = strName.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    // "notes." counts as having no extension, while ".cfg" gives "*.cfg".
    if (nDot < 0 || nDot == strName.GetLength() - 1)
        return CString();
    return "*" + strName.Mid(nDot);
}

bool AddPatternToList(CString& strPatterns, LPCSTR pszPattern)
{
    if (pszPattern == nullptr || *pszPattern == 0 ||
        AnyPattern(strPatterns, [&](const CString& strPattern) { return strPattern.CompareNoCase(pszPattern) == 0; }))
        return false;
    if (!strPatterns.IsEmpty() && strPatterns[strPatterns.GetLength() - 1] != ';')
        strPatterns += ';';
    strPatterns += pszPattern;
    return true;
}
