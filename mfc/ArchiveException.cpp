/*
 * Raises archive exceptions and words them for the user: the cause picks a text, which goes to
 * FormatFileMessage together with the archive's name.
 */
#include "mfc/ArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Indexed by m_cause, so the order must stay that of the enum in the header.
    static const char* const kTexts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading %1.",
        "An attempt was made to write to %1 while it was open for reading.",
        "An unexpected end of file was found while reading %1.",
        "An attempt was made to read from %1 while it was open for writing.",
        "%1 has an invalid format.",
        "%1 contained an unexpected object.",
        "%1 contains an incorrect schema.",
    };
    // A cause outside the enum, say 12, becomes genericException (1) instead of indexing past the
    // table.
    int cause = (m_cause >= none && m_cause <= badSchema) ? m_cause : genericException;
    return FormatFileMessage(kTexts[cause], m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
