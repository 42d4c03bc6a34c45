/*
 * Fills catalogs of several volumes, changes, searches, writes and reloads them, and compares the
 * written files with stored fixtures. Entries are numbered from zero straight through the volumes,
 * so an insertion or removal in an early volume moves the numbers behind it. An entry needs a
 * volume to go into, so NewVolume comes before the first AddEntry. Writing a volume set takes the
 * header password from the installed job host, so the tests that write make a TestHost first.
 */
#include "engine/CDTOCItemManager.h"
#include "engine/VolumeSetHeader.h"
#include "engine/tests/EngineTestSupport.h"
#include "zip/Blowfish.h"
#include "zip/ZipFileHeader.h"

#include <gtest/gtest.h>

#include <map>

using namespace EngineTest;

namespace {

// A catalog of three volumes: a.txt, b.txt | c.txt | d.txt, e.txt (sizes 1 to 5).
void FillThreeVolumes(CCDTOCItemManager& catalog)
{
    // Volumes left from earlier use would upset the comparison with volumeOf below, which counts
    // from zero.
    catalog.Reset();
    const char* names[] = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    const int volumeOf[] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; ++i) {
        // A volume is made only when the next name needs one: at i = 2 the count is 1 and volumeOf
        // is 1, so a second is added; at i = 4 the count is already 3. This works because volumeOf
        // rises by one at a time.
        if (catalog.GetVolumeCount() <= volumeOf[i])
            catalog.NewVolume();
        // The -1 picks the current volume, which is the one made last. ASSERT_TRUE returns from
        // the function it stands in, so the helper has to return void.
        ASSERT_TRUE(catalog.AddEntry(CString("C:\\Src\\") + names[i], names[i], (DWORD)(i + 1), -1, ""));
    }
}

}  // namespace

TEST(Catalog, IndexFilesLoadAndAreWrittenBackByteForByte)
{
    TestHost host;
    CCDTOCItemManager catalog;
    std::string folder = TestFixturePath("");
    ASSERT_TRUE(catalog.LoadIndex(folder.c_str()));
    ASSERT_TRUE(catalog.LoadNameIndex(folder.c_str()));
    ASSERT_EQ(2, catalog.GetVolumeCount());
    // Volumes count from zero, so with two loaded the current one is the last.
    EXPECT_EQ(1, catalog.GetCurrentVolume());
    EXPECT_EQ(1, catalog.GetBlowfishFlag());
    EXPECT_EQ(3, catalog.GetCount());

    CCDObject entry;
    ASSERT_TRUE(catalog.GetEntry(1, entry));
    EXPECT_STREQ("C:\\Data\\b.txt", entry.m_strSourcePath);
    EXPECT_EQ(0xFFFFFFF0u, entry.m_nSize);   // read as unsigned
    EXPECT_EQ(1100000100u, entry.m_nTime);
    EXPECT_EQ(0xFFFFFFF0u, catalog.GetEntrySize(1));
    ASSERT_TRUE(catalog.GetEntry(2, entry));
    EXPECT_STREQ("Desktop\\note.txt", entry.m_strStoredName);
    EXPECT_STREQ("note.txt", entry.m_strDiscPath2);
    EXPECT_EQ(1, entry.m_nVolume);

    // The copies go to the host's folder, which leaves the fixtures untouched for the comparisons.
    ASSERT_TRUE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, FALSE));
    EXPECT_EQ(Fixture("index.zdx"), host.m_folder.ReadBytes("index.zdx"));
    EXPECT_EQ(Fixture("indexq.zdx"), host.m_folder.ReadBytes("indexq.zdx"));
    EXPECT_EQ(Fixture("main.zbm"), host.m_folder.ReadBytes("main.zbm"));
    // The copies' CRC-32s (none known here: the count 0), then the header, last.
    EXPECT_EQ(std::string("\0\0", 2), host.m_folder.ReadBytes("indexcrc.zdx"));
    ASSERT_EQ(4, catalog.GetWrittenFiles().GetSize());
    EXPECT_EQ(CString(host.m_folder.PathOf("indexcrc.zdx").c_str()), catalog.GetWrittenFiles().GetAt(2));
    EXPECT_EQ(CString(host.m_folder.PathOf("main.zbm").c_str()), catalog.GetWrittenFiles().GetAt(3));
    // With FALSE as the last argument the written files do not become entries themselves.
    EXPECT_EQ(3, catalog.GetCount());
}

// Nothing is loaded here, so the order of the names comes from the map as AddEntry fills it, and
// it must still match the fixture.
TEST(Catalog, NameIndexIsWrittenInHashTableOrderFromAFreshCatalog)
{
    TestHost host;
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    catalog.AddEntry("C:\\Data\\a.txt", "FilePersonal\\a.txt", 1234, -1, "");
    catalog.AddEntry("C:\\Data\\b.txt", "FilePersonal\\b.txt", 0xFFFFFFF0, -1, "");
    catalog.NewVolume();
    catalog.AddEntry("C:\\Desktop\\note.txt", "Desktop\\note.txt", 77, -1, "");
    ASSERT_TRUE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, FALSE));
    EXPECT_EQ(Fixture("indexq.zdx"), host.m_folder.ReadBytes("indexq.zdx"));
}

TEST(Catalog, MissingOrDamagedIndexFilesGiveFalse)
{
    TestHost host;
    CCDTOCItemManager catalog;
    EXPECT_FALSE(catalog.LoadIndex(host.m_folder.Path().c_str()));
    EXPECT_FALSE(catalog.LoadNameIndex(host.m_folder.Path().c_str()));
    std::string index = Fixture("index.zdx");
    // Losing only the last three bytes lets the reader get through nearly the whole index before
    // it fails, so the zero counts below show that what was already read is dropped.
    host.m_folder.WriteBytes("index.zdx", index.substr(0, index.size() - 3));
    EXPECT_FALSE(catalog.LoadIndex(host.m_folder.Path().c_str()));
    // Nothing of a damaged index is taken.
    EXPECT_EQ(0, catalog.GetVolumeCount());
    EXPECT_EQ(0, catalog.GetCount());
}

TEST(Catalog, VolumeSetHeaderStoresTheEncipheredPassword)
{
    TestHost host;
    // Fifteen characters and one zero make 16 bytes, two Blowfish blocks of eight, which is the
    // length expected in header[4].
    host.m_strPassword = "secret password";
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    ASSERT_TRUE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, TRUE));
    std::string header = host.m_folder.ReadBytes("main.zbm");
    ASSERT_EQ(128u, header.size());
    EXPECT_EQ("V30", header.substr(0, 3));
    EXPECT_EQ(1, header[3]);
    ASSERT_EQ(16, header[4]);
    BYTE plain[16];
    // The enciphered password starts after the three version characters, the flag byte and the
    // length byte, so it fills bytes 5 to 20.
    CBlowfish(GetTrailerKey()).Decrypt((const BYTE*)header.data() + 5, 16, plain);
    // The length is given because a string built from the literal alone would end before the zero.
    EXPECT_EQ(std::string("secret password\0", 16), std::string((const char*)plain, 16));
    // The rest is a fixed pattern, 121 at byte 21 up to 227 at byte 127. From byte 28 on the
    // values pass 127, so both sides are cast to BYTE to keep a signed char from comparing as
    // negative.
    for (int i = 21; i < 128; ++i)
        EXPECT_EQ((BYTE)(i + 100), (BYTE)header[i]) << i;
    // Entered into the catalog as they were written.
    int nNumber = -1, nVolume = -1;
    EXPECT_TRUE(catalog.FindByName("main.zbm", nNumber, nVolume));
    // The volume was empty, so the three files written before the header hold numbers 0 to 2.
    EXPECT_EQ(3, nNumber);
    EXPECT_EQ(128u, catalog.GetEntrySize(nNumber));
}

TEST(Catalog, PasswordTooLongForTheHeaderIsRefused)
{
    TestHost host;
    // Enciphering works in blocks of eight: 121 characters need 128 bytes, which after the 5
    // leading bytes overrun the 128 of the header. The 120 tried next are exactly 15 blocks, and 5
    // + 120 = 125 fits.
    host.m_strPassword = CString('p', 121);
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    EXPECT_FALSE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, FALSE));
    host.m_strPassword = CString('p', 120);
    EXPECT_TRUE(catalog.WriteVolumeSetCatalog(host.m_folder.Path().c_str(), FALSE, FALSE));
}

TEST(Catalog, PartNamesOfThreeVolumes)
{
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    CString out;
    EXPECT_STREQ("D:\\B\\job.000", catalog.GetPartName(out, "D:\\B\\job.zbm", 0));
    EXPECT_STREQ("D:\\B\\job.001", catalog.GetPartName(out, "D:\\B\\job.zbm", 1));
    // The last volume keeps the name of the set; the earlier ones get their number as a
    // three-digit extension.
    EXPECT_STREQ("D:\\B\\job.zbm", catalog.GetPartName(out, "D:\\B\\job.zbm", 2));
    EXPECT_STREQ("D:\\B\\job.zbm", out);
    // The dot belongs to the folder, so the number is appended to the name and the path is not cut
    // at "B.d".
    EXPECT_STREQ("D:\\B.d\\job.001", catalog.GetPartName(out, "D:\\B.d\\job", 1));
}

TEST(Catalog, FindByNameGivesNumberAndVolume)
{
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    EXPECT_EQ(5, catalog.GetCount());
    struct Case { const char* name; int number; int volume; };
    for (const Case& c : {Case{"a.txt", 0, 0}, Case{"b.txt", 1, 0}, Case{"c.txt", 2, 1}, Case{"e.txt", 4, 2}}) {
        int nNumber = 0, nVolume = 0;
        EXPECT_TRUE(catalog.FindByName(c.name, nNumber, nVolume)) << c.name;
        EXPECT_EQ(c.number, nNumber) << c.name;
        EXPECT_EQ(c.volume, nVolume) << c.name;
    }
    // Both start at 0, a valid number and volume, so the -1 values below can only come from the
    // failed search.
    int nNumber = 0, nVolume = 0;
    EXPECT_FALSE(catalog.FindByName("x.txt", nNumber, nVolume));
    EXPECT_EQ(-1, nNumber);
    EXPECT_EQ(-1, nVolume);
}

TEST(Catalog, RemoveEntryThenRebuildNameMapRenumbers)
{
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    ASSERT_TRUE(catalog.RemoveEntry(2));
    // Four entries are left, numbered 0 to 3, so the old number of e.txt is out of range.
    EXPECT_FALSE(catalog.RemoveEntry(4));
    EXPECT_EQ(4, catalog.GetCount());
    int nNumber = 0, nVolume = 0;
    EXPECT_FALSE(catalog.FindByName("c.txt", nNumber, nVolume));
    ASSERT_TRUE(catalog.RebuildNameMap());
    EXPECT_TRUE(catalog.FindByName("e.txt", nNumber, nVolume));
    // The map is rebuilt before numbers are read: e.txt moves from 4 to 3, and d.txt, of size 4,
    // takes number 2.
    EXPECT_EQ(3, nNumber);
    EXPECT_EQ(2, nVolume);
    EXPECT_EQ(4u, catalog.GetEntrySize(2));
    // The emptied volume stays in place, which is why e.txt is still in volume 2.
    EXPECT_EQ(0, catalog.GetVolume(1)->GetFileCount());
    EXPECT_EQ(4, catalog.GetNameMap().GetCount());
}

TEST(Catalog, EntryAddedAgainIsUpdatedInPlace)
{
    TestHost host;
    host.m_folder.WriteBytes("a.txt", "changed content");
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    CString strPath = host.m_folder.PathOf("a.txt").c_str();
    // The size passed is 0 but the file exists, so the 15 bytes of its content and its time are
    // taken from the disk.
    ASSERT_TRUE(catalog.AddEntry(strPath, "a.txt", 0, -1, ""));
    EXPECT_EQ(5, catalog.GetCount());
    // The record stays in the list of volume 0 although its m_nVolume becomes 2, and so it keeps
    // number 0.
    EXPECT_EQ(2, catalog.GetVolume(0)->GetFileCount());
    CCDObject entry;
    ASSERT_TRUE(catalog.GetEntry(0, entry));
    EXPECT_EQ(strPath, entry.m_strSourcePath);
    EXPECT_EQ(15u, entry.m_nSize);
    EXPECT_NE(0u, entry.m_nTime);
    EXPECT_EQ(2, entry.m_nVolume);   // the new copy went to the current volume
    int nNumber = 0, nVolume = 0;
    ASSERT_TRUE(catalog.FindByName("a.txt", nNumber, nVolume));
    EXPECT_EQ(0, nNumber);
    EXPECT_EQ(2, nVolume);
    // The other entries keep their numbers.
    ASSERT_TRUE(catalog.FindByName("e.txt", nNumber, nVolume));
    EXPECT_EQ(4, nNumber);
}

TEST(Catalog, EntryForAnEarlierVolumeRenumbersTheLaterOnes)
{
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    // Added behind a.txt and b.txt in volume 0, f.txt gets number 2 and pushes c.txt, d.txt and
    // e.txt to 3, 4 and 5.
    ASSERT_TRUE(catalog.AddEntry("C:\\Src\\f.txt", "f.txt", 6, 0, ""));
    // The volumes are 0 to 2, so 3 names none.
    EXPECT_FALSE(catalog.AddEntry("C:\\Src\\g.txt", "g.txt", 7, 3, ""));
    int nNumber = 0, nVolume = 0;
    ASSERT_TRUE(catalog.FindByName("f.txt", nNumber, nVolume));
    EXPECT_EQ(2, nNumber);
    ASSERT_TRUE(catalog.FindByName("e.txt", nNumber, nVolume));
    EXPECT_EQ(5, nNumber);
    EXPECT_EQ(5u, catalog.GetEntrySize(5));
}

TEST(Catalog, EntryNumbersBeyond65536AreNotCutTo16Bits)
{
    CCDTOCItemManager catalog;
    catalog.NewVolume();
    CString name;
    for (int i = 0; i < 65536 + 4; ++i) {
        name.Format("f%d", i);
        ASSERT_TRUE(catalog.AddEntry("", name, (DWORD)i + 1, -1, ""));
    }
    EXPECT_EQ(65540, catalog.GetCount());
    CCDObject entry;
    // Cut to 16 bits, 65539 would be 3 and give "f3" with size 4 instead of "f65539" with size
    // 65540.
    ASSERT_TRUE(catalog.GetEntry(65536 + 3, entry));
    EXPECT_STREQ("f65539", entry.m_strStoredName);
    EXPECT_EQ(65540u, catalog.GetEntrySize(65536 + 3));
    CZipFileHeader header;
    ASSERT_TRUE(catalog.GetFileInfo(header, 65536 + 3));
    EXPECT_STREQ("f65539", header.GetFileName());
    EXPECT_EQ(65540u, header.m_uUncomprSize);
    EXPECT_FALSE(catalog.GetEntry(65540, entry));
    EXPECT_FALSE(catalog.GetEntry(-1, entry));
}

TEST(Catalog, FileOf4GiBIsRefusedWithAReportLine)
{
    TestHost host;
    std::string path = host.m_folder.PathOf("huge.bin");
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER size;
    // This is 2 to the power 32, one more than a DWORD holds; cut to 32 bits it would pass for an
    // empty file.
    size.QuadPart = 0x100000000LL;
    ASSERT_TRUE(::SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
    // The length is set by moving the file pointer, so no content has to be written.
    ASSERT_TRUE(::SetEndOfFile(h));
    ::CloseHandle(h);

    CCDTOCItemManager catalog;
    catalog.NewVolume();
    EXPECT_FALSE(catalog.AddEntry(path.c_str(), "huge.bin", 0, -1, ""));
    EXPECT_EQ(0, catalog.GetCount());
    EXPECT_NE(-1, host.m_report.GetText().Find("huge.bin"));
}

TEST(Catalog, IndexFilesOfASplitBackupAreStoredForItsArchive)
{
    TestHost host;
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    TempFolder stored;
    CStringArray files, names;
    ASSERT_TRUE(catalog.StoreIndexFiles(stored.Path().c_str(), files, names));
    ASSERT_EQ(2, names.GetSize());
    EXPECT_STREQ("index.zdx", names[0]);
    EXPECT_STREQ("indexq.zdx", names[1]);
    EXPECT_STREQ(stored.PathOf("index.zdx").c_str(), files[0]);
    CCDTOCItemManager loaded;
    ASSERT_TRUE(loaded.LoadIndex(stored.Path().c_str()));
    ASSERT_TRUE(loaded.LoadNameIndex(stored.Path().c_str()));
    EXPECT_EQ(5, loaded.GetCount());
    int nNumber = 0, nVolume = 0;
    EXPECT_TRUE(loaded.FindByName("d.txt", nNumber, nVolume));
    EXPECT_EQ(3, nNumber);

    // A folder that cannot be written leaves nothing and lists nothing.
    EXPECT_FALSE(catalog.StoreIndexFiles(stored.PathOf("missing").c_str(), files, names));
    // The array still held two paths from the first call, so the failed one has to empty it.
    EXPECT_EQ(0, files.GetSize());
}

TEST(Catalog, ResetEmptiesEverything)
{
    CCDTOCItemManager catalog;
    FillThreeVolumes(catalog);
    catalog.SetBlowfishFolder(1, "C:\\t\\bf00V3");
    catalog.Reset();
    EXPECT_EQ(0, catalog.GetVolumeCount());
    EXPECT_EQ(0, catalog.GetCount());
    EXPECT_EQ(0, catalog.GetNameMap().GetCount());
    EXPECT_EQ(0, catalog.GetBlowfishFlag());
    EXPECT_TRUE(catalog.GetBlowfishFolder().IsEmpty());
    // With no volume left there is no current one for -1 to mean.
    EXPECT_FALSE(catalog.AddEntry("C:\\x", "x", 1, -1, ""));
}
