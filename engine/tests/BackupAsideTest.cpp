// A run ended from outside at any step of putting a new one-file backup in the place of the
// earlier one (an update of parts renaming its new parts in, a new backup written over the one
// set aside), each step noted in the run's record as the run notes it: whatever the step, the next
// run or an opening finds one whole backup under the backup's name, the earlier one or the new one
// once the record says it was all in place, byte for byte, and nothing else beside it. Without a
// record, or with one that cannot be read, the same files stay as they lie; while the run lives
// its files stay too.
#include "engine/BackupAside.h"
#include "engine/RunRecord.h"
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

typedef std::map<std::string, std::string> Files;

// The files of a backup of nParts parts: name.000, ..., name.zbm with its trailer.
Files MakeBackup(const std::string& tag, int nParts)
{
    Files files;
    char szName[16];
    for (int nPart = 0; nPart + 1 < nParts; ++nPart) {
        snprintf(szName, sizeof(szName), "B.%03d", nPart);
        files[szName] = tag + " part " + std::to_string(nPart);
    }
    BYTE record[trailerSize];
    BuildTrailerRecord(nParts - 1, "", record);
    files["B.zbm"] = tag + " last part" + std::string((const char*)record, sizeof(record));
    return files;
}

struct Sequence
{
    const char* pszName;
    int nOldParts;
    int nNewParts;
    bool bUpdate;   // written as ".new" first (an update, a new backup in a folder); else set aside first
};

class BackupAsideTest : public ::testing::TestWithParam<Sequence>
{
protected:
    std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }
    void Move(const std::string& from, const std::string& to) { EXPECT_TRUE(::MoveFileA(PathOf(from).c_str(), PathOf(to).c_str())); }
    void Delete(const std::string& name) { EXPECT_TRUE(::DeleteFileA(PathOf(name).c_str())); }
    // A file the run makes, noted once made.
    void Write(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(m_folder.WriteBytes(name, bytes));
        m_noted[name] = m_pRecord->Note(PathOf(name).c_str(), CRunRecord::roleNew);
    }
    // A rename of the run's, noted first; an earlier backup's file is noted when it goes aside.
    void Rename(const std::string& from, const std::string& to, bool bOld)
    {
        if (bOld)
            m_noted[from] = m_pRecord->Note(PathOf(from).c_str(), CRunRecord::roleOld);
        EXPECT_TRUE(m_pRecord->NoteMove(m_noted[from], PathOf(to).c_str()));
        m_noted[to] = m_noted[from];
        Move(from, to);
    }

    // The steps of the run, in order; the step that puts the new backup under its name is marked.
    std::vector<std::function<void()>> Steps(const Files& oldFiles, const Files& newFiles, size_t& nInPlace)
    {
        std::vector<std::function<void()>> steps;
        std::vector<std::string> oldNames{"B.zbm"};
        for (const auto& file : oldFiles) {
            if (file.first != "B.zbm")
                oldNames.push_back(file.first);
        }
        std::vector<std::string> newParts;
        for (const auto& file : newFiles) {
            if (file.first != "B.zbm")
                newParts.push_back(file.first);
        }
        std::string lastNew = newParts.empty() ? std::string("B.000") : "B.00" + std::to_string(newParts.size());
        if (GetParam().bUpdate) {
            for (const auto& file : newFiles)
                steps.push_back([this, file] { Write(file.first + ".new", file.second); });
        }
        for (const std::string& name : oldNames)
            steps.push_back([this, name] { Rename(name, name + ".old", true); });
        for (const std::string& name : newParts) {
            if (GetParam().bUpdate)
                steps.push_back([this, name] { Rename(name + ".new", name, false); });
            else
                steps.push_back([this, name, &newFiles] { Write(name, newFiles.at(name)); });
        }
        if (GetParam().bUpdate) {
            steps.push_back([this] { Rename("B.zbm.new", "B.zbm", false); });
        } else {
            // A new backup's last part is written under its number, then renamed.
            steps.push_back([this, lastNew, &newFiles] {
                Write(lastNew, newFiles.at("B.zbm"));
                Rename(lastNew, "B.zbm", false);
            });
        }
        nInPlace = steps.size();
        steps.push_back([this] { EXPECT_TRUE(m_pRecord->NoteStep(CRunRecord::s_szPlacedStep)); });
        for (const std::string& name : oldNames)
            steps.push_back([this, name] { Delete(name + ".old"); });
        steps.push_back([this] { m_pRecord->End(); });
        return steps;
    }

    // The folder as a run left it after its first nDone steps; the run still lives while the
    // record is held (bLive), else it has ended.
    void LeaveRunAfter(const Files& oldFiles, const Files& newFiles, size_t nDone, bool bLive = false)
    {
        for (const auto& file : ReadFolderFiles(m_folder.Path()))
            ::DeleteFileA(PathOf(file.first).c_str());
        for (const auto& file : oldFiles)
            EXPECT_TRUE(m_folder.WriteBytes(file.first, file.second));
        m_pRecord.reset(new CRunRecord);
        m_noted.clear();
        ASSERT_TRUE(m_pRecord->Begin(PathOf("B.zbm").c_str()));
        size_t nInPlace = 0;
        std::vector<std::function<void()>> steps = Steps(oldFiles, newFiles, nInPlace);
        for (size_t i = 0; i < nDone; ++i)
            steps[i]();
        if (!bLive)
            m_pRecord.reset();
    }

    TempFolder m_folder;
    std::unique_ptr<CRunRecord> m_pRecord;
    std::map<std::string, int> m_noted;
};

TEST_P(BackupAsideTest, ARunEndedAtAnyStepLeavesOneWholeBackup)
{
    const Sequence& sequence = GetParam();
    Files oldFiles = MakeBackup("old", sequence.nOldParts);
    Files newFiles = MakeBackup("new", sequence.nNewParts);
    size_t nInPlace = 0;
    size_t nSteps = Steps(oldFiles, newFiles, nInPlace).size();
    for (size_t nDone = 0; nDone <= nSteps; ++nDone) {
        LeaveRunAfter(oldFiles, newFiles, nDone);
        CBackupAside::Recover(PathOf("B.zbm").c_str());
        EXPECT_TRUE((nDone > nInPlace ? newFiles : oldFiles) == ReadFolderFiles(m_folder.Path()))
            << sequence.pszName << ", ended after step " << nDone;
    }
}

// Opening the backup (for a restore or its validation) after a run ended at any step finds the
// same whole backup under its name and nothing else beside; while the run lives, the opening
// leaves every file as it lies.
TEST_P(BackupAsideTest, OpeningABackupFindsItWholeAndLeavesALiveRunsFiles)
{
    const Sequence& sequence = GetParam();
    Files oldFiles = MakeBackup("old", sequence.nOldParts);
    Files newFiles = MakeBackup("new", sequence.nNewParts);
    size_t nInPlace = 0;
    size_t nSteps = Steps(oldFiles, newFiles, nInPlace).size();
    for (size_t nDone = 0; nDone < nSteps; ++nDone) {
        LeaveRunAfter(oldFiles, newFiles, nDone, true);
        const Files during = ReadFolderFiles(m_folder.Path());
        ReadBackupTrailer(PathOf("B.zbm").c_str());
        EXPECT_TRUE(during == ReadFolderFiles(m_folder.Path())) << sequence.pszName << ", live after step " << nDone;
        m_pRecord.reset();
        EXPECT_TRUE(ReadBackupTrailer(PathOf("B.zbm").c_str())) << sequence.pszName << ", ended after step " << nDone;
        EXPECT_TRUE((nDone > nInPlace ? newFiles : oldFiles) == ReadFolderFiles(m_folder.Path()))
            << sequence.pszName << ", ended after step " << nDone;
    }
    GetCurrentJob().ClearRestoreState();
}

const Sequence kSequences[] = {
    {"UpdateToFewerParts", 3, 2, true},
    {"UpdateToMoreParts", 2, 4, true},
    {"NewBackupBesideOfFewerParts", 3, 1, true},
    {"NewBackupOfMoreParts", 2, 3, false},
    {"NewBackupOfOnePart", 3, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Sequences, BackupAsideTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.pszName); });

}  // namespace

namespace {

// Files of the person's named as a run names its own (parts being written, files set aside), beside
// a backup in parts of which the person moved one part away: with no record of a run, a run's
// start and an opening leave every one of them, and the backup's own files, as they lie; so does
// a record that cannot be read, which the run log names.
TEST(BackupAsideNamesTest, FilesNamedLikeARunsOwnStayWithoutItsRecord)
{
    TempFolder folder;
    Files backup = MakeBackup("current", 3);
    for (const auto& file : backup)
        ASSERT_TRUE(folder.WriteBytes(file.first, file.second));
    ASSERT_TRUE(::DeleteFileA(folder.PathOf("B.001").c_str()));
    for (const char* pszName : {"B.zbm.old", "B.000.old", "B.001.old", "B.000.new", "B.007.new", "B.zbm.new"})
        ASSERT_TRUE(folder.WriteBytes(pszName, std::string("the person's ") + pszName));
    const Files before = ReadFolderFiles(folder.Path());
    const CString strBackup = folder.PathOf("B.zbm").c_str();
    CBackupAside::Recover(strBackup);
    EXPECT_TRUE(before == ReadFolderFiles(folder.Path()));
    CBackupAside::RecoverAside(strBackup);
    EXPECT_TRUE(before == ReadFolderFiles(folder.Path()));

    // A record of the backup's whose lines are not a run's.
    CString strRecord;
    {
        CRunRecord record;
        ASSERT_TRUE(record.Begin(strBackup));
        strRecord = record.GetPath();
    }
    ASSERT_TRUE(WriteWholeFile((LPCSTR)strRecord, "Zelvo run record 1\r\nnote\tq\r\n"));
    CBackupAside::Recover(strBackup);
    EXPECT_TRUE(before == ReadFolderFiles(folder.Path()));
    EXPECT_TRUE(Exists((LPCSTR)strRecord)) << "the unreadable record was removed";
    ::DeleteFileA(strRecord);
}


// The earlier backup's files go aside under the next names free of the person's files, and a kill
// just after leaves a record by which they come back under their names, while the person's files
// of those names stay as they are.
TEST(BackupAsideNamesTest, FilesSetAsideTakeFreeNamesAndComeBackAfterAKill)
{
    TempFolder folder;
    const Files backup = MakeBackup("current", 2);
    for (const auto& file : backup)
        ASSERT_TRUE(folder.WriteBytes(file.first, file.second));
    const Files users = {{"B.zbm.old", "the person's B.zbm.old"},
                         {"B.zbm.old1", "the person's B.zbm.old1"},
                         {"B.000.old", "the person's B.000.old"}};
    for (const auto& file : users)
        ASSERT_TRUE(folder.WriteBytes(file.first, file.second));
    const CString strBackup = folder.PathOf("B.zbm").c_str();
    {
        CRunRecord record;
        ASSERT_TRUE(record.Begin(strBackup));
        ASSERT_TRUE(CBackupAside::SetAside(strBackup, record));
        Files during = users;
        during["B.zbm.old2"] = backup.at("B.zbm");
        during["B.000.old1"] = backup.at("B.000");
        EXPECT_TRUE(during == ReadFolderFiles(folder.Path()));
    }
    CBackupAside::Recover(strBackup);
    Files after = users;
    after.insert(backup.begin(), backup.end());
    EXPECT_TRUE(after == ReadFolderFiles(folder.Path()));
}

}  // namespace

namespace {

// What a run did to one backup: it set aside what lay under the name (when something did), made
// a new file, and was killed there, or completed with the new file under the name.
void RunOn(TempFolder& folder, const std::string& newBytes, bool bComplete, CStringArray& notices)
{
    const CString strBackup = folder.PathOf("B.zbm").c_str();
    CRunRecord record;
    ASSERT_TRUE(record.Begin(strBackup));
    ASSERT_TRUE(CBackupAside::SetAside(strBackup, record));
    const std::string made = folder.PathOf("B.000.new");
    ASSERT_TRUE(WriteWholeFile(made, newBytes));
    const int nMade = record.Note(made.c_str(), CRunRecord::roleNew);
    ASSERT_LE(0, nMade);
    // Killed here, the run leaves its record as it is.
    if (!bComplete)
        return;
    ASSERT_TRUE(record.NoteMove(nMade, strBackup));
    ASSERT_TRUE(::MoveFileA(made.c_str(), strBackup));
    ASSERT_TRUE(record.NoteStep(CRunRecord::s_szPlacedStep));
    CBackupAside::Settle(record, &notices);
}

std::string Joined(const CStringArray& notices)
{
    std::string text;
    for (INT_PTR i = 0; i < notices.GetSize(); ++i)
        text += std::string(notices[i]) + "\n";
    return text;
}

// Two killed runs of one backup meet: the first set the first backup aside, then the person
// copied a backup of their own under the name, so that the first run's record waits. What a later
// run finds under the name is newer than what an earlier run set aside: whichever way the later
// run ends (completed, killed after it set that backup aside, killed before it found one), the
// newest complete backup ends under the name, and what the earlier run set aside is never put in
// its place; it stays under the name it has, and the person is told where.
TEST(BackupAsideRecordsTest, AnEarlierRunsBackupNeverTakesTheNameALaterRunCompletedOrSetFree)
{
    const struct
    {
        const char* pszCase;
        bool bPersonsCopy;   // the person copies a backup of their own under the name
        bool bComplete;      // the later run completes
        std::string under;   // what lies under the name in the end
    } cases[] = {
        {"a later run completed", true, true, "the later run's"},
        {"a later run killed with the person's backup aside", true, false, "the person's"},
        {"a later run killed where nothing lay under the name", false, false, "the first"},
    };
    CTestResourceModule pentra("Pentra.dll");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TempFolder folder;
        const CString strBackup = folder.PathOf("B.zbm").c_str();
        ASSERT_TRUE(folder.WriteBytes("B.zbm", "the first"));
        CStringArray notices;
        ASSERT_NO_FATAL_FAILURE(RunOn(folder, "an unfinished one", false, notices));
        ASSERT_EQ("the first", ReadWholeFile(folder.PathOf("B.zbm.old")));
        if (c.bPersonsCopy) {
            ASSERT_TRUE(folder.WriteBytes("B.zbm", "the person's"));
        }
        // The later run's start cannot put the first backup back where the person's lies.
        CBackupAside::Recover(strBackup, &notices);
        ASSERT_NO_FATAL_FAILURE(RunOn(folder, "the later run's", c.bComplete, notices));
        CBackupAside::Recover(strBackup, &notices);
        EXPECT_EQ(c.under, ReadWholeFile(folder.PathOf("B.zbm")));
        Files expected = {{"B.zbm", c.under}};
        if (c.bPersonsCopy) {
            expected["B.zbm.old"] = "the first";
            EXPECT_NE(std::string::npos, Joined(notices).find(folder.PathOf("B.zbm.old"))) << Joined(notices);
        }
        EXPECT_TRUE(expected == ReadFolderFiles(folder.Path())) << "left beside the backup";
        CBackupAside::Recover(strBackup);
        EXPECT_TRUE(expected == ReadFolderFiles(folder.Path())) << "a record stayed and acted again";
    }
}

}  // namespace
