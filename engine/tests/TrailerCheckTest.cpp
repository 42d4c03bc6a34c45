// The checks before a backup is opened for restore: the trailer read (the stored password asked
// for and kept as the key, whatever case it is typed in), the writer asked only about discs, and
// the deciphering copy cut to the file's own size.
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/RecordingDiscServices.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "zip/Blowfish.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TrailerCheckTest : public ::testing::Test
{
protected:
    void TearDown() override { GetCurrentJob().ClearRestoreState(); }

    // A file of some bytes followed by the trailer of the part number and stored password.
    std::string Backup(int nLastPart, const char* pszPassword)
    {
        BYTE record[trailerSize];
        EXPECT_TRUE(BuildTrailerRecord(nLastPart, pszPassword, record));
        std::string bytes = std::string(1000, 'z') + std::string((const char*)record, sizeof(record));
        EXPECT_TRUE(m_folder.WriteBytes("backup.zbm", bytes));
        return m_folder.PathOf("backup.zbm");
    }

    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
    RecordingDiscServices m_discs{m_folder.PathOf("disc")};
};

TEST_F(TrailerCheckTest, ABackupWithoutTrailerOpensWithoutAQuestion)
{
    ASSERT_TRUE(m_folder.WriteBytes("plain.zbm", std::string(500, 'p')));
    PromptScript script;
    EXPECT_TRUE(ReadBackupTrailer(m_folder.PathOf("plain.zbm").c_str()));
    const CCurrentJob& job = GetCurrentJob();
    EXPECT_EQ(0, job.m_nRestoreLastPart);
    EXPECT_FALSE(job.m_bRestoreBlowfish);
    // A backup on a hard disk never makes the writer control.
    EXPECT_EQ(0, m_discs.m_nDvdCreated);
    EXPECT_FALSE(ReadBackupTrailer(m_folder.PathOf("missing.zbm").c_str()));
}

TEST_F(TrailerCheckTest, TheStoredPasswordIsTheKeyWhateverCaseItIsTypedIn)
{
    std::string path = Backup(3, "Secret Key");
    {
        PromptScript script;
        script.ExpectDialog("Password", IDOK, "wrong");
        script.ExpectMessageBox(IDOK, LoadText(IDS_WRONG_PASSWORD));
        script.ExpectDialog("Password", IDOK, "SECRET key");
        EXPECT_TRUE(ReadBackupTrailer(path.c_str()));
    }
    const CCurrentJob& job = GetCurrentJob();
    EXPECT_TRUE(job.m_bRestoreBlowfish);
    EXPECT_STREQ("Secret Key", job.m_strRestoreKey);
    EXPECT_EQ(3, job.m_nRestoreLastPart);
    PromptScript script;
    script.ExpectDialog("Password", IDCANCEL);
    EXPECT_FALSE(ReadBackupTrailer(path.c_str()));
    EXPECT_TRUE(GetCurrentJob().m_strRestoreKey.IsEmpty());
}

TEST_F(TrailerCheckTest, TheDecipheringCopyKeepsAFilesOwnTrailingZeros)
{
    // Lengths around the cipher's 8-byte blocks and the 1024-byte reads, ending in zeros.
    for (size_t nSize : {0u, 5u, 8u, 1021u, 1024u, 4096u}) {
        std::string plain(nSize, '\0');
        for (size_t i = 0; i + 3 < nSize; ++i)
            plain[i] = (char)('a' + i % 26);
        std::string padded = plain + std::string(CBlowfish::PaddedLength((DWORD)nSize) - nSize, '\0');
        std::string cipher(padded.size(), '\0');
        CBlowfish("Key of the set").Encrypt((const BYTE*)padded.data(), (UINT)padded.size(), (BYTE*)&cipher[0]);
        ASSERT_TRUE(m_folder.WriteBytes("copy.bf0", cipher));
        GetCurrentJob().m_strRestoreKey = "Key of the set";
        ASSERT_TRUE(DecipherFileCopy(m_folder.PathOf("copy.bf0").c_str(), m_folder.PathOf("plain.txt").c_str(),
                                     (DWORD)nSize));
        EXPECT_TRUE(plain == m_folder.ReadBytes("plain.txt")) << nSize;
    }
}

}  // namespace
