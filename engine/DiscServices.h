// CDiscServices: what the backup engine needs of the disc writer: the burn dialog, the copy-to-disc
// dialog and the two writer controls, as the engine calls them. The media subsystem installs the
// real ones; until then (and in a program without a writer) the engine's own answer is that no
// writer is there: no control can be created and every burn or copy fails with a message.
// Called on the thread of the job that needs them (a worker for the burn and copy steps, the
// user-interface thread for the free-space query); modal where they show a window.
#pragma once

#include "mfc/ObArray.h"
#include "mfc/StringArray.h"

// The DVD writer control: the writer drives, the medium in the drive opened and its free room.
class CDvdWriterControl
{
public:
    virtual ~CDvdWriterControl() = default;
    // TRUE when the writer drives could be initialised.
    virtual BOOL InitDrives() = 0;
    virtual int GetDriveCount() = 0;
    // The drive's name: its letter without ":\".
    virtual CString GetDriveName(int nDrive) = 0;
    virtual BOOL OpenDrive(int nDrive) = 0;
    // Closes (bClose) or opens the tray of the opened drive; closing loads the disc on it.
    virtual BOOL MoveTray(BOOL bClose) = 0;
    // The medium's kind: 254 none; 1, 2, 3, 9 and 10 are DVD kinds.
    virtual int GetMediaType() = 0;
    // Bytes free on the medium (a whole number of a floating value).
    virtual double GetFreeCapacity(int nFlag) = 0;
};

// The CD writer control: the same questions through its own calls.
class CCdWriterControl
{
public:
    virtual ~CCdWriterControl() = default;
    virtual int GetDriveCount() = 0;
    virtual CString GetDriveName(int nDrive) = 0;
    virtual BOOL SelectDrive(int nDrive) = 0;
    virtual double GetFreeCapacity() = 0;
};

// What the burn dialog is given before it runs (the lists stay the caller's).
struct CBurnRequest
{
    CString strSourceFile;                     // one file to burn, or empty
    CString strDiscPath;                       // where the files go on the disc
    int nDrive = 0;                            // the job's writer drive
    BOOL bBf0 = FALSE;                         // the entries' copies are .bf0 files
    const CObArray* pEntries = nullptr;        // CCDObject records of the current volume
    const CStringArray* pExtraFiles = nullptr; // the catalog files written beside them
    int nFlag = 0;                             // the caller's option
};

class CDiscServices
{
public:
    virtual ~CDiscServices() = default;

    // Both NULL when the control cannot be created; the caller deletes the control.
    virtual CDvdWriterControl* CreateDvdWriter(HWND hParent) = 0;
    virtual CCdWriterControl* CreateCdWriter(HWND hParent) = 0;
    // The burn dialog: IDOK when the disc was written, IDCANCEL with the dialog's message when the
    // user cancelled or writing failed: its first line says the disc was not written, the lines
    // after it why (the writer's error, or that the write was stopped).
    virtual int Burn(const CBurnRequest& request, CString& strMessage) = 0;
    // The copy-to-disc dialog, mode 0 one file (the first of the list), mode 1 the list, into the
    // destination, each under its target name: IDOK when copied, IDCANCEL with the dialog's
    // message, as Burn gives it.
    virtual int CopyToDisc(int nMode, const CStringArray& sources, const CStringArray& targetNames,
                           LPCSTR pszDestination, int nDrive, int nOption, CString& strMessage) = 0;
};

// The installed services, or the engine's answer without a writer. NULL goes back to that; the
// services must outlive their installation.
CDiscServices& GetDiscServices();
void SetDiscServices(CDiscServices* pServices);

// The medium kinds of the DVD writer control that a writer can write or extend (1, 2, 3, 9, 10).
BOOL IsDvdMediaType(int nMediaType);
// The window the writer controls are made in: the program's main window (NULL: none).
HWND GetWriterParentWindow();
