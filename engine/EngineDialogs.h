// CEngineDialogs: the modal dialogs of the program's own that the engine asks through the prompt
// layer by their ids: the password dialog ("Password", dialog 155), the disk prompt ("DiskPrompt",
// 333: a text, the file sought and where it was expected; its browse button picks a folder) and
// the folder selection with a tree ("TreeSelect", 300). Tests answer them by id; unattended runs
// get Cancel. The dialogs library installs its windows (SetEngineDialogs); until then the disk
// prompt and the folder selection show the shell's folder chooser, and the password dialog, which
// has no stand-in, answers Cancel with a run-log line.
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

    // Through the prompt layer: IDOK with the text typed or the folder chosen (not empty), else
    // IDCANCEL.
    static int AskPassword(LPCSTR pszText, CString& strPassword);
    static int AskDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder, CString& strChosenFolder);
    static int AskFolderSelection(LPCSTR pszFileName, CString& strChosenFolder);
};

// The installed dialogs (NULL: the engine's stand-ins). They must outlive their installation.
CEngineDialogs& GetEngineDialogs();
void SetEngineDialogs(CEngineDialogs* pDialogs);
