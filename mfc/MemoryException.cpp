/*
 * Throws the out-of-memory exception as a heap pointer, to be caught by pointer, and supplies its
 * message text.
 */
#include "mfc/MemoryException.h"

#include <string.h>

IMPLEMENT_DYNAMIC(CMemoryException, CException)

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // Cuts the text to nMaxError - 1 characters plus the null.
    lstrcpynA(lpszError, "Out of memory.", (int)nMaxError);
    return TRUE;
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
