// Opening protected backups on the restore information page through its file dialog: the password
// asked until it is right (220 for a wrong one), a volume set opened by its header main.zbm and
// shown as its folder, Blowfish keys typed in another letter case, and a cancelled password that
// leaves Next off with nothing of the backup kept.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/restoreroad/RestoreRoadFixture.h"
#include "ui/wizard/Page_RestoreInfo.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace {

class OpenBackupTest : public RestoreRoadFixture
{
};

TEST_F(OpenBackupTest, AProtectedBackupOpensWithTheRightPasswordAndNotWithoutOne)
{
    WriteSource("source\\letter.txt", MakeBytes(3000, 1, true));
    WriteSource("source\\picture.bin", MakeBytes(9000, 2, false));
    struct Case
    {
        BackupForm form;
        const char* pszTyped;   // the right password as the person types it
        bool bSet;
    } cases[] = {
        {{"ZipLocked", CProjectData::storageOneFile, 1, "secret pass"}, "secret pass", false},
        {{"SetLocked", CProjectData::storageVolumeSet, 2, "Set Key"}, "sET kEY", true},
    };
    std::vector<std::string> backups;
    for (const Case& c : cases)
        backups.push_back(MakeBackup(c.form, "source"));
    CreateHost(IDD_PAGE_RESTORE_INFO);
    HWND hInfo = Page(IDD_PAGE_RESTORE_INFO);
    CPage_RestoreInfo* pInfo = PageOf<CPage_RestoreInfo>(IDD_PAGE_RESTORE_INFO);
    for (size_t i = 0; i < backups.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.form.pszName);
        {
            PromptScript script;
            script.ExpectOpenFile({backups[i].c_str()});
            script.ExpectDialog("Password", IDOK, "not it");
            script.ExpectMessageBox(IDOK, LoadText(IDS_WRONG_PASSWORD));
            script.ExpectDialog("Password", IDOK, c.pszTyped);
            ClickButton(hInfo, IDC_RINFO_OPEN);
            EXPECT_EQ(0u, script.Remaining());
        }
        EXPECT_TRUE(pInfo->IsLoaded());
        EXPECT_TRUE(IsNextEnabled());
        EXPECT_STREQ(c.form.pszName, GetControlText(hInfo, IDC_RINFO_NAME));
        EXPECT_STREQ(CString("The backup ") + c.form.pszName, GetControlText(hInfo, IDC_RINFO_DESCRIPTION));
        // A set is shown, and restored from, as its folder.
        std::string shown = c.bSet ? std::string(GetFolderPart(backups[i].c_str())) : backups[i];
        EXPECT_STREQ(shown.c_str(), GetControlText(hInfo, IDC_RINFO_PATH));
        EXPECT_STREQ(shown.c_str(), GetCurrentJob().GetRestoreSource());
        // The zip's password opens its entries; a set's stored key deciphers them, whatever case
        // it was typed in.
        CCurrentJob& job = GetCurrentJob();
        EXPECT_STREQ(c.form.pszPassword, c.bSet ? job.m_strRestoreKey : job.GetPassword());
        if (c.bSet)
            SaveScreenshot(m_pHost->m_hWnd, "restore-info-set");

        // Opened again, the password cancelled: nothing of it stays open.
        {
            PromptScript script;
            script.ExpectOpenFile({backups[i].c_str()});
            script.ExpectCancel(promptDialog);
            ClickButton(hInfo, IDC_RINFO_OPEN);
            EXPECT_EQ(0u, script.Remaining());
        }
        EXPECT_FALSE(pInfo->IsLoaded());
        EXPECT_FALSE(IsNextEnabled());
        EXPECT_STREQ("", GetControlText(hInfo, IDC_RINFO_NAME));
        EXPECT_STREQ("", GetCurrentJob().m_strRestoreKey);
        EXPECT_STREQ("", GetCurrentJob().GetPassword());
    }
}

}  // namespace
