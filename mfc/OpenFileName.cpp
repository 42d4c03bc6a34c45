#include "mfc/OpenFileName.h"

#include <string.h>

namespace {

// The filter pairs, each string ending in NUL and the list in two, shown with '|' in their place.
CString FilterText(LPCSTR lpszFilter)
{
    CString text;
    if (lpszFilter == nullptr)
        return text;
    for (LPCSTR p = lpszFilter; *p != '\0'; p += strlen(p) + 1) {
        text += p;
        text += '|';
    }
    return text;
}

// Offset of the extension in a path whose name starts at nName: after the last dot of the name,
// the end when there is none, 0 when the name ends in a dot (as the system's dialog reports it).
WORD ExtensionOffset(const CString& path, int nName)
{
    int nDot = path.ReverseFind('.');
    if (nDot < nName)
        return (WORD)path.GetLength();
    return nDot + 1 == path.GetLength() ? 0 : (WORD)(nDot + 1);
}

}  // namespace

int COpenFileName::NameOffset(LPCSTR lpszPath)
{
    int nName = 0;
    for (LPCSTR p = lpszPath; *p != '\0'; p = ::CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':')
            nName = (int)(p - lpszPath) + 1;
    }
    return nName;
}

void COpenFileName::ToQuestion(const OPENFILENAMEA& ofn, CPromptQuestion& q)
{
    q.strText = ofn.lpstrTitle;
    q.nType = ofn.Flags;
    q.hOwner = ofn.hwndOwner;
    q.strFilter = FilterText(ofn.lpstrFilter);
    q.strDefExt = ofn.lpstrDefExt;
    q.nMaxFile = ofn.nMaxFile;
    if (ofn.lpstrFile != nullptr && ofn.nMaxFile > 0)
        q.strInitial = CString(ofn.lpstrFile, (int)strnlen(ofn.lpstrFile, ofn.nMaxFile));
}

CString COpenFileName::WriteAnswer(const std::vector<CString>& paths, OPENFILENAMEA& ofn)
{
    if (paths.empty())
        return "no file was chosen";
    if (ofn.lpstrFile == nullptr)
        return "the caller gave no file name buffer";
    CString text;   // the buffer's contents but for its final NUL
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    if (paths.size() == 1) {
        text = paths[0];
        nFileOffset = (WORD)NameOffset(text);
        nFileExtension = ExtensionOffset(text, nFileOffset);
    } else {
        if ((ofn.Flags & (OFN_ALLOWMULTISELECT | OFN_EXPLORER)) != (OFN_ALLOWMULTISELECT | OFN_EXPLORER))
            return "several files chosen in a dialog without OFN_ALLOWMULTISELECT | OFN_EXPLORER";
        const int nName = NameOffset(paths[0]);
        // The folder without its backslash, except for a root, which keeps it.
        const CString folder = paths[0].Left(nName > 3 ? nName - 1 : nName);
        text = folder;
        text += '\0';
        for (const CString& path : paths) {
            if (path.Left(nName).CompareNoCase(paths[0].Left(nName)) != 0 || NameOffset(path) != nName)
                return "the files chosen are not all in one folder";
            text += path.Mid(nName);
            text += '\0';
        }
        nFileOffset = (WORD)(folder.GetLength() + 1);
    }
    if ((DWORD)text.GetLength() + 1 > ofn.nMaxFile || text.GetLength() > 0xFFFF)
        return "the chosen files do not fit the caller's buffer";
    const CString title = paths[0].Mid(NameOffset(paths[0]));
    if (ofn.lpstrFileTitle != nullptr && (DWORD)title.GetLength() + 1 > ofn.nMaxFileTitle)
        return "the chosen name does not fit the caller's title buffer";
    memcpy(ofn.lpstrFile, (LPCSTR)text, text.GetLength());
    ofn.lpstrFile[text.GetLength()] = '\0';
    // A second NUL where it fits lets callers walk a single path as a list.
    if ((DWORD)text.GetLength() + 1 < ofn.nMaxFile)
        ofn.lpstrFile[text.GetLength() + 1] = '\0';
    ofn.nFileOffset = nFileOffset;
    ofn.nFileExtension = nFileExtension;
    if (ofn.lpstrFileTitle != nullptr)
        memcpy(ofn.lpstrFileTitle, (LPCSTR)title, title.GetLength() + 1);
    return CString();
}
