/*
 * Gets a copy of a stored backup file and puts it under a path of the user's choice, either
 * replacing what is there or only where nothing is. The save dialog that asks for the path is here
 * too, but the caller joins the two steps.
 */
#include "ui/itempages/StoredFileSave.h"

#include "engine/PathChecks.h"
#include "foundation/RunLog.h"
#include "items/ItemFiles.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"

#include <commdlg.h>

namespace {

// A name beside the target that no file has.
CString FreeNameBeside(const CString& strTarget)
{
    // For a.reg it tries a.reg.001, then a.reg.002; after 999 the number simply grows to four
    // digits.
    CString strName;
    for (int n = 1;; ++n) {
        strName.Format("%s.%.3d", (LPCSTR)strTarget, n);
        if (::GetFileAttributesA(strName) == INVALID_FILE_ATTRIBUTES)
            return strName;
    }
}

}  // namespace

BOOL SaveStoredFileAs(LPCSTR pszStoredName, LPCSTR pszTarget)
{
    CString strCopy = GetStoredFileCopy(pszStoredName);
    if (strCopy.IsEmpty())
        return FALSE;
    // Written beside the target under a free name first: a copy that fails half-way never takes
    // the place of the file the user had.
    CString strPart = FreeNameBeside(pszTarget);
    if (!::CopyFileA(strCopy, strPart, TRUE) || !MoveReplacing(strPart, pszTarget)) {
        // Logged before the part file is deleted, as DeleteFileA could change the last error.
        LogPrintf("Failed to save %s as %s (error %lu)", pszStoredName, pszTarget, ::GetLastError());
        ::DeleteFileA(strPart);
        return FALSE;
    }
    return TRUE;
}

BOOL SaveStoredFileIfAbsent(LPCSTR pszStoredName, LPCSTR pszTarget)
{
    // An existing target counts as success, and the stored file is not even fetched.
    if (::GetFileAttributesA(pszTarget) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    CString strCopy = GetStoredFileCopy(pszStoredName);
    // TRUE makes the copy fail if the target has appeared since the test above, so that file is
    // kept.
    return !strCopy.IsEmpty() && ::CopyFileA(strCopy, pszTarget, TRUE);
}

CString AskSaveFileName(LPCSTR pszFilter, LPCSTR pszTitle, LPCSTR pszDefaultExtension, LPCSTR pszInitialName)
{
    char szFile[MAX_PATH] = "";
    // A longer name is cut to 259 characters and the NUL.
    lstrcpynA(szFile, pszInitialName != nullptr ? pszInitialName : "", MAX_PATH);
    OPENFILENAMEA ofn = {};
    // The older structure size, which Windows 9x and NT 4 accept as well.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    ofn.lpstrFilter = pszFilter;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = pszTitle;
    ofn.lpstrDefExt = pszDefaultExtension;
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
    return CPromptLayer::GetSaveFileName(ofn) ? CString(szFile) : CString();
}
