/*
 * Carries out actions that reach outside the program, several of them by passing their arguments
 * straight to the system call. Callers fetch the object in force through an atomic pointer, which
 * starts at a built-in instance and can be exchanged for another. The browser, shortcut, help and
 * process actions do more: they manage COM objects, a library bound on demand, or process handles,
 * and release what they no longer need before returning.
 */
#include "mfc/SystemActions.h"

#include <exdisp.h>
#include <intshcut.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

typedef HWND(WINAPI* PFNHTMLHELPA)(HWND, LPCSTR, UINT, DWORD_PTR);

CSystemActions g_realActions;
// Never null, as SetCurrent stores g_realActions in place of NULL; Current relies on this and
// dereferences it unchecked.
std::atomic<CSystemActions*> g_pCurrent{&g_realActions};

// The library that the registry names as the HTML Help control, else the usual one.
HMODULE LoadHtmlHelpLibrary()
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                        KEY_QUERY_VALUE, &hKey) == ERROR_SUCCESS) {
        char path[MAX_PATH] = "";
        char expanded[MAX_PATH] = "";
        DWORD type = 0;
        // One byte is held back: registry strings may be stored without their terminator, and the
        // zeroed buffer then still ends in one.
        DWORD size = sizeof(path) - 1;
        LONG result = ::RegQueryValueExA(hKey, nullptr, nullptr, &type, (LPBYTE)path, &size);
        ::RegCloseKey(hKey);
        // The expansion returns the length with its terminator, or 0 on failure. Subtracting 1
        // from an unsigned 0 wraps to the largest DWORD, so one comparison rejects both failure
        // and overflow: with 260 bytes, 260 passes and 261 does not.
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) &&
            ::ExpandEnvironmentStringsA(path, expanded, sizeof(expanded)) - 1 < sizeof(expanded)) {
            if (HMODULE hModule = ::LoadLibraryA(expanded))
                return hModule;
        }
    }
    // Also reached when a library is registered but does not load.
    return ::LoadLibraryA("hhctrl.ocx");
}

// Bound once; the library stays loaded until the process ends, as help windows may outlive any caller.
PFNHTMLHELPA HtmlHelpFunction()
{
    // The static is initialised once, even with several threads calling. A null result is kept
    // too, so a failed binding is not tried again.
    static const PFNHTMLHELPA s_pfn = [] {
        HMODULE hModule = LoadHtmlHelpLibrary();
        if (hModule == nullptr)
            return PFNHTMLHELPA(nullptr);
        // Through the generic function type: FARPROC's own signature matches no real one.
        typedef void (*PFNGENERIC)();
        return reinterpret_cast<PFNHTMLHELPA>(reinterpret_cast<PFNGENERIC>(::GetProcAddress(hModule, "HtmlHelpA")));
    }();
    return s_pfn;
}

}  // namespace

CSystemActions& CSystemActions::Current()
{
    return *g_pCurrent.load();
}

CSystemActions* CSystemActions::SetCurrent(CSystemActions* pActions)
{
    // The exchange returns the former pointer in the same atomic step, so passing that result back
    // later restores it.
    return g_pCurrent.exchange(pActions != nullptr ? pActions : &g_realActions);
}

BOOL CSystemActions::ExitWindowsEx(UINT uFlags, DWORD dwReason)
{
    return ::ExitWindowsEx(uFlags, dwReason);
}

HINSTANCE CSystemActions::ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                       LPCSTR lpDirectory, INT nShowCmd)
{
    return ::ShellExecuteA(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}

BOOL CSystemActions::ShellExecuteEx(SHELLEXECUTEINFOA& info)
{
    return ::ShellExecuteExA(&info);
}

HRESULT CSystemActions::OpenBrowserWindow(LPCSTR pszAddress)
{
    IWebBrowser2* pBrowser = nullptr;
    HRESULT hr = ::CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER, IID_IWebBrowser2,
                                    reinterpret_cast<void**>(&pBrowser));
    if (FAILED(hr))
        return hr;
    if (pBrowser == nullptr)
        return E_NOINTERFACE;
    LPCSTR pszText = pszAddress != nullptr ? pszAddress : "";
    int nLength = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, nullptr, 0);
    // The length counts the terminator. If the conversion fails, the single zero character left
    // makes an empty address.
    std::vector<WCHAR> wide((size_t)(nLength > 0 ? nLength : 1), L'\0');
    if (nLength > 0)
        ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, wide.data(), nLength);
    BSTR bstrAddress = ::SysAllocString(wide.data());
    VARIANT empty;
    ::VariantInit(&empty);
    pBrowser->Navigate(bstrAddress, &empty, &empty, &empty, &empty);
    ::SysFreeString(bstrAddress);
    // A browser created through automation stays hidden until it is made visible.
    pBrowser->put_Visible(VARIANT_TRUE);
    SHANDLE_PTR hWnd = 0;
    if (SUCCEEDED(pBrowser->get_HWND(&hWnd)))
        ::ShowWindow(reinterpret_cast<HWND>(hWnd), SW_SHOWMAXIMIZED);
    pBrowser->Release();
    // Creation alone decides the result; what Navigate and the calls after it report does not
    // change it.
    return S_OK;
}

BOOL CSystemActions::OpenInternetShortcut(HWND hwndOwner, LPCSTR lpszUrl)
{
    // The caller's thread may not have COM yet; an apartment it already has is kept.
    HRESULT hrInit = ::CoInitialize(nullptr);
    IUniformResourceLocatorA* pUrl = nullptr;
    BOOL bOpened = FALSE;
    if (SUCCEEDED(::CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                     reinterpret_cast<void**>(&pUrl)))) {
        URLINVOKECOMMANDINFOA info = {sizeof info, IURL_INVOKECOMMAND_FL_ALLOW_UI, hwndOwner, "open"};
        // The command runs only if the address was accepted.
        bOpened = SUCCEEDED(pUrl->SetURL(lpszUrl, IURL_SETURL_FL_GUESS_PROTOCOL)) &&
                  SUCCEEDED(pUrl->InvokeCommand(&info));
        pUrl->Release();
    }
    // Each successful CoInitialize, S_FALSE included, needs its own CoUninitialize. A failure, as
    // when the thread already uses another apartment model, took no reference and must not be
    // balanced.
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    return bOpened;
}

HWND CSystemActions::HtmlHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData)
{
    PFNHTMLHELPA pfn = HtmlHelpFunction();
    if (pfn == nullptr) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return pfn(hwndCaller, pszFile, uCommand, dwData);
}

BOOL CSystemActions::PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    return ::PlaySoundA(pszSound, hmod, fdwSound);
}

BOOL CSystemActions::MessageBeep(UINT uType)
{
    return ::MessageBeep(uType);
}

// Blocks the calling thread without a time limit and without handling its messages. When the
// process cannot be started, *pdwExitCode is left untouched.
BOOL CSystemActions::RunAndWait(LPCSTR lpszCommandLine, DWORD* pdwExitCode)
{
    // CreateProcessA may write into the command line.
    std::string commandLine = lpszCommandLine != nullptr ? lpszCommandLine : "";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return FALSE;
    ::CloseHandle(pi.hThread);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    if (pdwExitCode != nullptr)
        *pdwExitCode = code;
    return TRUE;
}
