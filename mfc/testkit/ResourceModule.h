// CTestResourceModule: one of the resource libraries loaded as the resource module
// (AfxSetResourceHandle) for the life of the object, as the programs do at start-up.
#pragma once

#include "mfc/Afx.h"

class CTestResourceModule
{
public:
    // lpszName: "Pentra.dll", …; found beside the test program or in the build tree's resources
    // folder. The test fails when it cannot be loaded.
    explicit CTestResourceModule(LPCSTR lpszName);
    ~CTestResourceModule();
    CTestResourceModule(const CTestResourceModule&) = delete;
    CTestResourceModule& operator=(const CTestResourceModule&) = delete;

    HINSTANCE GetHandle() const { return m_hModule; }

private:
    HINSTANCE m_hModule;
    HINSTANCE m_hPrevious;
};
