// The two roads' tables of item pages: each code makes its own road's page on the template the
// table names (a backup page on the restore road would show and change the wrong data), the
// identity pages take their identity from the host, and My Files and the programs lead to each
// road's own pages of the main container.
#include "engine/SelectionCategories.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/ItemPage.h"
#include "ui/wizard/ItemPageTable.h"
#include "ui/wizard/Page_Empty.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ItemPageTables, EachRoadMakesItsOwnPageOnTheTemplateItNames)
{
    struct Road
    {
        bool bRestore;
        const ItemPageEntry* pTable;
        int nCount;
        const ItemPageEntry* (*pfnFind)(DWORD);
        UINT nFolders;
        UINT nApps;
    };
    const Road roads[] = {
        {false, kBackupItemPages, kBackupItemPageCount, FindBackupItemPage, IDD_PAGE_BACKUP_FOLDERS, IDD_PAGE_BACKUP_APPS},
        {true, kRestoreItemPages, kRestoreItemPageCount, FindRestoreItemPage, IDD_PAGE_RESTORE_FOLDERS, IDD_PAGE_RESTORE_APPS},
    };
    for (const Road& road : roads) {
        for (int i = 0; i < road.nCount; ++i) {
            const ItemPageEntry& entry = road.pTable[i];
            SCOPED_TRACE(testing::Message() << "restore " << road.bRestore << ", code " << entry.nCode);
            EXPECT_EQ(&entry, road.pfnFind(entry.nCode));
            if (entry.nKind == ItemPageEntry::kindWizard) {
                EXPECT_EQ(entry.nCode == categoryMyFiles ? road.nFolders : road.nApps, entry.nTemplate);
                continue;
            }
            std::unique_ptr<CGPageDlg> pPage(MakeItemPage(entry));
            if (entry.nKind == ItemPageEntry::kindGroup) {
                EXPECT_NE(nullptr, dynamic_cast<CPage_Empty*>(pPage.get()));
                EXPECT_EQ((UINT)IDD_PAGE_EMPTY, entry.nTemplate);
                continue;
            }
            const CItemPage* pItemPage = dynamic_cast<CItemPage*>(pPage.get());
            ASSERT_NE(nullptr, pItemPage);
            EXPECT_EQ(entry.nTemplate, pItemPage->GetTemplateId());
            // The Fonts page is one class on both roads.
            EXPECT_EQ(road.bRestore && entry.nCode != categoryFonts, pItemPage->IsRestorePage() != FALSE);
            EXPECT_EQ(entry.nKind == ItemPageEntry::kindIdentity, dynamic_cast<CIdentityItemPage*>(pPage.get()) != nullptr);
            if (road.bRestore) {
                EXPECT_EQ(-1, entry.nCategory);
            }
        }
        EXPECT_EQ(nullptr, road.pfnFind(0xFFFF));
    }
}
