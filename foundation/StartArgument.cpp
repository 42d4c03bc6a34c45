#include "foundation/StartArgument.h"

#include <string.h>

namespace {

// One buffer for every running instance of the program file: a shared, writable data section.
char g_szSharedArgument[CStartArgument::kSharedSize] __attribute__((section(".zshared"), shared)) = "";

}

void CStartArgument::Take(LPCSTR pszArguments)
{
    WriteShared("");
    m_strPath.Empty();
    m_strArgument = pszArguments != nullptr ? pszArguments : "";
    m_strArgument.Trim(" \t");
    WriteShared(m_strArgument);
}

CStartArgument::Kind CStartArgument::Resolve()
{
    if (m_strArgument.IsEmpty())
        return kindNone;
    CString strName = m_strArgument;
    strName.Trim('"');
    if (!strName.IsEmpty() && ::GetFileAttributesA(strName) != INVALID_FILE_ATTRIBUTES) {
        m_strPath = strName;
        WriteShared(strName);
        return kindPath;
    }
    WriteShared("");
    return kindSwitches;
}

CString CStartArgument::ReadShared()
{
    char szText[kSharedSize];
    memcpy(szText, g_szSharedArgument, sizeof(szText));
    szText[kSharedSize - 1] = '\0';
    return szText;
}

void CStartArgument::WriteShared(LPCSTR pszText)
{
    // Bounded: a longer command line keeps only what the buffer holds, with its NUL.
    size_t nLength = strnlen(pszText, kSharedSize - 1);
    memcpy(g_szSharedArgument, pszText, nLength);
    g_szSharedArgument[nLength] = '\0';
}

CStartArgument& GetStartArgument()
{
    static CStartArgument s_argument;
    return s_argument;
}
