// The copy an update of a one-file backup writes into carries the run's own identity as the head
// mark of its first entry from the first bytes written, whether the backup's first entry carried a
// mark of another run (the bytes are copied with the mark made the run's) or none (a backup of an
// earlier program: it is copied entry by entry). Its entries are the backup's, and the backup
// stays byte for byte as it was; a copy given up goes, the backup stays.
#include "engine/BackupWorkingCopy.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"
#include "zip/ZipMemFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace EngineTest;

namespace {

// A one-file backup as a run writes it (entries, then the trailer), its first entry marked with
// the run's identity unless none is given.
void WriteBackup(const std::string& path, const char* pszRunId)
{
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(path.c_str(), CZipArchive::zipCreate));
        if (pszRunId != nullptr)
            zip.SetHeadMark(pszRunId);
        for (const char* pszName : {"maindata.ini", "C\\notes.txt", "C\\big.bin"}) {
            const std::string bytes = MakeBytes(std::string(pszName) == "C\\big.bin" ? 1500000 : 3000, 7, false);
            CZipMemFile source;
            source.Write(bytes.data(), (UINT)bytes.size());
            source.SeekToBegin();
            ASSERT_TRUE(zip.AddFileFromObject(source, pszName));
        }
        zip.Close();
    }
    BYTE trailer[trailerSize];
    BuildTrailerRecord(0, "", trailer);
    ASSERT_TRUE(WriteWholeFile(path, ReadWholeFile(path) + std::string((const char*)trailer, sizeof(trailer))));
}

TEST(BackupWorkingCopyTest, TheCopyCarriesItsRunsMarkWhateverTheBackupsFirstEntryCarried)
{
    for (const char* pszEarlier : {"0123456789ABCDEF", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(pszEarlier != nullptr ? "a backup marked by another run" : "a backup without a mark");
        TempFolder folder;
        const std::string backup = folder.PathOf("B.zbm");
        ASSERT_NO_FATAL_FAILURE(WriteBackup(backup, pszEarlier));
        const std::string before = ReadWholeFile(backup);
        {
            CBackupWorkingCopy copy(backup.c_str());
            DWORD dwError = 0;
            ASSERT_TRUE(copy.Make(dwError, nullptr)) << dwError;
            const std::string made = (LPCSTR)copy.GetPath();
            EXPECT_EQ(std::string(copy.GetRunId()), std::string(CZipArchive::ReadHeadMark(made.c_str())));
            EXPECT_NE(std::string(pszEarlier != nullptr ? pszEarlier : ""), std::string(copy.GetRunId()));
            EXPECT_TRUE(ReadZip(backup) == ReadZip(made)) << "the copy's entries are not the backup's";
            EXPECT_EQ(before, ReadWholeFile(backup));
            copy.Discard();
            EXPECT_FALSE(Exists(made)) << "the copy given up stays";
        }
        EXPECT_EQ(before, ReadWholeFile(backup));
        EXPECT_EQ(1u, ReadFolderFiles(folder.Path()).size());
    }
}

}  // namespace
