#include "foundation/StartArgument.h"

#include <ctype.h>
#include <string.h>

namespace {

// One buffer for every running instance of the program file: a shared, writable data section.
char g_szSharedArgument[CStartArgument::kSharedSize] __attribute__((section(".zshared"), shared)) = "";

// The file by which the shell opens a backup kept as a folder of files.
const char kFolderBackupFile[] = "main.zbm";

// Whether the name is a whole path from a drive's or a share's root that names that file in a
// folder. A switch line never has that form: it starts with a switch, and a quoted value leaves a
// quote inside it.
bool IsFolderBackupForm(const CString& strName)
{
    const bool bFromRoot = (strName.GetLength() > 3 && isalpha((unsigned char)strName[0]) && strName[1] == ':' &&
                            strName[2] == '\\') ||
                           strName.Left(2) == "\\\\";
    const int nSlash = strName.ReverseFind('\\');
    return bFromRoot && strName.Find('"') < 0 && nSlash > 2 && strName.Mid(nSlash + 1).CompareNoCase(kFolderBackupFile) == 0;
}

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
    if (!strName.IsEmpty() && (::GetFileAttributesA(strName) != INVALID_FILE_ATTRIBUTES || IsFolderBackupForm(strName))) {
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
