/*
 * Joins the program's help file and a page into an address such as "help.chm::/testbackup.htm" and
 * hands it to HTML Help for display.
 */
#include "ui/dialogs/HelpTopic.h"

#include "foundation/AppPaths.h"
#include "mfc/SystemActions.h"
#include "mfc/WinApp.h"

void ShowHelpTopic(LPCSTR lpszTopic, HWND hOwner)
{
    CString strFile = GetAppFilePath("help.chm") + "::/" + lpszTopic;
    CWnd* pMain = AfxGetMainWnd();
    if (hOwner == nullptr && pMain != nullptr)
        hOwner = pMain->m_hWnd;
    CSystemActions::Current().HtmlHelp(hOwner, strFile, HH_DISPLAY_TOPIC, 0);
}
