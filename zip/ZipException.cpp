/*
 * Turns cause codes into exceptions and, on request, into text. ThrowError throws a heap object
 * carrying the cause and file name; the text is looked up when GetErrorMessage asks, through
 * GetErrorDescription, which uses the fixed table, errno or the system's last error.
 * GetErrorDescription and GetSystemErrorMessage can lead into each other, and the bNoLoop flag
 * ends that cycle. Since errno and the last error are read at that moment, calls made after the
 * failure can change the text.
 */
#include "zip/ZipException.h"

#include <errno.h>
#include <string.h>

IMPLEMENT_DYNAMIC(CZipException, CException)

namespace {

struct CauseText
{
    int iCause;
    LPCSTR lpszText;
};

// Causes up to 30 are errno numbers and share the table with the engine's own codes, so
// fileTooLarge (27) finds its text here. genericError, needDict and volumeNotFound have no row and
// fall through to the generic answer.
const CauseText s_texts[] = {
    {1, "Not super-user"},
    {2, "No such file or directory"},
    {4, "Interrupted system call"},
    {5, "I/O error"},
    {6, "No such device or address"},
    {9, "Bad file number"},
    {12, "Not enough space"},
    {13, "Permission denied"},
    {14, "Bad address"},
    {17, "File exists"},
    {18, "Cross-device link"},
    {19, "No such device"},
    {20, "Not a directory"},
    {21, "Is a directory"},
    {22, "Invalid argument"},
    {23, "File table overflow"},
    {24, "Too many open files"},
    {27, "File too large"},
    {28, "No space left on device"},
    {29, "Illegal seek"},
    {30, "Read-only file system"},
    {CZipException::badZipFile, "Damaged or not a zip file"},
    {CZipException::badCrc, "Crc mismatched"},
    {CZipException::noCallback, "No disk-spanning callback functor set"},
    {CZipException::aborted, "Disk change aborted"},
    {CZipException::abortedAction, "Action aborted"},
    {CZipException::abortedSafely, "Action aborted safely"},
    {CZipException::nonRemovable, "The device selected for the disk spanning archive is non removable"},
    {CZipException::tooManyVolumes, "Limit of the maximum volumes reached (999)"},
    {CZipException::tooLongFileName, "The filename of the file being added to the archive is too long"},
    {CZipException::badPassword, "Incorrect password set for the file being decrypted"},
    {CZipException::dirWithSize, "During testing found the directory with the size greater than 0"},
    {CZipException::internalError, "Internal error"},
    {CZipException::platfNotSupp, "Cannot create the file for the specified platform"},
    {CZipException::cdirNotFound,
     "The central directory was not found in the archive (or you were trying to open not the last disk of a "
     "multi-disk archive)"},
    {CZipException::streamEnd, "Zlib Library error (end of stream)"},
    {CZipException::streamError, "Zlib library error (stream error)"},
    {CZipException::dataError, "Zlib library error (data error)"},
    {CZipException::memError, "Not enough memory"},
    {CZipException::bufError, "Zlib library error (buffer error)"},
    {CZipException::versionError, "Zlib library error (version error)"},
};

LPCSTR FixedText(int iCause)
{
    for (const CauseText& t : s_texts)
        if (t.iCause == iCause)
            return t.lpszText;
    return nullptr;
}

// errno values of the C library have texts of their own; anything else is generic.
CString ErrnoDescription(int iErrno, bool bNoLoop)
{
    // The range check keeps errno apart from the engine's codes: an errno of 101 would otherwise
    // be described as a damaged zip file.
    LPCSTR lpszText = iErrno >= 1 && iErrno <= 30 ? FixedText(iErrno) : nullptr;
    if (lpszText != nullptr)
        return lpszText;
    return bNoLoop ? CString("Unknown error") : CZipException::GetSystemErrorMessage();
}

CString WithSystemMessage(LPCSTR lpszWhat)
{
    CString text;
    text.Format("%s (%s)", lpszWhat, (LPCSTR)CZipException::GetSystemErrorMessage());
    return text;
}

}  // namespace

CZipException::CZipException(int iCause, LPCSTR lpszZipName) : m_szFileName(lpszZipName), m_iCause(iCause) {}

void CZipException::ThrowError(int iCause, LPCSTR lpszZipName)
{
    throw new CZipException(iCause, lpszZipName);
}

// Meant for failures: zlib's success value 0 has no case and gives genericError. -1 leads to
// errNo, whose description is then taken from errno.
int CZipException::ZlibErrToZip(int iZlibError)
{
    switch (iZlibError) {
    case 1: return streamEnd;
    case 2: return needDict;
    case -1: return errNo;
    case -2: return streamError;
    case -3: return dataError;
    case -4: return memError;
    case -5: return bufError;
    case -6: return versionError;
    default: return genericError;
    }
}

CString CZipException::GetErrorDescription(int iCause, bool bNoLoop)
{
    if (iCause == errNo)
        return ErrnoDescription(errno, bNoLoop);
    if (iCause == notRemoved)
        return WithSystemMessage("Error while removing a file");
    if (iCause == notRenamed)
        return WithSystemMessage("Error while renaming a file");
    if (LPCSTR lpszText = FixedText(iCause))
        return lpszText;
    return bNoLoop ? CString("Unknown error") : GetSystemErrorMessage();
}

CString CZipException::GetSystemErrorMessage()
{
    // Read first, before another call can replace it.
    DWORD dwError = ::GetLastError();
    if (dwError != 0) {
        LPSTR lpBuffer = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
        // through the buffer argument, hence the cast. The text is copied before LocalFree
        // releases it.
        DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, dwError, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                   reinterpret_cast<LPSTR>(&lpBuffer), 0, nullptr);
        CString text = n > 0 && lpBuffer != nullptr ? CString(lpBuffer, (int)n) : CString();
        if (lpBuffer != nullptr)
            ::LocalFree(lpBuffer);
        return text;
    }
    // Passing true stops ErrnoDescription from calling back here when errno has no text either.
    return ErrnoDescription(errno, true);
}

BOOL CZipException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    CString text = GetErrorDescription(m_iCause);
    // An error number the system has no text for gives an empty string, reported as no message.
    if (text.IsEmpty())
        return FALSE;
    // At most nMaxError - 1 characters are copied, so a buffer of 10 takes 9 and the terminator.
    // The check for zero above keeps the subtraction from wrapping.
    UINT n = (UINT)text.GetLength() < nMaxError - 1 ? (UINT)text.GetLength() : nMaxError - 1;
    memcpy(lpszError, (LPCSTR)text, n);
    lpszError[n] = '\0';
    return TRUE;
}
