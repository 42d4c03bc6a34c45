// Reading shortcut files back through the shell's own objects, for the shortcut tests.
#pragma once

#include "mfc/Afx.h"

#include <objidl.h>

#include <string>

// COM for the test's thread while it lives.
class ComScope
{
public:
    ComScope() : m_bInitialised(SUCCEEDED(::CoInitialize(nullptr))) {}
    ~ComScope()
    {
        if (m_bInitialised)
            ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_bInitialised;
};

// Creates the shell object of that class with the interface asked for and loads the file into it;
// NULL when either fails. The caller releases the object.
template <class INTERFACE_TYPE>
INTERFACE_TYPE* LoadShellObject(REFCLSID clsid, REFIID iid, const std::string& file)
{
    INTERFACE_TYPE* pObject = nullptr;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&pObject))))
        return nullptr;
    IPersistFile* pFile = nullptr;
    WCHAR wszFile[MAX_PATH];
    ::MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wszFile, MAX_PATH);
    bool loaded = SUCCEEDED(pObject->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile))) &&
                  SUCCEEDED(pFile->Load(wszFile, STGM_READ));
    if (pFile != nullptr)
        pFile->Release();
    if (!loaded) {
        pObject->Release();
        return nullptr;
    }
    return pObject;
}
