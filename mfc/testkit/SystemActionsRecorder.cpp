/*
 * Stands in for the program's system actions and notes them in a list. The overrides pack their
 * arguments into a Call and hand it to Record, whose answer, m_bSucceed, decides what they return,
 * HtmlHelp aside. The constructor makes the object the current CSystemActions and the destructor
 * puts the previous one back, so nested recorders must end in the reverse order. Record and Calls
 * take the same mutex around the list.
 */
#include "mfc/testkit/SystemActionsRecorder.h"

#include <cstring>

namespace {

// What a successful shell call returns (above 32) and what a failed one does.
HINSTANCE ShellResult(BOOL bSucceed)
{
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(bSucceed ? 42 : SE_ERR_FNF));
}

}  // namespace

// m_pOld is declared last, so the lock and the list already exist when the recorder becomes
// current and calls can arrive.
SystemActionsRecorder::SystemActionsRecorder() : m_pOld(CSystemActions::SetCurrent(this)) {}

std::string SystemActionsRecorder::FailureReason()
{
    char szText[512] = "";
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND, 0,
                     szText, sizeof(szText), nullptr);
    std::string text = szText;
    // Emptiness is tested first because back() needs a character. A text ending in a stop, \r and
    // \n loses all three.
    while (!text.empty() && strchr(" .\r\n", text.back()) != nullptr)
        text.pop_back();
    return text;
}

SystemActionsRecorder::~SystemActionsRecorder()
{
    CSystemActions::SetCurrent(m_pOld);
}

std::vector<SystemActionsRecorder::Call> SystemActionsRecorder::Calls() const
{
    // The copy is made under the lock, so a caller can walk it while further calls are recorded.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

BOOL SystemActionsRecorder::Record(Call call)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Kept whether or not success is reported, so a test sees refused actions too.
    m_calls.push_back(std::move(call));
    return m_bSucceed;
}

BOOL SystemActionsRecorder::ExitWindowsEx(UINT uFlags, DWORD dwReason)
{
    Call call;
    call.strAction = "ExitWindowsEx";
    call.nFlags = uFlags;
    call.dwData = dwReason;
    return Record(call);
}

HINSTANCE SystemActionsRecorder::ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                              LPCSTR lpDirectory, INT nShowCmd)
{
    Call call;
    call.strAction = "ShellExecute";
    call.hwnd = hwnd;
    call.strVerb = lpOperation;
    call.strTarget = lpFile;
    call.strParameters = lpParameters;
    call.strDirectory = lpDirectory;
    call.nFlags = (UINT)nShowCmd;
    return ShellResult(Record(call));
}

BOOL SystemActionsRecorder::OpenInternetShortcut(HWND hwndOwner, LPCSTR lpszUrl)
{
    Call call;
    call.strAction = "OpenInternetShortcut";
    call.hwnd = hwndOwner;
    // The caller passes no verb here; the recorder fills one in.
    call.strVerb = "open";
    call.strTarget = lpszUrl;
    return Record(call);
}

BOOL SystemActionsRecorder::ShellExecuteEx(SHELLEXECUTEINFOA& info)
{
    Call call;
    call.strAction = "ShellExecuteEx";
    call.hwnd = info.hwnd;
    call.strVerb = info.lpVerb;
    call.strTarget = info.lpFile;
    call.strParameters = info.lpParameters;
    call.strDirectory = info.lpDirectory;
    call.nFlags = info.fMask;
    // Only the address of the item list is kept, not what it points to, so it must not be followed
    // after the call.
    call.dwData = reinterpret_cast<DWORD_PTR>(info.lpIDList);
    BOOL bResult = Record(call);
    // Callers may read the outcome from hInstApp instead of the result, so both are made to agree.
    info.hInstApp = ShellResult(bResult);
    return bResult;
}

HRESULT SystemActionsRecorder::OpenBrowserWindow(LPCSTR pszAddress)
{
    Call call;
    call.strAction = "OpenBrowserWindow";
    call.strTarget = pszAddress;
    return Record(call) ? S_OK : E_FAIL;
}

HWND SystemActionsRecorder::HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData)
{
    Call call;
    call.strAction = "HtmlHelp";
    call.hwnd = hwndCaller;
    call.strTarget = pszFile;
    call.nFlags = uCommand;
    call.dwData = dwData;
    // The answer is dropped: m_bSucceed changes nothing here.
    Record(call);
    return nullptr;   // no help window exists
}

BOOL SystemActionsRecorder::PlaySound(LPCSTR pszSound, HMODULE, DWORD fdwSound)
{
    Call call;
    // Resource number 5 is kept as "#5". Null is tested before IS_INTRESOURCE, which it would also
    // pass, and would otherwise become "#0".
    call.strAction = "PlaySound";
    // Only names are kept: a sound in memory is not text, a resource may be a number.
    if ((fdwSound & SND_RESOURCE) == SND_MEMORY)   // SND_RESOURCE holds the SND_MEMORY bit
        call.strTarget = "<memory>";
    else if (pszSound != nullptr && IS_INTRESOURCE(pszSound))
        call.strTarget.Format("#%u", (unsigned)reinterpret_cast<UINT_PTR>(pszSound));
    else
        call.strTarget = pszSound;
    call.nFlags = fdwSound;
    return Record(call);
}

BOOL SystemActionsRecorder::MessageBeep(UINT uType)
{
    Call call;
    call.strAction = "MessageBeep";
    call.nFlags = uType;
    return Record(call);
}

BOOL SystemActionsRecorder::RunAndWait(LPCSTR lpszCommandLine, DWORD* pdwExitCode)
{
    Call call;
    call.strAction = "RunAndWait";
    call.strTarget = lpszCommandLine;
    BOOL bResult = Record(call);
    // After a failure the caller's exit code variable keeps its old value.
    if (bResult && pdwExitCode != nullptr)
        *pdwExitCode = m_dwExitCode;
    return bResult;
}
