// The engine's disc writer made of this library's pieces, on the stand-in writers with drive S:
// (the test environment's CD-ROM drive): the controls answer for the drive and its medium, and a
// volume's entries with the catalog beside them, one file under a name of its own, and a list of
// files in a folder, or in the disc's root named by its drive, are written onto the disc byte for
// byte; nothing to copy is refused.
#include "engine/CDObject.h"
#include "engine/CurrentJob.h"
#include "engine/RunOptions.h"
#include "mfc/ObArray.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "resources/ResourceIds.h"
#include "transfer/DiscWriterServices.h"
#include "transfer/tests/BurnDlgTestSupport.h"

#include <memory>

namespace {

class DiscWriterServicesTest : public BurnDlgTest
{
protected:
    DiscWriterServicesTest()
    {
        CCurrentJob& job = GetCurrentJob();
        m_strOldDrive = job.m_strFolder2;
        m_bOldErase = job.GetEraseDisc();
        job.m_strFolder2 = kDiscRoot;
        job.SetEraseDisc(FALSE);
        GetRunOptions().bUnattended = FALSE;
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "writer parent", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    }
    ~DiscWriterServicesTest() override
    {
        m_parent.DestroyWindow();
        GetCurrentJob().m_strFolder2 = m_strOldDrive;
        GetCurrentJob().SetEraseDisc(m_bOldErase);
    }
    // The burn dialog runs by itself; the driver only sees that it came and went.
    template <class F>
    int Write(F write)
    {
        CModalDriver driver([](HWND) {});
        int nResult = write();
        EXPECT_TRUE(driver.Finish());
        return nResult;
    }

    CDiscWriterServices m_services;
    CWnd m_parent;
    CString m_strOldDrive;
    BOOL m_bOldErase = FALSE;
};

TEST_F(DiscWriterServicesTest, TheControlsAnswerForTheDriveAndItsMedium)
{
    std::unique_ptr<CDvdWriterControl> pDvd(m_services.CreateDvdWriter(m_parent.m_hWnd));
    ASSERT_NE(nullptr, pDvd);
    EXPECT_TRUE(pDvd->InitDrives());
    ASSERT_EQ(1, pDvd->GetDriveCount());
    EXPECT_EQ(CString("S"), pDvd->GetDriveName(0));
    EXPECT_TRUE(pDvd->OpenDrive(0));
    EXPECT_EQ((int)CStandInDrive::mediaDVDRW, pDvd->GetMediaType());
    EXPECT_GT(pDvd->GetFreeCapacity(1), 0.0);
    std::unique_ptr<CCdWriterControl> pCd(m_services.CreateCdWriter(m_parent.m_hWnd));
    ASSERT_NE(nullptr, pCd);
    ASSERT_EQ(1, pCd->GetDriveCount());
    EXPECT_EQ(CString("S"), pCd->GetDriveName(0).Left(1));
    EXPECT_TRUE(pCd->SelectDrive(0));
    EXPECT_GT(pCd->GetFreeCapacity(), 0.0);
}

TEST_F(DiscWriterServicesTest, EntriesOneFileAndListsReachTheDisc)
{
    CObArray entries;
    CCDObject first, second;
    first.m_strSourcePath = m_folder.PathOf("backup.001").c_str();
    first.m_strDiscPath = "FilePersonal\\notes.001";
    first.m_nSize = 5000;
    second.m_strSourcePath = m_folder.PathOf("backup.002").c_str();
    second.m_strStoredName = "backup.002";
    second.m_nSize = 3000;
    entries.Add(&first);
    entries.Add(&second);
    CStringArray extras;
    extras.Add(m_folder.PathOf("Restore.exe").c_str());
    CBurnRequest request;
    request.nDrive = 0;
    request.pEntries = &entries;
    request.pExtraFiles = &extras;
    CString strMessage;
    EXPECT_EQ(IDOK, Write([&] { return m_services.Burn(request, strMessage); }));
    EXPECT_TRUE(OnDisc("FilePersonal\\notes.001") == Source("backup.001"));
    EXPECT_TRUE(OnDisc("backup.002") == Source("backup.002"));
    EXPECT_TRUE(OnDisc("Restore.exe") == Source("Restore.exe"));

    CStandInWriteJob::EmptyFolder(kDiscRoot);
    UseDrive(CStandInDrive::mediaDVDRW);
    CStringArray one, oneName;
    one.Add(m_folder.PathOf("backup.zbm").c_str());
    oneName.Add("Nightly.zbm");
    EXPECT_EQ(IDOK, Write([&] { return m_services.CopyToDisc(0, one, oneName, "Backups", 0, 0, strMessage); }));
    EXPECT_TRUE(OnDisc("Backups\\Nightly.zbm") == Source("backup.zbm"));

    CStandInWriteJob::EmptyFolder(kDiscRoot);
    UseDrive(CStandInDrive::mediaDVDRW);
    CStringArray list, names;
    list.Add(m_folder.PathOf("backup.001").c_str());
    list.Add(m_folder.PathOf("backup.002").c_str());
    names.Add("Set.001");
    names.Add("Set.002");
    EXPECT_EQ(IDOK, Write([&] { return m_services.CopyToDisc(1, list, names, "Set", 0, 0, strMessage); }));
    EXPECT_TRUE(OnDisc("Set\\Set.001") == Source("backup.001"));
    EXPECT_TRUE(OnDisc("Set\\Set.002") == Source("backup.002"));

    // The engine names the disc's root as the job's destination, by its drive. Unattended, so that
    // a file the disc refuses ends the write instead of waiting for a person.
    CStandInWriteJob::EmptyFolder(kDiscRoot);
    UseDrive(CStandInDrive::mediaDVDRW);
    {
        UnattendedPrompts prompts;
        GetRunOptions().bUnattended = TRUE;
        const int nResult = Write([&] { return m_services.CopyToDisc(1, list, names, "S:\\", 0, 0, strMessage); });
        GetRunOptions().bUnattended = FALSE;
        EXPECT_EQ(IDOK, nResult);
    }
    EXPECT_TRUE(OnDisc("Set.001") == Source("backup.001"));
    EXPECT_TRUE(OnDisc("Set.002") == Source("backup.002"));

    CStringArray none;
    EXPECT_EQ(IDCANCEL, m_services.CopyToDisc(1, none, none, "Set", 0, 0, strMessage));
    EXPECT_EQ(LoadText(IDS_BURN_FAILED), strMessage);
}

}  // namespace
