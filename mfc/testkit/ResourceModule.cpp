/*
 * Loads a resource library and makes it the resource module until the object goes, then puts the
 * former one back.
 */
#include "mfc/testkit/ResourceModule.h"

#include "mfc/String.h"
#include "mfc/testkit/TestFiles.h"

#include <gtest/gtest.h>

namespace {

HINSTANCE LoadFromBuildTree(LPCSTR lpszName)
{
    CString folder(TestProgramFolder().c_str());
    if (folder.IsEmpty())
        return nullptr;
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
    // After a failed load the test runs on with the former resource module.
    EXPECT_NE(m_hModule, nullptr) << "cannot load " << lpszName;
    if (m_hModule != nullptr)
        AfxSetResourceHandle(m_hModule);
}

CTestResourceModule::~CTestResourceModule()
{
    if (m_hModule == nullptr)
        return;
    // The handle is switched back before the library is freed, so it never names an unloaded
    // module.
    AfxSetResourceHandle(m_hPrevious);
    ::FreeLibrary(m_hModule);
}
