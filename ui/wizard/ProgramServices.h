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

    // What a program puts in besides the items: the disc writing services (NULL: none), its own
    // form of the Outlook item (NULL: the standard one), and the transfers of the steps after a
    // job (a program that only restores has none). Nothing is owned.
    struct Setup
    {
        CDiscServices* pDisc = nullptr;
        CBackupItem* pOutlook = nullptr;
        BOOL bPostJobServices = TRUE;
    };
    void Install(const Setup& setup);
    // The main program's set: everything, with these disc services.
    void Install(CDiscServices* pDisc);
    // Takes everything back out of the engine.
    void Uninstall();

    // The identities of this machine, read when first asked.
    int GetIdentityCount() const override;
    CString GetIdentityGuid(int nIndex) const override;
    CString GetIdentityName(int nIndex) const override;
    void ResetSelection() override;
    // The identities read again, each with a new mail data object; the old objects leave the
    // engine (the pages that worked on them are gone by then: the data page's reset closes them).
    int Reset() override;
    // The identities item itself, where the restore pages mark and add identities.
    COEIdentityList* GetReadingList() override;

private:
    // The identities read, each with its mail data object handed to the engine: read when first
    // asked, by the const readers too (the members below are a cache).
    void LoadIdentities() const;
    // The mail data objects taken back out of the engine (they stay alive here).
    void ForgetIdentityData();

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
    // Read at the first question, which may come through the const list.
    mutable COEIdentitiesItem m_identities;
    mutable std::vector<std::unique_ptr<COEData>> m_identityData;
    mutable BOOL m_bIdentitiesRead;
    CDriveList m_drives;
    CEngineDialogWindows m_dialogs;
    BOOL m_bInstalled;
    BOOL m_bPostJobServices;
};
