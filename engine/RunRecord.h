// CRunRecord: a backup run's own record of the files and folders it makes, renames and sets aside
// beside the person's data, so that what a run ended from outside left is sorted out from this
// record alone, never from names. A thing the run makes is named before it is made, with the mark
// by which it will be known (the run's identity in the head of a part or working copy, the mark
// file a folder of the run's holds), and its identity (volume serial and file index) once it is
// made; a thing that was there already (an earlier backup's file set aside, a finished file the
// run moves) is noted with its identity, its size and a print of its bytes. Each rename is noted
// before it is made; steps ("placed": the new backup is all under its names; "ready": a new set is
// complete beside the set) tell how far the run came. A file index alone proves nothing (file
// systems give a freed index to the next file made, and every disk in a drive may report one
// volume serial), and neither do bytes that any copy of the same data shares: a thing is the
// run's only when what lies there shows the run's mark or the bytes it noted. On a removable
// drive the volume serial is not compared at all: a drive that has just taken a disk may report
// none for a moment, or another one than later. The lock the run holds beside its target
// (CBackupLock) is noted with the text it holds as soon as the record begins: it goes with its
// holder, unless its disk was out of the drive then, and a sort-out that finds it left with that
// text removes it first.
//
// One record file per run, in the program's own data folder, made new (never opened over) and
// held open without sharing while the run lives: a recovery that cannot open it knows the run is
// alive, and leaves its files. Each line is flushed before the step it announces (the names of the
// files a run writes into a folder of its own are written without a flush: a killed process loses
// no write it made). The record goes only once every thing it names is settled: found and put
// right, or known to be gone from the run's own place; otherwise it stays for a later recovery
// (another disk in the drive, a disk away, a folder out of reach), and says why in one sentence
// (Waiting) that the run log, the next run's report and a failed opening of the backup carry. Its
// name starts with a number drawn from the target's path, so that a recovery reads only the
// records of its own backup; the time the run began orders the records of one backup.
// A run that goes on with another medium in a removable drive notes it (NoteMedium): what is
// missing counts as gone only when something of the run's on its own medium was seen. A sort-out
// that settles what lies on the medium in the drive while the record waits for another notes it,
// and nothing of that medium is looked for again: once each medium has been in the drive, the
// record goes.
//
// Records of one backup are sorted out newest first (SortOutEnded). Once a later run of the
// backup completed in the same place, or found a backup under its names and set it aside, what an
// earlier run set aside is older than what lies there: the earlier record is marked superseded
// before anything of it is acted on, and its set-aside backup is never put back (it stays under
// the name it has, and the person is told where).
//
// Writing: the one thread of a run. Reading (FindEnded): whoever recovers a backup, holding each
// record it reads without sharing until it is done with it.
#pragma once

#include "foundation/FileUtils.h"
#include "mfc/String.h"

#include "mfc/StringArray.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBackupLock;

class CRunRecord
{
public:
    // Made by the run; an earlier backup's, set aside by it; the lock file the run held.
    enum Role { roleNew, roleOld, roleLock };
    // How a noted thing is known as the run's.
    enum Kind {
        kindWhole,          // there when noted: identity, size and print
        kindMarkedFile,     // a part or working copy made new: its head mark is the run's identity
        kindMarkedFolder,   // a folder made new: its mark file names the run
        kindFolder,         // a folder made new inside a set: removed only while empty
        kindLock,           // a lock file: its whole text is the one noted
    };
    struct Noted
    {
        Role nRole = roleNew;
        Kind nKind = kindWhole;
        BOOL bKnown = FALSE;            // the identity was read
        FileIdentity identity;
        BOOL bFolder = FALSE;
        ULONGLONG uSize = 0;            // a whole thing's size and print
        ULONGLONG uPrint = 0;
        CString strMark;                // a marked file's or folder's run identity, a lock's text
        std::vector<CString> paths;     // where it was noted, then each name it was to take
        std::vector<CString> inside;    // the names of the files the run made in a folder of its own
        int nMedium = 0;                // the medium of a removable drive it lies on (NoteMedium)
    };

    // The file that marks a folder as a run's own, holding the run's identity.
    static const char s_szFolderMark[];
    // The step a run notes once its new backup is all under its names.
    static const char s_szPlacedStep[];
    // The step a recovery notes in an ended run's record once a later run of the backup made
    // what that run set aside the older backup: it is never put back.
    static const char s_szSupersededStep[];

    CRunRecord() = default;
    ~CRunRecord();
    CRunRecord(const CRunRecord&) = delete;
    CRunRecord& operator=(const CRunRecord&) = delete;

    // A new record for a run on the target (a backup's file or a set's folder), which notes the
    // folder the target lies in, and the lock of the target the run holds (when given). FALSE (a
    // run-log line) when none can be made: the run then changes nothing.
    BOOL Begin(const CString& strTarget, const CBackupLock* pLock = nullptr);
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // A file or folder the run is about to make new under the path, and the mark it will be known
    // by (the run's identity): its number in the record, -1 (a run-log line) when it cannot be
    // noted.
    int NoteMaking(const CString& strPath, Kind nKind, LPCSTR pszMark);
    // It was made: its identity, read through the handle when one is given.
    BOOL NoteMade(int nNoted, HANDLE hMade = INVALID_HANDLE_VALUE);
    // It could not be made (the name was taken meanwhile): nothing of the run's lies there.
    BOOL NoteNotMade(int nNoted);
    // A finished file, or a folder, that is there now: an earlier backup's that the run is about
    // to set aside, or one of its own it is about to move. Its number, -1 (a run-log line) when
    // it cannot be noted.
    int Note(const CString& strPath, Role nRole);
    // A file the run is about to make in a folder of its own (noted nFolder), by its name there.
    BOOL NoteInside(int nFolder, const CString& strName);
    // Writes the mark file into the noted folder, noted inside it first. FALSE: run-log line.
    BOOL MarkFolder(int nFolder);
    // Before the noted thing is renamed.
    BOOL NoteMove(int nNoted, const CString& strTo);
    // The run goes on with another medium in the removable drive, numbered: what it notes from
    // here on lies on that one (before, on medium 0). FALSE: run-log line.
    BOOL NoteMedium(int nMedium);
    BOOL NoteStep(LPCSTR pszStep);
    // The run ended with everything settled: the record goes.
    void End();
    // Ends the record when the sort-out just made settled everything it names; otherwise keeps it
    // for a later recovery, saying why in the run log. What the person must know of the sort-out
    // (Tell, and Waiting when the record stays) is added to pNotices. TRUE when it went.
    BOOL EndIfSettled(CStringArray* pNotices = nullptr);

    // Sorts out the records of the target's ended runs, newest first, each by sortOut, and ends
    // each record that settled; an earlier record is marked superseded first (see above) when a
    // later run in the place seen now completed or set a backup aside. pCompleted: the caller's
    // own run, which just completed there, and whose record (still held) is not among them. What
    // the person must know (a backup kept under another name, a record that stays or cannot be
    // read) is added to pNotices. The number of records found; -1, with nothing touched, while a
    // live run holds a record of the target.
    static int SortOutEnded(const CString& strTarget, const CRunRecord* pCompleted,
                            const std::function<void(CRunRecord&)>& sortOut, CStringArray* pNotices);
    const std::vector<Noted>& Files() const { return m_noted; }
    BOOL HasStep(LPCSTR pszStep) const;
    const CString& GetPath() const { return m_strPath; }
    // The backup's file or set folder the run wrote.
    const CString& GetTarget() const { return m_strTarget; }

    // A sort-out of the record, by whoever carries it out, begins here: the lock the run left
    // goes first, when it lies under its name with the noted text (one still held, by the run
    // settling its own record, goes with its holder). Where the noted thing lies now, found
    // by its identity and confirmed by its mark or its bytes; empty when it lies nowhere it was
    // to be (which the sort-out counts as missing).
    void BeginSortOut();
    CString Locate(const Noted& noted);
    // An action of the sort-out failed, for the reason given (a phrase for the person): the
    // record stays.
    void Failed(const CString& strWhy);
    // Something the person must know of the sort-out (a backup kept under another name).
    void Tell(const CString& strNotice) { m_notices.Add(strNotice); }
    // Whether the run's own place is the one seen now: something it noted was found there by its
    // mark or its bytes, or, away from removable media, the folder it noted is still the one there.
    BOOL IsPlaceHere() const;
    // Whether the sort-out is settled: nothing failed, and whatever was missing is known gone,
    // for the run's own place was seen (on removable media: the medium it lay on).
    BOOL IsSettled() const;
    // Why the record stays after a sort-out that did not settle it, in one sentence for the
    // person: which backup, where, what it waits for, and where its earlier backup lies.
    CString Waiting() const;

    // Removes a noted file found where Locate found it, read-only or not. FALSE (logged) when it
    // stays.
    static BOOL Remove(const CString& strPath);
    // The same in a sort-out: a file that stays fails it.
    BOOL RemoveFound(const CString& strPath);
    // Something of the run's at the path could not be removed (the system's last error): the
    // sort-out fails.
    void FailedToRemove(const CString& strPath);
    // A noted thing found at strNow takes the name it was noted under again; one that cannot (a
    // file in its place) fails the sort-out. FALSE then. The caller logs what went back.
    BOOL PutBack(const Noted& noted, const CString& strNow);
    // An earlier backup's file found at strNow stays there: a later backup took its place
    // (superseded). The person is told of the backup's own file; the caller logs the files.
    void KeepAside(const Noted& noted, const CString& strNow);
    // The files the run made inside the noted folder (found where Locate found it), the
    // sub-folders that they or other things the record names lay in once empty, and its mark
    // file, then the folder itself when nothing else is left in it. FALSE (logged) when a file of
    // the run's stays.
    static BOOL RemoveFolderContents(const CRunRecord& record, const Noted& noted, const CString& strFolder,
                                     BOOL bFolderToo);
    // The mark file alone, while it names the run: the folder took the place of another.
    static BOOL RemoveFolderMark(const Noted& noted, const CString& strFolder);

private:
    enum Found { foundNone, foundEmpty, foundOwn };
    // A record that cannot be read: when its run began (as far as that shows), and what the
    // person is told of it.
    struct Unread
    {
        ULONGLONG uBegun;
        CString strNotice;
    };
    // The records of the target's runs that have ended, read and held, newest first; bLive tells
    // whether a run of the target other than the one whose record is strOwn is alive. A record
    // that cannot be read is left as it is: the run log names it, and pUnread gets it.
    static void FindEnded(const CString& strTarget, const CString& strOwn,
                          std::vector<std::unique_ptr<CRunRecord>>& ended, BOOL& bLive, std::vector<Unread>* pUnread);
    // The sentence for a record that cannot be read, with the files it names beside the backup
    // under an earlier backup's name.
    static CString UnreadNotice(const CString& strTarget, const CString& strRecord, const std::string& text);
    void MarkSuperseded();
    static CString FolderOf();
    static CString KeyOf(const CString& strTarget);
    Found Confirm(const Noted& noted, const CString& strPath) const;
    // Whether a thing found has the number the record noted.
    BOOL IsSameNumber(const FileIdentity& found, const FileIdentity& noted) const;
    BOOL WriteLine(const CString& strLine, BOOL bFlush = TRUE);
    // A line of the kind about noted thing nNoted (FALSE for a number the record has not).
    BOOL WriteAbout(int nNoted, LPCSTR pszKind, const CString& strRest, BOOL bFlush = TRUE);
    BOOL Parse(const CString& strText);
    void NotePlace(const CString& strTarget);
    // The label of the removable disk in the drive, as that of the medium the run notes now.
    void NoteLabel();
    void Close();
    // Locates every thing the record names, acting on none: whether the run's place is here.
    void LookAround();
    // The state of a sort-out set back, before one begins.
    void ResetSortOut();
    // The lock the run left, when found with its text, removed (BeginSortOut).
    void RemoveLeftLock();
    // Whether the run found a backup under the target's names (it noted one to set aside).
    BOOL FoundABackup() const;
    // The medium the record waits for after a sort-out that did not settle it.
    int MediumAway() const;
    // Where the earlier backup the run set aside lies now (or lay when last seen); empty when it
    // set none aside.
    CString EarlierBackup() const;

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath;
    CString m_strTarget;
    ULONGLONG m_uBegun = 0;         // when the run began (a FILETIME), 0 when not noted
    std::vector<Noted> m_noted;
    std::vector<CString> m_steps;
    // The folder of the target: its identity when noted, and whether it is on a removable medium.
    BOOL m_bPlaceNoted = FALSE;
    FileIdentity m_place;
    CString m_strPlace;
    BOOL m_bRemovable = FALSE;
    std::map<int, CString> m_labels; // each removable medium's label, when it has one
    int m_nMedium = 0;               // the medium what the run notes now lies on
    // The media whose things a sort-out found and put right while the record waited for another:
    // nothing of theirs is looked for again.
    std::set<int> m_settledMedia;
    // The sort-out's state.
    BOOL m_bFailed = FALSE;
    CString m_strWhyFailed;
    CStringArray m_notices;
    std::set<int> m_missingMedia;   // the media of things not found
    std::set<int> m_seenMedia;      // the media of things found by what the run put there
};
