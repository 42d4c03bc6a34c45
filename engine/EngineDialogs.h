// CEngineDialogs: the modal dialogs of the program's own that the engine asks through the prompt
// layer by their ids:
// - the password ("Password", dialog 155);
// - the disk prompt ("DiskPrompt", 333: a text, the file sought and where it was expected; its
//   browse button picks a folder) and the folder selection with a tree ("TreeSelect", 300);
// - a new place for restored files whose location is missing ("NewLocation", 176: the location,
//   its drive, and the folder chosen instead);
// - the next medium of a backup over several disks or discs ("InsertMedia", 358: a text and the
//   drive awaited);
// - a file of the backup that cannot be read ("FileError", 147: retry, skip, or stop).
// Tests answer them by id; unattended runs get the safe answer (Cancel; Skip for a file). The
// user interface installs its windows (SetEngineDialogs); until then the engine's stand-ins ask
// without windows of their own: the shell's folder chooser, message boxes, and for the password,
// which has no stand-in, Cancel with a run-log line.
// Called on the thread that needs the answer (the user-interface thread, or a worker).
#pragma once

#include "mfc/String.h"

class CEngineDialogs
{
public:
    virtual ~CEngineDialogs() = default;

    // The windows themselves: IDOK with the answer, any other result when the user gave up.
    virtual int ShowPassword(LPCSTR pszText, CString& strPassword);
    virtual int ShowDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder, CString& strChosenFolder);
    virtual int ShowFolderSelection(LPCSTR pszFileName, CString& strChosenFolder);
    virtual int ShowNewLocation(LPCSTR pszText, LPCSTR pszLocation, LPCSTR pszDrive, CString& strChosenFolder);
    // IDOK once the medium is in the drive of pszDrivePath (any path on it, or none).
    virtual int ShowInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath);
    // fileRetry, fileSkip (ItemErrors.h), or IDCANCEL to stop.
    virtual int ShowFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath);

    // Through the prompt layer: IDOK with the text typed or the folder chosen (not empty), else
    // IDCANCEL.
    static int AskPassword(LPCSTR pszText, CString& strPassword);
    static int AskDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder, CString& strChosenFolder);
    static int AskFolderSelection(LPCSTR pszFileName, CString& strChosenFolder);
    static int AskNewLocation(LPCSTR pszText, LPCSTR pszLocation, LPCSTR pszDrive, CString& strChosenFolder);
    // IDOK or IDCANCEL.
    static int AskInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath);
    // fileRetry, fileSkip or IDCANCEL.
    static int AskFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath);
};

// The installed dialogs (NULL: the engine's stand-ins). They must outlive their installation.
CEngineDialogs& GetEngineDialogs();
void SetEngineDialogs(CEngineDialogs* pDialogs);
