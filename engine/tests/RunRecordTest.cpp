// A run's record knows each thing the run made or set aside by its identity and, above that, by
// what only the run could have put there: the head mark of a part or working copy, a folder's
// mark file, an earlier backup's bytes. The same number under the same name proves
// nothing: a file saved over another keeps its number, and every disk in a removable drive reports
// one volume serial. A record goes only once all it names is settled: a recovery that finds none of
// the run's things on the disk in the drive leaves the other disk's files and keeps the record, and
// puts the earlier backup back once the run's own disk is in the drive again.
#include "engine/BackupAside.h"
#include "engine/BackupLock.h"
#include "engine/RunRecord.h"
#include "engine/TrailerRecord.h"
#include "engine/tests/BackupRunSupport.h"
#include "engine/tests/EngineTestSupport.h"
#include "mfc/testkit/ProgramRun.h"
#include "mfc/testkit/RemovableDisks.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "zip/ZipArchive.h"
#include "zip/ZipMemFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace EngineTest;

namespace {

const char kRunId[] = "0A1B2C3D4E5F6071";

// A part of a backup as a run writes it: an archive whose first entry carries the run's mark.
void WritePart(const std::string& path, const std::string& runId, const std::string& bytes)
{
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(path.c_str(), CZipArchive::zipCreate));
    zip.SetHeadMark(runId.c_str());
    CZipMemFile source;
    source.Write(bytes.data(), (UINT)bytes.size());
    source.SeekToBegin();
    ASSERT_TRUE(zip.AddFileFromObject(source, "file.bin"));
    zip.Close();
}

// Makes the file new as a run does: named in the record first, then made, then noted made.
int MakeNoted(CRunRecord& record, const std::string& path, CRunRecord::Kind nKind, const std::string& mark)
{
    const int nNoted = record.NoteMaking(path.c_str(), nKind, mark.c_str());
    HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, hFile) << path;
    EXPECT_TRUE(record.NoteMade(nNoted, hFile));
    ::CloseHandle(hFile);
    return nNoted;
}

struct ThingCase
{
    const char* pszName;
    // Makes the thing as the run does and notes it; its path.
    std::function<std::string(CRunRecord&, TempFolder&)> make;
    // The person's own in its place, keeping its number.
    std::function<void(const std::string&)> takeOver;
};

const std::string kEarlier = "an earlier backup's bytes" + std::string(6000, 'e');

std::string MakeRunsPart(CRunRecord& record, TempFolder& folder)
{
    const std::string path = folder.PathOf("B.000.new");
    MakeNoted(record, path, CRunRecord::kindMarkedFile, kRunId);
    WritePart(path, kRunId, "the part's file");
    return path;
}

const ThingCase kThings[] = {
    {"a part", MakeRunsPart, [](const std::string& path) { EXPECT_TRUE(WriteWholeFile(path, "the person's own file")); }},
    {"a part of another run saved over it", MakeRunsPart,
     [](const std::string& path) { WritePart(path, "7F7F7F7F7F7F7F7F", "another run's file"); }},
    {"a working copy, the backup's own bytes saved over it",
     [](CRunRecord& record, TempFolder& folder) {
         WritePart(folder.PathOf("B.zbm"), "1111111111111111", "the backup's file");
         std::string bytes = ReadWholeFile(folder.PathOf("B.zbm"));
         EXPECT_TRUE(CZipArchive::RemarkHead(&bytes[0], (DWORD)bytes.size(), kRunId));
         const std::string path = folder.PathOf("B.zbm.new");
         MakeNoted(record, path, CRunRecord::kindMarkedFile, kRunId);
         EXPECT_TRUE(WriteWholeFile(path, bytes));
         return path;
     },
     [](const std::string& path) {
         EXPECT_TRUE(WriteWholeFile(path, ReadWholeFile(path.substr(0, path.size() - 4))));
     }},
    {"an earlier backup set aside",
     [](CRunRecord& record, TempFolder& folder) {
         EXPECT_TRUE(folder.WriteBytes("B.zbm", kEarlier));
         const int nNoted = record.Note(folder.PathOf("B.zbm").c_str(), CRunRecord::roleOld);
         EXPECT_TRUE(record.NoteMove(nNoted, folder.PathOf("B.zbm.old").c_str()));
         EXPECT_TRUE(::MoveFileA(folder.PathOf("B.zbm").c_str(), folder.PathOf("B.zbm.old").c_str()));
         return folder.PathOf("B.zbm.old");
     },
     // Of the very same size.
     [](const std::string& path) { EXPECT_TRUE(WriteWholeFile(path, std::string(kEarlier.size(), 'p'))); }},
    {"a folder of the run's",
     [](CRunRecord& record, TempFolder& folder) {
         const std::string path = folder.PathOf("Set.zbnew");
         const int nNoted = record.NoteMaking(path.c_str(), CRunRecord::kindMarkedFolder, kRunId);
         EXPECT_TRUE(::CreateDirectoryA(path.c_str(), nullptr));
         EXPECT_TRUE(record.NoteMade(nNoted));
         EXPECT_TRUE(record.MarkFolder(nNoted));
         EXPECT_TRUE(record.NoteInside(nNoted, "copy.bin"));
         EXPECT_TRUE(WriteWholeFile(path + "\\copy.bin", "a copy"));
         return path;
     },
     [](const std::string& path) {
         for (const std::string& file : FilesBelow(path))
             EXPECT_TRUE(::DeleteFileA((path + "\\" + file).c_str()));
         EXPECT_TRUE(WriteWholeFile(path + "\\plan.txt", "the person's plan"));
     }},
};

TEST(RunRecordTest, ThingsAreKnownByWhatTheRunPutThereNotByTheirNumbers)
{
    for (const ThingCase& c : kThings) {
        SCOPED_TRACE(c.pszName);
        TempFolder folder;
        CRunRecord record;
        ASSERT_TRUE(record.Begin(folder.PathOf("B.zbm").c_str()));
        const std::string path = c.make(record, folder);
        const CRunRecord::Noted& noted = record.Files().back();
        EXPECT_EQ(path, std::string(record.Locate(noted)));
        const FileIdentity before = IdentityOf(path);
        c.takeOver(path);
        ASSERT_TRUE(before == IdentityOf(path)) << "the person's file has a number of its own";
        EXPECT_TRUE(record.Locate(noted).IsEmpty()) << "the person's file is taken for the run's";
        record.End();
    }
}

// A part or a folder the run made and wrote nothing into yet is its own by its name in the record
// alone; what the run made under a name that was taken meanwhile is nowhere.
TEST(RunRecordTest, WhatTheRunMadeEmptyIsFoundAndWhatItNeverMadeIsNot)
{
    TempFolder folder;
    CRunRecord record;
    ASSERT_TRUE(record.Begin(folder.PathOf("B.zbm").c_str()));
    const std::string part = folder.PathOf("B.000.new");
    MakeNoted(record, part, CRunRecord::kindMarkedFile, kRunId);
    EXPECT_EQ(part, std::string(record.Locate(record.Files().back())));
    const std::string unmade = folder.PathOf("B.001.new");
    const int nUnmade = record.NoteMaking(unmade.c_str(), CRunRecord::kindMarkedFile, kRunId);
    ASSERT_TRUE(WriteWholeFile(unmade, ""));
    ASSERT_TRUE(record.NoteNotMade(nUnmade));
    record.BeginSortOut();
    EXPECT_TRUE(record.Locate(record.Files()[(size_t)nUnmade]).IsEmpty());
    EXPECT_TRUE(record.IsSettled()) << "what was never made counts as missing";
    record.End();
}

// The lock a run held beside its backup, found under its name by a later recovery as a disk taken
// out of the drive left it: it goes only while it holds the text of that run's lock; the person's
// file saved under its name, or an emptied one, stays. A lock still held (the run settling its own
// record) stays with its holder, and keeps no record waiting.
TEST(RunRecordTest, ALockIsTheRunsOnlyByItsText)
{
    enum Left { lockLeft, personsFile, emptied, stillHeld };
    const struct
    {
        const char* pszCase;
        Left nLeft;
    } cases[] = {
        {"the lock left", lockLeft},
        {"the person's file saved over it", personsFile},
        {"emptied", emptied},
        {"still held", stillHeld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TempFolder folder;
        const CString strBackup = folder.PathOf("B.zbm").c_str();
        CBackupLock lock;
        ASSERT_EQ(CBackupLock::lockTaken, lock.Take(strBackup));
        const std::string path = (LPCSTR)lock.Path();
        if (c.nLeft == stillHeld) {
            CRunRecord record;
            ASSERT_TRUE(record.Begin(strBackup, &lock));
            record.BeginSortOut();
            EXPECT_TRUE(record.IsSettled()) << "the run's own lock keeps its record waiting";
            EXPECT_TRUE(Exists(path));
            record.End();
            lock.Release();
            EXPECT_FALSE(Exists(path)) << "the lock did not go with its holder";
            continue;
        }
        {
            // The run ends from outside: its record stays.
            CRunRecord record;
            ASSERT_TRUE(record.Begin(strBackup, &lock));
        }
        const std::string text = (LPCSTR)lock.Text();
        lock.Release();
        // What the disk taken out kept under the lock's name.
        const std::string left = c.nLeft == lockLeft ? text : c.nLeft == personsFile ? "the person's own notes" : "";
        ASSERT_TRUE(WriteWholeFile(path, left));
        CBackupAside::RecoverAside(strBackup);
        EXPECT_EQ(c.nLeft != lockLeft, Exists(path));
        if (c.nLeft != lockLeft) {
            EXPECT_EQ(left, ReadWholeFile(path));
        }
    }
}

// The backup's file as a run of it writes the last part: its bytes, then the trailer.
std::string LastPart(const std::string& tag, int nLastPart)
{
    BYTE trailer[trailerSize];
    BuildTrailerRecord(nLastPart, "", trailer);
    return tag + std::string((const char*)trailer, sizeof(trailer));
}

// A run on the disk in the removable drive killed once its first new part took its name, the
// earlier backup aside. Another disk put in the drive holds a backup of its own whose first part
// has the very number the run's part had. A recovery leaves that disk's files and keeps the
// record; once the run's own disk is back, the earlier backup is under its name again.
TEST(RunRecordTest, ARecoveryLeavesAnotherDisksFilesAndTheRecordForTheRunsOwnDisk)
{
    const std::string drive = "R:\\";
    const std::string backup = drive + "B.zbm";
    const std::string aside = drive + "zelvo-run-record-test";
    ASSERT_TRUE(::CreateDirectoryA(aside.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string earlier = LastPart("the earlier backup", 0);
    ASSERT_TRUE(WriteWholeFile(backup, earlier));
    {
        CRunRecord record;
        ASSERT_TRUE(record.Begin(backup.c_str()));
        const int nOld = record.Note(backup.c_str(), CRunRecord::roleOld);
        ASSERT_TRUE(record.NoteMove(nOld, (backup + ".old").c_str()));
        ASSERT_TRUE(::MoveFileA(backup.c_str(), (backup + ".old").c_str()));
        const int nPart = MakeNoted(record, drive + "B.000.new", CRunRecord::kindMarkedFile, kRunId);
        WritePart(drive + "B.000.new", kRunId, "the new part");
        ASSERT_TRUE(record.NoteMove(nPart, (drive + "B.000").c_str()));
        ASSERT_TRUE(::MoveFileA((drive + "B.000.new").c_str(), (drive + "B.000").c_str()));
    }
    // The other disk: the run's disk's file aside is out of the drive, and the other disk's first
    // part has the number the run's part had.
    ASSERT_TRUE(::MoveFileA((backup + ".old").c_str(), (aside + "\\B.zbm.old").c_str()));
    WritePart(drive + "B.000", "5A5A5A5A5A5A5A5A", "the other disk's part");
    const std::string othersLast = LastPart("the other disk's backup", 1);
    ASSERT_TRUE(WriteWholeFile(backup, othersLast));
    const std::string othersPart = ReadWholeFile(drive + "B.000");
    CBackupAside::RecoverAside(backup.c_str());
    EXPECT_EQ(othersPart, ReadWholeFile(drive + "B.000")) << "the other disk's part was touched";
    EXPECT_EQ(othersLast, ReadWholeFile(backup));

    // The run's own disk back.
    ASSERT_TRUE(::DeleteFileA((drive + "B.000").c_str()));
    ASSERT_TRUE(::DeleteFileA(backup.c_str()));
    ASSERT_TRUE(::MoveFileA((aside + "\\B.zbm.old").c_str(), (backup + ".old").c_str()));
    CBackupAside::RecoverAside(backup.c_str());
    EXPECT_EQ(earlier, ReadWholeFile(backup)) << "the earlier backup is not back";
    EXPECT_FALSE(Exists(backup + ".old"));
    ::DeleteFileA(backup.c_str());
    ::RemoveDirectoryA(aside.c_str());
}

// The volume serial the drive reports for a file on the disk in it now, and for the drive itself.
DWORD SerialOfFile(const std::string& file)
{
    HANDLE hFile = ::CreateFileA(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION data = {};
    const BOOL bRead = hFile != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(hFile, &data);
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    return bRead ? data.dwVolumeSerialNumber : 0;
}
DWORD SerialOfDrive(const std::string& root)
{
    DWORD dwSerial = 0;
    return ::GetVolumeInformationA(root.c_str(), nullptr, 0, &dwSerial, nullptr, nullptr, nullptr, 0) ? dwSerial : 0;
}

// A run goes on on a disk the person has just put into the removable drive, which reports for a
// moment another volume serial for the disk's files than it does once it has settled (none, or
// that of the file system under the disk): the run sets the earlier backup there aside and puts
// its own part in place. Once the drive has settled, the record still finds both: its sort-out
// removes the earlier backup and ends.
TEST(RunRecordTest, WhatARunNotesOnADiskJustPutInIsFoundThereLater)
{
    TempFolder folder;
    RemovableDisks disks(folder.Path());
    const std::string drive = "R:\\";
    const std::string backup = drive + "B.zbm";
    ASSERT_TRUE(::CreateDirectoryA(disks.FolderOf("B").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(disks.FolderOf("B") + "\\B.zbm", LastPart("the disk's earlier backup", 0)));
    ASSERT_TRUE(disks.Insert("B"));
    CRunRecord record;
    ASSERT_TRUE(record.Begin(backup.c_str()));
    const int nOld = record.Note(backup.c_str(), CRunRecord::roleOld);
    ASSERT_TRUE(record.NoteMove(nOld, (backup + ".old").c_str()));
    ASSERT_TRUE(::MoveFileA(backup.c_str(), (backup + ".old").c_str()));
    const int nPart = MakeNoted(record, drive + "B.zbm.new", CRunRecord::kindMarkedFile, kRunId);
    WritePart(drive + "B.zbm.new", kRunId, "the new backup");
    ASSERT_TRUE(record.NoteMove(nPart, backup.c_str()));
    ASSERT_TRUE(::MoveFileA((drive + "B.zbm.new").c_str(), backup.c_str()));
    ASSERT_TRUE(record.NoteStep(CRunRecord::s_szPlacedStep));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return SerialOfFile(backup) == SerialOfDrive(drive); }))
        << "the drive does not settle";
    const std::string placed = ReadWholeFile(backup);
    EXPECT_TRUE(CBackupAside::Settle(record)) << "the record does not find the run's things on its disk";
    EXPECT_FALSE(Exists(backup + ".old")) << "the earlier backup stays beside the new one";
    EXPECT_EQ(placed, ReadWholeFile(backup));
}

// A run that wrote the first part of its backup onto one disk of the removable drive, the earlier
// backup there set aside, and goes on with another disk: it completes there, or is killed there.
// Its record waits for the first disk: the other disk's files stay as they are; once the first
// disk is back, what the run set aside there is removed (it completed) or put back with the part
// gone (it was killed), and the record goes: the other disk in the drive again meets nothing.
TEST(RunRecordTest, ARunGoneOnToAnotherDiskWaitsForTheFirstDisk)
{
    TempFolder folder;
    RemovableDisks disks(folder.Path());
    for (const bool bCompleted : {true, false}) {
        SCOPED_TRACE(bCompleted ? "completed on the other disk" : "killed on the other disk");
        // Disks of their own for each case.
        const std::string first = bCompleted ? "A" : "C", other = bCompleted ? "B" : "D";
        const std::string drive = "R:\\";
        const std::string backup = drive + "Span.zbm";
        const std::string earlier = LastPart("the first disk's earlier backup", 0);
        ASSERT_TRUE(disks.Insert(first));
        ASSERT_TRUE(WriteWholeFile(backup, earlier));
        std::unique_ptr<CRunRecord> pRecord(new CRunRecord);
        CRunRecord& record = *pRecord;
        ASSERT_TRUE(record.Begin(backup.c_str()));
        const int nOld = record.Note(backup.c_str(), CRunRecord::roleOld);
        ASSERT_TRUE(record.NoteMove(nOld, (backup + ".old").c_str()));
        ASSERT_TRUE(::MoveFileA(backup.c_str(), (backup + ".old").c_str()));
        const int nFirst = MakeNoted(record, drive + "Span.000.new", CRunRecord::kindMarkedFile, kRunId);
        WritePart(drive + "Span.000.new", kRunId, "the first part");
        ASSERT_TRUE(record.NoteMove(nFirst, (drive + "Span.000").c_str()));
        ASSERT_TRUE(::MoveFileA((drive + "Span.000.new").c_str(), (drive + "Span.000").c_str()));
        const std::string firstPart = ReadWholeFile(drive + "Span.000");

        ASSERT_TRUE(disks.Insert(other));
        ASSERT_TRUE(record.NoteMedium(1));
        const int nLast = MakeNoted(record, backup + ".new", CRunRecord::kindMarkedFile, kRunId);
        WritePart(backup + ".new", kRunId, "the last part");
        CStringArray notices;
        if (bCompleted) {
            ASSERT_TRUE(record.NoteMove(nLast, backup.c_str()));
            ASSERT_TRUE(::MoveFileA((backup + ".new").c_str(), backup.c_str()));
            ASSERT_TRUE(record.NoteStep(CRunRecord::s_szPlacedStep));
            EXPECT_FALSE(CBackupAside::Settle(record, &notices)) << "the record went with the earlier backup on the other disk";
        } else {
            pRecord.reset();
            CBackupAside::RecoverAside(backup.c_str(), &notices);
        }
        const std::map<std::string, std::string> others = ReadFolderFiles(disks.FolderOf(other));
        EXPECT_EQ(bCompleted ? 2u : 1u, others.size()) << "the other disk keeps the last part only when the run completed";
        // The sentence of a record that waits for its disk, as far as the disk's name.
        CString strWaits = LoadText(bCompleted ? IDS_RECOVERY_PLACED_WAITS_DISK : IDS_RECOVERY_WAITS_DISK);
        strWaits = strWaits.Left(strWaits.Find("%2"));
        strWaits.Replace("%1", backup.c_str());
        ASSERT_EQ(1, notices.GetSize());
        EXPECT_EQ(0, notices[0].Find(strWaits)) << (LPCSTR)notices[0];

        ASSERT_TRUE(disks.Insert(first));
        notices.RemoveAll();
        CBackupAside::RecoverAside(backup.c_str(), &notices);
        EXPECT_EQ(0, notices.GetSize()) << "the record stays: " << (notices.GetSize() > 0 ? (LPCSTR)notices[0] : "");
        std::map<std::string, std::string> expected = {{".windows-label", first + "\n"}};
        if (bCompleted)
            expected["Span.000"] = firstPart;
        else
            expected["Span.zbm"] = earlier;
        EXPECT_TRUE(expected == ReadFolderFiles(disks.FolderOf(first))) << "the first disk is not put right";

        ASSERT_TRUE(disks.Insert(other));
        CBackupAside::RecoverAside(backup.c_str(), &notices);
        EXPECT_EQ(0, notices.GetSize()) << "a record stays for the other disk";
        EXPECT_TRUE(others == ReadFolderFiles(disks.FolderOf(other))) << "the other disk's files changed";
    }
}

}  // namespace
