// The backup of real folders without the wizard, as an unattended job runs it: a job set up,
// the My Files choice built from folder paths, CMyFilesItem::Backup, then StartBackup, in every
// form of backup. The source lies in the Wine prefix (C:\zelvo-backup-source): thousands of files
// in nested folders, empty files, names beyond 7 bits (in code page 437 and not in it) and a file
// another program holds open, and beside them files no backup can hold, which must each be
// reported and counted. The backups are left in written\ for the host's checks
// (check-backups.py: unzip, 7-Zip, the trailer, the sets' copies).
#include "engine/BackupManger.h"
#include "engine/CDTOCItemManager.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/FileLists.h"
#include "foundation/Globals.h"
#include "items/MyFilesItem.h"
#include "items/tests/MyFilesTree.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "zip/Blowfish.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

const char g_szUnattendedSource[] = "C:\\zelvo-backup-source";
const char g_szLocked[] = "Locked\\open.pst";

// Names beyond 7 bits: in the OEM code page 437 (é, ß, ü) and not in it (€, Š).
const char* const g_specialFiles[] = {
    "Caf\xe9\\Stra\xdf" "e.txt", "Caf\xe9\\M\xfcnze.doc", "Euro\\\x80 Preis.txt", "\x8a" "koda\\\x8aimon.txt",
    "Euro\\100% sure.txt",
};

// Files the ANSI calls cannot name, below LeftOut\: made with the wide calls (the long ones need
// the "\\?\" form), each with the path the report names it by.
struct LeftOutCase
{
    const wchar_t* pszCreate;   // below the source, "\" between components
    const char* pszReported;    // below the source, as the walk names it
};

#define ZELVO_LONG_A "a123456789b123456789c123456789d123456789e123456789f123456789g123456789h123456789"
#define ZELVO_LONG_W L"a123456789b123456789c123456789d123456789e123456789f123456789g123456789h123456789"
const LeftOutCase g_leftOut[] = {
    // Outside code page 1252: Cyrillic letters.
    {L"LeftOut\\\x041e\x0442\x0447\x0451\x0442.txt", "LeftOut\\?????.txt"},
    // A file whose whole path passes 260 characters in a folder whose path does not.
    {L"LeftOut\\" ZELVO_LONG_W L"\\" ZELVO_LONG_W L"\\" ZELVO_LONG_W L".txt",
     "LeftOut\\" ZELVO_LONG_A "\\" ZELVO_LONG_A "\\" ZELVO_LONG_A ".txt"},
    // A file in a folder whose own path passes 260 characters.
    {L"LeftOut\\" ZELVO_LONG_W L"\\" ZELVO_LONG_W L"\\" ZELVO_LONG_W L"\\inner.txt",
     "LeftOut\\" ZELVO_LONG_A "\\" ZELVO_LONG_A "\\" ZELVO_LONG_A "\\inner.txt"},
};

struct Form
{
    const char* pszName;     // its folder in written\ .
    int nStorage;
    DWORD nVolumeSize;
    int nProtection;
    const char* pszPassword;
};

const Form g_forms[] = {
    {"one-part", CProjectData::storageOneFile, 0, 0, ""},
    {"parts", CProjectData::storageOneFile, 2000000, 0, ""},
    {"zip-password", CProjectData::storageOneFile, 0, 1, "secret pass"},
    {"blowfish", CProjectData::storageOneFile, 0, 2, "Blowfish Key"},
    {"set", CProjectData::storageVolumeSet, 2000000, 0, ""},
    {"set-blowfish", CProjectData::storageVolumeSet, 0, 2, "Set Key"},
};

void PrintTo(const Form& form, std::ostream* os)
{
    *os << form.pszName;
}

std::string UnattendedWrittenFolder()
{
    return TestProgramFolder() + "\\written";
}

// The source tree, made once for all forms: (path below the source, bytes).
class SourceTree
{
public:
    SourceTree()
    {
        DeleteTree(g_szUnattendedSource, TRUE, TRUE);
        ::CreateDirectoryA(g_szUnattendedSource, nullptr);
        unsigned nSeed = 7;
        for (int a = 0; a < 8; ++a) {
            for (int b = 0; b < 10; ++b) {
                for (int c = 0; c < 25; ++c) {
                    char szPath[64];
                    snprintf(szPath, sizeof(szPath), "Projects%d\\Part%d\\file%02d.%s", a, b, c,
                             c % 3 == 0 ? "bin" : "txt");
                    size_t nSize = c % 10 == 0 ? 0 : (nSeed % 6000) + 10;
                    Add(szPath, MakeBytes(nSize, nSeed++, c % 3 != 0));
                }
            }
        }
        for (const char* pszName : g_specialFiles)
            Add(pszName, MakeBytes(3000, nSeed++, true));
        Add("Media\\large.bin", MakeBytes(5000000, nSeed++, false));
        Add("Media\\empty.dat", "");
        Add(g_szLocked, MakeBytes(20000, nSeed++, false));
        for (const LeftOutCase& c : g_leftOut)
            AddWide(c.pszCreate, MakeBytes(1000, nSeed++, true));
    }

    static void AddWide(const std::wstring& relative, const std::string& bytes)
    {
        std::wstring full = L"\\\\?\\C:\\zelvo-backup-source\\" + relative;
        for (size_t n = full.find(L'\\', 27); n != std::wstring::npos; n = full.find(L'\\', n + 1))
            ::CreateDirectoryW(full.substr(0, n).c_str(), nullptr);
        HANDLE h = ::CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD n = 0;
        ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
        ::CloseHandle(h);
    }

    void Add(const std::string& path, const std::string& bytes)
    {
        std::string full = std::string(g_szUnattendedSource) + "\\" + path;
        for (size_t n = full.find('\\', 3); n != std::string::npos; n = full.find('\\', n + 1))
            ::CreateDirectoryA(full.substr(0, n).c_str(), nullptr);
        WriteWholeFile(full, bytes);
        if (path != g_szLocked)
            m_files[full] = bytes;
    }

    std::map<std::string, std::string> m_files;   // full path -> bytes, without the locked file and what LeftOut holds
};

class UnattendedBackupTest : public ::testing::TestWithParam<Form>
{
protected:
    static void SetUpTestSuite()
    {
        s_pSource = new SourceTree;
        DeleteTree(UnattendedWrittenFolder().c_str(), TRUE, TRUE);
        ::CreateDirectoryA(UnattendedWrittenFolder().c_str(), nullptr);
    }
    static void TearDownTestSuite()
    {
        // The source stays in the prefix for the host's checks.
        delete s_pSource;
        s_pSource = nullptr;
    }

    void SetUp() override
    {
        const Form& form = GetParam();
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Nightly";
        job.m_strFolder = (UnattendedWrittenFolder() + "\\" + form.pszName).c_str();
        job.m_nStorage = form.nStorage;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = (int)form.nVolumeSize;
        job.m_nProtection = form.nProtection;
        job.SetPassword(form.pszPassword);
        job.m_strBackupFileName = "Nightly.zbm";
        job.BuildBackupFileName();
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_myFiles);
        m_manager.ClearData();
        StartReport(m_manager);
        m_myFiles.SetTreeWnd(m_tree.GetHwnd());
        // What the job is, for the host's checks.
        WriteWholeFile(UnattendedWrittenFolder() + "\\" + form.pszName + ".form",
                       std::string(form.nStorage == CProjectData::storageOneFile ? "zip" : "set") + "\n" +
                           std::to_string(form.nProtection) + "\n" + form.pszPassword + "\n");
    }
    void TearDown() override
    {
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        m_manager.ClearData();
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
    }

    static SourceTree* s_pSource;
    CTestResourceModule m_pentra{"Pentra.dll"};
    CBackupManger& m_manager = GetBackupManager();
    MyFilesTree m_tree;
    CMyFilesItem m_myFiles;
};

SourceTree* UnattendedBackupTest::s_pSource = nullptr;

// Runs only as the child of FileHolder.
TEST(UnattendedBackupHelper, HoldFileOpen)
{
    HoldFileForParent();
}

TEST_P(UnattendedBackupTest, EveryFileGoesIntoTheBackupOrIsReportedAndCounted)
{
    const Form& form = GetParam();
    // The driver ticks the source folder in the tree; another program holds one file open.
    ASSERT_NE(nullptr, m_tree.AddFolder(g_szUnattendedSource, 2));
    std::string locked = std::string(g_szUnattendedSource) + "\\" + g_szLocked;
    FileHolder holder(locked, "UnattendedBackupHelper.HoldFileOpen");
    ASSERT_TRUE(holder.IsHolding());
    UnattendedPrompts prompts;
    CString strDataFile;
    ASSERT_EQ(0, m_myFiles.Backup(strDataFile));
    EXPECT_STREQ("MyFiles.zdat", strDataFile);
    // The list holds the locked file (its open is the worker's), not the files no backup can name.
    ASSERT_EQ((INT_PTR)s_pSource->m_files.size() + 1, m_myFiles.GetCount());
    EXPECT_EQ(0u, prompts.Logged().size());

    JobRun run = RunBackup(m_manager);
    ASSERT_EQ(10u, run.nFinalStatus);
    const int nLeftOut = (int)(sizeof(g_leftOut) / sizeof(g_leftOut[0])) + 1;
    EXPECT_EQ(nLeftOut, run.nFinalValue) << (LPCSTR)m_manager.m_report.GetText();
    EXPECT_EQ(run.uTotal, run.uDone);
    // Each file of the item has its number (the locked one among them); the item's list, a file
    // of the job's own, has none.
    EXPECT_EQ(s_pSource->m_files.size() + 1, run.Values(13).size());
    // Each file left out has its line; the last line says files were left out, and how many.
    CString strReport = m_manager.m_report.GetText();
    std::vector<std::string> leftOut = {locked};
    for (const LeftOutCase& c : g_leftOut)
        leftOut.push_back(std::string(g_szUnattendedSource) + "\\" + c.pszReported);
    for (const std::string& path : leftOut) {
        CString strLine = LoadText(IDS_REPORT_FILE_FAILED);
        strLine.Replace("%s", path.c_str());
        EXPECT_NE(-1, strReport.Find(strLine)) << path;
    }
    CString strCount, strLast;
    strCount.Format("%d", nLeftOut);
    AfxFormatString1(strLast, IDS_REPORT_BACKUP_LEFT_OUT, strCount);
    EXPECT_NE(-1, strReport.Find(strLast));
    EXPECT_EQ(-1, strReport.Find(LoadText(IDS_REPORT_BACKUP_DONE)));

    // Our own reader: MyFiles.zdat lists every file with its size, and index.zdx (of a backup
    // of several parts, or of a set) every stored name with its size and time.
    std::string folder = UnattendedWrittenFolder() + "\\" + form.pszName;
    TempFolder work;
    bool bSet = form.nStorage == CProjectData::storageVolumeSet;
    bool bBlowfish = form.nProtection == 2;
    std::string dataFile, indexFolder;
    if (bSet) {
        indexFolder = folder + "\\Nightly";
        std::string copy = indexFolder + "\\MyFiles.zdat" + (bBlowfish ? ".bf0" : "");
        dataFile = ReadWholeFile(copy);
        if (bBlowfish) {
            std::string plain(dataFile.size(), '\0');
            CBlowfish(form.pszPassword).Decrypt((const BYTE*)dataFile.data(), (UINT)dataFile.size(), (BYTE*)&plain[0]);
            dataFile = plain;
        }
    } else {
        std::map<std::string, std::string> last =
            ReadZip(folder + "\\Nightly.zbm", form.nProtection == 1 ? form.pszPassword : nullptr,
                    bBlowfish ? form.pszPassword : nullptr);
        dataFile = last["MyFiles.zdat"];
        if (last.count("index.zdx")) {
            indexFolder = work.Path();
            work.WriteBytes("index.zdx", last["index.zdx"]);
            work.WriteBytes("indexq.zdx", last["indexq.zdx"]);
        }
        EXPECT_EQ(form.nVolumeSize != 0, !indexFolder.empty());
    }
    ASSERT_FALSE(dataFile.empty());
    work.WriteBytes("MyFiles.zdat", dataFile);
    CMyFilesItem reader;
    ASSERT_TRUE(reader.LoadList(work.PathOf("MyFiles.zdat").c_str()));
    std::map<std::string, DWORD> listed;
    for (INT_PTR i = 0; i < reader.m_backupList.GetSize(); ++i) {
        auto pRecord = static_cast<CAddInfo*>(reader.m_backupList[i]);
        listed[(LPCSTR)pRecord->m_strPath] = pRecord->m_nSize;
    }
    ASSERT_EQ(s_pSource->m_files.size() + 1, listed.size());
    for (const auto& file : s_pSource->m_files)
        EXPECT_EQ(file.second.size(), listed[file.first]) << file.first;
    EXPECT_EQ(1u, listed.count(locked));

    if (indexFolder.empty())
        return;
    CCDTOCItemManager catalog;
    ASSERT_TRUE(catalog.LoadIndex(indexFolder.c_str()));
    ASSERT_TRUE(catalog.LoadNameIndex(indexFolder.c_str()));
    std::map<std::string, ULONGLONG> stored;
    for (int n = 0; n < catalog.GetCount(); ++n) {
        CCDObject entry;
        ASSERT_TRUE(catalog.GetEntry(n, entry));
        stored[(LPCSTR)entry.m_strSourcePath] += entry.m_nSize;
        if (s_pSource->m_files.count((LPCSTR)entry.m_strSourcePath)) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            ASSERT_TRUE(::GetFileAttributesExA(entry.m_strSourcePath, GetFileExInfoStandard, &data));
            ULONGLONG uTime = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
            EXPECT_EQ((DWORD)(uTime / 10000000ull - 11644473600ull), entry.m_nTime) << (LPCSTR)entry.m_strStoredName;
        }
    }
    for (const auto& file : s_pSource->m_files)
        EXPECT_EQ(file.second.size(), stored[file.first]) << file.first;
    EXPECT_EQ(0u, stored.count(locked));
}

INSTANTIATE_TEST_SUITE_P(Forms, UnattendedBackupTest, ::testing::ValuesIn(g_forms),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             std::string name = info.param.pszName;
                             for (char& ch : name)
                                 ch = ch == '-' ? '_' : ch;
                             return name;
                         });

}  // namespace
