/*
 * Gives exceptions a message text and shows it through one replaceable message box handler.
 * ReportError asks the virtual GetErrorMessage for a text and falls back to a string resource or a
 * fixed sentence; both AfxMessageBox overloads end in the handler held in g_messageBox.
 */
#include "mfc/Exception.h"

#include "mfc/PromptLayer.h"
#include "mfc/String.h"

#include <atomic>
#include <string.h>

IMPLEMENT_DYNAMIC(CException, CObject)

namespace {

// Atomic, so one thread may swap the handler while another shows a message. It is never null: the
// setter turns NULL into the default.
std::atomic<AFX_MESSAGEBOX_HANDLER> g_messageBox{CPromptLayer::AfxMessageBoxHandler};

}  // namespace

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

BOOL CException::FormatFileMessage(LPCSTR lpszText, LPCSTR lpszFileName, LPSTR lpszError, UINT nMaxError,
                                   PUINT pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    LPCSTR insert = (lpszFileName != nullptr && *lpszFileName != '\0') ? lpszFileName : "an unnamed file";
    CString text;
    AfxFormatStrings(text, lpszText, &insert, 1);
    lstrcpynA(lpszError, text, (int)nMaxError);
    return TRUE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char text[512];
    if (GetErrorMessage(text, sizeof(text)))
        return AfxMessageBox(text, nType);
    if (nMessageID == 0)
        return AfxMessageBox("An unknown error has occurred.", nType);
    return AfxMessageBox(nMessageID, nType);
}

AFX_MESSAGEBOX_HANDLER AfxSetMessageBoxHandler(AFX_MESSAGEBOX_HANDLER pfn)
{
    // Returns the previous handler, so a caller can put it back later.
    return g_messageBox.exchange(pfn != nullptr ? pfn : CPromptLayer::AfxMessageBoxHandler);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    return g_messageBox.load()(lpszText != nullptr ? lpszText : "", nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // A help id of -1 means none was given, and the prompt's own id is used.
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}
