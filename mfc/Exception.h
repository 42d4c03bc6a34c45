// CException: base of the exceptions of the class library. They are thrown as pointers
// (throw new CFileException(...)) and the catcher calls Delete().
#pragma once

#include "mfc/Object.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Frees a heap-allocated exception; one that lives on the stack is left alone.
    void Delete();
    // The message of this exception; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr);
    // Shows the message (or nMessageID when there is none) through the program's message box.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;

protected:
    // The message of an exception about a file: the text with %1 replaced by the file's name
    // ("an unnamed file" when it has none), cut to nMaxError; FALSE when there is no buffer.
    static BOOL FormatFileMessage(LPCSTR lpszText, LPCSTR lpszFileName, LPSTR lpszError, UINT nMaxError,
                                  PUINT pnHelpContext);
};

// The program's message box. It goes through the prompt layer (CPromptLayer), so that tests and
// unattended runs answer without a window; a NULL handler puts the prompt layer back.
typedef int (*AFX_MESSAGEBOX_HANDLER)(LPCSTR lpszText, UINT nType, UINT nIDHelp);
AFX_MESSAGEBOX_HANDLER AfxSetMessageBoxHandler(AFX_MESSAGEBOX_HANDLER pfn);
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
