// CBackupManger: asking for Outlook Express to be closed before its data is backed up or restored.
#include "engine/BackupManger.h"

#include "engine/ProgramWindows.h"
#include "mfc/PromptLayer.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

namespace {

const char kBrowserClass[] = "Outlook Express Browser Class";
const char kTitle[] = "Outlook Express";
// How long a window asked to close is given before it is looked for again.
const DWORD kCloseWaitMs = 1000;

}  // namespace

int CBackupManger::AskCloseOutlookExpress(BOOL bAsk)
{
    if (GetRunOptions().bUnattended || CPromptLayer::GetMode() == CPromptLayer::modeUnattended)
        return 0;
    BOOL bCloseAsked = FALSE;
    for (;;) {
        HWND hWnd = ::FindWindowA(kBrowserClass, nullptr);
        BOOL bByClass = hWnd != nullptr;
        if (!bByClass)
            hWnd = ::FindWindowA(nullptr, kTitle);
        if (hWnd == nullptr)
            return 0;
        if (!bAsk)
            return 1;
        if (!bByClass) {
            if (bCloseAsked)
                return 0;
            int nAnswer = CPromptLayer::MessageBox(LoadText(IDS_OE_RUNNING_CLOSE_ADVISED), nullptr,
                                                   MB_OKCANCEL | MB_ICONINFORMATION, GetProgramMainWindow());
            return nAnswer == IDOK ? 0 : 1;
        }
        int nAnswer = CPromptLayer::MessageBox(LoadText(IDS_OE_RUNNING_CLOSE), "Warning",
                                               MB_YESNO | MB_ICONWARNING, GetProgramMainWindow());
        if (nAnswer != IDYES)
            return 1;
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        bCloseAsked = TRUE;
        CWaitCursor wait;
        WaitForWindowToGo(hWnd, kCloseWaitMs);
    }
}
