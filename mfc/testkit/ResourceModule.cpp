#include "mfc/testkit/ResourceModule.h"

#include "mfc/String.h"

#include <gtest/gtest.h>

namespace {

HINSTANCE LoadFromBuildTree(LPCSTR lpszName)
{
    char path[MAX_PATH];
    DWORD nLength = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return nullptr;
    CString folder(path);
    folder = folder.Left(folder.ReverseFind('\\'));
    for (CString candidate : {folder + "\\" + lpszName, folder + "\\..\\resources\\" + lpszName}) {
        if (HINSTANCE h = ::LoadLibraryA(candidate))
            return h;
    }
    return nullptr;
}

}  // namespace

CTestResourceModule::CTestResourceModule(LPCSTR lpszName)
    : m_hModule(LoadFromBuildTree(lpszName)), m_hPrevious(AfxGetResourceHandle())
{
    EXPECT_NE(m_hModule, nullptr) << "cannot load " << lpszName;
    if (m_hModule != nullptr)
        AfxSetResourceHandle(m_hModule);
}

CTestResourceModule::~CTestResourceModule()
{
    if (m_hModule == nullptr)
        return;
    AfxSetResourceHandle(m_hPrevious);
    ::FreeLibrary(m_hModule);
}
