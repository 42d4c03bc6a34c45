/*
 * Loads a .lnk file through the shell's own link object and copies its target, arguments and
 * folder into plain strings. Each COM step runs only if the one before it succeeded, and both
 * interfaces are released before COM is shut down.
 */
#include "mfc/testkit/ShellLinkRead.h"

#include <objbase.h>
#include <shlobj.h>

ShortcutRead ReadShortcut(const CString& strFile)
{
    ShortcutRead result;
    ::CoInitialize(nullptr);
    IShellLinkA* pLink = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                     reinterpret_cast<void**>(&pLink)))) {
        IPersistFile* pFile = nullptr;
        if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
            WCHAR wsz[MAX_PATH];
            ::MultiByteToWideChar(CP_ACP, 0, strFile, -1, wsz, MAX_PATH);
            if (SUCCEEDED(pFile->Load(wsz, STGM_READ))) {
                char sz[1024] = "";
                // SLGP_RAWPATH gives the path as stored, with environment variables left
                // unexpanded.
                pLink->GetPath(sz, sizeof(sz), nullptr, SLGP_RAWPATH);
                result.path = sz;
                // Emptied so that a failing call cannot leave the previous field's text behind.
                sz[0] = '\0';
                pLink->GetArguments(sz, sizeof(sz));
                result.arguments = sz;
                sz[0] = '\0';
                pLink->GetWorkingDirectory(sz, sizeof(sz));
                result.workingDir = sz;
            }
            pFile->Release();
        }
        pLink->Release();
    }
    ::CoUninitialize();
    return result;
}
