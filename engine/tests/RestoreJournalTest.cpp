// What a restore ended from outside leaves, as its record tells the next start: the file the run
// made goes while it is still that file and not whole in its place; a whole file, a person's file
// put in its place, and everything named by a record that is damaged or no record, stay. The run's
// record is taken as the kill leaves it: read while the run holds it, and kept under a name of its
// own once the run has closed.
#include "engine/RestoreJournal.h"
#include "foundation/FileLists.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The bytes of the record the journal holds open in the folder.
std::string LiveRecord(const std::string& folder)
{
    CStringArray names;
    EXPECT_TRUE(ListFolderEntries(names, folder.c_str(), "*.zrun", TRUE));
    EXPECT_EQ(1, names.GetSize());
    if (names.GetSize() != 1)
        return std::string();
    const std::string path = folder + "\\" + (LPCSTR)names[0];
    HANDLE hRecord = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, hRecord);
    std::string bytes(70000, '\0');
    DWORD dwRead = 0;
    EXPECT_TRUE(::ReadFile(hRecord, &bytes[0], (DWORD)bytes.size(), &dwRead, nullptr));
    ::CloseHandle(hRecord);
    bytes.resize(dwRead);
    return bytes;
}

// A run that writes nWritten bytes of a file of nWhole into the path, then is ended from outside:
// the record it leaves, kept as "ended.zrun".
void KilledWhileWriting(const std::string& records, const std::string& path, size_t nWhole, size_t nWritten,
                        BOOL bCopy)
{
    CRestoreJournal journal;
    ASSERT_TRUE(journal.Open(records.c_str()));
    journal.NextTarget(nWhole, bCopy);
    journal.TargetCreating(path.c_str());
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    journal.TargetCreated(path.c_str(), hFile);
    const std::string bytes(nWritten, 'z');
    for (size_t nDone = 0; nDone < nWritten;) {
        DWORD dwChunk = (DWORD)std::min<size_t>(CRestoreJournal::kChunk, nWritten - nDone), dwWritten = 0;
        ASSERT_TRUE(::WriteFile(hFile, bytes.data() + nDone, dwChunk, &dwWritten, nullptr));
        journal.TargetWritten(dwWritten);
        nDone += dwWritten;
    }
    ::CloseHandle(hFile);
    const std::string record = LiveRecord(records);
    journal.FileEnded();
    journal.Close();
    ASSERT_TRUE(WriteWholeFile(records + "\\ended.zrun", record));
}

TEST(RestoreJournal, TheNextStartRemovesOnlyWhatTheEndedRunLeft)
{
    enum After { nothing, personsFileInPlace, readMeanwhile };
    const struct
    {
        const char* what;
        size_t nWhole, nWritten;
        BOOL bCopy;
        After after;
        bool bRemoved;
    } cases[] = {
        {"half written at its place", 300000, 200000, FALSE, nothing, true},
        {"between two pieces, the first whole", 300000, 131072, FALSE, nothing, true},
        {"whole at its place, its times not yet set", 300000, 300000, FALSE, nothing, false},
        {"a whole copy that was to replace a file", 300000, 300000, TRUE, nothing, true},
        {"a half-written copy", 300000, 1000, TRUE, nothing, true},
        {"half written, then read by another program", 300000, 200000, FALSE, readMeanwhile, true},
        {"half written, then a person's file put in its place", 300000, 200000, FALSE, personsFileInPlace, false},
        {"a copy, then a person's file of its name", 300000, 300000, TRUE, personsFileInPlace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder records, target;
        const std::string path = target.PathOf("big.bin");
        ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, c.nWhole, c.nWritten, c.bCopy));
        if (c.after == personsFileInPlace) {
            ASSERT_TRUE(::DeleteFileA(path.c_str()));
            ASSERT_TRUE(WriteWholeFile(path, "the person's own big.bin"));
        } else if (c.after == readMeanwhile) {
            EXPECT_EQ(c.nWritten, ReadWholeFile(path).size());
        }
        EXPECT_EQ(c.bRemoved ? 1 : 0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
        EXPECT_EQ(!c.bRemoved, ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (c.after == personsFileInPlace) {
            EXPECT_EQ("the person's own big.bin", ReadWholeFile(path));
        }
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(records.PathOf("ended.zrun").c_str()))
            << "the record of the ended run stays";
    }
}

// A run ended between making its file and noting the file's identity leaves a record that names
// the path alone: the next start removes the file there only while it is clearly the run's, empty
// and made no earlier than the run. A file with bytes, a person's empty file older than the run (a
// creation that failed on it), a whole file of no bytes, and a path whose creation the run saw
// fail, stay.
TEST(RestoreJournal, AFileMadeButNotYetNotedGoesOnlyWhileEmptyAndNew)
{
    enum Made { byTheRun, byThePersonBefore, notMade };
    const struct
    {
        const char* what;
        Made made;
        size_t nWhole;
        const char* pszAfter;   // written into the file after the kill
        bool bRemoved;
    } cases[] = {
        {"empty, made by the run", byTheRun, 300000, nullptr, true},
        {"made by the run, then written by a person", byTheRun, 300000, "the person's bytes", false},
        {"a person's empty file, older than the run", byThePersonBefore, 300000, nullptr, false},
        {"empty and whole", byTheRun, 0, nullptr, false},
        {"its creation failed", notMade, 300000, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder records, target;
        const std::string path = target.PathOf("big.bin");
        if (c.made == byThePersonBefore || c.made == notMade) {
            ASSERT_TRUE(WriteWholeFile(path, ""));
            HANDLE hFile = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            FILETIME now = {};
            ::GetSystemTimeAsFileTime(&now);
            ULARGE_INTEGER hourAgo = {{now.dwLowDateTime, now.dwHighDateTime}};
            hourAgo.QuadPart -= 36000000000ull;
            FILETIME earlier = {hourAgo.LowPart, hourAgo.HighPart};
            EXPECT_TRUE(::SetFileTime(hFile, &earlier, &earlier, &earlier));
            ::CloseHandle(hFile);
        }
        {
            CRestoreJournal journal;
            ASSERT_TRUE(journal.Open(records.Path().c_str()));
            journal.NextTarget(c.nWhole, FALSE);
            journal.TargetCreating(path.c_str());
            HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_EQ(c.made == byTheRun, hFile != INVALID_HANDLE_VALUE);
            if (hFile != INVALID_HANDLE_VALUE)
                ::CloseHandle(hFile);
            else if (c.made == notMade)
                journal.TargetNotCreated();
            // Killed here: the record as the kill leaves it.
            ASSERT_TRUE(WriteWholeFile(records.PathOf("ended.zrun"), LiveRecord(records.Path())));
        }
        if (c.pszAfter != nullptr) {
            ASSERT_TRUE(WriteWholeFile(path, c.pszAfter));
        }
        EXPECT_EQ(c.bRemoved ? 1 : 0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
        EXPECT_EQ(!c.bRemoved, ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (c.pszAfter != nullptr) {
            EXPECT_EQ(c.pszAfter, ReadWholeFile(path));
        }
    }
}

// A record cut short, a file of the records' kind that no run wrote, and the record of a run that
// still lives: nothing they name goes, and only the run's own record goes with its run.
TEST(RestoreJournal, NoRecordDamagedForeignOrLiveRemovesAnything)
{
    TempFolder records, target;
    const std::string path = target.PathOf("big.bin");
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, 300000, 100000, FALSE));
    const std::string record = ReadWholeFile(records.PathOf("ended.zrun"));
    ASSERT_TRUE(WriteWholeFile(records.PathOf("ended.zrun"), record.substr(0, 20)));
    const std::string foreign = "a file of the person's named like a record";
    ASSERT_TRUE(WriteWholeFile(records.PathOf("notes.zrun"), foreign));
    EXPECT_EQ(0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
    EXPECT_EQ(100000u, ReadWholeFile(path).size());
    EXPECT_EQ(20u, ReadWholeFile(records.PathOf("ended.zrun")).size());
    EXPECT_EQ(foreign, ReadWholeFile(records.PathOf("notes.zrun")));

    // A live run's file stays while another start looks; it goes with the run's own end.
    const std::string live = target.PathOf("live.bin");
    CRestoreJournal journal;
    ASSERT_TRUE(journal.Open(records.Path().c_str()));
    journal.NextTarget(5000, FALSE);
    HANDLE hFile = ::CreateFileA(live.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    journal.TargetCreated(live.c_str(), hFile);
    ::CloseHandle(hFile);
    EXPECT_EQ(0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(live.c_str()));
    journal.Close();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(live.c_str()));
    EXPECT_EQ(foreign, ReadWholeFile(records.PathOf("notes.zrun")));
}

}  // namespace
