// What a restore ended from outside leaves, as its record tells the next start: the file the run
// made goes while it is still that file, holding all the bytes the run wrote and no others, unless
// the run noted it whole in its place and checked; such a file, a person's file put in its place
// or copied over it, and everything named by a record that is damaged, of another version or no
// record, stay. A run that meets in its way what an ended run left and another program held open
// takes it for that run's file, not the person's. The run's record is taken as the kill leaves
// it: read while the run holds it, and kept under a name of its own once the run has closed.
#include "engine/RestoreJournal.h"
#include "engine/tests/BackupRunSupport.h"
#include "foundation/FileLists.h"
#include "foundation/tests/RunLogCapture.h"
#include "mfc/testkit/FileHolder.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The writes of the first nWritten bytes of a file, chunk by chunk as the archive engine makes them.
std::vector<size_t> Chunks(size_t nWritten)
{
    std::vector<size_t> writes;
    for (size_t nDone = 0; nDone < nWritten; nDone += writes.back())
        writes.push_back(std::min<size_t>(CRestoreJournal::kChunk, nWritten - nDone));
    return writes;
}

// The file's bytes when whole.
std::string WholeBytes(size_t nWhole)
{
    return EngineTest::MakeBytes(nWhole, 7, false);
}

// Where in its last write a run is ended from outside: after it, after the record noted it and
// before its bytes went in, after its bytes went in and before the record took them, or with
// only some of its bytes in (the system cut the write short).
enum LastWrite { lastWritten, lastNotIn, lastNotTaken, lastCutShort };

// A run that makes the file of WholeBytes(nWhole) at the path and writes it, write by write of the
// lengths given, as the archive engine does (the bytes shown to the record before each write, the
// record told after it), then is ended from outside as the last write says (bChecked: after the
// file passed its check): the record it leaves, kept as "ended.zrun".
void KilledWhileWriting(const std::string& records, const std::string& path, size_t nWhole,
                        const std::vector<size_t>& writes, BOOL bCopy, LastWrite last = lastWritten,
                        bool bChecked = false)
{
    CRestoreJournal journal;
    ASSERT_TRUE(journal.Open(records.c_str()));
    journal.NextTarget(nWhole, bCopy);
    journal.TargetCreating(path.c_str());
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    journal.TargetCreated(path.c_str(), hFile);
    const std::string bytes = WholeBytes(nWhole);
    size_t nDone = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        const bool bLast = i + 1 == writes.size();
        DWORD dwChunk = (DWORD)writes[i];
        journal.TargetWriting(bytes.data() + nDone, dwChunk);
        if (bLast && last == lastNotIn)
            break;
        if (bLast && last == lastCutShort)
            dwChunk /= 2;
        DWORD dwWritten = 0;
        ASSERT_TRUE(::WriteFile(hFile, bytes.data() + nDone, dwChunk, &dwWritten, nullptr));
        nDone += dwWritten;
        if (bLast && last != lastWritten)
            break;
        journal.TargetWritten();
    }
    ::CloseHandle(hFile);
    if (bChecked)
        journal.FileChecked();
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
        bool bChecked;
        After after;
        bool bRemoved;
    } cases[] = {
        {"half written at its place", 300000, 200000, FALSE, false, nothing, true},
        {"between two pieces, the first whole", 300000, 131072, FALSE, false, nothing, true},
        {"whole at its place and checked, its times not yet set", 300000, 300000, FALSE, true, nothing, false},
        {"whole at its place, its check not yet passed", 300000, 300000, FALSE, false, nothing, true},
        {"a whole copy that was to replace a file", 300000, 300000, TRUE, false, nothing, true},
        {"a whole copy, checked, that was still to replace a file", 300000, 300000, TRUE, true, nothing, true},
        {"a half-written copy", 300000, 1000, TRUE, false, nothing, true},
        {"half written, then read by another program", 300000, 200000, FALSE, false, readMeanwhile, true},
        {"whole, its check not yet passed, then read by another program", 300000, 300000, FALSE, false,
         readMeanwhile, true},
        {"half written, then a person's file put in its place", 300000, 200000, FALSE, false, personsFileInPlace,
         false},
        {"a copy, then a person's file of its name", 300000, 300000, TRUE, false, personsFileInPlace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder records, target;
        const std::string path = target.PathOf("big.bin");
        ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, c.nWhole, Chunks(c.nWritten), c.bCopy,
                                                   lastWritten, c.bChecked));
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

// The person copies a file of theirs over what an ended run left half written: the copy keeps the
// file's index, and only the bytes the run wrote, all of them, tell its file from the person's:
// another version of the file shares its first bytes, and may be of the size the run noted. The
// next start removes what the run left while it holds the very bytes the run wrote, the file's
// pieces of any length, the run ended before or after the bytes of its last write went in (empty,
// it goes only while no older than the run); a copy of other bytes, of the run's own bytes but
// one, or of the same first 4 KB and other bytes after, of the size left or of the other size the
// record noted, stays byte for byte, and so does a file the system cut short in a write.
TEST(RestoreJournal, TheNextStartRemovesAFileOnlyWhileItHoldsTheBytesTheRunWrote)
{
    enum After { nothing, personsCopy, oneByteOther, otherVersion, madeBeforeTheRun };
    const struct
    {
        const char* what;
        std::vector<size_t> writes;
        BOOL bCopy;
        LastWrite last;
        After after;
        size_t nByte;        // oneByteOther: the byte changed
        long nSizeChange;    // otherVersion: of its size, from the size left
        bool bRemoved;
    } cases[] = {
        {"half written, a person's file copied over it", Chunks(200000), FALSE, lastWritten, personsCopy, 0, 0, false},
        {"half written, the run's bytes but one in the head copied over it", Chunks(200000), FALSE, lastWritten,
         oneByteOther, 4095, 0, false},
        {"half written, the run's bytes but the last copied over it", Chunks(200000), FALSE, lastWritten,
         oneByteOther, 199999, 0, false},
        {"half written, another version of its size copied over it", Chunks(200000), FALSE, lastWritten,
         otherVersion, 0, 0, false},
        {"half written, another version 40,000 bytes longer copied over it", Chunks(200000), FALSE, lastWritten,
         otherVersion, 0, 40000, false},
        {"a half-written copy, a person's file copied over it", Chunks(200000), TRUE, lastWritten, personsCopy, 0, 0, false},
        {"a first piece shorter than the head, then the next", {1000, 65536}, FALSE, lastWritten, nothing, 0, 0, true},
        {"a first piece shorter than the head, then the next; the run's bytes but one in the head copied over it",
         {1000, 65536}, FALSE, lastWritten, oneByteOther, 4095, 0, false},
        {"pieces of odd lengths", {65536, 1001, 65536, 33, 7}, FALSE, lastWritten, nothing, 0, 0, true},
        {"pieces of odd lengths, the run's bytes but the last copied over it", {65536, 1001, 65536, 33, 7}, FALSE,
         lastWritten, oneByteOther, 132112, 0, false},
        {"its first write shown to the record, its bytes not in", {65536}, FALSE, lastNotIn, nothing, 0, 0, true},
        {"between the pieces, the next piece shown to the record, its bytes not in", {1000, 65536}, FALSE, lastNotIn,
         nothing, 0, 0, true},
        {"a write shown to the record, its bytes not in; another version of the size noted copied over it",
         Chunks(200000), FALSE, lastNotIn, otherVersion, 0, 200000 - 3 * 65536, false},
        {"a write in, not yet taken by the record", Chunks(200000), FALSE, lastNotTaken, nothing, 0, 0, true},
        {"a write in, not yet taken by the record; another version of the size before copied over it",
         Chunks(200000), FALSE, lastNotTaken, otherVersion, 0, 3 * 65536 - 200000, false},
        {"a write cut short by the system", Chunks(200000), FALSE, lastCutShort, nothing, 0, 0, false},
        {"empty, and older than the run", {}, FALSE, lastWritten, madeBeforeTheRun, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder records, target;
        const std::string path = target.PathOf("big.bin");
        ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, 300000, c.writes, c.bCopy, c.last));
        const std::string left = ReadWholeFile(path);
        std::string after = left;
        if (c.after == personsCopy) {
            after = EngineTest::MakeBytes(left.size(), 99, false);
        } else if (c.after == oneByteOther) {
            after[c.nByte] ^= 0x55;
        } else if (c.after == otherVersion) {
            const size_t nHead = 4096;
            after = left.substr(0, nHead) + EngineTest::MakeBytes((size_t)((long long)left.size() + c.nSizeChange) - nHead, 99, false);
        }
        if (c.after == personsCopy || c.after == oneByteOther || c.after == otherVersion) {
            ASSERT_TRUE(WriteWholeFile(target.PathOf("persons.bin"), after));
            FileIdentity before, copied;
            ASSERT_TRUE(GetFileIdentity(path.c_str(), before));
            ASSERT_TRUE(::CopyFileA(target.PathOf("persons.bin").c_str(), path.c_str(), FALSE));
            ASSERT_TRUE(GetFileIdentity(path.c_str(), copied));
            ASSERT_TRUE(before == copied) << "the copy did not keep the file's index";
        } else if (c.after == madeBeforeTheRun) {
            HANDLE hFile = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
            const SYSTEMTIME past = {2013, 1, 2, 1, 12, 0, 0, 0};
            FILETIME earlier = {};
            ASSERT_TRUE(::SystemTimeToFileTime(&past, &earlier));
            EXPECT_TRUE(::SetFileTime(hFile, &earlier, &earlier, &earlier));
            ::CloseHandle(hFile);
        }
        EXPECT_EQ(c.bRemoved ? 1 : 0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
        EXPECT_EQ(!c.bRemoved, ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!c.bRemoved) {
            EXPECT_TRUE(after == ReadWholeFile(path)) << "the file changed";
        }
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(records.PathOf("ended.zrun").c_str()));
    }
}

// Another program holds what an ended run left, sharing nothing: the next start cannot look at
// it, keeps the record and removes the file at the start after, once it is let go.
TEST(RestoreJournal, AFileHeldByAnotherProgramGoesAtTheStartAfterItIsLetGo)
{
    TempFolder records, target;
    const std::string path = target.PathOf("big.bin");
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, 300000, Chunks(100000), FALSE));
    {
        FileHolder holder(path, "FileCheckHelper.HoldFileOpen");
        ASSERT_TRUE(holder.IsHolding());
        EXPECT_EQ(0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
    }
    EXPECT_EQ(100000u, ReadWholeFile(path).size());
    EXPECT_EQ(1, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(records.PathOf("ended.zrun").c_str()));
}

// What an ended run left is held open by another program as the next run begins: sharing nothing,
// or as a viewer that reads it and shares reads and writes. The run meets it in its way as that
// run's file, open in another program (another path is no such file, whatever its case), and
// removes it there once it is let go, its record with it. A file the other program wrote bytes of
// its own into is the person's: it stays as it is, and its record goes.
TEST(RestoreJournal, ARunTakesAFileAnEndedRunLeftOpenInAnotherProgramForThatRunsFile)
{
    const struct
    {
        const char* what;
        DWORD dwShare;
        bool bWrittenInto;
    } cases[] = {
        {"held sharing nothing", 0, false},
        {"open in a viewer", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"open in a program that wrote bytes of its own into it", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder records, target;
        const std::string path = target.PathOf("big.bin");
        ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, 300000, Chunks(100000), FALSE));
        const std::string persons = EngineTest::MakeBytes(100000, 99, false);
        CString strOtherCase = path.c_str();
        strOtherCase.MakeUpper();
        CRestoreJournal journal;
        {
            FileHolder holder(path, "FileCheckHelper.HoldFileOpen", c.dwShare);
            ASSERT_TRUE(holder.IsHolding());
            if (c.bWrittenInto) {
                HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr);
                ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
                DWORD dwWritten = 0;
                EXPECT_TRUE(::WriteFile(hFile, persons.data(), (DWORD)persons.size(), &dwWritten, nullptr));
                ::CloseHandle(hFile);
            }
            ASSERT_TRUE(journal.Open(records.Path().c_str()));
            EXPECT_EQ(CRestoreJournal::notEndedRunsFile,
                      journal.TakeEndedRunsFile(target.PathOf("other.bin").c_str()));
            EXPECT_EQ(c.bWrittenInto ? CRestoreJournal::notEndedRunsFile : CRestoreJournal::endedRunsFileOpen,
                      journal.TakeEndedRunsFile(strOtherCase));
        }
        EXPECT_EQ(c.bWrittenInto ? CRestoreJournal::notEndedRunsFile : CRestoreJournal::endedRunsFileRemoved,
                  journal.TakeEndedRunsFile(strOtherCase));
        if (c.bWrittenInto) {
            EXPECT_TRUE(persons == ReadWholeFile(path)) << "the person's file changed";
        } else {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str()));
        }
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(records.PathOf("ended.zrun").c_str()));
        journal.Close();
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

// A record cut short, the record of the version before (which printed only the file's first
// bytes), a file of the records' kind that no run wrote, and the record of a run that still
// lives: nothing they name goes (the run log says why of the first two), and only the run's own
// record goes with its run.
TEST(RestoreJournal, NoRecordDamagedForeignOfAnotherVersionOrLiveRemovesAnything)
{
    TempFolder records, target, earlierRecords;
    const std::string earlierPath = target.PathOf("earlier.bin");
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(earlierRecords.Path(), earlierPath, 300000, Chunks(100000), FALSE));
    std::string earlier = ReadWholeFile(earlierRecords.PathOf("ended.zrun"));
    ASSERT_EQ("ZRJ5", earlier.substr(0, 4));
    earlier[3] = '4';
    const std::string path = target.PathOf("big.bin");
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(records.Path(), path, 300000, Chunks(100000), FALSE));
    const std::string record = ReadWholeFile(records.PathOf("ended.zrun"));
    ASSERT_TRUE(WriteWholeFile(records.PathOf("ended.zrun"), record.substr(0, 20)));
    ASSERT_TRUE(WriteWholeFile(records.PathOf("earlier.zrun"), earlier));
    const std::string foreign = "a file of the person's named like a record";
    ASSERT_TRUE(WriteWholeFile(records.PathOf("notes.zrun"), foreign));
    {
        RunLogCapture log;
        EXPECT_EQ(0, CRestoreJournal::RemoveLeftovers(records.Path().c_str()));
        EXPECT_TRUE(log.Contains(records.PathOf("earlier.zrun") + " is no record this version of the restore writes: "
                                                                   "nothing it names is removed"))
            << log.Text();
        EXPECT_TRUE(log.Contains("The restore's record " + records.PathOf("ended.zrun") + " is damaged")) << log.Text();
    }
    EXPECT_EQ(100000u, ReadWholeFile(path).size());
    EXPECT_EQ(100000u, ReadWholeFile(earlierPath).size());
    EXPECT_EQ(20u, ReadWholeFile(records.PathOf("ended.zrun")).size());
    EXPECT_TRUE(earlier == ReadWholeFile(records.PathOf("earlier.zrun")));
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
