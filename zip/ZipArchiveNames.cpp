// CZipArchive: finding entries and predicting names in the archive and on disk.
#include "zip/ZipArchive.h"

#include "zip/DeviceName.h"
#include "zip/ZipPathComponent.h"
#include "zip/ZipPlatform.h"

#include <string.h>

namespace {

// Looks up entries by name and works out names in both directions: what a disk path would be
// called in the archive, and where an entry would land on disk. Both directions shorten paths
// through TrimRootPath, which relies on RemovePathBeginning when a root path is set.
// WillBeDuplicated joins the two halves by predicting a name and passing it to FindFile. While
// Blowfish is on, FindFile appends an extra extension to the name it seeks and
// PredictExtractedFileName strips it from the target.
const char s_blowfishExt[] = "bf0";

// Components that would lead out of (or nowhere inside) the target folder: empty ones, and
// those of dots and spaces alone, which Windows reads as "." or "..".
bool IsHarmlessComponent(const CString& szPart)
{
    for (int i = 0; i < szPart.GetLength(); ++i)
        if (szPart[i] != '.' && szPart[i] != ' ')
            return true;
    return false;
}

// The relative path with every harmful component dropped, joined by "\".
CString SafeRelativePath(const CString& szPath)
{
    CString szResult;
    CString szPart;
    for (int i = 0; i <= szPath.GetLength(); ++i) {
        // The loop runs one step past the end, where the '\0' acts as a closing separator and
        // flushes the last component.
        char c = i < szPath.GetLength() ? szPath[i] : '\0';
        // The second byte of a double-byte character can have the value of "\", so both bytes are
        // copied together and never split the name.
        if (i < szPath.GetLength() && ::IsDBCSLeadByte((BYTE)c) && i + 1 < szPath.GetLength()) {
            szPart += c;
            szPart += szPath[++i];
            continue;
        }
        if (c != '\0' && !CZipPathComponent::IsSeparator(c)) {
            szPart += c;
            continue;
        }
        // For example, "a\\..\b" gives the parts "a", "", ".." and "b", and the result is "a\b".
        if (IsHarmlessComponent(szPart)) {
            if (!szResult.IsEmpty())
                szResult += '\\';
            szResult += szPart;
        }
        szPart.Empty();
    }
    return szResult;
}

}  // namespace

int CZipArchive::FindFile(LPCSTR lpszFileName, int iCaseSensitive, bool bFileNameOnly)
{
    if (IsClosed() || lpszFileName == nullptr)
        return -1;
    // An explicit ffCaseSens or ffNoCaseSens overrides the archive's own setting for this search
    // only.
    bool bSporadically = iCaseSensitive == ffCaseSens || iCaseSensitive == ffNoCaseSens;
    bool bCaseSensitive = iCaseSensitive == ffCaseSens || (iCaseSensitive != ffNoCaseSens && m_bCaseSensitive);
    CString szName(lpszFileName);
    if (IsBlowfishOn())
        szName += CString(".") + s_blowfishExt;
    return m_centralDir.FindFile(szName, bCaseSensitive, bSporadically, bFileNameOnly);
}

bool CZipArchive::RemovePathBeginning(LPCSTR lpszBeginning, CString& szPath) const
{
    CString szBeginning(lpszBeginning);
    CZipPathComponent::RemoveSeparators(szBeginning);
    int iLength = szBeginning.GetLength();
    if (iLength == 0 || szPath.GetLength() < iLength)
        return false;
    CString szStart = szPath.Left(iLength);
    if ((m_bCaseSensitive ? szStart.Collate(szBeginning) : szStart.CollateNoCase(szBeginning)) != 0)
        return false;
    if (szPath.GetLength() == iLength) {
        szPath.Empty();
        return true;
    }
    // The match must end at a component boundary: "C:\data" is no beginning of "C:\database\x",
    // because the character after the match is "b". szPath is changed only when the result is
    // true.
    if (!CZipPathComponent::IsSeparator(szPath[iLength]))
        return false;
    szPath = szPath.Mid(iLength);
    CZipPathComponent::RemoveSeparatorsLeft(szPath);
    return true;
}

CString CZipArchive::TrimRootPath(const CString& szPath) const
{
    CZipPathComponent zpc(szPath);
    // Without a root path, or for a path outside it, only the file name is left.
    if (m_szRootPath.IsEmpty())
        return zpc.GetFileName();
    CString szRelative = szPath;
    return RemovePathBeginning(m_szRootPath, szRelative) ? szRelative : zpc.GetFileName();
}

CString CZipArchive::PredictFileNameInZip(LPCSTR lpszFilePath, bool bFullPath, int iWhat) const
{
    CString szFile(lpszFilePath);
    if (szFile.IsEmpty())
        return szFile;
    bool bFolder = iWhat == prDir || (iWhat == prAuto && ZipPlatform::DirectoryExists(lpszFilePath));
    CZipPathComponent::RemoveSeparators(szFile);
    if (szFile.IsEmpty())
        return szFile;
    CString szName = bFullPath ? CZipPathComponent(szFile).GetNoDrive() : TrimRootPath(szFile);
    // The name is empty when the path is the root path itself; a lone "\" must not become an entry
    // name.
    if (bFolder && !szName.IsEmpty())
        szName += '\\';
    return szName;
}

CString CZipArchive::PredictExtractedFileName(LPCSTR lpszFileNameInZip, LPCSTR lpszPath, bool bFullPath,
                                              LPCSTR lpszNewName) const
{
    CString szFile(lpszPath);
    if (!szFile.IsEmpty())
        CZipPathComponent::AppendSeparator(szFile);
    CString szName(lpszNewName != nullptr ? lpszNewName : lpszFileNameInZip);
    CZipPathComponent::RemoveSeparators(szName);
    if (szName.IsEmpty())
        return szFile;
    // A drive, a device or a stream name would put the file outside the target folder.
    if (szName.Find(':') >= 0)
        return CString();
    CString szRelative = SafeRelativePath(bFullPath ? szName : TrimRootPath(szName));
    // A device name in any component would send the data into the device ("NUL" loses it).
    if (HasDeviceName(szRelative))
        return CString();
    szFile += szRelative;
    // "report.txt.bf0" has 14 characters; taking off 1 for the dot and 3 for the extension leaves
    // "report.txt".
    if (IsBlowfishOn()) {
        CZipPathComponent zpc(szFile);
        if (zpc.GetFileExt() == s_blowfishExt)
            szFile = szFile.Left(szFile.GetLength() - 1 - (int)strlen(s_blowfishExt));
    }
    return szFile;
}

int CZipArchive::WillBeDuplicated(LPCSTR lpszFilePath, bool bFullPath, bool bFileNameOnly, int iWhat)
{
    CString szName = PredictFileNameInZip(lpszFilePath, bFullPath, iWhat);
    if (bFileNameOnly) {
        // A predicted folder name ends in "\", which has to go before the last component can be
        // taken as the file name.
        CZipPathComponent::RemoveSeparators(szName);
        szName = CZipPathComponent(szName).GetFileName();
    }
    return FindFile(szName, ffDefault, bFileNameOnly);
}
