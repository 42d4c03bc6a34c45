// COEWizardDlg: the Outlook Express identity wizard, a dialog whose face is an HTML page of the
// program's page library (CHtmlPageSource: Pagrel.dll in the program folder, or the restore
// program's own file). The pages answer with command words (links
// "GEVENT:<word>[:<argument>]"), and the dialog ends with the result the restore page acts on:
//   1     restore into the main identity (GE_IDEMPTY)
//   1098  let the user choose the identity (GE_SYNC_GETIT)
//   2     cancelled (GE_CANCEL, the close box, Escape)
// User-interface thread.
#pragma once

#include "classlib/HtmlCtrl.h"
#include "mfc/Dialog.h"

class COEWizardDlg : public CDialog
{
public:
    enum { resultMainIdentity = 1, resultChooseIdentity = 1098 };

    explicit COEWizardDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The page's command text: the word before the first ':' (case ignored) decides.
    void OnPageCommand(const CString& strCommand);
    CHtmlCtrl& GetPage() { return m_html; }

protected:
    afx_msg LRESULT OnHtmlCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CHtmlCtrl m_html;
};
