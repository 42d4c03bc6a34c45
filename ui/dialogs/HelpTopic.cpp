#include "ui/dialogs/HelpTopic.h"

#include "foundation/AppPaths.h"
#include "mfc/SystemActions.h"
#include "mfc/WinApp.h"

void ShowHelpTopic(LPCSTR lpszTopic)
{
    CString strFile = GetAppFilePath("help.chm") + "::/" + lpszTopic;
    CWnd* pMain = AfxGetMainWnd();
    CSystemActions::Current().HtmlHelp(pMain != nullptr ? pMain->m_hWnd : nullptr, strFile, HH_DISPLAY_TOPIC, 0);
}
