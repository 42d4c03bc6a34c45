/*
 * Reuses the base class's save sequence with the shell's Internet-shortcut object in place of the
 * link object. CreateObjects notes whether that object also offers the link interface by leaving
 * m_pShellLink set or null. ApplySettings and Save both go by that pointer: either the settings
 * travel through the interface, or they are added to the file afterwards.
 */
#include "classlib/UrlShellLink.h"

CUrlShellLink::CUrlShellLink() : m_pUrl(nullptr) {}

CUrlShellLink::~CUrlShellLink()
{
    if (m_pUrl != nullptr)
        m_pUrl->Release();
}

BOOL CUrlShellLink::CreateObjects()
{
    if (FAILED(::CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                  reinterpret_cast<void**>(&m_pUrl))))
        return FALSE;
    if (FAILED(m_pUrl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&m_pPersistFile))))
        return FALSE;
    // Optional: without it the settings are written as lines of the file.
    if (FAILED(m_pUrl->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&m_pShellLink))))
        m_pShellLink = nullptr;
    return TRUE;
}

BOOL CUrlShellLink::ApplySettings()
{
    if (FAILED(m_pUrl->SetURL(m_info.m_strTarget, IURL_SETURL_FL_USE_DEFAULT_PROTOCOL)))
        return FALSE;
    return m_pShellLink == nullptr || ApplyLinkSettings(FALSE);
}

BOOL CUrlShellLink::Save(const CString& strFile)
{
    // The base must write the file first, because the setting lines are then added to it.
    if (!CShellLink::Save(strFile))
        return FALSE;
    return m_pShellLink != nullptr || WriteSettingLines(strFile);
}

BOOL CUrlShellLink::WriteSettingLines(const CString& strFile) const
{
    CString iconIndex, hotKey, showCmd;
    iconIndex.Format("%d", m_info.m_nIconIndex);
    // The hot key is written as one decimal number: Ctrl+Alt+A is 0x0641, so the line reads
    // HotKey=1601.
    hotKey.Format("%u", (unsigned)m_info.m_wHotKey);
    showCmd.Format("%d", m_info.m_nShowCmd);
    // A setting at its default has no line; one left from an earlier file is removed.
    const bool bIcon = !m_info.m_strIconPath.IsEmpty();
    const struct {
        LPCSTR name;
        LPCSTR value;
    } lines[] = {
        {"WorkingDirectory", m_info.m_strWorkingDir.IsEmpty() ? nullptr : (LPCSTR)m_info.m_strWorkingDir},
        {"IconFile", bIcon ? (LPCSTR)m_info.m_strIconPath : nullptr},
        {"IconIndex", bIcon ? (LPCSTR)iconIndex : nullptr},
        {"HotKey", m_info.m_wHotKey != 0 ? (LPCSTR)hotKey : nullptr},
        {"ShowCommand", m_info.m_nShowCmd != SW_SHOWNORMAL ? (LPCSTR)showCmd : nullptr},
    };
    // A null value deletes the line. A failed deletion is ignored, while a setting that can't be
    // written fails the save.
    for (const auto& line : lines)
        if (!::WritePrivateProfileStringA("InternetShortcut", line.name, line.value, strFile) && line.value != nullptr)
            return FALSE;
    return TRUE;
}
