// The folder form of a backup and volume planning: plain and .bf0 copies, pieces of a file cut
// by CZipRangeFile and joined again on extraction, testing the copies, planning volumes.
#include "mfc/tests/TempFolder.h"
#include "zip/Blowfish.h"
#include "zip/ZipArchive.h"
#include "zip/ZipRangeFile.h"
#include "zip/ZipSpanCallback.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZipTest;

namespace {

// The sizes sit at the edges where block and buffer handling change: 7, 8 and 9 around Blowfish's
// 8-byte block, 65535 to 65537 around the 65536-byte buffer used below, and 131071 one byte short
// of two such buffers.
const DWORD s_sizes[] = {0, 1, 7, 8, 9, 65535, 65536, 65537, 131071};

// Data that ends in zero bytes, as many files do: the zero fill cannot be told from them.
std::string EndingInZeros(DWORD uSize, unsigned seed)
{
    std::string s(uSize, '\0');
    // The last five bytes stay zero, so size 7 gets two generated bytes and sizes 0 and 1 get
    // none. The test is i + 5 < uSize because uSize - 5 would wrap around in a DWORD for sizes
    // below 5.
    for (DWORD i = 0; i + 5 < uSize; ++i) {
        // The unsigned multiplication wraps, which is well defined, so a given seed yields the
        // same bytes on every run. The byte is taken from bit 16 up because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)(seed >> 16);
    }
    return s;
}

class ZipArchiveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("src"));
        // The size doubles as the seed, so the generated parts differ from file to file and a
        // mix-up of two sources shows in the comparison.
        for (DWORD uSize : s_sizes)
            ASSERT_TRUE(m_folder.WriteBytes("src\\" + Name(uSize), EndingInZeros(uSize, uSize)));
    }
    void TearDown() override { m_zip.Close(); }

    static std::string Name(DWORD uSize) { return std::to_string(uSize) + ".bin"; }
    // Tests name a source by its size alone, so only the values in s_sizes lead to a file that
    // SetUp has written.
    std::string Source(DWORD uSize) const { return m_folder.PathOf("src\\" + Name(uSize)); }

    // Opens the folder form in set\ with .bf0 copies.
    void OpenBlowfishSet()
    {
        ASSERT_TRUE(m_zip.OpenEx(m_folder.PathOf("set").c_str(), CZipArchive::zipCreate, 0, true));
        m_zip.SetBlowfishMode(true, "");
        m_zip.SetBlowfishKey("backup key");
    }

    // Members are destroyed in reverse order, so m_zip goes before the folder its files lie in;
    // keep this order.
    TempFolder m_folder;
    CZipArchive m_zip;
};

TEST_F(ZipArchiveFolderTest, Bf0EntriesOfEverySizeRoundTripInTheZipForm)
{
    std::string archive = WrittenPath("bf0-sizes.zip");
    ASSERT_TRUE(m_zip.Open(archive.c_str(), CZipArchive::zipCreate));
    m_zip.SetBlowfishMode(true, "");
    m_zip.SetBlowfishKey("backup key");
    std::vector<std::string> names;
    for (DWORD uSize : s_sizes) {
        ASSERT_TRUE(m_zip.AddFileFromPath(Source(uSize).c_str(), Name(uSize).c_str(), 6));
        // The entry is stored with .bf0 added, yet FindFile below is given the plain name, and the
        // extracted file has the plain name too.
        names.push_back(Name(uSize) + ".bf0");
    }
    m_zip.Close();
    // check-written.py: unzip -p of each entry gives the padded size.
    WriteExpectedNames("bf0-sizes.zip", names);

    ASSERT_TRUE(m_zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly));
    m_zip.SetBlowfishMode(true, "");
    m_zip.SetBlowfishKey("backup key");
    for (DWORD uSize : s_sizes) {
        // Both buffer sizes are multiples of the 8-byte block, so no block is split between two
        // reads. 65537 bytes need 65544 once filled to whole blocks: the large buffer leaves a
        // second chunk of 8 bytes with one byte of data, the small one takes eight chunks of 8000
        // and a last one of 1544.
        for (DWORD nBufSize : {65536u, 8u * 1000u}) {
            int i = m_zip.FindFile(Name(uSize).c_str());
            ASSERT_GE(i, 0);
            CZipFileHeader header;
            m_zip.GetFileInfo(header, (WORD)i);
            EXPECT_EQ(CBlowfish::PaddedLength(uSize), header.m_uUncomprSize);
            // The header knows only the padded size, so the file's own size has to come from the
            // caller as the last argument. Without it the fill could not be cut off, since the
            // sources end in zeros themselves.
            ASSERT_TRUE(m_zip.ExtractFile((WORD)i, m_folder.PathOf("out").c_str(), true, nullptr, nBufSize, uSize));
            EXPECT_TRUE(ReadWholeFile(Source(uSize)) == ReadWholeFile(m_folder.PathOf("out\\" + Name(uSize))))
                << uSize << " " << nBufSize;
        }
    }
}

TEST_F(ZipArchiveFolderTest, Bf0CopiesOfEverySizeRoundTripInTheFolderForm)
{
    OpenBlowfishSet();
    for (DWORD uSize : s_sizes) {
        // The folder in the entry name becomes a folder of the set, so the copy lands in
        // set\\docs.
        CZipAddNewFileInfo info(Source(uSize).c_str(), ("docs\\" + Name(uSize)).c_str());
        ASSERT_TRUE(m_zip.AddNewFilePartial(info));
        EXPECT_TRUE(info.m_szStatus.IsEmpty());
        std::string copy = m_folder.PathOf("set\\docs\\" + Name(uSize) + ".bf0");
        EXPECT_EQ(CBlowfish::PaddedLength(uSize), ReadWholeFile(copy).size());
        EXPECT_EQ(CBlowfish::PaddedLength(uSize), info.m_uCopySize);
        for (DWORD nBufSize : {65536u, 8u * 1000u}) {
            // The index is 0 for each file: the path in copy picks what is extracted, and uSize
            // says where the data ends.
            ASSERT_TRUE(m_zip.ExtractFolderFile(0, m_folder.PathOf("out").c_str(), true, nullptr, nBufSize,
                                                copy.c_str(), uSize));
            EXPECT_TRUE(ReadWholeFile(Source(uSize)) == ReadWholeFile(m_folder.PathOf("out\\" + Name(uSize))))
                << uSize << " " << nBufSize;
        }
        // The catalog's header: the name, the own size and the CRC-32 of the copy.
        CZipFileHeader header;
        header.SetFileName(("docs\\" + Name(uSize)).c_str());
        // This is the source's own size and not the length of the .bf0 copy, which is the larger
        // of the two when fill was needed.
        header.m_uUncomprSize = uSize;
        header.m_uCrc32 = info.m_uCrc32;
        EXPECT_TRUE(m_zip.TestFolderFile(0, header, m_folder.PathOf("set").c_str()));
    }
}

TEST_F(ZipArchiveFolderTest, ADamagedCopyFailsItsTest)
{
    OpenBlowfishSet();
    CZipAddNewFileInfo info(Source(65537).c_str(), "data.bin");
    ASSERT_TRUE(m_zip.AddNewFilePartial(info));
    CZipFileHeader header;
    header.SetFileName("data.bin");
    header.m_uUncomprSize = 65537;
    header.m_uCrc32 = info.m_uCrc32;
    std::string copy = m_folder.PathOf("set\\data.bin.bf0");
    std::string bytes = ReadWholeFile(copy);
    // The damage is one flipped bit, one 8-byte block missing and one block too many. The length
    // stays a multiple of 8 in each case, so an uneven length cannot be what gives the copy away.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a byte changed", bytes.substr(0, 100) + (char)(bytes[100] ^ 1) + bytes.substr(101)},
        {"cut short", bytes.substr(0, bytes.size() - 8)},
        {"grown", bytes + std::string(8, '\0')},
    };
    // Each case rewrites the whole copy, so damage does not add up from case to case. Wrong length
    // and wrong content are both reported as badCrc.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(copy, c.bytes));
        EXPECT_EQ(CZipException::badCrc, CauseOf([&] { m_zip.TestFolderFile(0, header, m_folder.PathOf("set").c_str()); }))
            << c.what;
    }
    // With the first bytes back the test passes again, which shows that the damage alone caused
    // the failures and that m_zip is still usable after the exceptions.
    ASSERT_TRUE(WriteWholeFile(copy, bytes));
    EXPECT_TRUE(m_zip.TestFolderFile(0, header, m_folder.PathOf("set").c_str()));
}

// Puts a missing copy back when asked, and notes what it was asked.
class CPutBack : public CZipSpanCallback
{
public:
    bool Callback(int iCode) override
    {
        m_asked.push_back(std::to_string(iCode) + " " + std::to_string(m_uDiskNeeded));
        // An empty m_bytes means refusal, so a copy of zero length cannot be put back this way.
        // The archive gives the full path of the missing copy in m_szExternalFile.
        return m_bytes.empty() ? false : WriteWholeFile((LPCSTR)m_szExternalFile, m_bytes);
    }
    std::vector<std::string> m_asked;
    std::string m_bytes;
};

TEST_F(ZipArchiveFolderTest, AMissingCopyIsAskedForWithItsVolumeFromZero)
{
    ASSERT_TRUE(m_zip.OpenEx(m_folder.PathOf("set").c_str(), CZipArchive::zipCreate, 0, true));
    CZipAddNewFileInfo info(Source(9).c_str(), "nine.bin");
    ASSERT_TRUE(m_zip.AddNewFilePartial(info));
    std::string copy = m_folder.PathOf("set\\nine.bin");
    std::string bytes = ReadWholeFile(copy);
    // Without Blowfish the copy is the source byte for byte.
    ASSERT_EQ(ReadWholeFile(Source(9)), bytes);
    ASSERT_TRUE(::DeleteFileA(copy.c_str()));
    CPutBack putBack;
    m_zip.SetSpanCallback(&putBack);
    CZipFileHeader header;
    header.SetFileName("nine.bin");
    header.m_uUncomprSize = 9;
    header.m_uCrc32 = info.m_uCrc32;
    header.m_uDiskStart = 2;
    // m_bytes is still empty here, so the request is refused and the test of the copy ends with
    // aborted. The second call gets the file back and passes; each call asks once, hence two
    // requests for volume 2, the same number as m_uDiskStart.
    EXPECT_EQ(CZipException::aborted, CauseOf([&] { m_zip.TestFolderFile(0, header, m_folder.PathOf("set").c_str()); }));
    putBack.m_bytes = bytes;
    EXPECT_TRUE(m_zip.TestFolderFile(0, header, m_folder.PathOf("set").c_str()));
    EXPECT_EQ((std::vector<std::string>{"-6 2", "-6 2"}), putBack.m_asked);
}

// A file cut into pieces of the given lengths, each read through a CZipRangeFile.
struct Pieces
{
    Pieces(const std::string& path, const std::vector<DWORD>& lengths) : m_path(path), m_lengths(lengths) {}
    // Opens piece i as a range of the file.
    bool Open(size_t i, CZipRangeFile& range) const
    {
        // A piece starts at the sum of the lengths before it. For {70000, 8, 61063} piece 2 runs
        // from 70008 to 70008 + 61063 = 131071, the end of the file.
        DWORD uStart = 0;
        for (size_t k = 0; k < i; ++k)
            uStart += m_lengths[k];
        if (!range.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite, false))
            return false;
        range.SetRange(uStart, uStart + m_lengths[i]);
        return true;
    }
    std::string m_path;
    std::vector<DWORD> m_lengths;
};

TEST_F(ZipArchiveFolderTest, PiecesInTheZipFormJoinWithAppending)
{
    // The lengths must add up to the file's size, or the joined file could not equal the source.
    // The first piece is longer than 65536 bytes, the second only 8.
    Pieces pieces(Source(131071), {70000, 8, 61063});
    std::string archive = m_folder.PathOf("pieces.zip");
    ASSERT_TRUE(m_zip.Open(archive.c_str(), CZipArchive::zipCreate));
    for (size_t i = 0; i < pieces.m_lengths.size(); ++i) {
        CZipRangeFile range;
        ASSERT_TRUE(pieces.Open(i, range));
        ASSERT_TRUE(m_zip.AddFileFromObject(range, ("131071.bin.part" + std::to_string(i)).c_str(), 6));
    }
    m_zip.Close();
    // An older file of the name is replaced, not continued.
    ASSERT_TRUE(m_folder.MakeFolder("out"));
    ASSERT_TRUE(m_folder.WriteBytes("out\\131071.bin", "an older file"));
    ASSERT_TRUE(m_zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly));
    m_zip.SetAppendOnExtract(1);
    // The pieces all go to one target name and are joined in the order of extraction. Index order
    // is right because the entries were added in piece order.
    for (WORD i = 0; i < m_zip.GetCount(); ++i)
        ASSERT_TRUE(m_zip.ExtractFile(i, m_folder.PathOf("out").c_str(), false, "131071.bin"));
    EXPECT_TRUE(ReadWholeFile(Source(131071)) == ReadWholeFile(m_folder.PathOf("out\\131071.bin")));
}

TEST_F(ZipArchiveFolderTest, PiecesInTheFolderFormJoinWithAppending)
{
    // Staged by volume planning (plain, and .bf0 with each piece's own size), joined again.
    Pieces pieces(Source(131071), {65536, 1, 65534});
    // Both passes extract to the same out folder, so the second one finds the joined file of the
    // first and has to replace it. A new CZipArchive per pass keeps the Blowfish settings out of
    // the plain one.
    for (bool bBlowfish : {false, true}) {
        CZipArchive zip;
        ASSERT_TRUE(zip.OpenEx(m_folder.PathOf("set").c_str(), CZipArchive::zipCreateSpan, 100000, true));
        zip.SetVolumeBoundaryMode(1);
        zip.SetTempPath(m_folder.PathOf("staging").c_str());
        if (bBlowfish) {
            zip.SetBlowfishMode(true, m_folder.PathOf("bf00V3").c_str());
            zip.SetBlowfishKey("backup key");
        }
        std::vector<std::string> staged;
        for (size_t i = 0; i < pieces.m_lengths.size(); ++i) {
            CZipRangeFile range;
            ASSERT_TRUE(pieces.Open(i, range));
            CString szStatus;
            std::string name = "131071.bin.part" + std::to_string(i);
            ASSERT_TRUE(zip.AddPartialFile(range, name.c_str(), szStatus));
            // AddPartialFile closes the range it is handed, so the caller must open a new one for
            // each piece.
            EXPECT_TRUE(range.IsClosed());
            // Plain pieces are staged under the SetTempPath folder, .bf0 pieces under the folder
            // given to SetBlowfishMode. The status string returns the full path, which is the only
            // link from a piece to its copy later on.
            std::string expected = bBlowfish ? m_folder.PathOf("bf00V3\\" + name + ".bf0") : m_folder.PathOf("staging\\" + name);
            EXPECT_EQ(expected, std::string(szStatus));
            staged.push_back(std::string(szStatus));
        }
        zip.Close();
        zip.SetAppendOnExtract(1);
        // Extraction works after Close because the staged path is passed in. The own length
        // matters most here: the 1-byte piece fills a whole block as .bf0, and its 7 bytes of fill
        // would otherwise end up in the middle of the joined file.
        for (size_t i = 0; i < staged.size(); ++i)
            ASSERT_TRUE(zip.ExtractFolderFile(0, m_folder.PathOf("out").c_str(), false, "131071.bin", 65536,
                                              staged[i].c_str(), pieces.m_lengths[i]));
        EXPECT_TRUE(ReadWholeFile(Source(131071)) == ReadWholeFile(m_folder.PathOf("out\\131071.bin"))) << bBlowfish;
    }
}

TEST_F(ZipArchiveFolderTest, PlanningPlacesEveryEntryOnAVolumeThatHoldsIt)
{
    ASSERT_TRUE(m_zip.OpenEx(m_folder.PathOf("set").c_str(), CZipArchive::zipCreateSpan, 100000, true));
    m_zip.SetVolumeBoundaryMode(1);
    CRecordingCallback progress;
    m_zip.SetCallback(&progress, CZipActionCallback::cbAdd);
    // Volumes of 100000 bytes are filled in order and not returned to. 65537 + 8 leaves 34455, too
    // little for 65535, which opens volume 1; 34465 more makes exactly 100000. Volume 2 holds a
    // single byte but is left for the oversized entry, and even the empty file does not join
    // volume 4 after one.
    const struct
    {
        DWORD size;
        int volume;   // where the entry goes
    } cases[] = {
        {65537, 0}, {8, 0}, {65535, 1}, {34465, 1},   // fills volume 1 exactly
        {1, 2},                                        // nothing more fits: the next volume
        {131071, 3},                                   // larger than a volume: a volume of its own
        {131071, 4},                                   // and the next one too
        {0, 5},   {65536, 5},
    };
    std::vector<DWORD> sizes;
    for (const auto& c : cases) {
        std::string path = m_folder.PathOf("src\\plan" + std::to_string(sizes.size()));
        ASSERT_TRUE(WriteWholeFile(path, std::string(c.size, 'p')));
        CZipAddNewFileInfo info(path.c_str(), ("plan" + std::to_string(sizes.size())).c_str());
        ASSERT_TRUE(m_zip.AddNewFilePartial(info));
        EXPECT_EQ(c.volume, m_zip.GetCurrentVolume()) << sizes.size();
        EXPECT_TRUE(info.m_szStatus.IsEmpty());
        sizes.push_back(c.size);
    }
    // Only planned: nothing was copied, one progress step of each whole size.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_folder.PathOf("set").c_str()));
    // The empty file is reported as well, with a step of 0, so there are as many steps as entries.
    std::vector<int> expected(sizes.begin(), sizes.end());
    EXPECT_EQ(expected, progress.m_steps);
    EXPECT_EQ(100000u - 65536u, m_zip.GetFreeInCurrentVolume());
    // Ends the plan without Close: the archive counts as closed afterwards.
    m_zip.ResetStorageCounters();
    EXPECT_TRUE(m_zip.IsClosed());
}

TEST_F(ZipArchiveFolderTest, ACancelledPlanThrows106)
{
    ASSERT_TRUE(m_zip.OpenEx(m_folder.PathOf("set").c_str(), CZipArchive::zipCreateSpan, 100000, true));
    m_zip.SetVolumeBoundaryMode(1);
    CRecordingCallback progress;
    // Planning reports one step per entry, so a single small file is enough to reach the refusal.
    // The cause is abortedSafely, unlike the aborted that a refused request for a missing copy
    // gives.
    progress.m_iRefuseAt = 1;
    m_zip.SetCallback(&progress, CZipActionCallback::cbAdd);
    CZipAddNewFileInfo info(Source(9).c_str(), "nine.bin");
    EXPECT_EQ(CZipException::abortedSafely, CauseOf([&] { m_zip.AddNewFilePartial(info); }));
}

}  // namespace
