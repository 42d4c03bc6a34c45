// CPage_BackupFolders: the backup road's page of the user's own files and folders (template 142):
// the shell folder tree with check boxes beside the list of the chosen folder's sub-folders and
// files. The ticks belong to the My Files item, which keeps them in the job's Shell.xsel and
// totals what is ticked on its size worker (summary category 7); every change of a tick starts
// that total again. A right click in the list opens a file or folder through the shell, shows its
// properties, or adds a file's type to a folder list of the job. The tree and the list are made
// on the first activation after a reset of the job's selection and kept until the next one.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "ui/dialogs/StandardButtons.h"
#include "ui/wizard/PageHeader.h"

#include <memory>

class CMyFilesItem;
class CShellFileList2;
class CShellFolderTree;
class CWildCardFolder;
struct CShellRowEntry;

class CPage_BackupFolders : public CGPageDlg
{
public:
    CPage_BackupFolders();
    ~CPage_BackupFolders() override;

    BOOL OnInitDialog() override;
    // Sets the one-shot targets; builds the tree and the list when the job's folders are not
    // loaded, with the stored ticks.
    void OnSetActive() override;
    // The page is always left.
    BOOL OnKillActive() override;

    CShellFolderTree* GetTree() const { return m_pTree.get(); }
    CShellFileList2* GetList() const { return m_pList.get(); }

    // The job's folder list entry the context menu offers at that place (map order), NULL past
    // the end.
    static CWildCardFolder* GetFolderListEntry(int nIndex, CString* pFolder = nullptr);

protected:
    afx_msg void OnToData();
    afx_msg void OnToApplications();
    afx_msg void OnSelectAll();
    afx_msg void OnUnselectAll();
    afx_msg void OnFolderLists();
    afx_msg void OnHelp();
    afx_msg void OnTreeCheckChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListCheckChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnRowDoubleClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRowRightClick(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAddIncludeType(UINT nID);
    afx_msg void OnAddExcludeType(UINT nID);
    afx_msg void OnOpenFile();
    afx_msg void OnExplore();
    afx_msg void OnOpenFolder();
    afx_msg void OnProperties();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The tree over its frame, filled from the desktop, handed to the My Files item with the
    // stored ticks, My Computer open; the list beside it.
    void BuildTreeAndList();
    // Stops the item's size worker and forgets the tree and the list.
    void DestroyTreeAndList();
    BOOL CreateTree();
    BOOL CreateList();
    void SelectMyComputer();
    // The list shows the folder of the tree item (its contents read first when they never were).
    void ShowFolder(HTREEITEM hItem);
    // The My Files item's total starts again.
    static void ResumeScan();
    static CMyFilesItem* GetMyFilesItem();
    // The row the list has selected (the one a right click chose), NULL when none has data.
    const CShellRowEntry* GetSelectedRow() const;
    // The folder of the selected row: the folder itself, or the folder a file lies in.
    CString GetSelectedRowFolder() const;
    void AddFileType(int nEntry, BOOL bExclude);
    // Fills a sub-menu with the folders of the job's folder lists, ids from nFirstID on.
    static void FillFolderMenu(HMENU hMenu, UINT nFirstID, BOOL bEnable);

    std::unique_ptr<CShellFolderTree> m_pTree;
    std::unique_ptr<CShellFileList2> m_pList;
    CStandardButtons m_buttons;   // select, unselect, folder lists
    CImageButton m_help;
    CImageButton m_toData;
    CImageButton m_toApplications;
    CPageHeader m_header;
};
