// Spanning over removable disks on R:, a removable drive of the test environment backed by a
// folder. Inserting a disk is played by moving files between R:\ and folders that stand for the
// disks; a drive object in the storage's place gives each disk a small size and takes labels.
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipDrive.h"
#include "zip/ZipPlatform.h"
#include "zip/ZipSpanCallback.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

const char s_drive[] = "R:\\";
const char s_archive[] = "R:\\backup.zbm";

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(data.cFileName);
    while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return names;
}

void EmptyDrive()
{
    for (const std::string& name : FilesIn(s_drive))
        ::DeleteFileA((std::string(s_drive) + name).c_str());
}

// Disks of m_uDiskSize bytes: the free space is what the files on R:\ leave.
class CTestDrive : public CZipDrive
{
public:
    ULONGLONG FreeSpaceOf(LPCSTR) override
    {
        ULONGLONG uUsed = 0;
        for (const std::string& name : FilesIn(s_drive)) {
            ULONGLONG uSize = 0;
            ZipPlatform::GetFileSize((std::string(s_drive) + name).c_str(), uSize);
            uUsed += uSize;
        }
        return uUsed < m_uDiskSize ? m_uDiskSize - uUsed : 0;
    }
    bool LabelDrive(LPCSTR lpszPath, LPCSTR lpszLabel) override
    {
        m_labels.push_back(std::string(lpszPath) + " " + lpszLabel);
        return (int)m_labels.size() != m_iFailLabel;
    }

    ULONGLONG m_uDiskSize = 40000;
    int m_iFailLabel = 0;   // the label call that fails, counted from 1
    std::vector<std::string> m_labels;
};

// The person at the drive: takes the full disk out (into disks\<number>) and puts an empty one
// in; for reading, puts in the disk asked for.
class CDiskChanger : public CZipSpanCallback
{
public:
    explicit CDiskChanger(const TempFolder& folder) : m_folder(folder) {}

    bool Callback(int iCode) override
    {
        m_requests.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded));
        if (m_iIgnore > 0) {
            --m_iIgnore;
            return true;
        }
        if (m_bDiscard) {
            EmptyDrive();
            return true;
        }
        if (iCode == -1) {
            EmptyDrive();
            std::string disk = DiskFolder(m_uDiskNeeded + m_iShelf);
            for (const std::string& name : FilesIn(disk))
                ::CopyFileA((disk + name).c_str(), (std::string(s_drive) + name).c_str(), FALSE);
            return true;
        }
        // Writing (a new disk is wanted, or the one given already holds the archive): the disk
        // in the drive, if it holds anything, is taken out and kept.
        if (!FilesIn(s_drive).empty())
            Eject(m_iDisksOut + 1);
        return true;
    }

    std::string DiskFolder(int iDisk) const { return m_folder.PathOf("disk" + std::to_string(iDisk)) + "\\"; }
    // Takes the disk in the drive out as disk iDisk.
    void Eject(int iDisk)
    {
        ZipPlatform::ForceDirectory(DiskFolder(iDisk).c_str());
        for (const std::string& name : FilesIn(s_drive))
            ::MoveFileA((std::string(s_drive) + name).c_str(), (DiskFolder(iDisk) + name).c_str());
        m_iDisksOut = iDisk;
    }

    const TempFolder& m_folder;
    std::vector<std::string> m_requests;
    int m_iDisksOut = 0;
    bool m_bDiscard = false;   // every disk is simply emptied
    int m_iIgnore = 0;         // requests answered without changing the disk
    int m_iShelf = 0;          // disk n of the archive is kept as disk n + m_iShelf
};

class ZipArchiveDiskSpanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ((UINT)DRIVE_REMOVABLE, ::GetDriveTypeA(s_drive));
        EmptyDrive();
        m_zip.SetDrive(&m_drive);
        m_zip.SetSpanCallback(&m_changer);
        for (int i = 0; i < 3; ++i) {
            std::string bytes = Random(30000 + 7 * i, (unsigned)i);
            m_files.push_back(bytes);
            ASSERT_TRUE(m_folder.WriteBytes("file" + std::to_string(i), bytes));
        }
    }
    void TearDown() override
    {
        m_zip.Close(CZipArchive::afAfterException);
        EmptyDrive();
    }

    static std::string Random(size_t n, unsigned seed)
    {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            s[i] = (char)(seed >> 16);
        }
        return s;
    }

    void AddFiles()
    {
        for (size_t i = 0; i < m_files.size(); ++i) {
            std::string name = "file" + std::to_string(i);
            ASSERT_TRUE(m_zip.AddFileFromPath(m_folder.PathOf(name).c_str(), name.c_str(), 6));
        }
    }

    TempFolder m_folder;
    CTestDrive m_drive;
    CDiskChanger m_changer{m_folder};
    CZipArchive m_zip;
    std::vector<std::string> m_files;
};

TEST_F(ZipArchiveDiskSpanTest, AnArchiveOverSeveralDisksIsWrittenAndReadBack)
{
    // The first disk given already holds an archive of the name; the label of the second cannot
    // be set at first.
    ASSERT_TRUE(WriteWholeFile(s_archive, "an older backup"));
    m_changer.m_iIgnore = 1;
    m_drive.m_iFailLabel = 2;
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0));
    AddFiles();
    m_zip.Close();
    m_changer.Eject(m_changer.m_iDisksOut + 1);
    int iDisks = m_changer.m_iDisksOut - 1;   // the first one out held the older backup
    ASSERT_GE(iDisks, 3);
    EXPECT_EQ("an older backup", ReadWholeFile(m_changer.DiskFolder(1) + "backup.zbm"));
    std::vector<std::string> expected = {"4 1", "-2 1"};
    for (int i = 2; i <= iDisks; ++i) {
        std::string request = m_changer.m_requests[expected.size()];
        EXPECT_EQ(" " + std::to_string(i), request.substr(request.find(' '))) << request;
        EXPECT_GT(std::stoi(request), 0) << request;
        expected.push_back(request);
        if (i == 2)
            expected.push_back("-3 2");
    }
    EXPECT_EQ(expected, m_changer.m_requests);
    std::vector<std::string> labels;
    for (int i = 1; i <= iDisks; ++i) {
        char label[32];
        sprintf(label, "R:\\backup.zbm pkback# %.3d", i);
        labels.push_back(label);
        if (i == 2)
            labels.push_back(label);
        // Each disk holds the archive's file under its one name, no more than the disk takes.
        std::string disk = m_changer.DiskFolder(i + 1);
        EXPECT_EQ(std::vector<std::string>{"backup.zbm"}, FilesIn(disk)) << i;
        EXPECT_LE(ReadWholeFile(disk + "backup.zbm").size(), 40000u) << i;
    }
    EXPECT_EQ(labels, m_drive.m_labels);

    // Reading starts on the last disk and asks for the others (numbered from 1) as it needs them.
    m_changer.m_iShelf = 1;   // the shelf's first disk is the older backup
    m_changer.m_requests.clear();
    m_changer.m_uDiskNeeded = iDisks;
    m_changer.Callback(-1);
    m_changer.m_requests.clear();
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(3, m_zip.GetCount());
    for (WORD i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_zip.ExtractFile(i, m_folder.PathOf("out").c_str()));
        EXPECT_TRUE(m_files[i] == ReadWholeFile(m_folder.PathOf("out\\file" + std::to_string(i)))) << i;
    }
    ASSERT_FALSE(m_changer.m_requests.empty());
    EXPECT_EQ("-1 1", m_changer.m_requests[0]);
}

TEST_F(ZipArchiveDiskSpanTest, AFlushedDiskSetIsReadBackWithoutClosing)
{
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0));
    AddFiles();
    m_zip.Flush();
    // The last disk stays in the drive; the person keeps a copy of it on the shelf too.
    int iLast = m_changer.m_iDisksOut + 1;
    ASSERT_GE(iLast, 3);
    ZipPlatform::ForceDirectory(m_changer.DiskFolder(iLast).c_str());
    ASSERT_TRUE(::CopyFileA(s_archive, (m_changer.DiskFolder(iLast) + "backup.zbm").c_str(), FALSE));
    m_changer.m_requests.clear();
    ASSERT_EQ(3, m_zip.GetCount());
    for (WORD i = 0; i < 3; ++i) {
        CZipFileHeader header;
        ASSERT_TRUE(m_zip.GetFileInfo(header, i));
        EXPECT_EQ("file" + std::to_string(i), std::string(header.GetFileName()));
        EXPECT_TRUE(m_zip.TestFile(i)) << i;
        ASSERT_TRUE(m_zip.ExtractFile(i, m_folder.PathOf("out").c_str()));
        EXPECT_TRUE(m_files[i] == ReadWholeFile(m_folder.PathOf("out\\file" + std::to_string(i)))) << i;
    }
    ASSERT_FALSE(m_changer.m_requests.empty());
    EXPECT_EQ("-1 1", m_changer.m_requests[0]);
    // The set is finished: nothing more can be added to it.
    EXPECT_FALSE(m_zip.AddFileFromPath(m_folder.PathOf("file0").c_str(), "again", 6));
    EXPECT_EQ(0, CauseOf([&] { m_zip.Close(); }));
}

TEST_F(ZipArchiveDiskSpanTest, DiskSpanningNeedsTheDiskChangeFunctor)
{
    m_zip.SetSpanCallback(nullptr);
    EXPECT_EQ(CZipException::noCallback, CauseOf([&] { m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0); }));
    EXPECT_TRUE(m_zip.IsClosed());
}

TEST_F(ZipArchiveDiskSpanTest, ARefusedDiskAbortsWith104)
{
    m_drive.m_uDiskSize = 10000;
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0));
    struct CRefuse : CZipSpanCallback
    {
        bool Callback(int) override { return false; }
    } refuse;
    m_zip.SetSpanCallback(&refuse);
    EXPECT_EQ(CZipException::aborted, CauseOf([&] { AddFiles(); }));
}

TEST_F(ZipArchiveDiskSpanTest, TheThousandthDiskIsRefusedWith108)
{
    m_drive.m_uDiskSize = 64;
    m_changer.m_bDiscard = true;
    ASSERT_TRUE(m_folder.WriteBytes("big", Random(64 * 1000, 7)));
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0));
    EXPECT_EQ(CZipException::tooManyVolumes,
              CauseOf([&] { m_zip.AddFileFromPath(m_folder.PathOf("big").c_str(), "big", 0); }));
    EXPECT_EQ("1 999", m_changer.m_requests.back());
    EXPECT_EQ(999u, m_changer.m_requests.size());
}

TEST_F(ZipArchiveDiskSpanTest, AnArchiveThatFitsOnOneDiskIsAnOrdinaryOne)
{
    m_drive.m_uDiskSize = 1000000;
    ASSERT_TRUE(m_zip.Open(s_archive, CZipArchive::zipCreateSpan, 0));
    ASSERT_TRUE(m_zip.SetPassword("secret pass"));
    AddFiles();
    m_zip.Close();
    EXPECT_EQ(std::vector<std::string>{"4 1"}, m_changer.m_requests);
    std::string bytes = ReadWholeFile(s_archive);
    EXPECT_EQ(0x04034B50u, ReadDword(bytes, 0));
    // Checked by unzip -t and 7-Zip (check-written.py).
    ASSERT_TRUE(WriteWholeFile(WrittenPath("one-disk-password.zip"), bytes));
    WriteExpectedNames("one-disk-password.zip", {"file0", "file1", "file2"});
    WritePassword("one-disk-password.zip", "secret pass");
    auto entries = ReadEntries(s_archive, "secret pass");
    ASSERT_EQ(3u, entries.size());
    EXPECT_TRUE(m_files[2] == entries[2].second);
}

TEST_F(ZipArchiveDiskSpanTest, SplitFilesOnARemovableDriveAreReadAsSplitFiles)
{
    // A USB stick reports a removable drive: a split set on it is opened with its volume size.
    ASSERT_TRUE(m_zip.Open("R:\\stick.zbm", CZipArchive::zipCreateSpan, 30000));
    AddFiles();
    m_zip.Close();
    EXPECT_TRUE(m_changer.m_requests.empty());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("R:\\stick.000"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("R:\\stick.001"));
    ASSERT_TRUE(m_zip.Open("R:\\stick.zbm", CZipArchive::zipOpenReadOnly, 30000));
    ASSERT_EQ(3, m_zip.GetCount());
    for (WORD i = 0; i < 3; ++i)
        EXPECT_TRUE(m_zip.TestFile(i)) << i;
    EXPECT_TRUE(m_changer.m_requests.empty());
}

TEST_F(ZipArchiveDiskSpanTest, PlanningOverDisksAsksForEachDiskAndLabelsIt)
{
    // A disk too small for an entry is refused by the planner: the person is asked until a disk
    // with the room is in the drive.
    struct CBiggerDisk : CZipSpanCallback
    {
        explicit CBiggerDisk(CTestDrive& drive) : m_drive(drive) {}
        bool Callback(int iCode) override
        {
            m_requests.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded));
            if (iCode > (int)m_drive.m_uDiskSize && m_requests.size() > 4)
                m_drive.m_uDiskSize = 100000;
            return m_requests.size() < 10;
        }
        CTestDrive& m_drive;
        std::vector<std::string> m_requests;
    } changer(m_drive);
    m_zip.SetSpanCallback(&changer);
    ASSERT_TRUE(m_zip.OpenEx("R:\\set", CZipArchive::zipCreateSpan, 0, true));
    m_zip.SetVolumeBoundaryMode(1);
    const struct
    {
        int file;
        int volume;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        CZipAddNewFileInfo info(m_folder.PathOf("file" + std::to_string(c.file)).c_str(), "f");
        ASSERT_TRUE(m_zip.AddNewFilePartial(info));
        EXPECT_EQ(c.volume, m_zip.GetCurrentVolume());
    }
    m_drive.m_uDiskSize = 40000;
    ASSERT_TRUE(m_folder.WriteBytes("big", std::string(50000, 'b')));
    CZipAddNewFileInfo big(m_folder.PathOf("big").c_str(), "big");
    ASSERT_TRUE(m_zip.AddNewFilePartial(big));
    EXPECT_EQ(3, m_zip.GetCurrentVolume());
    EXPECT_EQ((std::vector<std::string>{"4 1", "30007 2", "30014 3", "50000 4", "50000 4"}), changer.m_requests);
    EXPECT_EQ((std::vector<std::string>{"R:\\set pkback# 001", "R:\\set pkback# 002", "R:\\set pkback# 003",
                                        "R:\\set pkback# 004", "R:\\set pkback# 004"}),
              m_drive.m_labels);
    // The disks are labelled, never the drive a file comes from; nothing was written to them:
    // the backup writer copies the files itself.
    EXPECT_TRUE(FilesIn(s_drive).empty());
}

}  // namespace
