// CUrlShellLink: writes an Internet shortcut (.url) through the shell's Internet-shortcut object;
// the record's target is the URL, its arguments are not used. Where that object offers no link
// interface, the working folder, icon, hot key and show command are written into the file's
// [InternetShortcut] section here, giving the same file.
#pragma once

#include "classlib/ShellLink.h"

#include <intshcut.h>

class CUrlShellLink : public CShellLink
{
public:
    CUrlShellLink();
    ~CUrlShellLink() override;

    BOOL Save(const CString& strFile) override;

protected:
    BOOL CreateObjects() override;
    BOOL ApplySettings() override;

private:
    BOOL WriteSettingLines(const CString& strFile) const;

    IUniformResourceLocatorA* m_pUrl;
};
