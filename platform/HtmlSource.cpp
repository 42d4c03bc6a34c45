#include "platform/HtmlSource.h"

#include <ctype.h>
#include <stdlib.h>

namespace {

const char kResPrefix[] = "res://";
const char kFilePrefix[] = "file://";
// Applies to files and resources alike; anything larger fails to load instead of being cut.
const DWORD kMaxPageBytes = 4 * 1024 * 1024;

BOOL StartsWithNoCase(const CString& str, LPCSTR lpszPrefix)
{
    int nLength = (int)strlen(lpszPrefix);
    return str.GetLength() >= nLength && str.Left(nLength).CompareNoCase(lpszPrefix) == 0;
}

// "C:\..." or "C:/...".
BOOL IsDrivePath(const CString& str)
{
    return str.GetLength() >= 3 && isalpha((unsigned char)str[0]) && str[1] == ':' && (str[2] == '\\' || str[2] == '/');
}

// A scheme of two or more characters before the colon ("http:", "gevent:"); a drive is not one.
BOOL HasScheme(const CString& str)
{
    int nColon = str.Find(':');
    // Covers both no colon (-1) and a drive letter, whose colon is at index 1.
    if (nColon < 2)
        return FALSE;
    // A colon after other characters belongs to a relative address, as in "a.htm?x:y", where the
    // '?' rules out a scheme.
    for (int i = 0; i < nColon; ++i) {
        char ch = str[i];
        if (!isalnum((unsigned char)ch) && ch != '+' && ch != '-' && ch != '.')
            return FALSE;
    }
    return isalpha((unsigned char)str[0]);
}

// The local path of a file address; FALSE for anything else, network paths included.
BOOL LocalFilePath(const CString& strUrl, CString& strPath)
{
    strPath = strUrl;
    if (StartsWithNoCase(strPath, kFilePrefix)) {
        strPath = strPath.Mid((int)strlen(kFilePrefix));
        while (!strPath.IsEmpty() && strPath[0] == '/')
            strPath = strPath.Mid(1);
        strPath.Replace('/', '\\');
    }
    if (!IsDrivePath(strPath))
        return FALSE;
    strPath.Replace('/', '\\');
    return TRUE;
}

struct CResourceName
{
    CString strModule;
    CString strType;  // empty: the default for what is loaded
    CString strName;
};

BOOL SplitResourceUrl(const CString& strUrl, CResourceName& name)
{
    if (!StartsWithNoCase(strUrl, kResPrefix))
        return FALSE;
    CString strRest = strUrl.Mid((int)strlen(kResPrefix));
    int nSlash = strRest.Find('/');
    if (nSlash <= 0)
        return FALSE;
    name.strModule = strRest.Left(nSlash);
    name.strName = strRest.Mid(nSlash + 1);
    int nTypeSlash = name.strName.Find('/');
    if (nTypeSlash >= 0) {
        name.strType = name.strName.Left(nTypeSlash);
        name.strName = name.strName.Mid(nTypeSlash + 1);
    }
    return !name.strName.IsEmpty();
}

// A resource name or type: "#12" and "12" are numbers, anything else a name.
LPCSTR ResourceId(const CString& str)
{
    // For a name the result points into str, so the caller's string must outlive its use. "#12"
    // and "12" both give the integer identifier 12.
    CString strNumber = !str.IsEmpty() && str[0] == '#' ? str.Mid(1) : str;
    if (!strNumber.IsEmpty() && strNumber.SpanIncluding("0123456789").GetLength() == strNumber.GetLength())
        return MAKEINTRESOURCEA(atoi(strNumber));
    return str;
}

// The module of a resource address for the life of the object: one already loaded in the
// process, or the file mapped as data only (nothing of it runs).
class CModuleForResources
{
public:
    explicit CModuleForResources(const CString& strPath) : m_hModule(::GetModuleHandleA(strPath)), m_bLoaded(FALSE)
    {
        // A bare module name is found only if it is already loaded; only a full drive path is
        // opened from disk.
        if (m_hModule == nullptr && IsDrivePath(strPath)) {
            m_hModule = ::LoadLibraryExA(strPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
            m_bLoaded = m_hModule != nullptr;
        }
    }
    ~CModuleForResources()
    {
        // GetModuleHandle adds no reference, so only a module loaded here may be released.
        if (m_bLoaded)
            ::FreeLibrary(m_hModule);
    }
    // A copy would release the same module twice.
    CModuleForResources(const CModuleForResources&) = delete;
    CModuleForResources& operator=(const CModuleForResources&) = delete;

    HMODULE Get() const { return m_hModule; }

private:
    HMODULE m_hModule;
    BOOL m_bLoaded;
};

BOOL ReadSmallFile(const CString& strPath, std::string& text)
{
    HANDLE hFile = ::CreateFileA(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD dwHigh = 0;
    DWORD dwSize = ::GetFileSize(hFile, &dwHigh);
    BOOL bRead = FALSE;
    // The size is checked before the buffer is allocated. An empty file counts as read, while a
    // read shorter than the size is a failure.
    if (dwSize != INVALID_FILE_SIZE && dwHigh == 0 && dwSize <= kMaxPageBytes) {
        text.resize(dwSize);
        DWORD dwRead = 0;
        bRead = dwSize == 0 || (::ReadFile(hFile, &text[0], dwSize, &dwRead, nullptr) && dwRead == dwSize);
    }
    ::CloseHandle(hFile);
    return bRead;
}

}  // namespace

CString HtmlUrlWithoutFragment(const CString& strUrl)
{
    // "res://m/#12" names a resource by number: there a '#' right after a '/' starts no fragment.
    BOOL bResource = StartsWithNoCase(strUrl, kResPrefix);
    int nHash = strUrl.Find('#');
    while (nHash > 0 && bResource && strUrl[nHash - 1] == '/')
        nHash = strUrl.Find('#', nHash + 1);
    return nHash < 0 ? strUrl : strUrl.Left(nHash);
}

CString HtmlUrlFragment(const CString& strUrl)
{
    CString strPage = HtmlUrlWithoutFragment(strUrl);
    // The extra 1 skips the '#'. An address ending in '#' gives an empty fragment, just like one
    // without any.
    return strPage.GetLength() < strUrl.GetLength() ? strUrl.Mid(strPage.GetLength() + 1) : CString();
}

CString ResolveHtmlUrl(const CString& strBase, const CString& href)
{
    CString strHref = href;
    strHref.Trim();
    if (strHref.IsEmpty())
        return strBase;
    // Complete addresses, network paths included, do not depend on the base.
    if (HasScheme(strHref) || IsDrivePath(strHref) || strHref.Left(2) == "\\\\")
        return strHref;
    CString strPage = HtmlUrlWithoutFragment(strBase);
    if (strHref[0] == '#')
        return strPage + strHref;
    CResourceName name;
    if (SplitResourceUrl(strPage, name))
        return kResPrefix + name.strModule + "/" + strHref;
    CString strPath;
    if (LocalFilePath(strPage, strPath)) {
        strHref.Replace('/', '\\');
        // "img/b.bmp" on "C:\help\a.htm" gives "C:\help\img\b.bmp"; a ".." in the link is left in
        // the path.
        return strPath.Left(strPath.ReverseFind('\\') + 1) + strHref;
    }
    return strHref;
}

// Judges the form of the address only; the file or resource need not exist.
BOOL IsLocalHtmlUrl(const CString& strUrl)
{
    CString strPage = HtmlUrlWithoutFragment(strUrl);
    CResourceName name;
    CString strPath;
    return strPage.CompareNoCase("about:blank") == 0 || SplitResourceUrl(strPage, name) ||
           LocalFilePath(strPage, strPath);
}

BOOL IsShellHtmlUrl(const CString& strUrl)
{
    for (LPCSTR lpszScheme : {"http://", "https://", "ftp://", "mailto:"}) {
        if (StartsWithNoCase(strUrl, lpszScheme))
            return TRUE;
    }
    return FALSE;
}

// Mail messages and text files are shown as they are written, not as HTML.
BOOL IsPlainTextFile(const CString& strPath)
{
    int nDot = strPath.ReverseFind('.');
    CString strExtension = nDot >= 0 ? strPath.Mid(nDot) : CString();
    return strExtension.CompareNoCase(".eml") == 0 || strExtension.CompareNoCase(".txt") == 0;
}

std::string PlainTextPage(const std::string& text)
{
    // The three markup characters are escaped so that the parser gives them back as text, and
    // dropping '\r' leaves one '\n' for each CR LF line end.
    std::string page = "<html><body><pre>";
    for (char c : text) {
        switch (c) {
        case '&': page += "&amp;"; break;
        case '<': page += "&lt;"; break;
        case '>': page += "&gt;"; break;
        case '\r': break;
        default: page += c; break;
        }
    }
    return page + "</pre></body></html>";
}

BOOL LoadHtmlText(const CString& strUrl, std::string& text)
{
    // Cleared first, so about:blank succeeds with an empty page.
    text.clear();
    CString strPage = HtmlUrlWithoutFragment(strUrl);
    if (strPage.CompareNoCase("about:blank") == 0)
        return TRUE;
    CString strPath;
    if (LocalFilePath(strPage, strPath)) {
        if (!ReadSmallFile(strPath, text))
            return FALSE;
        if (IsPlainTextFile(strPath))
            text = PlainTextPage(text);
        return TRUE;
    }
    CResourceName name;
    if (!SplitResourceUrl(strPage, name))
        return FALSE;
    CModuleForResources module(name.strModule);
    if (module.Get() == nullptr)
        return FALSE;
    // ResourceId may point into name, which therefore stays alive until the lookup is done.
    LPCSTR lpszType = name.strType.IsEmpty() ? MAKEINTRESOURCEA(23) : ResourceId(name.strType);
    HRSRC hResource = ::FindResourceA(module.Get(), ResourceId(name.strName), lpszType);
    HGLOBAL hData = hResource != nullptr ? ::LoadResource(module.Get(), hResource) : nullptr;
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData == nullptr)
        return FALSE;
    DWORD dwSize = ::SizeofResource(module.Get(), hResource);
    if (dwSize > kMaxPageBytes)
        return FALSE;
    // The bytes are copied because the resource memory may go away when module is released on
    // return.
    text.assign(static_cast<const char*>(pData), dwSize);
    // A page written by a resource compiler may carry a terminating zero.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return TRUE;
}

HBITMAP LoadHtmlImage(const CString& strUrl)
{
    CString strPath;
    if (LocalFilePath(strUrl, strPath))
        return (HBITMAP)::LoadImageA(nullptr, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    CResourceName name;
    // Compares identifiers, not text: "2" and "#2" match RT_BITMAP, while a type given by name is
    // refused.
    if (!SplitResourceUrl(strUrl, name) || (!name.strType.IsEmpty() && ResourceId(name.strType) != (LPCSTR)RT_BITMAP))
        return nullptr;
    CModuleForResources module(name.strModule);
    if (module.Get() == nullptr)
        return nullptr;
    // The bitmap is a separate object that outlives the module; the caller owns it and frees it
    // with DeleteObject.
    return (HBITMAP)::LoadImageA(module.Get(), ResourceId(name.strName), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
}
