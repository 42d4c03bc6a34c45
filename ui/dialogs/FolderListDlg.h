// CFolderListDlg: the folder lists of the current job: folders (or "<All folders>") with the
// file patterns that choose what of them is backed up. Folders are added, removed and cleared,
// their patterns edited, the list exported to a folder list file (".zex") and imported from one
// or from a saved job. Every change acts on the job at once, so OK and Cancel both keep them.
// Runs modally on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "platform/HListBox.h"
#include "mfc/StringArray.h"
#include "ui/dialogs/StandardButtons.h"

#include <functional>

class CFolderListFile;
class CShellFolderTree;
class CWildCardFolder;

class CFolderListDlg : public CDialog
{
public:
    explicit CFolderListDlg(CWnd* pParent = nullptr);

    // Lets the tree's folder-list command open this dialog on the tree's selected folder; after
    // OK, afterOK runs (the scan of the ticked files goes on).
    static void AttachTo(CShellFolderTree& tree, std::function<void()> afterOK = nullptr);

    CString m_strOffered;   // offered by the folder choice
    CString m_strToAdd;     // added at opening unless listed; may be empty

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelectionChanged();
    afx_msg void OnIncludeChanged();
    afx_msg void OnExcludeChanged();
    afx_msg void OnSubfoldersClicked();
    afx_msg void OnChoiceClicked();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnClear();
    afx_msg void OnExport();
    afx_msg void OnImportMenu();
    afx_msg void OnImportFile();
    afx_msg void OnImportJob(UINT nID);
    afx_msg void OnHelp();
    afx_msg void OnExclusions();
    DECLARE_MESSAGE_MAP()

private:
    CWildCardFolder* SelectedRecord() const;
    // The list from the job's map: each folder put at the top, the first one selected.
    void FillList();
    // Appends a folder with a new record, selected.
    void AddFolder(const CString& strFolder);
    void ShowRecord(const CWildCardFolder* pRecord);
    void EnableControls();
    void DeleteAllRecords();
    // Replaces the job's folders by those of the file or job (a job's even when it has none), after
    // asking when the list has any.
    void ReplaceFolders(CFolderListFile& loaded, BOOL bEvenWhenEmpty);
    // The file dialog of folder list files; FALSE when cancelled.
    BOOL AskFileName(BOOL bSave, CString& strPath);
    void ShowMessage(UINT nFormatID, LPCSTR pszName, UINT nIcon);

    CHListBox m_list;
    CStringArray m_arrJobs;   // offered by the import menu
    BOOL m_bShowing;          // filling the controls: their notifications are no edits
    CStandardButtons m_buttons;
};
