// CProgramServices: what the program puts behind the engine at start-up, for as long as the main
// dialog runs: the twelve backup items and the Programs item as collector, the Outlook Express
// identities with one mail data object per identity, the handler of restored registry files, the
// transfers of the steps after a job, the engine's dialogs, the fixed drives for the temporary
// folder, and the disc services when the program has them. Install and Uninstall run on the
// user-interface thread, before the main dialog and after it; nothing runs a job in between.
#pragma once

#include "controls/DriveList.h"
#include "engine/OEIdentityList.h"
#include "items/DesktopItem.h"
#include "items/EudoraItem.h"
#include "items/FavoritesItem.h"
#include "items/FontsItem.h"
#include "items/IESettingsItem.h"
#include "items/MsnItem.h"
#include "items/MyFilesItem.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "items/OutlookItem.h"
#include "items/ProgramsItem.h"
#include "items/RegistryItem.h"
#include "items/WabItem.h"
#include "items/WinSettingsItem.h"
#include "ui/dialogs/EngineDialogWindows.h"

#include <memory>
#include <vector>

class CDiscServices;

class CProgramServices : public COEIdentityList
{
public:
    CProgramServices();
    ~CProgramServices() override;
    CProgramServices(const CProgramServices&) = delete;
    CProgramServices& operator=(const CProgramServices&) = delete;

    // pDisc: the disc writing services (NULL: none); not owned.
    void Install(CDiscServices* pDisc);
    // Takes everything back out of the engine.
    void Uninstall();

    // The identities of this machine, read when first asked.
    int GetIdentityCount() override;
    CString GetIdentityGuid(int nIndex) override;
    CString GetIdentityName(int nIndex) override;
    void ResetSelection() override;

private:
    // The identities read, each with its mail data object handed to the engine.
    void LoadIdentities();

    COutlookItem m_outlook;
    CMyFilesItem m_myFiles;
    CFavoritesItem m_favorites;
    CWabItem m_wab;
    CProgramsItem m_programs;
    CFontsItem m_fonts;
    CEudoraItem m_eudora;
    CDesktopItem m_desktop;
    CRegistryItem m_registry;
    CIESettingsItem m_ieSettings;
    CWinSettingsItem m_winSettings;
    CMsnItem m_msn;
    COEIdentitiesItem m_identities;
    std::vector<std::unique_ptr<COEData>> m_identityData;
    BOOL m_bIdentitiesRead;
    CDriveList m_drives;
    CEngineDialogWindows m_dialogs;
    BOOL m_bInstalled;
};
