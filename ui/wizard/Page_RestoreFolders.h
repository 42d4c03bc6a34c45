// CPage_RestoreFolders: the My Files side of the restore road (page 153). A folder tree and a file
// list of the folders and files stored in the opened backup, whose ticks say what is restored;
// where they go (their own places, below another folder with their folders, or all into another
// folder) and what happens to files already there. The tree and list are built on the first
// activation after a backup was opened and kept while the user moves among the restore pages.
// Leaving with another folder chosen but none named is refused. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "controls/FolderTree.h"
#include "controls/ShellFileList.h"
#include "ui/wizard/HeaderBand.h"

#include <memory>

class CPage_RestoreFolders : public CGPageDlg
{
public:
    enum { modeOriginal = 0, modeBelow = 1, modeInto = 2 };

    CPage_RestoreFolders();
    ~CPage_RestoreFolders() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    CFolderTree* GetTree() const { return m_pTree.get(); }
    CShellFileList* GetList() const { return m_pList.get(); }

    int m_nMode;           // combo 1048
    CString m_strFolder;   // edit 1042

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnToItems();
    afx_msg void OnToApps();
    afx_msg void OnBrowse();
    afx_msg void OnFilesThere();
    afx_msg void OnModeChanged();
    afx_msg void OnTip();
    afx_msg void OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnTreeCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnListCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg LRESULT OnListDoubleClick(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // The tree and list made anew and filled from the opened backup.
    void BuildTree();
    void FreeTree();
    void ShowFolderControls();

    std::unique_ptr<CFolderTree> m_pTree;
    std::unique_ptr<CShellFileList> m_pList;
    CImageButton m_toItems;
    CImageButton m_toApps;
    CImageButton m_tip;
    CImageButton m_browse;
    CImageButton m_filesThere;
    CHeaderBand m_header;
};
