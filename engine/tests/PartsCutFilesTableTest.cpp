// The fault table of the cut files of a backup in parts: the pieces of a file that did not fit into
// the rest of a part lie in the next parts, and the catalog in the last part lists each piece
// with its size. Whatever happens to such a backup, its restore gives back every file whole or
// reports it failed and leaves nothing of it, and its validation names every file that is not
// whole. The rows: an update whose new backup fits one part (types 1 and 2, under a zip
// password), the backup's own data files cut across parts, a piece whose name in its part's
// directory is damaged (also of a Blowfish backup), a part of an earlier run of the backup put
// in the place of one of this run (its files of other sizes, or of the same sizes with other
// bytes), files of the user's named like pieces (a.txt beside a.txt.001, a cut big.bin beside a
// big.bin.001), a later part missing or cut short, and a backup written before runs had an
// identity (fixtures\parts, made by make-parts-fixtures.py: pieces named ".001", ".002" beside a
// user's a.txt.001), restored, validated and updated.
#include "engine/AddInfo.h"
#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/PathChecks.h"
#include "engine/TrailerCheck.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Globals.h"
#include "mfc/testkit/PromptScript.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace EngineTest;

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace PartsPiecesTests
{

const char kPassword[] = "pieces";

enum PiecesFault
{
    updateFitsOnePart,
    dataFilesCut,
    pieceNameDamaged,
    partOfEarlierRun,
    partOfEarlierRunSameSizes,
    filesNamedLikePieces,
    laterPartMissing,
    laterPartShort,
    earlierBackup
};

struct PiecesRow
{
    const char* pszName;
    PiecesFault fault;
    int nBackupType;    // of the update (updateFitsOnePart)
    int nProtection;    // 0 none, 1 zip password, 2 Blowfish
};

const PiecesRow kRows[] = {
    {"IncrementalUpdateFitsOnePart", updateFitsOnePart, 1, 0},
    {"SynchronisingUpdateFitsOnePart", updateFitsOnePart, 2, 0},
    {"PasswordUpdateFitsOnePart", updateFitsOnePart, 1, 1},
    {"DataFilesCutAcrossParts", dataFilesCut, 0, 0},
    {"PieceNameDamaged", pieceNameDamaged, 0, 0},
    {"BlowfishPieceNameDamaged", pieceNameDamaged, 0, 2},
    {"PartOfAnEarlierRun", partOfEarlierRun, 0, 0},
    {"PartOfAnEarlierRunOfTheSameSizes", partOfEarlierRunSameSizes, 0, 0},
    {"FilesNamedLikePieces", filesNamedLikePieces, 0, 0},
    {"BlowfishFilesNamedLikePieces", filesNamedLikePieces, 0, 2},
    {"LaterPartMissing", laterPartMissing, 0, 0},
    {"LaterPartShort", laterPartShort, 0, 0},
    {"BackupWrittenBeforeRunsHadAnIdentity", earlierBackup, 0, 0},
};

struct Source
{
    const char* pszEntry;   // the stored name; the file lies below the source folder as its last part
    size_t nSize;
    bool bText;
};

// Text compresses to a tenth: the update's copies of a cut text file fit into one part.
const Source kTextSources[] = {{"Src\\a.txt", 3000, true}, {"Src\\big.txt", 100000, true}, {"Src\\c.txt", 2000, true}};
// The data files read when the backup is opened, larger than a part.
const Source kDataSources[] = {{"Src\\a.txt", 3000, true}, {"MyFiles.zdat", 40000, false}, {"treeobj.zdat", 45000, false}};
// Incompressible: big.bin lies in four parts, its first piece beside x.bin.
const Source kBinarySources[] = {{"Src\\x.bin", 10000, false}, {"Src\\big.bin", 100000, false}, {"Src\\z.txt", 500, true}};
// A numbered copy beside its file, and a user's file named as the second piece of a cut file.
const Source kNamedLikePieces[] = {{"Src\\a.txt", 18, true},
                                   {"Src\\a.txt.001", 37, true},
                                   {"Src\\big.bin", 100000, false},
                                   {"Src\\big.bin.001", 5000, false}};
// The files of the fixture backup written before runs had an identity (their bytes come with it).
const Source kEarlierSources[] = {
    {"Src\\a.txt", 0, true}, {"Src\\a.txt.001", 0, true}, {"Src\\big.bin", 0, false}, {"Src\\z.txt", 0, true}};

const int kPartSize = 30000;

std::string FileNameOf(const std::string& entry)
{
    return entry.substr(entry.rfind('\\') + 1);
}

// The restore item of the table: My Files putting the sources back below one folder.
class PiecesItem : public CBackupItem
{
public:
    int PrepareRestore() override
    {
        m_restoreList.RemoveAll();
        for (const Source& source : m_sources) {
            CAddInfo* pRecord = new CAddInfo;
            pRecord->m_strPath = (m_source + "\\" + FileNameOf(source.pszEntry)).c_str();
            pRecord->m_strEntryName = source.pszEntry;
            pRecord->m_nSize = (DWORD)source.nSize;
            pRecord->m_strTargetPath = (m_target + "\\" + FileNameOf(source.pszEntry)).c_str();
            pRecord->m_strTargetRoot = m_target.c_str();
            m_restoreList.Add(pRecord);
        }
        return 0;
    }
    LONGLONG GetRestoreSize() override { return 1; }

    std::vector<Source> m_sources;
    std::string m_source;
    std::string m_target;
};

std::string LineLead(UINT nId)
{
    CString strText = LoadText(nId);
    int nValue = strText.Find('%');
    return (LPCSTR)(nValue >= 0 ? strText.Left(nValue) : strText);
}

class PartsPiecesTable : public DataFolderTest, public ::testing::WithParamInterface<PiecesRow>
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        const PiecesRow& row = GetParam();
        if (row.fault == updateFitsOnePart)
            m_item.m_sources.assign(std::begin(kTextSources), std::end(kTextSources));
        else if (row.fault == dataFilesCut)
            m_item.m_sources.assign(std::begin(kDataSources), std::end(kDataSources));
        else if (row.fault == filesNamedLikePieces)
            m_item.m_sources.assign(std::begin(kNamedLikePieces), std::end(kNamedLikePieces));
        else if (row.fault == earlierBackup)
            m_item.m_sources.assign(std::begin(kEarlierSources), std::end(kEarlierSources));
        else
            m_item.m_sources.assign(std::begin(kBinarySources), std::end(kBinarySources));
        unsigned nSeed = 5;
        for (const Source& source : m_item.m_sources)
            WriteSource(source, nSeed++);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = "Pieces";
        job.m_nStorage = CProjectData::storageOneFile;
        job.m_nMediaKind = CProjectData::mediaFolder;
        job.m_nVolumeSize0 = kPartSize;
        job.m_nProtection = row.nProtection;
        job.SetPassword(row.nProtection != 0 ? kPassword : "");
        job.m_strFolder = m_dest.Path().c_str();
        job.m_strBackupFileName = "Pieces.zbm";
        job.BuildBackupFileName();
        m_item.m_source = m_src.Path();
        m_nResFileType = GetGlobals().m_settings.m_nResFileType;
        GetGlobals().m_settings.m_nResFileType = 2;
        StartReport(m_manager);
    }
    void TearDown() override
    {
        GetGlobals().m_settings.m_nResFileType = m_nResFileType;
        GetCurrentJob().m_nRestoreMode = 0;
        GetCurrentJob().CleanupBackupTempDir();
        GetCurrentJob().ResetToDefaults();
        DataFolderTest::TearDown();
    }

    void WriteSource(const Source& source, unsigned nSeed)
    {
        std::string name = FileNameOf(source.pszEntry);
        std::string bytes = GetParam().fault == earlierBackup ? ReadWholeFile(TestFixturePath("parts\\src-" + name))
                                                              : MakeBytes(source.nSize, nSeed, source.bText);
        ASSERT_TRUE(m_src.WriteBytes(name, bytes));
        m_bytes[name] = bytes;
        for (INT_PTR i = 0; i < m_manager.m_backupList.GetSize(); ++i) {
            CAddInfo* pRecord = static_cast<CAddInfo*>(m_manager.m_backupList[i]);
            if (pRecord->m_strEntryName == source.pszEntry) {
                pRecord->m_nSize = (DWORD)bytes.size();
                return;
            }
        }
        CAddInfo* pRecord = new CAddInfo;
        pRecord->m_strPath = m_src.PathOf(name).c_str();
        pRecord->m_strEntryName = source.pszEntry;
        pRecord->m_nSize = (DWORD)bytes.size();
        m_manager.m_backupList.Add(pRecord);
    }

    std::string Backup() const { return m_dest.PathOf("Pieces.zbm"); }
    std::vector<std::string> Parts() const
    {
        CStringArray parts;
        EXPECT_TRUE(ListBackupParts(Backup().c_str(), parts));
        std::vector<std::string> paths;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            paths.push_back((LPCSTR)parts[i]);
        return paths;
    }

    // A run of the job's backup that succeeds.
    void RunJob(int nBackupType)
    {
        GetCurrentJob().m_nBackupType = nBackupType;
        StartReport(m_manager);
        JobRun run = RunBackup(m_manager);
        ASSERT_EQ(10u, run.nFinalStatus) << (LPCSTR)m_manager.m_report.GetText();
        ASSERT_EQ(0, run.nFinalValue);
    }

    // Opens the backup as the restore pages do (the trailer read, the password typed).
    int Open()
    {
        PromptScript prompts;
        // The zip password when the backup is opened, the stored one when its trailer is read.
        if (GetParam().nProtection != 0)
            prompts.ExpectDialog("Password", IDOK, kPassword);
        EXPECT_TRUE(ReadBackupTrailer(Backup().c_str()));
        return m_manager.OpenBackupForRestore(Backup().c_str());
    }

    struct RestoreResult
    {
        UINT nFinal = 0;       // 6 or 9
        LPARAM nFailed = 0;    // the value of status 6
    };
    // Restores every source into the folder through the test item; the questions of the run are
    // answered as expect says.
    RestoreResult Restore(const std::string& target, const std::function<void(PromptScript&)>& expect = nullptr)
    {
        RestoreResult result;
        EXPECT_EQ(0, Open());
        PromptScript prompts;
        if (expect)
            expect(prompts);
        m_item.m_target = target;
        m_manager.WriteRestoreReport(target.c_str(), (TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str());
        m_manager.SetItem(CBackupManger::slotMyFiles, &m_item);
        result.nFinal = RunRestoreToEnd(m_manager, &result.nFailed);
        m_manager.SetItem(CBackupManger::slotMyFiles, nullptr);
        return result;
    }

    // Every source comes back byte for byte.
    void ExpectRestoredWhole()
    {
        TempFolder target;
        RestoreResult result = Restore(target.Path());
        EXPECT_EQ(6u, result.nFinal);
        EXPECT_EQ(0, result.nFailed) << (LPCSTR)m_manager.m_report.GetText();
        for (const auto& file : m_bytes)
            EXPECT_TRUE(file.second == target.ReadBytes(file.first)) << file.first << ": "
                                                                       << target.ReadBytes(file.first).size() << " of "
                                                                       << file.second.size() << " bytes";
    }

    // The files not whole are failed and absent; every other one comes back byte for byte. The
    // validation names each failed file (and the part of another run, when one is given).
    void ExpectFailedFiles(const std::vector<std::string>& failed, const std::string& otherRunPart = std::string())
    {
        TempFolder target;
        RestoreResult result = Restore(target.Path());
        if (!otherRunPart.empty()) {
            EXPECT_NE(-1, m_manager.m_report.GetText().Find(PartLine(otherRunPart))) << (LPCSTR)m_manager.m_report.GetText();
        }
        EXPECT_EQ(6u, result.nFinal);
        EXPECT_EQ((LPARAM)failed.size(), result.nFailed) << (LPCSTR)m_manager.m_report.GetText();
        EXPECT_NE(-1, m_manager.m_report.GetText().Find(LineLead(IDS_RESTORE_FILE_FAILED).c_str()));
        for (const auto& file : m_bytes) {
            bool bFailed = std::find(failed.begin(), failed.end(), file.first) != failed.end();
            if (bFailed) {
                EXPECT_FALSE(Exists(target.PathOf(file.first))) << "a partial " << file.first << " was left";
            } else {
                EXPECT_TRUE(file.second == target.ReadBytes(file.first)) << file.first;
            }
        }
        EXPECT_EQ(16u, ValidateBackup(m_manager, Backup()));
        std::string report = (LPCSTR)m_manager.m_report.GetText();
        for (const std::string& name : failed) {
            CString strLine;
            AfxFormatString1(strLine, IDS_VERIFY_FAILED_ENTRY, ("Src\\" + name).c_str());
            EXPECT_NE(std::string::npos, report.find((LPCSTR)strLine)) << report;
        }
        if (!otherRunPart.empty()) {
            EXPECT_NE(std::string::npos, report.find((LPCSTR)PartLine(otherRunPart))) << report;
        }
    }

    // The restore of a backup whose part holding big.bin's third piece cannot be had: big.bin is
    // failed and nothing of it stays (a user's file at its target as it was, nothing beside it),
    // every other file comes back.
    void ExpectPartUnavailable(const std::function<void(PromptScript&)>& expect, bool bUsersFileAtTarget)
    {
        TempFolder target;
        const std::string users = "the user's own big.bin, older than the backup";
        if (bUsersFileAtTarget) {
            ASSERT_TRUE(target.WriteBytes("big.bin", users));
        }
        RestoreResult result = Restore(target.Path(), expect);
        EXPECT_EQ(6u, result.nFinal) << "the restore went on with the other files";
        EXPECT_EQ(1, result.nFailed) << (LPCSTR)m_manager.m_report.GetText();
        CString strLine;
        AfxFormatString1(strLine, IDS_RESTORE_FILE_FAILED, target.PathOf("big.bin").c_str());
        EXPECT_NE(-1, m_manager.m_report.GetText().Find(strLine)) << (LPCSTR)m_manager.m_report.GetText();
        if (bUsersFileAtTarget) {
            EXPECT_EQ(users, target.ReadBytes("big.bin"));
        } else {
            EXPECT_FALSE(Exists(target.PathOf("big.bin"))) << "a partial big.bin was left";
        }
        EXPECT_EQ(std::vector<std::string>(), FilesBeside(target.Path(), "big.bin.*"));
        for (const char* pszName : {"x.bin", "z.txt"})
            EXPECT_TRUE(m_bytes[pszName] == target.ReadBytes(pszName)) << pszName;
    }

    // The names of the files of the folder that match the pattern.
    static std::vector<std::string> FilesBeside(const std::string& folder, const char* pszPattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA((folder + "\\" + pszPattern).c_str(), &data);
        for (BOOL bMore = hFind != INVALID_HANDLE_VALUE; bMore; bMore = ::FindNextFileA(hFind, &data)) {
            // "name.*" matches the name itself too.
            if (std::string(data.cFileName) + ".*" != pszPattern)
                names.push_back(data.cFileName);
        }
        if (hFind != INVALID_HANDLE_VALUE)
            ::FindClose(hFind);
        return names;
    }

    static CString PartLine(const std::string& part)
    {
        CString strLine;
        AfxFormatString1(strLine, IDS_PART_OF_OTHER_RUN, part.c_str());
        return strLine;
    }

    static void SetModified(const std::string& path, time_t tTime)
    {
        ULONGLONG uTicks = (ULONGLONG)tTime * 10000000ull + 116444736000000000ull;
        FILETIME ft = {(DWORD)uTicks, (DWORD)(uTicks >> 32)};
        HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ::SetFileTime(h, nullptr, nullptr, &ft);
        ::CloseHandle(h);
    }

    // Changes one byte of the last place the name stands in the file: its central directory.
    static void DamageLastName(const std::string& path, const std::string& name)
    {
        std::string bytes = ReadWholeFile(path);
        size_t nAt = bytes.rfind(name);
        ASSERT_NE(std::string::npos, nAt) << name << " in " << path;
        bytes[nAt + name.size() - 1] = 'X';
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }

    CBackupManger m_manager;
    PiecesItem m_item;
    TempFolder m_src;
    TempFolder m_dest;
    std::map<std::string, std::string> m_bytes;   // file name -> bytes now at the source
    int m_nResFileType = 0;
};

TEST_P(PartsPiecesTable, EveryFileComesBackWholeOrFailed)
{
    const PiecesRow& row = GetParam();
    if (row.fault == earlierBackup) {
        for (const char* pszPart : {".000", ".001", ".zbm"})
            ASSERT_TRUE(::CopyFileA(TestFixturePath(std::string("parts\\Earlier") + pszPart).c_str(),
                                    m_dest.PathOf(std::string("Pieces") + pszPart).c_str(), FALSE));
    } else {
        RunJob(0);
    }
    ASSERT_LT(1u, Parts().size()) << "the backup is in parts";
    switch (row.fault) {
    case updateFitsOnePart:
        // c.txt changed; the pieces of big.txt are copied as they are stored.
        WriteSource(kTextSources[2], 99);
        MakeHoursNewer(m_src.PathOf("c.txt"));
        RunJob(row.nBackupType);
        ExpectRestoredWhole();
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
        // The next synchronising update keeps every piece.
        RunJob(2);
        ExpectRestoredWhole();
        break;
    case dataFilesCut: {
        // As the restore pages and the items fetch them.
        ASSERT_EQ(0, Open());
        CStringArray names;
        names.Add("MyFiles.zdat");
        ASSERT_EQ(0, m_manager.ExtractItemForRestore(names, ""));
        std::string temp = (LPCSTR)GetCurrentJob().GetBackupTempDir();
        for (const char* pszName : {"MyFiles.zdat", "treeobj.zdat"})
            EXPECT_TRUE(m_bytes[pszName] == ReadWholeFile(temp + "\\" + pszName))
                << pszName << ": " << ReadWholeFile(temp + "\\" + pszName).size() << " bytes";
        m_manager.CloseArchive();
        ExpectRestoredWhole();
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
        break;
    }
    case pieceNameDamaged:
        // The name of big.bin's third piece ends in ".002".
        DamageLastName(Parts()[2], ".002");
        ExpectFailedFiles({"big.bin"});
        break;
    case partOfEarlierRun: {
        // The earlier run's first part holds a shorter x.bin and a longer first piece of big.bin.
        std::string earlier = ReadWholeFile(Parts()[0]);
        WriteSource({"Src\\x.bin", 12000, false}, 41);
        RunJob(0);
        ASSERT_TRUE(WriteWholeFile(Parts()[0], earlier));
        ExpectFailedFiles({"x.bin", "big.bin"});
        break;
    }
    case partOfEarlierRunSameSizes: {
        // Monday's first part in the place of Tuesday's: the same names and sizes, other bytes.
        std::string monday = ReadWholeFile(Parts()[0]);
        WriteSource(kBinarySources[0], 41);
        WriteSource(kBinarySources[1], 42);
        RunJob(0);
        ASSERT_EQ(monday.size(), ReadWholeFile(Parts()[0]).size());
        ASSERT_TRUE(WriteWholeFile(Parts()[0], monday));
        ExpectFailedFiles({"x.bin", "big.bin"}, Parts()[0]);
        break;
    }
    case filesNamedLikePieces:
        ExpectRestoredWhole();
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
        break;
    case laterPartMissing:
        // The part holding only big.bin's third piece is gone; the person cannot find it.
        ASSERT_TRUE(::DeleteFileA(Parts()[2].c_str()));
        ExpectPartUnavailable([](PromptScript& prompts) { prompts.ExpectDialog("TreeSelect", IDCANCEL); }, false);
        break;
    case earlierBackup:
        ExpectRestoredWhole();
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
        // The update writes it anew: big.bin, older at its source than its stored copy, is copied
        // as stored, its pieces under this run's names of them.
        SetModified(m_src.PathOf("big.bin"), 1000000000);
        RunJob(1);
        {
            CString strUnchanged;
            AfxFormatString1(strUnchanged, IDS_UPDATE_UNCHANGED, "1");
            EXPECT_NE(-1, m_manager.m_report.GetText().Find(strUnchanged)) << (LPCSTR)m_manager.m_report.GetText();
        }
        ExpectRestoredWhole();
        EXPECT_EQ(17u, ValidateBackup(m_manager, Backup()));
        {
            const CCDTOCItemManager& catalog = m_manager.GetCatalog();
            int nNumber = -1, nVolume = -1;
            EXPECT_FALSE(catalog.GetRunId().IsEmpty());
            EXPECT_TRUE(catalog.FindByName(catalog.PieceName("Src\\big.bin", 1), nNumber, nVolume));
        }
        break;
    case laterPartShort: {
        // The same part cut short (a copy that did not finish): its directory is gone.
        std::string part = ReadWholeFile(Parts()[2]);
        ASSERT_TRUE(WriteWholeFile(Parts()[2], part.substr(0, part.size() / 2)));
        ExpectPartUnavailable([](PromptScript& prompts) { prompts.ExpectMessageBox(IDOK); }, true);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(CutFiles, PartsPiecesTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PiecesRow>& info) { return std::string(info.param.pszName); });

}  // namespace PartsPiecesTests
