// The workers' first step: the records of every item in the fixed order of the items, as copies.
#include "engine/BackupManger.h"
#include "engine/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An item holding records named after it.
class NamedItem : public CBackupItem
{
public:
    // Numbers the records from 0 after the name: "MyFiles" with 2 gives MyFiles0 and MyFiles1, so
    // a gathered path tells which item it came from and its place there. The records belong to
    // m_backupList once added.
    NamedItem(const char* pszName, int nRecords)
    {
        for (int i = 0; i < nRecords; ++i) {
            CAddInfo* pRecord = new CAddInfo;
            pRecord->m_strPath.Format("%s%d", pszName, i);
            m_backupList.Add(pRecord);
        }
    }
};

// Stands in for the programs page: it hands out copies of one record, and m_nPrograms lets a test
// say that no program is chosen. The remaining overrides return fixed values.
class Programs : public CProgramsCollector
{
public:
    int GetProgramCount() override { return m_nPrograms; }
    BOOL CollectFiles(COwnedObArray& target) override
    {
        m_item.CopyBackupList(target);
        return TRUE;
    }
    int Backup() override { return 0; }
    int LoadPrograms() override { return 1; }
    BOOL ReadMainZpcVersion(int&, CString&) override { return FALSE; }
    int m_nPrograms = 1;
    NamedItem m_item{"Programs", 1};
};

// The cast is unchecked, so the list may hold nothing but CAddInfo records.
std::vector<std::string> Paths(const COwnedObArray& list)
{
    std::vector<std::string> paths;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        paths.push_back((LPCSTR) static_cast<CAddInfo*>(list[i])->m_strPath);
    return paths;
}

TEST(GatherFiles, ItemsComeInTheirFixedOrderAndTheManagersOwnListLast)
{
    CBackupManger manager;
    NamedItem own("Own", 1);
    own.CopyBackupList(manager.m_backupList);

    NamedItem outlook("Outlook", 1), myFiles("MyFiles", 2), favorites("Favorites", 1), wab("Wab", 1), fonts("Fonts", 1),
        eudora("Eudora", 1), desktop("Desktop", 1), registry("Registry", 1), ie("IE", 1), win("Win", 1), msn("Msn", 1);
    NamedItem identityA("IdA", 1), identityB("IdB", 1);
    Programs programs;
    // The slots are filled in the reverse of the expected order, and the manager's own list was
    // filled before them all, so the result can only follow the manager's fixed order and not the
    // order of these calls.
    manager.SetItem(CBackupManger::slotMsn, &msn);
    manager.SetItem(CBackupManger::slotWinSettings, &win);
    manager.SetItem(CBackupManger::slotIESettings, &ie);
    manager.SetItem(CBackupManger::slotRegistry, &registry);
    manager.SetItem(CBackupManger::slotDesktop, &desktop);
    manager.SetItem(CBackupManger::slotEudora, &eudora);
    manager.SetItem(CBackupManger::slotFonts, &fonts);
    manager.SetItem(CBackupManger::slotWab, &wab);
    manager.SetItem(CBackupManger::slotFavorites, &favorites);
    manager.SetItem(CBackupManger::slotMyFiles, &myFiles);
    manager.SetItem(CBackupManger::slotOutlook, &outlook);
    manager.SetProgramsCollector(&programs);
    manager.SetIdentityData("{B}", &identityB);
    manager.SetIdentityData("{A}", &identityA);
    // Identities follow this selection, B before A, and not the order in which their data was set.
    // "{missing}" has no data and is passed over without making the gathering fail.
    manager.m_selectedIdentities.Add("{B}");
    manager.m_selectedIdentities.Add("{missing}");
    manager.m_selectedIdentities.Add("{A}");

    COwnedObArray target;
    EXPECT_TRUE(manager.GatherItemFileLists(target));
    const std::vector<std::string> expected = {"Outlook0", "IdB0", "IdA0", "MyFiles0", "MyFiles1", "Favorites0", "Wab0",
                                               "Fonts0", "Eudora0", "Desktop0", "Programs0", "Registry0", "IE0", "Win0",
                                               "Msn0", "Own0"};
    EXPECT_EQ(expected, Paths(target));
    // The items keep their own records, which the worker's copies do not share.
    EXPECT_EQ(2, myFiles.GetCount());
    EXPECT_TRUE(myFiles.m_backupList.IsOwner());
    // Index 3 is MyFiles0, after Outlook0, IdB0 and IdA0. Two different pointers show that the
    // record was copied, so both lists can free their own.
    EXPECT_NE(myFiles.m_backupList[0], target[3]);

    // Without chosen programs the Programs item adds nothing.
    programs.m_nPrograms = 0;
    // A fresh list, so the count is that of this gathering alone: 15 records, the 16 expected
    // before less Programs0.
    COwnedObArray again;
    manager.GatherItemFileLists(again);
    EXPECT_EQ(expected.size() - 1, (size_t)again.GetSize());
}

// Empty slots, a collector that was not set and an empty list of the manager's own are all passed
// over, and gathering nothing still counts as success.
TEST(GatherFiles, NothingToGatherGivesAnEmptyList)
{
    CBackupManger manager;
    COwnedObArray target;
    EXPECT_TRUE(manager.GatherItemFileLists(target));
    EXPECT_EQ(0, target.GetSize());
}

}  // namespace
