#include "engine/EngineDialogs.h"

#include "engine/ItemErrors.h"
#include "foundation/RunLog.h"
#include "mfc/PromptLayer.h"

#include <atomic>

namespace {

CEngineDialogs g_standIns;
std::atomic<CEngineDialogs*> g_pDialogs{nullptr};

// The answer of a dialog that gives a text: OK only with one.
int Answered(int nAnswer, const CString& strReply)
{
    // OK with an empty text counts as giving up, so a caller that gets IDOK can use the folder
    // without testing for an empty one.
    return nAnswer == IDOK && !strReply.IsEmpty() ? IDOK : IDCANCEL;
}

}  // namespace

CEngineDialogs& GetEngineDialogs()
{
    // Read once, so that the test and the returned reference use the same pointer.
    CEngineDialogs* pDialogs = g_pDialogs.load();
    return pDialogs != nullptr ? *pDialogs : g_standIns;
}

void SetEngineDialogs(CEngineDialogs* pDialogs)
{
    g_pDialogs.store(pDialogs);
}

int CEngineDialogs::ShowPassword(LPCSTR pszText, CString& strPassword)
{
    LogPrintf("No password dialog to ask : %s", pszText);
    strPassword.Empty();
    return IDCANCEL;
}

int CEngineDialogs::ShowDiskPrompt(LPCSTR pszText, LPCSTR, LPCSTR pszFolder, CString& strChosenFolder)
{
    // The expected folder is put in before the chooser runs, so the string may hold a folder even
    // after a cancel: callers must go by the result, not by the text.
    strChosenFolder = pszFolder;
    return CPromptLayer::BrowseForFolder(nullptr, pszText, BIF_RETURNONLYFSDIRS, strChosenFolder) ? IDOK : IDCANCEL;
}

int CEngineDialogs::ShowFolderSelection(LPCSTR pszFileName, CString& strChosenFolder)
{
    strChosenFolder.Empty();
    return CPromptLayer::BrowseForFolder(nullptr, pszFileName, BIF_RETURNONLYFSDIRS, strChosenFolder) ? IDOK
                                                                                                      : IDCANCEL;
}

int CEngineDialogs::ShowNewLocation(LPCSTR pszText, LPCSTR, LPCSTR, CString& strChosenFolder)
{
    strChosenFolder.Empty();
    return CPromptLayer::BrowseForFolder(nullptr, pszText, BIF_RETURNONLYFSDIRS, strChosenFolder) ? IDOK : IDCANCEL;
}

int CEngineDialogs::ShowInsertMedium(LPCSTR pszText, LPCSTR)
{
    return CPromptLayer::MessageBox(pszText, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? IDOK : IDCANCEL;
}

int CEngineDialogs::ShowFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath)
{
    CString strText;
    strText.Format("%s\n%s\n\n%s", pszShortText, pszLongText, pszPath);
    // Retry is the default button. Ignore skips this file; Abort, or a box that could not be shown
    // (result 0), stops.
    switch (CPromptLayer::MessageBox(strText, nullptr, MB_ABORTRETRYIGNORE | MB_ICONWARNING | MB_DEFBUTTON2)) {
    case IDRETRY:
        return fileRetry;
    case IDIGNORE:
        return fileSkip;
    default:
        return IDCANCEL;
    }
}

int CEngineDialogs::AskPassword(LPCSTR pszText, CString& strPassword)
{
    // Cleared first so that a text left in the caller's string is not taken for a typed password.
    strPassword.Empty();
    int nAnswer = CPromptLayer::Ask("Password", pszText, IDCANCEL,
                                    [&] { return GetEngineDialogs().ShowPassword(pszText, strPassword); },
                                    &strPassword);
    // An empty password is a password too.
    return nAnswer == IDOK ? IDOK : IDCANCEL;
}

int CEngineDialogs::AskDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder, CString& strChosenFolder)
{
    // Emptied before asking: otherwise an old folder left by the caller, together with a bare OK,
    // would pass the test in Answered.
    strChosenFolder.Empty();
    int nAnswer = CPromptLayer::Ask("DiskPrompt", pszText, IDCANCEL, [&] {
        return GetEngineDialogs().ShowDiskPrompt(pszText, pszFileName, pszFolder, strChosenFolder);
    }, &strChosenFolder);
    return Answered(nAnswer, strChosenFolder);
}

int CEngineDialogs::AskFolderSelection(LPCSTR pszFileName, CString& strChosenFolder)
{
    strChosenFolder.Empty();
    int nAnswer = CPromptLayer::Ask("TreeSelect", pszFileName, IDCANCEL, [&] {
        return GetEngineDialogs().ShowFolderSelection(pszFileName, strChosenFolder);
    }, &strChosenFolder);
    return Answered(nAnswer, strChosenFolder);
}

int CEngineDialogs::AskNewLocation(LPCSTR pszText, LPCSTR pszLocation, LPCSTR pszDrive, CString& strChosenFolder)
{
    strChosenFolder.Empty();
    int nAnswer = CPromptLayer::Ask("NewLocation", pszText, IDCANCEL, [&] {
        return GetEngineDialogs().ShowNewLocation(pszText, pszLocation, pszDrive, strChosenFolder);
    }, &strChosenFolder);
    return Answered(nAnswer, strChosenFolder);
}

int CEngineDialogs::AskInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath)
{
    int nAnswer = CPromptLayer::Ask("InsertMedia", pszText, IDCANCEL,
                                    [&] { return GetEngineDialogs().ShowInsertMedium(pszText, pszDrivePath); });
    return nAnswer == IDOK ? IDOK : IDCANCEL;
}

int CEngineDialogs::AskFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath)
{
    // The prompt layer's question is made of the long text and the path; the short text goes only
    // to the window.
    CString strQuestion = CString(pszLongText) + "\n" + pszPath;
    int nAnswer = CPromptLayer::Ask("FileError", strQuestion, fileSkip, [&] {
        return GetEngineDialogs().ShowFileError(pszShortText, pszLongText, pszPath);
    });
    // A result other than retry or skip, whatever window gave it, is taken as stop.
    return nAnswer == fileRetry || nAnswer == fileSkip ? nAnswer : IDCANCEL;
}
