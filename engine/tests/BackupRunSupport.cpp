/*
 * Drives backup, restore and validate runs from a test's thread and gathers what they report. A
 * run starts against a message recorder window, the thread pumps messages until the worker has
 * ended, and the result is then read from the recorded status messages. Other helpers read the
 * outcome back from zips and folders, joining split files into whole ones. The rest prepare
 * trouble: a full disk, a stop in mid-run, or the files and run record that a killed run leaves.
 * The before-run step and the message hook share one fault description and one disk filler, which
 * must live as long as the run.
 */
#include "engine/tests/BackupRunSupport.h"

#include "engine/CDTOCItemManager.h"
#include "engine/RunRecord.h"
#include "foundation/AppPaths.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/tests/TempFolder.h"
#include "zip/ZipArchive.h"

#include <gtest/gtest.h>

namespace EngineTest
{

// Returns the values in the order the messages came, so a test can check the sequence as well as
// the content.
std::vector<LPARAM> JobRun::Values(UINT nCode) const
{
    std::vector<LPARAM> values;
    for (const auto& r : records) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == nCode)
            values.push_back(r.lParam);
    }
    return values;
}

// Reads the text stored in the record, not lParam: by now the sender's buffer may be gone. For
// status 12, RunBackup fills that text while the message is being handled.
std::vector<std::string> JobRun::Texts(UINT nCode) const
{
    std::vector<std::string> texts;
    for (const auto& r : records) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == nCode)
            texts.push_back((LPCSTR)r.strText);
    }
    return texts;
}

JobRun RunBackup(CBackupManger& manager, const std::function<void(CMessageRecorder::Record&)>& hook)
{
    JobRun run;
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    // The status 12 text belongs to the sender, and just a sent message keeps the sender waiting
    // while it is copied; hence the test of bSent. The copy comes before the test's hook, so the
    // hook can already read strText.
    window.m_onMessage = [&hook](CMessageRecorder::Record& r) {
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 12 && r.bSent && r.lParam != 0)
            r.strText = reinterpret_cast<LPCSTR>(r.lParam);
        if (hook)
            hook(r);
    };
    run.nStart = manager.StartBackup(window.GetHwnd());
    // A refused start sends no end status, so waiting would use up the full two minutes. Just
    // nStart is meaningful in such a result.
    if (run.nStart != CBackupManger::startOk)
        return run;
    // Status 10 and 11 both end a backup; which of them came is kept in nFinalStatus.
    auto ended = [&window] {
        for (const auto& r : window.Records()) {
            if (r.nMessage == WM_JOB_STATUS && (r.wParam == 10 || r.wParam == 11))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(PumpUntil(ended, 120000)) << "the backup did not end";
    EXPECT_FALSE(manager.IsWorkerRunning());
    // The end status can arrive before the thread itself has finished. Waiting for the handle and
    // then pumping once more brings in late messages before the records are copied.
    HANDLE hThread = manager.GetWorkerThread();
    EXPECT_TRUE(hThread == nullptr || PumpUntilSignaled(hThread, 20000));
    PumpPending();
    run.records = window.Records();
    for (const auto& r : run.records) {
        if (r.nMessage == WM_JOB_STATUS && (r.wParam == 10 || r.wParam == 11)) {
            run.nFinalStatus = (UINT)r.wParam;
            run.nFinalValue = r.lParam;
        }
    }
    // Read after the wait for the worker thread, so that the counters are no longer moving.
    run.uDone = manager.GetJobControl().GetDone();
    run.uTotal = manager.GetJobControl().GetTotal();
    return run;
}

BOOL WaitForWorkerEnd(CBackupManger& manager)
{
    // Waiting has to pump messages: a worker that sends to a window of this thread stands still
    // until the message is handled, so a plain wait could block both.
    BOOL bEnded = PumpUntil([&manager] { return !manager.IsWorkerRunning(); }, 120000);
    HANDLE hThread = manager.GetWorkerThread();
    EXPECT_TRUE(hThread == nullptr || PumpUntilSignaled(hThread, 20000));
    PumpPending();
    return bEnded;
}

// Returns the final status, 6 or 9, or 0 if the restore did not start or no end was seen. The
// failure count is written just for status 6, so the caller should set it beforehand.
UINT RunRestoreToEnd(CBackupManger& manager, LPARAM* pnFailed)
{
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    window.m_onMessage = [](CMessageRecorder::Record& r) {
        // Status 4 hands over a global memory block, and the receiving window has to free it.
        if (r.nMessage == WM_JOB_STATUS && r.wParam == 4 && r.lParam != 0)
            ::GlobalFree((HGLOBAL)r.lParam);
    };
    int nStart = manager.StartRestore(window.GetHwnd());
    EXPECT_EQ(0, nStart);
    if (nStart != 0)
        return 0;
    EXPECT_TRUE(WaitForWorkerEnd(manager));
    UINT nFinal = 0;
    for (const auto& r : window.Records()) {
        if (r.nMessage == WM_JOB_STATUS && (r.wParam == 6 || r.wParam == 9)) {
            nFinal = (UINT)r.wParam;
            if (pnFailed != nullptr && r.wParam == 6)
                *pnFailed = r.lParam;
        }
    }
    return nFinal;
}

void StartReport(CBackupManger& manager)
{
    manager.m_report.LoadTemplate((TestProgramFolder() + "\\..\\resources\\Pagrel.dll").c_str(), "report_reg_b.html");
    // The marker must be in the loaded template before it is set as the place for the report's
    // text; a missing template or resource file shows here and not later in the run.
    EXPECT_NE(-1, manager.m_report.GetText().Find("<!--$BackupSt$-->"));
    manager.m_report.SetMarker("<!--$BackupSt$-->");
}

// Builds the catalog from the index among the entries and passes it on. The catalog loads from a
// folder, so the index bytes are first written to a temporary one. With no index the catalog stays
// empty.
std::map<std::string, std::string> JoinStoredFiles(const std::map<std::string, std::string>& entries)
{
    CCDTOCItemManager catalog;
    auto index = entries.find("index.zdx");
    if (index != entries.end()) {
        TempFolder work;
        EXPECT_TRUE(work.WriteBytes("index.zdx", index->second));
        EXPECT_TRUE(catalog.LoadIndex(work.Path().c_str()));
        // The names are looked up through this map, so it is rebuilt once the index is loaded and
        // before the joining starts.
        catalog.RebuildNameMap();
    }
    return JoinStoredFiles(entries, catalog);
}

std::map<std::string, std::string> JoinStoredFiles(const std::map<std::string, std::string>& entries,
                                                   const CCDTOCItemManager& catalog)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : entries) {
        // The two index files describe the backup and are not part of the person's files.
        if (entry.first == "index.zdx" || entry.first == "indexq.zdx")
            continue;
        CCDObject stored;
        stored.m_strStoredName = entry.first.c_str();
        std::string file = (LPCSTR)catalog.FileNameOf(stored);
        // A stored name that maps to itself is a file kept whole, so its bytes are taken as they
        // are.
        if (file == entry.first) {
            files[file] = entry.second;
            continue;
        }
        // Each piece of a split file leads to the same file name. The first one met joins them
        // all, and the others are skipped here.
        if (files.count(file) != 0)
            continue;
        std::string& joined = files[file];
        // Pieces are fetched by number, not in the order of the map. With pieces 0, 1 and 2
        // present, number 3 is not found and ends the loop. A gap ends it too, so a lost piece
        // shows as content that is too short.
        for (int nPiece = 0;; ++nPiece) {
            auto piece = entries.find((LPCSTR)catalog.PieceName(file.c_str(), nPiece));
            if (piece == entries.end())
                break;
            joined += piece->second;
        }
    }
    return files;
}

std::map<std::string, std::string> ReadZip(const std::string& path, const char* pszPassword,
                                           const char* pszBlowfishKey)
{
    std::map<std::string, std::string> entries;
    CZipArchive zip;
    zip.Open(path.c_str(), CZipArchive::zipOpenReadOnly);
    // The password and the key must be set before the first extraction; a null pointer leaves that
    // kind of encryption out.
    if (pszPassword != nullptr)
        zip.SetPassword(pszPassword);
    if (pszBlowfishKey != nullptr) {
        zip.SetBlowfishMode(true, "");
        zip.SetBlowfishKey(pszBlowfishKey);
    }
    TempFolder out;
    for (WORD i = 0; i < zip.GetCount(); ++i) {
        CZipFileHeader header;
        zip.GetFileInfo(header, i);
        std::string name = (LPCSTR)header.GetFileName();
        EXPECT_TRUE(zip.ExtractFile(i, out.Path().c_str(), false, "entry")) << name;
        // Encrypted entries carry a four-character ending, so "a.txt.bf0" is listed as "a.txt" and
        // compares with the source file. The length test keeps a name that is nothing but the
        // ending from becoming empty.
        if (pszBlowfishKey != nullptr && name.size() > 4 && name.substr(name.size() - 4) == ".bf0")
            name.resize(name.size() - 4);
        entries[name] = out.ReadBytes("entry");
        // The entry keeps its file's attributes: a read-only one would stand in the next one's way.
        ::SetFileAttributesA(out.PathOf("entry").c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(out.PathOf("entry").c_str());
    }
    zip.Close();
    return entries;
}

std::string Tail(const std::string& path, size_t nBytes)
{
    std::string bytes = ReadWholeFile(path);
    // A file shorter than nBytes is returned whole, since the subtraction would otherwise wrap
    // round.
    return bytes.size() < nBytes ? bytes : bytes.substr(bytes.size() - nBytes);
}

// The same size, seed and kind always give the same bytes, so a test can make the expected content
// again instead of keeping it.
std::string MakeBytes(size_t nSize, unsigned nSeed, bool bText)
{
    std::string bytes;
    bytes.reserve(nSize);
    unsigned seed = nSeed * 2654435761u + 1;
    while (bytes.size() < nSize) {
        seed = seed * 1103515245u + 12345u;
        if (bText)
            bytes += "line " + std::to_string(seed % 1000) + " of the file, words words words\r\n";
        else
            bytes += (char)(seed >> 16);
    }
    // The last text line usually runs past the size and is cut here.
    bytes.resize(nSize);
    return bytes;
}

std::string FullDiskDrive()
{
    ULARGE_INTEGER uFree, uTotal, uTotalFree;
    // Drive R: is offered just when it exists and holds at most 16 MB, that is 16777216 bytes. An
    // ordinary large drive under that letter gives an empty string, so that it is not filled up by
    // mistake.
    if (!::GetDiskFreeSpaceExA("R:\\", &uFree, &uTotal, &uTotalFree) || uTotal.QuadPart > 16 * 1024 * 1024)
        return std::string();
    return "R:";
}

DiskFiller::~DiskFiller()
{
    Remove();
}

// Opens the file if it is already there and writes on from its end, so a second call takes up
// space freed since the first. True means that no free byte is left, not merely that writing
// stopped.
bool DiskFiller::Fill()
{
    HANDLE h = ::CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::SetFilePointer(h, 0, nullptr, FILE_END);
    std::string block(65536, 'f');
    // Ever smaller blocks take the last bytes too.
    for (DWORD nBlock = 65536; nBlock > 0; nBlock /= 2) {
        DWORD nWritten = 0;
        // A full disk may show as a failed call or as a short write; both end this block size. The
        // sizes go 65536, 32768 and so on down to 1, and halving 1 gives 0, which ends the outer
        // loop.
        while (::WriteFile(h, block.data(), nBlock, &nWritten, nullptr) && nWritten == nBlock)
            ;
    }
    ::CloseHandle(h);
    ULARGE_INTEGER uFree, uTotal, uTotalFree;
    // The first three characters are the root, such as "R:\", so m_path must be a full path that
    // begins with a drive letter.
    std::string root = m_path.substr(0, 3);
    return ::GetDiskFreeSpaceExA(root.c_str(), &uFree, &uTotal, &uTotalFree) && uFree.QuadPart == 0;
}

// The result is ignored, so calling this with no file there, or twice, does no harm.
void DiskFiller::Remove()
{
    ::DeleteFileA(m_path.c_str());
}

// Handles the faults that must be in place before the start; for other kinds it does nothing. A
// killedLeftover fault acts twice: the leftovers are made here, and FaultHook later stops the new
// run as well.
void MakeFaultBeforeRun(const RunFault& fault, const std::string& backup, DiskFiller& filler)
{
    if (fault.nKind == RunFault::diskFullBefore)
        EXPECT_TRUE(filler.Fill());
    else if (fault.nKind == RunFault::killedLeftover)
        LeaveKilledRun(backup);
}

// Makes a hook to pass to RunBackup. The fault is copied into it, but the manager and the filler
// are held by reference and must outlive it.
std::function<void(CMessageRecorder::Record&)> FaultHook(CBackupManger& manager, const RunFault& fault,
                                                         DiskFiller& filler)
{
    return [&manager, fault, &filler](CMessageRecorder::Record& r) {
        // The update announces the deletion of its old entries with status 0.
        if (fault.nKind == RunFault::stopAtDelete && r.nMessage == WM_JOB_STATUS && r.wParam == 0)
            manager.GetJobControl().RequestStop();
        // Status 13 carries a file number in lParam, and the fault strikes when that number equals
        // nFile.
        if (r.nMessage != WM_JOB_STATUS || r.wParam != 13 || r.lParam != fault.nFile)
            return;
        if (fault.nKind == RunFault::diskFull)
            EXPECT_TRUE(filler.Fill());
        else if (fault.nKind == RunFault::stop || fault.nKind == RunFault::killedLeftover)
            manager.GetJobControl().RequestStop();
    };
}

// Leaves the disk as a run killed in mid-replacement would. Docs.zbm, Docs.000 and Docs.001 become
// Docs.zbm.old, Docs.000.old and Docs.001.old, and a new, cut-off Docs.000 stands in the old one's
// place.
void LeaveKilledRun(const std::string& backup)
{
    std::string stem = backup.substr(0, backup.rfind('.'));
    std::vector<std::string> files{backup};
    for (int n = 0; n < 1000; ++n) {
        char sz[8];
        snprintf(sz, sizeof(sz), ".%03d", n);
        // The parts are numbered without gaps, so the first missing number ends the search.
        if (::GetFileAttributesA((stem + sz).c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
        files.push_back(stem + sz);
    }
    // Each step in the run's record first, as the run notes it; the record is left as a kill leaves it.
    CRunRecord record;
    EXPECT_TRUE(record.Begin(backup.c_str()));
    for (const std::string& file : files) {
        // The order is note, note the move, then move. Were the file moved first, a kill in
        // between would leave an .old file that the record knows nothing about.
        int nNoted = record.Note(file.c_str(), CRunRecord::roleOld);
        EXPECT_TRUE(record.NoteMove(nNoted, (file + ".old").c_str()));
        EXPECT_TRUE(::MoveFileA(file.c_str(), (file + ".old").c_str())) << file;
    }
    // Has to come after the moves, because until then an old part may still hold this name.
    EXPECT_TRUE(WriteWholeFile(stem + ".000", "PK\x03\x04 a part cut off when the run was ended"));
    EXPECT_LE(0, record.Note((stem + ".000").c_str(), CRunRecord::roleNew));
}

// Leaves a set as an update killed halfway would: a new folder beside it with a copy of main.zbm,
// and the files in moved set aside within that folder. Returns the folder's path, whose number
// depends on what was there before.
std::string LeaveKilledSetUpdate(const std::string& set, const std::vector<std::string>& moved)
{
    CRunRecord record;
    EXPECT_TRUE(record.Begin(set.c_str()));
    std::string folder = set + ".zbnew";
    // Tries .zbnew, then .zbnew1, .zbnew2 and so on, so leftovers of an earlier call are not
    // touched.
    for (int n = 1; ::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES && n < 100; ++n)
        folder = set + ".zbnew" + std::to_string(n);
    // The folder is noted before it is created and confirmed afterwards, so a kill between the two
    // still leaves a trace. The mark needs an existing folder and therefore comes last.
    const int nFolder = record.NoteMaking(folder.c_str(), CRunRecord::kindMarkedFolder, "5E7A1B2C3D4E5F60");
    EXPECT_EQ(0, nFolder);
    EXPECT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_TRUE(record.NoteMade(nFolder));
    EXPECT_TRUE(record.MarkFolder(nFolder));
    EXPECT_TRUE(record.NoteInside(nFolder, "main.zbm"));
    // Copied, not moved, so the set keeps its own main.zbm. TRUE makes the call fail if the target
    // already exists.
    EXPECT_TRUE(::CopyFileA((set + "\\main.zbm").c_str(), (folder + "\\main.zbm").c_str(), TRUE));
    for (const std::string& name : moved) {
        const std::string aside = folder + "\\zbaside\\" + name;
        // A name may contain subfolders: "Sub\a.txt" goes to zbaside\Sub\a.txt, and MoveFileA does
        // not create the missing folders itself.
        CreateFolderPath(aside.substr(0, aside.rfind('\\')).c_str());
        int nNoted = record.Note((set + "\\" + name).c_str(), CRunRecord::roleOld);
        EXPECT_TRUE(record.NoteMove(nNoted, aside.c_str()));
        EXPECT_TRUE(::MoveFileA((set + "\\" + name).c_str(), aside.c_str())) << name;
    }
    return folder;
}

// The keys are paths relative to the folder, so two snapshots, even of different folders, can be
// compared directly as maps.
std::map<std::string, std::string> ReadFolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& relative : FilesBelow(folder))
        files[relative] = ReadWholeFile(folder + "\\" + relative);
    return files;
}

// Returns the final status, 16 or 17, or 0 if validation did not start or no end was seen. The
// report is loaded first, so the run finds its marker in place.
UINT ValidateBackup(CBackupManger& manager, const std::string& backup, int nOneArchive)
{
    StartReport(manager);
    CMessageRecorder window{WM_JOB_PROGRESS, WM_JOB_STATUS};
    window.m_onMessage = [](CMessageRecorder::Record& r) {
        // These status codes pass a text that belongs to the sender, so it is copied while the
        // sender still waits for the sent message to return.
        if (r.nMessage == WM_JOB_STATUS && (r.wParam == 15 || r.wParam == 24 || r.wParam == 25) && r.bSent)
            r.strText = reinterpret_cast<LPCSTR>(r.lParam);
    };
    int nStart = manager.StartValidate(window.GetHwnd(), backup.c_str(), nOneArchive, 1);
    EXPECT_EQ(0, nStart);
    if (nStart != 0)
        return 0;
    EXPECT_TRUE(WaitForWorkerEnd(manager));
    UINT nFinal = 0;
    for (const auto& r : window.Records()) {
        if (r.nMessage == WM_JOB_STATUS && (r.wParam == 16 || r.wParam == 17))
            nFinal = (UINT)r.wParam;
    }
    return nFinal;
}

}  // namespace EngineTest
