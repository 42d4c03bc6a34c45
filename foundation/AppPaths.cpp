#include "foundation/AppPaths.h"

#include "foundation/Globals.h"
#include "mfc/StringArray.h"

#include <shlobj.h>

#include <mutex>

namespace {

typedef HRESULT(WINAPI* SHGetFolderPathFn)(HWND, int, HANDLE, DWORD, LPSTR);
typedef DWORD(WINAPI* GetLongPathNameFn)(LPCSTR, LPSTR, DWORD);

const int kWindowsFolder = 36;

// A function of a loaded library; void(*)() is the neutral function type between the two.
template <class Function>
Function BindFunction(HMODULE hLibrary, LPCSTR pszName)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(hLibrary, pszName)));
}

bool IsFolder(const CString& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString TempFolder()
{
    char szTemp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    return szTemp;
}

HMODULE LoadLibraryOfSystem(LPCSTR pszPath)
{
    return ::LoadLibraryA(pszPath);
}

// Asked from the user-interface thread and from workers: guarded.
struct ShellFolderBinding
{
    std::mutex lock;
    ShellFolderLoader pfnLoad = LoadLibraryOfSystem;
    CString strFallback;
    HMODULE hFallback = nullptr;   // the fallback copy, when it is the one loaded
    SHGetFolderPathFn pfn = nullptr;
};

ShellFolderBinding& Binding()
{
    static ShellFolderBinding s_binding;
    return s_binding;
}

SHGetFolderPathFn BindShellFolder(LPCSTR pszLibrary, HMODULE& hLibrary)
{
    hLibrary = Binding().pfnLoad(pszLibrary);
    return hLibrary == nullptr ? nullptr : BindFunction<SHGetFolderPathFn>(hLibrary, "SHGetFolderPathA");
}

// The system's library, else the fallback copy; bound once found, and the library stays loaded
// for the life of the process. Null while neither loads.
SHGetFolderPathFn ShellFolderFunction()
{
    ShellFolderBinding& binding = Binding();
    std::lock_guard<std::mutex> guard(binding.lock);
    HMODULE hLibrary = nullptr;
    if (binding.pfn == nullptr)
        binding.pfn = BindShellFolder("SHFolder.dll", hLibrary);
    if (binding.pfn == nullptr && !binding.strFallback.IsEmpty()) {
        binding.pfn = BindShellFolder(binding.strFallback, hLibrary);
        if (binding.pfn != nullptr)
            binding.hFallback = hLibrary;
    }
    return binding.pfn;
}

// Creates what is missing of the path, parents first; strReached is the deepest folder that exists
// afterwards. 0 when the last folder was made, -1 when it existed or could not be made.
int CreateMissingFolders(const CString& strPath, CString& strReached)
{
    if (IsFolder(strPath)) {
        strReached = strPath;
        return -1;
    }
    int nSlash = strPath.ReverseFind('\\');
    if (nSlash > 0 && strPath[nSlash - 1] != ':')
        CreateMissingFolders(strPath.Left(nSlash), strReached);
    // By its full path: when a parent could not be made this fails instead of making the folder
    // somewhere else.
    if (!::CreateDirectoryA(strPath, nullptr))
        return -1;
    strReached = strPath;
    return 0;
}

CString WithoutTrailingBackslash(LPCSTR pszPath)
{
    CString strPath = pszPath;
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] == '\\')
        strPath = strPath.Left(strPath.GetLength() - 1);
    return strPath;
}

// The desktop folder's parse, for NT 4 and older, whose kernel has no GetLongPathName.
DWORD ResolveThroughShell(LPCSTR pszShortPath, LPSTR pszBuffer, DWORD nBufferSize)
{
    WCHAR szWide[MAX_PATH];
    if (nBufferSize == 0 || ::MultiByteToWideChar(CP_ACP, 0, pszShortPath, -1, szWide, MAX_PATH) == 0)
        return 0;
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)))
        return 0;
    LPITEMIDLIST pidl = nullptr;
    HRESULT hr = pDesktop->ParseDisplayName(nullptr, nullptr, szWide, nullptr, &pidl, nullptr);
    pDesktop->Release();
    char szLong[MAX_PATH] = "";
    BOOL bPath = SUCCEEDED(hr) && ::SHGetPathFromIDListA(pidl, szLong);
    ::CoTaskMemFree(pidl);
    if (!bPath)
        return 0;
    lstrcpynA(pszBuffer, szLong, (int)nBufferSize);
    return (DWORD)lstrlenA(pszBuffer) + 1;
}

DWORD ResolveThroughKernel(LPCSTR pszShortPath, LPSTR pszBuffer, DWORD nBufferSize)
{
    HMODULE hKernel = ::LoadLibraryA("Kernel32.DLL");
    if (hKernel == nullptr)
        return 0;
    auto pfn = BindFunction<GetLongPathNameFn>(hKernel, "GetLongPathNameA");
    DWORD nResult = pfn == nullptr ? 0 : pfn(pszShortPath, pszBuffer, nBufferSize);
    ::FreeLibrary(hKernel);
    return nResult;
}

}

CString GetAppFilePath(LPCSTR pszName)
{
    CString strPath;
    strPath.Format("%s\\%s", (LPCSTR)GetGlobals().m_settings.m_strModulePath, pszName);
    return strPath;
}

CString GetCacheFolder(LPCSTR pszSubFolder)
{
    CString strAppData = GetSpecialFolder(CSIDL_APPDATA);
    if (strAppData.IsEmpty())
        return CString();
    CString strCache = strAppData + "\\Zelvo-Soft\\ZBMData\\Cache";
    CString strReached;
    CreateMissingFolders(strCache, strReached);
    if (pszSubFolder != nullptr && *pszSubFolder != '\0')
        strCache += CString("\\") + pszSubFolder;
    return strCache;
}

void SetFallbackShellFolderLibrary(LPCSTR pszPath)
{
    std::lock_guard<std::mutex> guard(Binding().lock);
    Binding().strFallback = pszPath;
}

void UnloadFallbackShellFolderLibrary()
{
    ShellFolderBinding& binding = Binding();
    std::lock_guard<std::mutex> guard(binding.lock);
    if (binding.hFallback == nullptr)
        return;
    ::FreeLibrary(binding.hFallback);
    binding.hFallback = nullptr;
    binding.pfn = nullptr;
}

void SetShellFolderLoader(ShellFolderLoader pfnLoad)
{
    std::lock_guard<std::mutex> guard(Binding().lock);
    Binding().pfnLoad = pfnLoad != nullptr ? pfnLoad : LoadLibraryOfSystem;
    Binding().pfn = nullptr;
}

CString GetSpecialFolder(int nFolder)
{
    char szPath[MAX_PATH + 1] = "";
    if (nFolder == kWindowsFolder) {
        UINT nLength = ::GetWindowsDirectoryA(szPath, sizeof(szPath));
        return nLength == 0 || nLength >= sizeof(szPath) ? CString() : CString(szPath);
    }
    SHGetFolderPathFn pfn = ShellFolderFunction();
    int nCsidl = nFolder == 0 ? nFolder : nFolder | CSIDL_FLAG_CREATE;
    if (pfn == nullptr || pfn(nullptr, nCsidl, nullptr, SHGFP_TYPE_CURRENT, szPath) != S_OK)
        return CString();
    return szPath;
}

DWORD ResolveLongPath(LPCSTR pszShortPath, LPSTR pszBuffer, DWORD nBufferSize)
{
    if (GetGlobals().m_bNT4OrOlder)
        return ResolveThroughShell(pszShortPath, pszBuffer, nBufferSize);
    return ResolveThroughKernel(pszShortPath, pszBuffer, nBufferSize);
}

CString GetTempFilePath(LPCSTR pszName)
{
    CString strFolder = TempFolder();
    if (pszName != nullptr && *pszName != '\0')
        return strFolder + pszName;
    char szFile[MAX_PATH + 1];
    if (::GetTempFileNameA(strFolder, "ZBM", 0, szFile) == 0)
        return CString();
    ::DeleteFileA(szFile);
    return szFile;
}

int CreateFolderPath(LPCSTR pszPath)
{
    // The current directory stays where it is: it is the program folder, which relative names rely
    // on, and a worker making folders must not move it under the other threads.
    CString strReached;
    return CreateMissingFolders(WithoutTrailingBackslash(pszPath), strReached);
}

CString CreateUniqueTempFolder(LPCSTR pszBaseFolder)
{
    CString strBase = pszBaseFolder != nullptr && *pszBaseFolder != '\0' ? CString(pszBaseFolder) : TempFolder();
    if (strBase.IsEmpty())
        return CString();
    if (strBase[strBase.GetLength() - 1] != '\\')
        strBase += '\\';
    // The placeholder file keeps its name unique while the folder is made. A folder of that name
    // may exist already (another program's, whose placeholder is gone): then the next name is
    // tried, the placeholders of the names passed over kept until a folder of our own is made.
    CStringArray placeholders;
    CString strResult;
    for (int nTry = 0; nTry < 100 && strResult.IsEmpty(); ++nTry) {
        char szFile[MAX_PATH + 1];
        if (::GetTempFileNameA(strBase, "ZBM", 0, szFile) == 0)
            break;
        placeholders.Add(szFile);
        CString strFolder = szFile;
        int nDot = strFolder.ReverseFind('.');
        if (nDot > strFolder.ReverseFind('\\'))
            strFolder = strFolder.Left(nDot);
        strFolder += "Temp";
        if (::CreateDirectoryA(strFolder, nullptr))
            strResult = strFolder;
        else if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    for (INT_PTR i = 0; i < placeholders.GetSize(); ++i)
        ::DeleteFileA(placeholders[i]);
    return strResult;
}
