// CRunRecord: a backup run's own record of the files and folders it makes, renames and sets aside
// beside the person's data, so that what a run ended from outside left is sorted out from this
// record alone, never from names. Each thing is noted with its identity (volume serial and file
// index; the size too for an earlier backup's file, which tells it whole), and each rename is
// noted before it is made; steps ("placed": the new backup is all under its names; "ready": a new
// set is complete beside the set) tell how far the run came.
//
// One record file per run, in the program's own data folder, made new (never opened over) and
// held open without sharing while the run lives: a recovery that cannot open it knows the run is
// alive, and leaves its files. Each line is flushed before the step it announces. The record goes
// when the run ends by itself (done, or its changes undone). Its name starts with a number drawn
// from the target's path, so that a recovery reads only the records of its own backup.
//
// Writing: the one thread of a run. Reading (Find): whoever recovers a backup, holding each
// record it reads without sharing until it is done with it.
#pragma once

#include "foundation/FileUtils.h"
#include "mfc/String.h"

#include <memory>
#include <vector>

class CRunRecord
{
public:
    enum Role { roleNew, roleOld };   // made by the run; an earlier backup's, set aside by it
    struct Noted
    {
        Role nRole = roleNew;
        FileIdentity identity;
        ULONGLONG uSize = 0;            // of an earlier backup's file; 0: not compared
        std::vector<CString> paths;     // where it was noted, then each name it was to take
    };

    CRunRecord() = default;
    ~CRunRecord();
    CRunRecord(const CRunRecord&) = delete;
    CRunRecord& operator=(const CRunRecord&) = delete;

    // A new record for a run on the target (a backup's file or a set's folder). FALSE (a run-log
    // line) when none can be made: the run then changes nothing.
    BOOL Begin(const CString& strTarget);
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // A file or folder the run has just made, or an earlier backup's that it is about to set
    // aside: its number in the record, -1 (a run-log line) when it cannot be noted.
    int Note(const CString& strPath, Role nRole);
    // Before the noted thing is renamed.
    BOOL NoteMove(int nNoted, const CString& strTo);
    BOOL NoteStep(LPCSTR pszStep);
    // The run ended by itself: the record goes.
    void End();

    // The records of the target's runs that have ended, read and held; bLive tells whether a
    // run of the target is alive. A record that cannot be read is named in the run log and left.
    static void FindEnded(const CString& strTarget, std::vector<std::unique_ptr<CRunRecord>>& ended, BOOL& bLive);
    const std::vector<Noted>& Files() const { return m_noted; }
    BOOL HasStep(LPCSTR pszStep) const;
    // Where the noted thing lies now, by its identity (empty: nowhere it was to be).
    static CString Locate(const Noted& noted);
    // Removes a noted file found where Locate found it, read-only or not; a failure is logged.
    static void Remove(const CString& strPath);
    const CString& GetPath() const { return m_strPath; }

private:
    static CString FolderOf();
    static CString KeyOf(const CString& strTarget);
    BOOL WriteLine(const CString& strLine);
    BOOL Parse(const CString& strText);
    void Close();

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath;
    std::vector<Noted> m_noted;
    std::vector<CString> m_steps;
};
