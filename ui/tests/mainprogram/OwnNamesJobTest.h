// What the tests of Vaultra.exe in its own process on jobs of the program's own names share: a job
// that backs up a small tree ("notes.txt", "big.bin" of a chosen size, one version after another)
// into a folder as "Docs.zbm", in parts of a size or as a volume set, saved as the program saves
// it and run as the schedule runs it; the backup opened in a second copy of the program; what is
// left beside the backup compared with the person's own files.
#pragma once

#include "engine/BackupParts.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/PathChecks.h"
#include "engine/ReportFiles.h"
#include "engine/TrailerCheck.h"
#include "engine/VolumeSetWorker.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/AppPaths.h"
#include "foundation/FileLists.h"
#include "foundation/Settings.h"
#include "mfc/testkit/HeldProgram.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/tests/MainPreferences.h"
#include "ui/tests/MainWindowClose.h"
#include "ui/tests/mainprogram/ProgramJobSupport.h"
#include "ui/wizard/GPage_SummaryWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Named, not anonymous: the test files are compiled in batches, where anonymous names meet.
namespace ProgramOwnNamesTests
{

using EngineTest::Exists;
using EngineTest::MakeBytes;

const char kJob[] = "OwnNames";
const char kSource[] = "C:\\zelvo-program-own-names";
const char kMainCaption[] = "Zelvo Backup";

typedef std::map<std::string, std::string> Files;

inline std::string NotesOf(int nVersion)
{
    return MakeBytes(3000, 20 + (unsigned)nVersion, true);
}
inline std::string BigOf(int nVersion, size_t nSize)
{
    return MakeBytes(nSize, 60 + (unsigned)nVersion, false);
}

// The text of the restore page's path box; empty while the window thread does not answer.
inline std::string PathShown(HWND hMain)
{
    HWND hPath = FindDescendant(hMain, IDC_RINFO_PATH);
    char szText[MAX_PATH * 2] = "";
    DWORD_PTR nResult = 0;
    if (hPath == nullptr ||
        !::SendMessageTimeoutA(hPath, WM_GETTEXT, sizeof(szText), (LPARAM)szText, SMTO_ABORTIFHUNG, 200, &nResult))
        return std::string();
    return szText;
}

// Opens the file on the restore page as a person does: Open, the path typed into the file
// dialog, OK.
inline void OpenOnRestorePage(HWND hMain, const std::string& path)
{
    HWND hOpen = FindDescendant(hMain, IDC_RINFO_OPEN);
    ASSERT_NE(nullptr, hOpen);
    ::PostMessageA(::GetParent(hOpen), WM_COMMAND, MAKEWPARAM(IDC_RINFO_OPEN, BN_CLICKED), (LPARAM)hOpen);
    HWND hDialog = WaitForOwnedDialog(hMain);
    ASSERT_NE(nullptr, hDialog);
    HWND hName = nullptr;
    ::EnumChildWindows(
        hDialog,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            char szClass[16] = "";
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (_stricmp(szClass, "Edit") != 0 || !::IsWindowVisible(hChild))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hChild;
            return FALSE;
        },
        (LPARAM)&hName);
    ASSERT_NE(nullptr, hName) << "the file dialog has no box for the file's name: " << WindowText(hDialog);
    // The dialog may still be settling as it shows, and clear the box: the name is typed again
    // while it is not there, and OK pressed again until the dialog has taken it.
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        if (!::IsWindow(hDialog))
            return true;
        if (WindowText(hName) != path)
            ::SendMessageA(hName, WM_SETTEXT, 0, (LPARAM)path.c_str());
        else
            ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDialog, IDOK));
        return false;
    })) << "the file dialog did not take the name " << path;
}

class OwnNamesJobTest : public ::testing::Test
{
protected:
    OwnNamesJobTest()
    {
        CSettings settings;
        MakeQuietSettings(settings);
        settings.Save();
        RemoveProjectFolder(kJob);
        DeleteTree(kSource, TRUE, TRUE);
        ::CreateDirectoryA(kSource, nullptr);
    }
    ~OwnNamesJobTest() override
    {
        RemoveProjectFolder(kJob);
        DeleteTree(kSource, TRUE, TRUE);
        ::RemoveDirectoryA(kSource);
        GetCurrentJob().ResetToDefaults();
    }

    static std::string Program() { return TestProgramFolder() + "\\Vaultra.exe"; }
    static std::string SourcePath(const std::string& file) { return std::string(kSource) + "\\" + file; }
    static std::string JobArguments() { return std::string("-e -job \"") + kJob + "\" -quick -novalidate"; }
    static std::string StoredName(const std::string& file) { return std::string(kSource).erase(1, 1) + "\\" + file; }

    void WriteSources(int nVersion, size_t nBigSize)
    {
        ASSERT_TRUE(WriteWholeFile(SourcePath("notes.txt"), NotesOf(nVersion)));
        ASSERT_TRUE(WriteWholeFile(SourcePath("big.bin"), BigOf(nVersion, nBigSize)));
        for (const char* pszFile : {"notes.txt", "big.bin"})
            EngineTest::MakeHoursNewer(SourcePath(pszFile), nVersion);
    }

    // The job backing up the tree into the folder as "Docs.zbm" in parts of the size (0: a
    // volume set), or onto a removable disk as one archive, its parts as large as the disk takes.
    void SaveJob(const std::string& destination, int nPartSize, int nMediaKind = CProjectData::mediaFolder)
    {
        ::CreateDirectoryA(destination.c_str(), nullptr);
        CCurrentJob& job = GetCurrentJob();
        job.ResetToDefaults();
        job.m_strName = kJob;
        job.m_strFolder = destination.c_str();
        job.m_nStorage = nPartSize > 0 ? CProjectData::storageOneFile : CProjectData::storageVolumeSet;
        job.m_nMediaKind = nMediaKind;
        if (nMediaKind == CProjectData::mediaRemovable)
            job.SetRemovableDrive(destination.c_str());
        if (nPartSize > 0) {
            job.m_strMediaSize3.Format("%d bytes", nPartSize);
            job.m_nVolumeSize0 = nPartSize;
        }
        job.m_bSelfExtracting = FALSE;
        job.SetKeepPlainBackup(nPartSize > 0);
        job.m_strBackupFileName = "Docs.zbm";
        job.m_nBackupType = 0;
        job.BuildBackupFileName();
        ASSERT_TRUE(SaveCurrentJob());
        ASSERT_TRUE(SaveMyFilesTick(kSource)) << "the tree's folder was not ticked";
    }

    std::string BackupPath() const { return (LPCSTR)GetCurrentJob().GetBackupFilePath(); }
    std::string SetFolder() const { return (LPCSTR)GetVolumeSetFolder(GetCurrentJob()); }
    std::string Destination() const { return (LPCSTR)GetCurrentJob().GetDestinationFolder(); }
    std::string InDestination(const std::string& name) const { return Destination() + "\\" + name; }
    std::string Report() const { return ReadReplacedFile((LPCSTR)GetBackupSkinPath(GetCurrentJob())); }

    // Runs the job held at the step and kills it there.
    void KillAt(const std::string& hold)
    {
        HeldProgram run(Program(), JobArguments(), TestProgramFolder(), hold);
        ASSERT_TRUE(run.WaitHeld()) << "the run never reached " << hold;
        ASSERT_TRUE(run.Run().Kill(99));
    }

    DWORD RunJob()
    {
        ProgramRun run(Program(), JobArguments(), TestProgramFolder());
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.WaitForExit()) << "the job waits for a person";
        return run.ExitCode();
    }

    // The person's files, written beside the backup under the names.
    Files WriteUsersFiles(const std::vector<std::string>& names)
    {
        Files users;
        for (const std::string& name : names) {
            users[name] = "the person's own " + name;
            EXPECT_TRUE(WriteWholeFile(InDestination(name), users[name]));
        }
        return users;
    }

    // The backup under its name holds the version's tree, big.bin joined from its pieces, and
    // besides its parts only the person's files lie in the folder, each as it was.
    void ExpectBackupAndUsersFiles(int nVersion, size_t nBigSize, const Files& users)
    {
        CStringArray parts;
        ASSERT_TRUE(ListBackupParts(BackupPath().c_str(), parts)) << "no backup under its name";
        Files entries, expected = users;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            const std::string part = (LPCSTR)parts[i];
            ASSERT_TRUE(Exists(part)) << "a part of the backup is missing: " << part;
            for (const auto& entry : EngineTest::ReadZip(part))
                entries.insert(entry);
            expected[part.substr(part.rfind('\\') + 1)] = ReadWholeFile(part);
        }
        Files files = EngineTest::JoinStoredFiles(entries);
        EXPECT_TRUE(files[StoredName("notes.txt")] == NotesOf(nVersion)) << "not version " << nVersion;
        EXPECT_TRUE(files[StoredName("big.bin")] == BigOf(nVersion, nBigSize)) << "not version " << nVersion;
        const Files there = EngineTest::ReadFolderFiles(Destination());
        for (const auto& file : there)
            EXPECT_TRUE(expected.count(file.first) != 0) << "left beside the backup: " << file.first;
        for (const auto& file : users) {
            auto it = there.find(file.first);
            EXPECT_TRUE(it != there.end() && it->second == file.second) << "the person's file changed: " << file.first;
        }
    }

    // The backup opened in a second copy of the program, as the shell opens it (a backup whose
    // own file is aside is opened by the restore page's Open, the program started on a copy of
    // it, which shows as the path started); the window closed once it shows the backup (as the
    // path shown), the screen kept under the name given.
    void OpenInSecondCopy(const std::string& started = std::string(), const std::string& startedShown = std::string(),
                          const std::string& opened = std::string(), const std::string& openedShown = std::string(),
                          const char* pszShot = nullptr)
    {
        const std::string path = opened.empty() ? BackupPath() : opened;
        const std::string shown = openedShown.empty() ? path : openedShown;
        ProgramRun second(Program(), "\"" + (started.empty() ? path : started) + "\"", TestProgramFolder());
        HWND hMain = second.WaitForWindow(CGPage_SummaryWnd::kWindowId, kMainCaption);
        ASSERT_NE(nullptr, hMain);
        if (!started.empty()) {
            const std::string first = startedShown.empty() ? started : startedShown;
            ASSERT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == first; })) << "the copy was not opened";
            OpenOnRestorePage(hMain, path);
        }
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return PathShown(hMain) == shown; })) << "no opening";
        if (pszShot != nullptr)
            SaveScreenshot(::GetDesktopWindow(), pszShot);
        EXPECT_TRUE(CloseMainWindow(hMain));
        EXPECT_TRUE(second.WaitForExit());
    }

    FreshPreferences m_preferences;
    CTestResourceModule m_pentra{"Pentra.dll"};
    TempFolder m_folder;
};

// The run logs of the program written since the names were taken: their text.
inline std::string NewRunLogs(const std::set<std::string>& before)
{
    std::string text;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((TestProgramFolder() + "\\LOG*_.log").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return text;
    do {
        if (before.count(data.cFileName) == 0)
            text += ReadWholeFile(TestProgramFolder() + "\\" + data.cFileName);
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return text;
}

inline std::set<std::string> RunLogNames()
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((TestProgramFolder() + "\\LOG*_.log").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return names;
}

// The sizes of the program's run logs now. A run's file is named by a number that an earlier
// run's may have had: what a run writes is what lies beyond these sizes.
typedef std::map<std::string, size_t> RunLogEnds;
inline RunLogEnds TakeRunLogEnds()
{
    RunLogEnds sizes;
    for (const std::string& name : RunLogNames())
        sizes[name] = ReadWholeFile(TestProgramFolder() + "\\" + name).size();
    return sizes;
}

// What the program wrote into each of its run logs since the sizes were taken.
inline std::vector<std::string> RunLogTextsSince(const RunLogEnds& before)
{
    std::vector<std::string> texts;
    for (const std::string& name : RunLogNames()) {
        const std::string log = ReadWholeFile(TestProgramFolder() + "\\" + name);
        auto it = before.find(name);
        const size_t nFrom = it == before.end() || it->second > log.size() ? 0 : it->second;
        if (nFrom < log.size())
            texts.push_back(log.substr(nFrom));
    }
    return texts;
}

inline std::string RunLogTextSince(const RunLogEnds& before)
{
    std::string text;
    for (const std::string& log : RunLogTextsSince(before))
        text += log;
    return text;
}

// What a person reading the run logs written since the sizes were taken stumbles on, each run's
// text read on its own: a raw text of the system, of a stored file's reader or of a message box
// (an error's number, "... contains an incorrect path.", "... has an invalid format.", a box's
// caption and type) and a line said twice, also within a later line (a reason the run's last line
// gives again). Each such line once, in brackets; empty when the logs read well.
inline std::string RunLogFaultsSince(const RunLogEnds& before)
{
    std::string faults;
    for (const std::string& log : RunLogTextsSince(before)) {
        std::map<std::string, int> said;
        std::vector<std::string> sentences;
        size_t nStart = 0;
        while (nStart < log.size()) {
            size_t nEnd = log.find('\n', nStart);
            if (nEnd == std::string::npos)
                nEnd = log.size();
            std::string line = log.substr(nStart, nEnd - nStart);
            nStart = nEnd + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Each line starts with its time: "12/31/2026 23:59:59 : ".
            if (line.size() > 22 && line.compare(19, 3, " : ") == 0)
                line.erase(0, 22);
            if (line.find_first_not_of('-') == std::string::npos)
                continue;
            if (++said[line] == 2)
                faults += "[twice: " + line + "]";
            // A sentence said before, again inside this line; short lines are names and paths.
            for (const std::string& sentence : sentences) {
                if (line.size() > sentence.size() && line.find(sentence) != std::string::npos)
                    faults += "[again: " + sentence + "]";
            }
            if (line.size() >= 40 && (line.back() == '.' || line.find(". ") != std::string::npos) && said[line] == 1)
                sentences.push_back(line);
            bool bRaw = false;
            for (const char* pszRaw :
                 {"contains an incorrect path", "has an invalid format", "unexpected object", "Message box", "(caption"})
                bRaw = bRaw || line.find(pszRaw) != std::string::npos;
            for (size_t nAt = line.find("error "); !bRaw && nAt != std::string::npos; nAt = line.find("error ", nAt + 1))
                bRaw = nAt + 6 < line.size() && line[nAt + 6] >= '0' && line[nAt + 6] <= '9';
            if (bRaw && said[line] == 1)
                faults += "[raw: " + line + "]";
        }
    }
    return faults;
}

}  // namespace ProgramOwnNamesTests
