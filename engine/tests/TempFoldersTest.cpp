// The job's temporary working folder: where it is made, how it goes again, a copy of a file in
// use, and the copy of a stored file of a volume set.
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DriveRoots.h"
#include "engine/PathChecks.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/FileLists.h"
#include "foundation/FolderLock.h"
#include "foundation/Globals.h"
#include "foundation/WorkFolderList.h"
#include "mfc/testkit/MessageRecorder.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/TestWait.h"
#include "zip/ZipException.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdio.h>
#include <string>

using namespace EngineTest;

namespace {

// Drives of the test's own choice, with the room the test gives each.
class StandInDrives : public CDriveRoots
{
public:
    void GetFixedDrives(CStringArray& roots) const override
    {
        for (const auto& drive : m_drives)
            roots.Add(drive.first.c_str());
    }
    ULONGLONG GetFreeBytes(LPCSTR pszRoot) const override
    {
        for (const auto& drive : m_drives)
            if (drive.first == pszRoot)
                return drive.second;
        return 0;
    }
    std::vector<std::pair<std::string, ULONGLONG>> m_drives;
};

CString SystemTemp()
{
    char sz[MAX_PATH];
    ::GetTempPathA(MAX_PATH, sz);
    return sz;
}

CString Parent(const CString& strPath)
{
    return strPath.Left(strPath.ReverseFind('\\'));
}

const ULONGLONG kGB = 1000000000ull;

class TempFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedType = m_settings.m_nTempType;
        m_savedOwn = m_settings.m_strTempLevel;
        m_savedAuto = m_settings.m_strTempAuto;
        m_job.CleanupBackupTempDir();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        m_job.SetWorkFolderKey(kListKey);
        m_job.SetDriveRoots(&m_drives);
        m_settings.m_nTempType = 0;
    }
    void TearDown() override
    {
        m_job.CleanupBackupTempDir();
        m_job.SetWorkFolderKey("");
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        m_job.SetDriveRoots(nullptr);
        m_settings.m_nTempType = m_savedType;
        m_settings.m_strTempLevel = m_savedOwn;
        m_settings.m_strTempAuto = m_savedAuto;
    }

    // The folders the list holds now.
    static std::set<std::string> Listed()
    {
        CStringArray folders;
        CWorkFolderList(kListKey).GetFolders(folders);
        std::set<std::string> listed;
        for (INT_PTR i = 0; i < folders.GetSize(); ++i)
            listed.insert((LPCSTR)folders[i]);
        return listed;
    }

    static constexpr const char* kTestKey = "SOFTWARE\\Zelvo-Soft\\ZelvoTests";
    static constexpr const char* kListKey = "SOFTWARE\\Zelvo-Soft\\ZelvoTests\\WorkFolders";

    CCurrentJob& m_job = GetCurrentJob();
    CSettings& m_settings = GetGlobals().m_settings;
    StandInDrives m_drives;
    int m_savedType = 0;
    CString m_savedOwn, m_savedAuto;
};

TEST_F(TempFoldersTest, TheDriveWithTheMostRoomIsChosen)
{
    // Y: (the build tree) stands for a second disk with more room than C:.
    m_drives.m_drives = {{"C:\\", 2 * kGB}, {"Y:\\", 5 * kGB}};
    bool bHadRootTemp = IsExistingFolder("Y:\\Temp");
    CString strFolder = m_job.GetBackupTempDir();
    ASSERT_TRUE(IsExistingFolder(strFolder));
    EXPECT_STREQ("Y:\\Temp\\ZBackupTempDir", Parent(strFolder));
    EXPECT_EQ(0, strFolder.Mid(strFolder.ReverseFind('\\') + 1).Find("ZBM"));
    EXPECT_EQ("Temp", strFolder.Right(4));
    EXPECT_STREQ("Y:\\Temp\\ZBackupTempDir", m_settings.m_strTempAuto);
    EXPECT_EQ(strFolder, m_job.GetBackupTempDir());
    EXPECT_EQ(strFolder + "\\x.zdat", m_job.GetTempSubPath("x.zdat"));

    // The folder of a copy of the program that runs (its lock held) and one of another program
    // (no lock) in the same base are left alone; the folder a killed run left (its lock file
    // there, unheld) goes with the job's own. The base goes only when empty.
    CString strOther = CreateUniqueTempFolder("Y:\\Temp\\ZBackupTempDir");
    ASSERT_FALSE(strOther.IsEmpty());
    CCurrentJob live;
    auto killed = std::make_unique<CCurrentJob>();
    for (CCurrentJob* pRun : {&live, killed.get()}) {
        pRun->SetWorkFolderKey(kListKey);
        pRun->SetDriveRoots(&m_drives);
    }
    CString strLive = live.GetBackupTempDir();
    CString strKilled = killed->GetBackupTempDir();
    ASSERT_TRUE(IsExistingFolder(strLive) && IsExistingFolder(strKilled));
    ASSERT_TRUE(WriteTextFile(strKilled + "\\regfile1.reg", "x"));
    ASSERT_TRUE(WriteTextFile(strFolder + "\\work.tmp", "x"));
    // Killed: its lock goes with the process, its folder and its listing stay.
    killed.reset();
    EXPECT_EQ((std::set<std::string>{(LPCSTR)strFolder, (LPCSTR)strLive, (LPCSTR)strKilled}), Listed());
    EXPECT_TRUE(m_job.CleanupBackupTempDir());
    EXPECT_FALSE(IsExistingFolder(strFolder));
    EXPECT_FALSE(IsExistingFolder(strKilled));
    EXPECT_TRUE(IsExistingFolder(strOther));
    EXPECT_TRUE(IsExistingFolder(strLive));
    EXPECT_EQ((std::set<std::string>{(LPCSTR)strLive}), Listed());
    live.CleanupBackupTempDir();
    EXPECT_FALSE(IsExistingFolder(strLive));
    EXPECT_TRUE(Listed().empty());
    ::RemoveDirectoryA(strOther);
    ::RemoveDirectoryA("Y:\\Temp\\ZBackupTempDir");
    if (!bHadRootTemp)
        ::RemoveDirectoryA("Y:\\Temp");
}

// A run killed before the preferences were saved: the next start finds its folder by the list,
// wherever it was made, while the preferences name other places. A folder of the user's that
// holds a file named like the lock (in the folder the preferences name for the working folders)
// is no folder of the program's: it stays at the start and when a job's folder there goes.
TEST_F(TempFoldersTest, AKilledRunsFolderGoesWhereverItWasAndAUsersFolderStays)
{
    TempFolder scratch;
    m_settings.m_nTempType = 1;
    m_settings.m_strTempLevel = scratch.PathOf("chosen").c_str();
    auto killed = std::make_unique<CCurrentJob>();
    killed->SetWorkFolderKey(kListKey);
    CString strKilled = killed->GetBackupTempDir();
    ASSERT_EQ(0, Parent(strKilled).CompareNoCase(scratch.PathOf("chosen").c_str()));
    ASSERT_TRUE(WriteTextFile(strKilled + "\\maindata.ini", "[Main]"));
    killed.reset();

    // The preferences as they were before that run: another folder of the user's.
    ASSERT_TRUE(scratch.MakeFolder("mine") && scratch.MakeFolder("mine\\Project"));
    ASSERT_TRUE(scratch.WriteBytes("mine\\Project\\Vaultra.lock", "my lock notes"));
    ASSERT_TRUE(scratch.WriteBytes("mine\\Project\\plan.txt", "my plan"));
    // Even a lock the program wrote, copied here with a folder of the user's, marks nothing.
    ASSERT_TRUE(scratch.MakeFolder("mine\\Copied"));
    ASSERT_TRUE(::CopyFileA(strKilled + "\\Vaultra.lock", scratch.PathOf("mine\\Copied\\Vaultra.lock").c_str(), TRUE));
    m_settings.m_strTempLevel = scratch.PathOf("mine").c_str();

    m_job.RemoveAbandonedTempFolders();
    EXPECT_FALSE(IsExistingFolder(strKilled));
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ("my plan", scratch.ReadBytes("mine\\Project\\plan.txt"));
    EXPECT_EQ("my lock notes", scratch.ReadBytes("mine\\Project\\Vaultra.lock"));
    EXPECT_TRUE(IsExistingFolder(scratch.PathOf("mine\\Copied").c_str()));

    // A job's folder made in the user's folder goes at its end; the user's folders stay.
    CString strFolder = m_job.GetBackupTempDir();
    ASSERT_EQ(0, Parent(strFolder).CompareNoCase(scratch.PathOf("mine").c_str()));
    EXPECT_TRUE(m_job.CleanupBackupTempDir());
    EXPECT_FALSE(IsExistingFolder(strFolder));
    EXPECT_EQ("my plan", scratch.ReadBytes("mine\\Project\\plan.txt"));
    EXPECT_TRUE(IsExistingFolder(scratch.PathOf("mine\\Copied").c_str()));
    EXPECT_TRUE(Listed().empty());
}

// A folder whose files cannot all go (one is held open) stays listed and marked: a later start
// removes it.
TEST_F(TempFoldersTest, AFolderThatCannotGoYetGoesAtALaterStart)
{
    TempFolder scratch;
    m_settings.m_nTempType = 1;
    m_settings.m_strTempLevel = scratch.Path().c_str();
    CString strFolder = m_job.GetBackupTempDir();
    ASSERT_TRUE(WriteTextFile(strFolder + "\\held.dat", "x"));
    HANDLE hHeld = ::CreateFileA(strFolder + "\\held.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    EXPECT_TRUE(m_job.CleanupBackupTempDir());
    EXPECT_TRUE(IsExistingFolder(strFolder));
    EXPECT_EQ((std::set<std::string>{(LPCSTR)strFolder}), Listed());
    ::CloseHandle(hHeld);
    m_job.RemoveAbandonedTempFolders();
    EXPECT_FALSE(IsExistingFolder(strFolder));
    EXPECT_TRUE(Listed().empty());
}

// A job made fresh keeps nothing of the one before: its temporary folder goes with what it held,
// and the selection starts anew.
TEST_F(TempFoldersTest, AJobResetRemovesItsTemporaryFolder)
{
    m_drives.m_drives = {{"C:\\", 5 * kGB}};
    CString strFolder = m_job.GetBackupTempDir();
    ASSERT_TRUE(WriteTextFile(strFolder + "\\maindata.ini", "[Main]"));
    m_job.SetSelectionWord(CCurrentJob::wordDataLoaded, TRUE);
    m_job.ResetToDefaults();
    EXPECT_FALSE(IsExistingFolder(strFolder));
    EXPECT_FALSE(m_job.GetSelectionWord(CCurrentJob::wordDataLoaded));
    EXPECT_TRUE(m_job.IsNewJob());
}

TEST_F(TempFoldersTest, CleanupRemovesTheBaseAndARootTempItMade)
{
    m_drives.m_drives = {{"C:\\", 2 * kGB}, {"Y:\\", 5 * kGB}};
    if (IsExistingFolder("Y:\\Temp"))
        GTEST_SKIP() << "Y:\\Temp exists already; it is not this job's to remove";
    CString strFolder = m_job.GetBackupTempDir();
    ASSERT_TRUE(IsExistingFolder(strFolder));
    EXPECT_TRUE(m_job.CleanupBackupTempDir());
    EXPECT_FALSE(IsExistingFolder("Y:\\Temp\\ZBackupTempDir"));
    EXPECT_FALSE(IsExistingFolder("Y:\\Temp"));
}

TEST_F(TempFoldersTest, TheSystemTemporaryDriveUsesTheSystemTemporaryFolder)
{
    // Equal room: the earlier drive wins, and C: holds the system's temporary folder.
    m_drives.m_drives = {{"C:\\", 5 * kGB}, {"Y:\\", 5 * kGB}};
    CString strFolder = m_job.GetBackupTempDir();
    EXPECT_EQ(0, Parent(strFolder).CompareNoCase(SystemTemp() + "ZBackupTempDir"));
    EXPECT_TRUE(m_job.CleanupBackupTempDir());
    // The system's temporary folder itself always stays.
    EXPECT_TRUE(IsExistingFolder(SystemTemp()));
}

TEST_F(TempFoldersTest, WithoutADriveWithRoomTheSystemTemporaryFolderIsUsed)
{
    m_drives.m_drives = {{"Y:\\", 0}};
    EXPECT_EQ(0, Parent(m_job.GetBackupTempDir()).CompareNoCase(SystemTemp() + "ZBackupTempDir"));
}

TEST_F(TempFoldersTest, AnOwnFolderIsMadeOrReplaced)
{
    TempFolder scratch;
    m_settings.m_nTempType = 1;
    m_settings.m_strTempLevel = scratch.PathOf("own\\deeper").c_str();
    CString strFolder = m_job.GetBackupTempDir();
    EXPECT_STREQ(scratch.PathOf("own\\deeper").c_str(), Parent(strFolder));
    m_job.CleanupBackupTempDir();
    EXPECT_FALSE(IsExistingFolder(strFolder));
    // The own folder is the user's: it stays.
    EXPECT_TRUE(IsExistingFolder(scratch.PathOf("own\\deeper").c_str()));

    // One that cannot be made (a file stands in its way) is replaced, and the preference with it.
    ASSERT_TRUE(scratch.WriteBytes("file", "x"));
    m_settings.m_strTempLevel = scratch.PathOf("file\\sub").c_str();
    strFolder = m_job.GetBackupTempDir();
    EXPECT_EQ(0, Parent(strFolder).CompareNoCase(SystemTemp() + "ZBackupTempDir"));
    EXPECT_EQ(0, m_settings.m_strTempLevel.CompareNoCase(SystemTemp() + "ZBackupTempDir"));
}

TEST_F(TempFoldersTest, AFileInUseIsCopiedAside)
{
    TempFolder scratch;
    ASSERT_TRUE(scratch.WriteBytes("open.pst", std::string(5000, 'p')));
    ASSERT_TRUE(scratch.WriteBytes("free.txt", "free"));
    TestHost host;
    CString strCopy = "unchanged";
    EXPECT_FALSE(m_job.CopyFileToTempForBackup(scratch.PathOf("free.txt").c_str(), strCopy, TRUE));
    EXPECT_STREQ("unchanged", strCopy);

    HANDLE hOpen = ::CreateFileA(scratch.PathOf("open.pst").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hOpen);
    CTestResourceModule pentra("Pentra.dll");
    EXPECT_TRUE(m_job.CopyFileToTempForBackup(scratch.PathOf("open.pst").c_str(), strCopy, TRUE));
    ::CloseHandle(hOpen);
    EXPECT_EQ(std::string(5000, 'p'), ReadWholeFile((LPCSTR)strCopy));
    EXPECT_EQ("open.pst", std::string((LPCSTR)GetFileNamePart(strCopy)));
    EXPECT_EQ(0, Parent(Parent(strCopy)).CompareNoCase(m_job.GetBackupTempDir()));
    ASSERT_EQ(1u, host.m_logLines.size());
    EXPECT_NE(std::string::npos, host.m_logLines[0].find((LPCSTR)strCopy));
}

TEST_F(TempFoldersTest, TheRestoreRecordLiesInTheProgramData)
{
    CString strFile = m_job.GetRestoreInfoFile();
    CString strEnd = "\\Zelvo-Soft\\ZBMData\\Restore\\restored.dat";
    EXPECT_EQ(strEnd, strFile.Right(strEnd.GetLength()));
    EXPECT_TRUE(IsExistingFolder(Parent(strFile)));
}

TEST(UniqueTempFolder, AFolderThatExistsIsNeverHandedOut)
{
    TempFolder scratch;
    std::string base = scratch.Path() + "\\";
    // The next names the system would hand out are taken by folders of another program.
    char szProbe[MAX_PATH];
    ASSERT_NE(0u, ::GetTempFileNameA(base.c_str(), "ZBM", 0, szProbe));
    ::DeleteFileA(szProbe);
    std::string probe = szProbe;
    std::string stem = probe.substr(0, probe.size() - 4);   // without ".tmp"
    unsigned nFirst = std::stoul(stem.substr(stem.find_last_of('\\') + 4), nullptr, 16);
    std::set<std::string> taken;
    for (unsigned n = nFirst; n < nFirst + 64; ++n) {
        char szName[64];
        snprintf(szName, sizeof(szName), "ZBM%XTemp", n & 0xFFFF);
        scratch.MakeFolder(szName);
        taken.insert(base + szName);
    }
    CString strFolder = CreateUniqueTempFolder(base.c_str());
    ASSERT_FALSE(strFolder.IsEmpty());
    EXPECT_EQ(0u, taken.count((LPCSTR)strFolder)) << (LPCSTR)strFolder;
    EXPECT_TRUE(IsExistingFolder(strFolder));
    // No placeholder file is left behind.
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((base + "*.tmp").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, hFind);
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
}

// A stored file of an opened volume set, found in its volume or asked for.
class StoredFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_job.m_nRestoreMode = 1;
        m_job.m_bRestoreBlowfish = FALSE;
        m_job.SetRestoreSource(m_set.Path().c_str());
        CCDTOCItemManager& catalog = m_manager.GetCatalog();
        catalog.NewVolume();
        catalog.NewVolume();
        catalog.AddEntry("C:\\a.txt", "C\\a.txt", 5, -1, "");
    }
    void TearDown() override
    {
        m_job.m_nRestoreMode = 0;
        m_job.m_bRestoreBlowfish = FALSE;
        m_job.m_strRestoreKey.Empty();
        m_job.SetRestoreSource("");
        m_job.CleanupBackupTempDir();
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    CCurrentJob& m_job = GetCurrentJob();
    CBackupManger m_manager;
    TempFolder m_set;
};

TEST_F(StoredFileTest, ACopyInItsVolumeIsUsedAsItIs)
{
    ASSERT_TRUE(m_set.MakeFolder("C"));
    ASSERT_TRUE(m_set.WriteBytes("C\\a.txt", "hello"));
    EXPECT_STREQ(m_set.PathOf("C\\a.txt").c_str(), m_manager.ExtractBackupFileToTemp("C\\a.txt", "", TRUE));
    EXPECT_TRUE(m_manager.ExtractBackupFileToTemp("C\\unknown.txt", "", TRUE).IsEmpty());
    m_job.m_nRestoreMode = 0;
    EXPECT_EQ(m_job.GetTempSubPath("C\\a.txt"), m_manager.ExtractBackupFileToTemp("C\\a.txt", "", TRUE));
}

TEST_F(StoredFileTest, ABlowfishCopyIsDecipheredToItsOwnSize)
{
    ASSERT_TRUE(m_set.MakeFolder("C"));
    {
        CZipArchive cipher;
        ASSERT_TRUE(m_set.WriteBytes("plain.txt", "hello"));
        ASSERT_TRUE(cipher.OpenEx(m_set.Path().c_str(), CZipArchive::zipCreate, 0, true));
        cipher.SetBlowfishMode(true, "");
        cipher.SetBlowfishKey("Key Of The Set");
        CZipAddNewFileInfo info(m_set.PathOf("plain.txt").c_str(), "C\\a.txt");
        ASSERT_TRUE(cipher.AddNewFilePartial(info));
        cipher.Close();
    }
    ASSERT_EQ(8u, ReadWholeFile(m_set.PathOf("C\\a.txt.bf0")).size());
    m_job.m_bRestoreBlowfish = TRUE;
    m_job.m_strRestoreKey = "Key Of The Set";
    CString strCopy = m_manager.ExtractBackupFileToTemp("C\\a.txt", "", TRUE);
    EXPECT_EQ(m_job.GetTempSubPath("C\\a.txt"), strCopy);
    EXPECT_EQ("hello", ReadWholeFile((LPCSTR)strCopy));
    EXPECT_EQ(m_set.PathOf("C\\a.txt.bf0"), std::string((LPCSTR)m_manager.ExtractBackupFileToTemp("C\\a.txt", "", FALSE)));
}

TEST_F(StoredFileTest, AMissingVolumeIsAskedFor)
{
    {
        PromptScript script;
        script.ExpectMessageBox(IDRETRY, "Volume 2").ExpectMessageBox(IDIGNORE, "C\\a.txt");
        EXPECT_TRUE(m_manager.ExtractBackupFileToTemp("C\\a.txt", "", TRUE).IsEmpty());
    }
    CMessageRecorder window{WM_JOB_STATUS};
    m_manager.GetJobControl().Bind(&m_manager, window.GetHwnd());
    PromptScript script;
    script.ExpectMessageBox(IDABORT);
    int nCause = 0;
    try {
        m_manager.ExtractBackupFileToTemp("C\\a.txt", "", TRUE);
    } catch (CZipException* e) {
        nCause = e->m_iCause;
        e->Delete();
    }
    EXPECT_EQ(CZipException::volumeNotFound, nCause);
    ASSERT_TRUE(PumpUntil([&] { return !window.Records().empty(); }));
    EXPECT_EQ(26u, window.Records()[0].wParam);
}

}  // namespace
