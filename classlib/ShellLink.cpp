/*
 * Turns a settings record into a shortcut file in three stages: obtain the shell's COM objects,
 * pass them the settings, and let IPersistFile write the file. Create and Save both go through
 * EnsureObjects, so Save also works without Create and then uses the default record. CreateObjects
 * and ApplySettings are virtual, which lets a derived class swap the COM object while keeping this
 * sequence.
 */
#include "classlib/ShellLink.h"

CShellLink::CShellLink()
    : m_pShellLink(nullptr), m_pPersistFile(nullptr), m_bCreateTried(FALSE), m_bCreated(FALSE),
      m_bComInitialised(SUCCEEDED(::CoInitialize(nullptr)))
{
}

CShellLink::~CShellLink()
{
    if (m_pPersistFile != nullptr)
        m_pPersistFile->Release();
    if (m_pShellLink != nullptr)
        m_pShellLink->Release();
    // Comes after the releases, since the interfaces need COM to be still running. A failed
    // CoInitialize must not be balanced by this call.
    if (m_bComInitialised)
        ::CoUninitialize();
}

BOOL CShellLink::EnsureObjects()
{
    if (!m_bCreateTried) {
        // Set before the attempt, so a failure is remembered too and CreateObjects can't overwrite
        // pointers from a half-finished try.
        m_bCreateTried = TRUE;
        m_bCreated = CreateObjects();
    }
    return m_bCreated;
}

BOOL CShellLink::Create(const CShellLinkInfo& info)
{
    m_info = info;
    return EnsureObjects();
}

BOOL CShellLink::CreateObjects()
{
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&m_pShellLink))))
        return FALSE;
    return SUCCEEDED(m_pShellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_pPersistFile)));
}

BOOL CShellLink::ApplyLinkSettings(BOOL bArguments)
{
    return SUCCEEDED(m_pShellLink->SetWorkingDirectory(m_info.m_strWorkingDir)) &&
           SUCCEEDED(m_pShellLink->SetIconLocation(m_info.m_strIconPath, m_info.m_nIconIndex)) &&
           SUCCEEDED(m_pShellLink->SetDescription(m_info.m_strDescription)) &&
           (!bArguments || SUCCEEDED(m_pShellLink->SetArguments(m_info.m_strArguments))) &&
           SUCCEEDED(m_pShellLink->SetHotkey(m_info.m_wHotKey)) && SUCCEEDED(m_pShellLink->SetShowCmd(m_info.m_nShowCmd));
}

BOOL CShellLink::ApplySettings()
{
    HRESULT hr = m_info.GetItemIdList() != nullptr ? m_pShellLink->SetIDList(m_info.GetItemIdList())
                                                   : m_pShellLink->SetPath(m_info.m_strTarget);
    return SUCCEEDED(hr) && ApplyLinkSettings(TRUE);
}

BOOL CShellLink::Save(const CString& strFile)
{
    if (!EnsureObjects())
        return FALSE;
    WCHAR wszFile[MAX_PATH];
    // The buffer takes 259 characters and the terminator; a longer path makes the conversion
    // return 0.
    if (::MultiByteToWideChar(CP_ACP, 0, strFile, -1, wszFile, MAX_PATH) == 0)
        return FALSE;
    if (!ApplySettings())
        return FALSE;
    return SUCCEEDED(m_pPersistFile->Save(wszFile, TRUE));
}
