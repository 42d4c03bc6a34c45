// CEngineDialogWindows: the program's own windows for the questions the engine asks (installed with
// SetEngineDialogs): the password dialog, the disk prompt with its folder tree, the folder tree
// alone, the new restore location, the insert-medium dialog and the file error dialog. Each is
// shown modally on the thread that asks, owned by the program's main window when there is one.
#pragma once

#include "engine/EngineDialogs.h"

class CEngineDialogWindows : public CEngineDialogs
{
public:
    int ShowPassword(LPCSTR pszText, CString& strPassword) override;
    int ShowDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder, CString& strChosenFolder) override;
    int ShowFolderSelection(LPCSTR pszFileName, CString& strChosenFolder) override;
    int ShowNewLocation(LPCSTR pszText, LPCSTR pszLocation, LPCSTR pszDrive, CString& strChosenFolder) override;
    int ShowInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath) override;
    int ShowFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath) override;
};
