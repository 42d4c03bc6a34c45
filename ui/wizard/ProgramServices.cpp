/*
 * Connects the engine to the objects this class owns by handing it plain pointers to them, and
 * takes those pointers out again. Install fills the item slots and service hooks, and Uninstall
 * sets them back to null, so the object must outlive the engine's use of them. Identities are not
 * read by Install but at the first question, through LoadIdentities, which also registers one
 * COEData per identity. Reset drops that cache and fills it anew.
 */
#include "ui/wizard/ProgramServices.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DiscServices.h"
#include "engine/EngineDialogs.h"
#include "engine/PostJobServices.h"
#include "items/RegFileRestore.h"
#include "transfer/PostJobTransfers.h"

CProgramServices::CProgramServices() : m_bIdentitiesRead(FALSE), m_bInstalled(FALSE), m_bPostJobServices(FALSE)
{
}

CProgramServices::~CProgramServices()
{
    // The engine holds pointers to members of this object, so they must be gone before the members
    // are.
    Uninstall();
}

void CProgramServices::Install(CDiscServices* pDisc)
{
    Setup setup;
    setup.pDisc = pDisc;
    Install(setup);
}

void CProgramServices::Install(const Setup& setup)
{
    CBackupManger& manager = GetBackupManager();
    const struct
    {
        CBackupManger::ItemSlot nSlot;
        CBackupItem* pItem;
    } items[] = {
        {CBackupManger::slotOutlook, setup.pOutlook != nullptr ? setup.pOutlook : &m_outlook},     {CBackupManger::slotMyFiles, &m_myFiles},
        {CBackupManger::slotFavorites, &m_favorites}, {CBackupManger::slotWab, &m_wab},
        {CBackupManger::slotPrograms, &m_programs},   {CBackupManger::slotFonts, &m_fonts},
        {CBackupManger::slotEudora, &m_eudora},       {CBackupManger::slotDesktop, &m_desktop},
        {CBackupManger::slotRegistry, &m_registry},   {CBackupManger::slotIESettings, &m_ieSettings},
        {CBackupManger::slotWinSettings, &m_winSettings}, {CBackupManger::slotMsn, &m_msn},
    };
    for (const auto& item : items)
        manager.SetItem(item.nSlot, item.pItem);
    manager.SetProgramsCollector(&m_programs);
    manager.SetOEIdentities(this);
    manager.SetRegFileRestoreHandler(&GetRegFileRestore());
    // Remembered so that Uninstall clears the post-job services only if this object set them.
    m_bPostJobServices = setup.bPostJobServices;
    if (m_bPostJobServices)
        SetPostJobServices(&GetPostJobTransfers());
    SetEngineDialogs(&m_dialogs);
    SetDiscServices(setup.pDisc);
    m_drives.Enumerate();
    GetCurrentJob().SetDriveRoots(&m_drives);
    m_bInstalled = TRUE;
}

int CProgramServices::Reset()
{
    // This must run before the clear: it walks m_identityData to find the pointers the engine
    // still holds, which would otherwise be left dangling.
    ForgetIdentityData();
    m_identityData.clear();
    m_bIdentitiesRead = FALSE;
    LoadIdentities();
    m_identities.ResetSelection();
    return m_identities.IsLoaded();
}

void CProgramServices::ForgetIdentityData()
{
    CBackupManger& manager = GetBackupManager();
    for (const auto& pData : m_identityData) {
        // An entry that has since been given another object is left alone.
        if (manager.GetIdentityData(pData->GetGuid()) == pData.get())
            manager.SetIdentityData(pData->GetGuid(), nullptr);
    }
}

void CProgramServices::Uninstall()
{
    // A second call does nothing, so the destructor may follow an explicit Uninstall.
    if (!m_bInstalled)
        return;
    m_bInstalled = FALSE;
    CBackupManger& manager = GetBackupManager();
    for (int nSlot = 0; nSlot < CBackupManger::slotCount; ++nSlot)
        manager.SetItem((CBackupManger::ItemSlot)nSlot, nullptr);
    manager.SetProgramsCollector(nullptr);
    manager.SetOEIdentities(nullptr);
    ForgetIdentityData();
    manager.SetRegFileRestoreHandler(nullptr);
    if (m_bPostJobServices)
        SetPostJobServices(nullptr);
    SetEngineDialogs(nullptr);
    SetDiscServices(nullptr);
    GetCurrentJob().SetDriveRoots(nullptr);
}

void CProgramServices::LoadIdentities() const
{
    if (m_bIdentitiesRead)
        return;
    // Set before the attempt, so a failed read is not repeated at each question; only Reset allows
    // another try.
    m_bIdentitiesRead = TRUE;
    if (!m_identities.LoadIdentities())
        return;
    for (int i = 0; i < m_identities.GetIdentityCount(); ++i) {
        auto pData = std::make_unique<COEData>();
        pData->SetIdentity(m_identities.GetIdentityGuid(i), m_identities.GetIdentityName(i));
        // The engine gets the bare pointer while the vector keeps ownership. Moving the
        // unique_ptr, or growing the vector, does not move the COEData itself.
        GetBackupManager().SetIdentityData(m_identities.GetIdentityGuid(i), pData.get());
        m_identityData.push_back(std::move(pData));
    }
}

int CProgramServices::GetIdentityCount() const
{
    LoadIdentities();
    return m_identities.IsLoaded() ? m_identities.GetIdentityCount() : 0;
}

CString CProgramServices::GetIdentityGuid(int nIndex) const
{
    LoadIdentities();
    return m_identities.GetIdentityGuid(nIndex);
}

CString CProgramServices::GetIdentityName(int nIndex) const
{
    LoadIdentities();
    return m_identities.GetIdentityName(nIndex);
}

void CProgramServices::ResetSelection()
{
    m_identities.ResetSelection();
}

COEIdentityList* CProgramServices::GetReadingList()
{
    LoadIdentities();
    return &m_identities;
}
