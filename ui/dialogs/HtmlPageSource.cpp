#include "ui/dialogs/HtmlPageSource.h"

#include "foundation/AppPaths.h"

namespace {

CString& Module()
{
    static CString s_strModule;
    return s_strModule;
}

}  // namespace

void CHtmlPageSource::SetModule(LPCSTR pszModulePath)
{
    Module() = pszModulePath;
}

CString CHtmlPageSource::GetLibrary()
{
    return Module().IsEmpty() ? GetAppFilePath("Pagrel.dll") : Module();
}

CString CHtmlPageSource::GetPageAddress(LPCSTR pszName)
{
    if (Module().IsEmpty())
        return GetAppFilePath(CString("htmlpages\\") + pszName);
    return "res://" + Module() + "/" + pszName;
}
