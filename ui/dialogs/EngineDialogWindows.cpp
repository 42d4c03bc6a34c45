/*
 * Answers the engine's questions with modal dialogs. Each method copies the engine's texts into a
 * dialog object made for that one call, runs it and hands the DoModal result back unchanged. Where
 * an answer string is asked for, it is written on every path: the user's entry after IDOK, an
 * empty string after any other result, so no earlier value survives in the caller's variable.
 */
#include "ui/dialogs/EngineDialogWindows.h"

#include "mfc/String.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/Dlg147.h"
#include "ui/dialogs/Dlg176.h"
#include "ui/dialogs/Dlg333.h"
#include "ui/dialogs/InsertMediaDlg.h"
#include "ui/dialogs/PasswordDlg.h"
#include "ui/dialogs/TreeSelectDlg.h"

namespace {

// Both the disk prompt and the plain folder tree name the file through this one text.
CString TreePrompt(LPCSTR pszFileName)
{
    CString strPrompt;
    AfxFormatString1(strPrompt, IDS_TREE_SELECT_PROMPT, pszFileName);
    return strPrompt;
}

}  // namespace

int CEngineDialogWindows::ShowPassword(LPCSTR pszText, CString& strPassword)
{
    CPasswordDlg dlg;
    dlg.m_strPrompt = pszText;
    int nResult = (int)dlg.DoModal();
    strPassword = nResult == IDOK ? dlg.m_strPassword : CString();
    return nResult;
}

int CEngineDialogWindows::ShowDiskPrompt(LPCSTR pszText, LPCSTR pszFileName, LPCSTR pszFolder,
                                         CString& strChosenFolder)
{
    CDlg333 dlg;
    dlg.m_strMessage = pszText;
    dlg.m_strTreePrompt = TreePrompt(pszFileName);
    // OK alone: the disk is back where the file was expected.
    dlg.m_strFolder = pszFolder;
    int nResult = (int)dlg.DoModal();
    strChosenFolder = nResult == IDOK ? dlg.m_strFolder : CString();
    return nResult;
}

int CEngineDialogWindows::ShowFolderSelection(LPCSTR pszFileName, CString& strChosenFolder)
{
    CTreeSelectDlg dlg;
    dlg.m_strPrompt = TreePrompt(pszFileName);
    int nResult = (int)dlg.DoModal();
    strChosenFolder = nResult == IDOK ? dlg.m_strFolder : CString();
    return nResult;
}

// The first text is left unnamed because this window shows only the location and the drive.
int CEngineDialogWindows::ShowNewLocation(LPCSTR, LPCSTR pszLocation, LPCSTR pszDrive, CString& strChosenFolder)
{
    CDlg176 dlg;
    dlg.m_strLocation = pszLocation;
    dlg.m_strDrive = pszDrive;
    int nResult = (int)dlg.DoModal();
    // Trimming comes before the result is used: " D:\Data " is returned as "D:\Data", and an entry
    // of spaces alone gives IDOK with an empty folder.
    dlg.m_strFolder.Trim();
    strChosenFolder = nResult == IDOK ? dlg.m_strFolder : CString();
    return nResult;
}

int CEngineDialogWindows::ShowInsertMedium(LPCSTR pszText, LPCSTR pszDrivePath)
{
    CInsertMediaDlg dlg;
    dlg.m_strMessage = pszText;
    dlg.m_strPath = pszDrivePath;
    return (int)dlg.DoModal();
}

int CEngineDialogWindows::ShowFileError(LPCSTR pszShortText, LPCSTR pszLongText, LPCSTR pszPath)
{
    CDlg147 dlg;
    dlg.m_strShortText = pszShortText;
    dlg.m_strLongText = pszLongText;
    dlg.m_strPath = pszPath;
    return (int)dlg.DoModal();
}
