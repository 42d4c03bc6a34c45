// CPromptQuestion: one question the program asks the user (a message box, a file or folder
// dialog or one of its own modal dialogs), with the answer it got. The prompt layer hands it to
// scripts and to the log of unattended runs.
#pragma once

#include "mfc/String.h"

#include <vector>

enum PromptKind
{
    promptMessageBox,
    promptOpenFile,
    promptSaveFile,
    promptFolder,
    promptDialog,    // a dialog of the program's own, asked through CPromptLayer::Ask
    promptPrint,     // the print dialog: the printer and its settings
};

struct CPromptQuestion
{
    PromptKind kind = promptMessageBox;
    CString strId;          // the program's name for its own dialog; empty for the others
    CString strText;        // message text; title of a file or folder dialog
    CString strCaption;     // caption of a message box
    UINT nType = 0;         // MB_* of a message box, OFN_* of a file dialog, BIF_* of a folder dialog
    UINT nIDHelp = 0;       // help context of a message box
    HWND hOwner = nullptr;
    CString strFilter;      // file dialogs: the filter, its NUL separators shown as '|'
    CString strDefExt;      // file dialogs: the default extension
    CString strInitial;     // the file name or folder the dialog starts with
    DWORD nMaxFile = 0;     // file dialogs: characters the caller's buffer holds

    int nAnswer = 0;                // IDOK, IDCANCEL, IDYES, ... or what the program's own dialog returned
    std::vector<CString> paths;     // the chosen files (full paths) or folder
    CString strReply;               // text typed into the program's own dialog (a password, a folder)
};
