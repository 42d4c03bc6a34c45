// What a backup never takes in of its own output: one table over the paths a walk of the user's
// folders can meet, each file left out by its name handed back to be named; and a restore's copy,
// known from the restore's record alone.
#include "engine/AddInfo.h"
#include "engine/OwnOutput.h"
#include "engine/ProjectData.h"
#include "engine/RestoreJournal.h"
#include "foundation/OwnedObArray.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

void MakeNightly(CProjectData& project)
{
    project.m_bDateStamp = FALSE;
    project.m_nMediaKind = CProjectData::mediaFolder;
    project.m_nStorage = CProjectData::storageOneFile;
    project.m_strFolder = "C:\\Docs\\Backups";
    project.m_strName = "Nightly";
    project.m_strExtension = ".zbm";
    project.m_strBackupFileName = "Nightly.zbm";
    project.m_strBackupPath = "C:\\Docs\\Backups\\Nightly.zbm";
}

const char kRunTemp[] = "C:\\Temp\\ZBackupTempDir\\ZBM1A2Temp";

TEST(OwnOutput, TheBackupItsPartsEarlierBackupsAndOtherRunsFoldersAreLeftOut)
{
    const struct
    {
        const char* pszPath;
        bool bOwn;
    } cases[] = {
        {"C:\\Docs\\Backups\\Nightly.zbm", true},
        {"c:\\docs\\backups\\NIGHTLY.000", true},
        {"C:\\Docs\\Backups\\Nightly.012", true},
        {"C:\\Docs\\Backups\\Nightly.exe", true},
        {"C:\\Docs\\Backups\\Nightly 2024-05-01.zbm", true},
        {"C:\\Docs\\Backups\\Nightly(1).zbm", true},
        {"C:\\Docs\\Backups\\Nightly\\main.zbm", true},
        {"C:\\Docs\\Backups\\Nightly\\Src\\big.bin.001", true},
        {"C:\\Docs\\Backups\\Other.zbm", false},
        {"C:\\Docs\\Backups\\Nightly notes.txt", false},
        {"C:\\Docs\\Backups\\Nightly.12", false},
        {"C:\\Docs\\Backups\\sub\\Nightly.zbm", false},
        {"C:\\Docs\\Nightly.zbm", false},
        {"C:\\Docs\\Backups\\NightlyX\\a.txt", false},
        {"C:\\Temp\\ZBackupTempDir\\ZBM1A2Temp\\maindata.ini", false},
        {"C:\\Temp\\ZBackupTempDir\\ZBM9F0Temp\\maindata.ini", true},
        {"C:\\Temp\\ZBackupTempDir\\ZBM9F0.tmp", true},
        {"D:\\Stuff\\ZBackupTempDir\\ZBM77Temp\\x.dat", true},
        {"D:\\Stuff\\zbackuptempdir\\x.dat", true},
        {"D:\\Stuff\\ZBackupTempDirs\\x.dat", false},
        {"D:\\Stuff\\ZBMEXETempDir\\Pictures.zbm", true},
        {"C:\\Docs\\photo.jpg", false},
        // What the job's runs write or set aside until they succeed, as a killed run leaves it:
        // the backup's new and old files and parts, the self-extractor's unfinished build, the
        // set's new folder (with what an update put aside in it) and the old set set aside.
        {"C:\\Docs\\Backups\\Nightly.000.new", true},
        {"C:\\Docs\\Backups\\Nightly.zbm.new", true},
        {"C:\\Docs\\Backups\\NIGHTLY.003.OLD", true},
        {"C:\\Docs\\Backups\\Nightly.zbm.old", true},
        {"C:\\Docs\\Backups\\Nightly 2024-05-01.zbm.old", true},
        {"C:\\Docs\\Backups\\ZBM3F.tmp", true},
        {"C:\\Docs\\Backups\\Nightly.zbnew\\Src\\a.txt", true},
        {"C:\\Docs\\Backups\\Nightly.zbnew\\zbaside\\index.zdx", true},
        {"C:\\Docs\\Backups\\Nightly.zbold\\main.zbm", true},
        {"C:\\Docs\\Backups\\Nightly.zbold2\\index.zdx", true},
        // A user's files that only end like those, or lie elsewhere, are the user's.
        {"C:\\Docs\\Backups\\Other.zbm.new", false},
        {"C:\\Docs\\Backups\\Nightly notes.txt.old", false},
        {"C:\\Docs\\Backups\\Nightly.zbm.new2", false},
        {"C:\\Docs\\notes.txt.old", false},
        {"C:\\Docs\\Nightly.zbm.new", false},
        {"C:\\Docs\\Backups\\ZBM3F.txt", false},
        {"C:\\Docs\\Backups\\ZBMXY.tmp", false},
        {"C:\\Docs\\Backups\\sub\\ZBM3F.tmp", false},
        {"C:\\Docs\\Backups\\Nightly.zbnewer\\a.txt", false},
        {"C:\\Docs\\Backups\\Nightly.zbold-2\\a.txt", false},
        {"C:\\Docs\\Backups\\Nightly.zbnew", false},
        {"C:\\Docs\\Backups\\Other.zbnew\\a.txt", false},
        {"C:\\Docs\\letter.zrestore", false},
        {"C:\\Docs\\letter.doc.zrestore", false},
        {"C:\\Docs\\letter.doc.1a4-2g.zrestore", false},
        // Named like a restore's copy, but no restore's record names them.
        {"C:\\Docs\\letter.doc.1a4-2f.zrestore", false},
        {"C:\\Docs\\budget.2024-12.zrestore", false},
        {"C:\\Docs\\minutes.cafe-1.zrestore", false},
    };
    CProjectData project;
    MakeNightly(project);
    TempFolder records;
    COwnOutput own(project, kRunTemp, records.Path().c_str());
    COwnedObArray files;
    int nOwn = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.bOwn, own.Holds(c.pszPath) != FALSE) << c.pszPath;
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = c.pszPath;
        files.Add(pRecord);
        nOwn += c.bOwn ? 1 : 0;
    }
    // The list keeps the others in their order; those left out, known by their names alone, are
    // all handed back in theirs.
    CStringArray byName;
    EXPECT_EQ(nOwn, own.LeaveOut(files, byName));
    ASSERT_EQ((INT_PTR)(sizeof(cases) / sizeof(cases[0])) - nOwn, files.GetSize());
    ASSERT_EQ(nOwn, byName.GetSize());
    INT_PTR nKept = 0, nNamed = 0;
    for (const auto& c : cases) {
        if (!c.bOwn) {
            EXPECT_EQ(CString(c.pszPath), static_cast<CAddInfo*>(files[nKept++])->m_strPath);
        } else {
            EXPECT_EQ(CString(c.pszPath), byName[nNamed++]);
        }
    }
}

// A destination at a drive's root, and a job with a date stamp in its backup's name.
TEST(OwnOutput, ARootDestinationAndADatedName)
{
    CProjectData project;
    MakeNightly(project);
    project.m_strFolder = "E:\\";
    project.m_bDateStamp = TRUE;
    project.m_strDateStamp = "2024-06-02";
    project.m_strBackupFileName = "Nightly 2024-06-02.zbm";
    project.m_strBackupPath = "E:\\Nightly 2024-06-02.zbm";
    TempFolder records;
    COwnOutput own(project, kRunTemp, records.Path().c_str());
    EXPECT_TRUE(own.Holds("E:\\Nightly 2024-06-02.zbm"));
    EXPECT_TRUE(own.Holds("E:\\Nightly 2024-05-01.exe"));
    EXPECT_TRUE(own.Holds("E:\\Nightly\\index.zdx"));
    EXPECT_FALSE(own.Holds("E:\\Photos\\Nightly 2024-05-01.zbm"));
    EXPECT_FALSE(own.Holds("E:\\Other.zbm"));
}

// The lock a run keeps beside the backup it writes, of this job or of any other, wherever the
// user's folders meet one: left out while it holds a lock's text (a disk taken out left it) or
// nothing, as earlier programs made it.
TEST(OwnOutput, TheLockFilesOfRunsAreLeftOut)
{
    const struct
    {
        const char* pszPath;
        DWORD nSize;
        bool bOwn;
    } cases[] = {
        {"C:\\Docs\\Backups\\Nightly.zbm.zblock", 0, true},
        {"C:\\Docs\\Backups\\Nightly.zblock", 0, true},
        {"C:\\Docs\\Backups\\Nightly.zbm.1.zblock", 34, true},
        {"D:\\Shared\\Weekly.ZBLOCK", 0, true},
        {"D:\\Shared\\notes.zblock", 12, false},
        {"D:\\Shared\\zblock", 0, false},
        {"D:\\Shared\\Weekly.zblock.txt", 0, false},
    };
    CProjectData project;
    MakeNightly(project);
    TempFolder records;
    COwnOutput own(project, kRunTemp, records.Path().c_str());
    COwnedObArray files;
    int nOwn = 0;
    for (const auto& c : cases) {
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = c.pszPath;
        pRecord->m_nSize = c.nSize;
        files.Add(pRecord);
        nOwn += c.bOwn ? 1 : 0;
    }
    CStringArray byName;
    EXPECT_EQ(nOwn, own.LeaveOut(files, byName));
    EXPECT_EQ(nOwn, byName.GetSize());
    INT_PTR nKept = 0;
    for (const auto& c : cases) {
        if (!c.bOwn && nKept < files.GetSize()) {
            EXPECT_EQ(CString(c.pszPath), static_cast<CAddInfo*>(files[nKept++])->m_strPath);
        }
    }
    EXPECT_EQ(nKept, files.GetSize());
}

// The copy a restore writes beside the file it replaces, while the restore's record names it, is
// left out without a word, whichever restore runs or ran; a person's file that takes its name
// afterwards, or lies beside it under a name of that kind, is backed up.
TEST(OwnOutput, ARestoresCopyIsKnownFromItsRecord)
{
    CProjectData project;
    MakeNightly(project);
    TempFolder records, docs;
    const std::string copy = docs.PathOf("letter.doc.1a4-2f.zrestore");
    const std::string usersNamesake = docs.PathOf("letter.doc.1a4-30.zrestore");
    ASSERT_TRUE(WriteWholeFile(usersNamesake, "the user's"));
    CRestoreJournal journal;
    ASSERT_TRUE(journal.Open(records.Path().c_str()));
    journal.NextTarget(5000, TRUE);
    HANDLE hCopy = ::CreateFileA(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hCopy);
    journal.TargetCreated(copy.c_str(), hCopy);
    ::CloseHandle(hCopy);

    auto leftOut = [&](const std::string& path) {
        COwnOutput own(project, kRunTemp, records.Path().c_str());
        COwnedObArray files;
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = path.c_str();
        files.Add(pRecord);
        CStringArray byName;
        const int nLeftOut = own.LeaveOut(files, byName);
        EXPECT_EQ(0, byName.GetSize()) << path;
        return nLeftOut == 1;
    };
    EXPECT_TRUE(leftOut(copy)) << "while the restore runs";
    EXPECT_FALSE(leftOut(usersNamesake));
    // The same path in other case is the same file.
    std::string upper = copy;
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    EXPECT_TRUE(leftOut(upper));

    // A person's file in the copy's place (the restore has moved the copy in): not the restore's.
    const std::string moved = docs.PathOf("letter.doc");
    ASSERT_TRUE(::MoveFileA(copy.c_str(), moved.c_str()));
    ASSERT_TRUE(WriteWholeFile(copy, "the user's own"));
    EXPECT_FALSE(leftOut(copy));
    EXPECT_FALSE(leftOut(moved));
    journal.FileEnded();
    journal.Close();
    EXPECT_FALSE(leftOut(copy));
}

}  // namespace
