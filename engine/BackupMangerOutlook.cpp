// CBackupManger: asking for Outlook to be closed before its data is backed up, and the owner of
// the manager's questions.
#include "engine/BackupManger.h"

#include "engine/ProgramWindows.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

namespace {

const char g_szOutlookTitle[] = "Microsoft Outlook";
// How long Outlook, asked to close, is given before it is looked for again.
const DWORD kOutlookCloseWaitMs = 1000;

}  // namespace

void CBackupManger::SetOwnerWindow(HWND hWindow)
{
    if (::IsWindow(hWindow))
        m_hOwnerWindow = hWindow;
}

HWND CBackupManger::GetOwnerWindow() const
{
    return ::IsWindow(m_hOwnerWindow) ? m_hOwnerWindow : GetProgramMainWindow();
}

int CBackupManger::CloseOutlookIfRunning()
{
    if (GetRunOptions().bUnattended)
        return 0;
    for (BOOL bCloseAsked = FALSE;; bCloseAsked = TRUE) {
        HWND hOutlook = ::FindWindowA(nullptr, g_szOutlookTitle);
        if (hOutlook == nullptr)
            return 0;
        if (bCloseAsked) {
            // Outlook did not close: the user may go on with it open.
            int nAnswer = CPromptLayer::MessageBox(LoadText(IDS_OUTLOOK_STILL_RUNNING), nullptr,
                                                   MB_OKCANCEL | MB_ICONINFORMATION, GetOwnerWindow());
            return nAnswer == IDOK ? 0 : 1;
        }
        int nAnswer = CPromptLayer::MessageBox(LoadText(IDS_OUTLOOK_RUNNING), "Warning",
                                               MB_YESNO | MB_ICONWARNING, GetOwnerWindow());
        if (nAnswer != IDYES)
            return 1;
        ::PostMessageA(hOutlook, WM_CLOSE, 0, 0);
        CWaitCursor wait;
        WaitForWindowToGo(hOutlook, kOutlookCloseWaitMs);
    }
}
