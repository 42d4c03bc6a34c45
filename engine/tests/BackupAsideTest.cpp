// A run ended from outside at any step of putting a new one-file backup in the place of the
// earlier one (an update of parts renaming its new parts in, a new backup written over the one
// set aside): whatever the step, the next run finds one whole backup under the backup's name,
// the earlier one or the new one, byte for byte, and nothing else beside it.
#include "engine/BackupAside.h"
#include "engine/CurrentJob.h"
#include "engine/TrailerCheck.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/BackupRunSupport.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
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
    void Write(const std::string& name, const std::string& bytes) { EXPECT_TRUE(m_folder.WriteBytes(name, bytes)); }
    void Delete(const std::string& name) { EXPECT_TRUE(::DeleteFileA(PathOf(name).c_str())); }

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
            steps.push_back([this, name] { Move(name, name + ".old"); });
        for (const std::string& name : newParts) {
            if (GetParam().bUpdate)
                steps.push_back([this, name] { Move(name + ".new", name); });
            else
                steps.push_back([this, name, &newFiles] { Write(name, newFiles.at(name)); });
        }
        nInPlace = steps.size();
        if (GetParam().bUpdate) {
            steps.push_back([this] { Move("B.zbm.new", "B.zbm"); });
        } else {
            // A new backup's last part is written under its number, then renamed.
            steps.push_back([this, lastNew, &newFiles] {
                Write(lastNew, newFiles.at("B.zbm"));
                Move(lastNew, "B.zbm");
            });
        }
        for (const std::string& name : oldNames)
            steps.push_back([this, name] { Delete(name + ".old"); });
        return steps;
    }

    // The folder as a run ended after its first nDone steps left it.
    void LeaveRunEndedAfter(const Files& oldFiles, const Files& newFiles, size_t nDone)
    {
        for (const auto& file : ReadFolderFiles(m_folder.Path()))
            ::DeleteFileA(PathOf(file.first).c_str());
        for (const auto& file : oldFiles)
            Write(file.first, file.second);
        size_t nInPlace = 0;
        std::vector<std::function<void()>> steps = Steps(oldFiles, newFiles, nInPlace);
        for (size_t i = 0; i < nDone; ++i)
            steps[i]();
    }

    TempFolder m_folder;
};

TEST_P(BackupAsideTest, ARunEndedAtAnyStepLeavesOneWholeBackup)
{
    const Sequence& sequence = GetParam();
    Files oldFiles = MakeBackup("old", sequence.nOldParts);
    Files newFiles = MakeBackup("new", sequence.nNewParts);
    size_t nInPlace = 0;
    size_t nSteps = Steps(oldFiles, newFiles, nInPlace).size();
    for (size_t nDone = 0; nDone <= nSteps; ++nDone) {
        LeaveRunEndedAfter(oldFiles, newFiles, nDone);
        CBackupAside::Recover(PathOf("B.zbm").c_str());
        EXPECT_TRUE((nDone > nInPlace ? newFiles : oldFiles) == ReadFolderFiles(m_folder.Path()))
            << sequence.pszName << ", ended after step " << nDone;
    }
}

// Opening the backup (for a restore or its validation) while a run lies ended at any step finds a
// whole backup under its name, the earlier or the new one; the ".new" files of a run that may
// still be going on stay.
TEST_P(BackupAsideTest, OpeningABackupAfterARunEndedAtAnyStepFindsItWhole)
{
    const Sequence& sequence = GetParam();
    Files oldFiles = MakeBackup("old", sequence.nOldParts);
    Files newFiles = MakeBackup("new", sequence.nNewParts);
    size_t nInPlace = 0;
    size_t nSteps = Steps(oldFiles, newFiles, nInPlace).size();
    for (size_t nDone = 0; nDone <= nSteps; ++nDone) {
        LeaveRunEndedAfter(oldFiles, newFiles, nDone);
        Files made;
        for (const auto& file : ReadFolderFiles(m_folder.Path())) {
            if (file.first.size() > 4 && file.first.substr(file.first.size() - 4) == ".new")
                made.insert(file);
        }
        EXPECT_TRUE(ReadBackupTrailer(PathOf("B.zbm").c_str())) << sequence.pszName << ", ended after step " << nDone;
        // Under the backup's names the earlier or the new backup; what the run made is left alone.
        Files after = ReadFolderFiles(m_folder.Path());
        Files underNames;
        for (const auto& file : after) {
            std::string suffix = file.first.size() > 4 ? file.first.substr(file.first.size() - 4) : std::string();
            if (suffix != ".new" && suffix != ".old")
                underNames.insert(file);
        }
        for (const auto& file : made)
            EXPECT_TRUE(after.count(file.first) && after.at(file.first) == file.second) << file.first;
        EXPECT_TRUE((nDone > nInPlace ? newFiles : oldFiles) == underNames)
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
