#include "ui/dialogs/HelpTopic.h"

#include "foundation/AppPaths.h"
#include "mfc/String.h"
#include "mfc/SystemActions.h"

void ShowHelpTopic(LPCSTR pszTopic)
{
    CString strPath = GetAppFilePath(CString("help.chm::/") + pszTopic);
    CSystemActions::Current().HtmlHelp(::GetDesktopWindow(), strPath, HH_DISPLAY_TOPIC, 0);
}
