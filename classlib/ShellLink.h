// CShellLink: writes a shortcut file (.lnk) through the shell's link object from a
// CShellLinkInfo record. COM is initialised for the thread while the object lives.
#pragma once

#include "classlib/ShellLinkInfo.h"

#include <shlobj.h>

class CShellLink : public CObject
{
public:
    CShellLink();
    ~CShellLink() override;

    CShellLink(const CShellLink&) = delete;
    CShellLink& operator=(const CShellLink&) = delete;

    // Copies the record. The shell's objects are created on first use only: a failed first
    // attempt makes every later call fail at once.
    BOOL Create(const CShellLinkInfo& info);
    // Writes the shortcut with the record's settings.
    virtual BOOL Save(const CString& strFile);

protected:
    // Creates the shell's objects; called once.
    virtual BOOL CreateObjects();
    // Hands the record's settings to the objects before they are saved.
    virtual BOOL ApplySettings();
    // Working folder, icon, description, the arguments when asked, hot key and show command,
    // through the link interface.
    BOOL ApplyLinkSettings(BOOL bArguments);

    CShellLinkInfo m_info;
    IShellLinkA* m_pShellLink;
    IPersistFile* m_pPersistFile;

private:
    BOOL EnsureObjects();

    BOOL m_bCreateTried;
    BOOL m_bCreated;
    BOOL m_bComInitialised;
};
