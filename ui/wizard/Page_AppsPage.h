// CPage_AppsPage: what the backup and the restore applications pages share: the check-box list of
// programs over a placeholder, beside a nested container that shows an introduction or the
// details of the program chosen in the list, under the applications header picture. The list goes
// with the page's window, and the details page lets go of its program with it. User-interface
// thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/GPropertiesPages.h"
#include "ui/wizard/PageHeader.h"
#include "ui/wizard/ProgramList.h"

class CCheckListCtrl;
class CDataApplicationObject;
class CPage_AppDetailsPane;
class CProgramsItem;

class CPage_AppsPage : public CGPageDlg
{
public:
    CCheckListCtrl* GetList() const { return m_programs.GetList(); }
    CGPropertiesPages& GetInfoPages() { return m_pages; }

protected:
    // The nested container's pages.
    enum { pageIntroduction = 0, pageDetails = 1 };

    CPage_AppsPage(UINT nIDTemplate, UINT nListPlaceID, UINT nPagesPlaceID);

    // The page's background and header; the list's and the container's placeholders anchored.
    // The page sets m_bInitialised when its own controls are made.
    BOOL OnInitDialog() override;
    // The container over its placeholder with the introduction and the details page, which it owns.
    void CreateInfoPages(UINT nIntroID, CGPageDlg* pIntro, UINT nDetailsID, CPage_AppDetailsPane* pDetails);
    // The program of the row a list's item-changed notice selects; NULL for any other notice.
    CDataApplicationObject* ProgramSelectedBy(const NMHDR* pNMHDR) const;
    void DestroyList();
    static CProgramsItem* GetProgramsItem();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CProgramList m_programs;
    CGPropertiesPages m_pages;
    CPage_AppDetailsPane* m_pDetails;              // owned by m_pages
    CPageHeader m_header;
    BOOL m_bInitialised;

private:
    UINT m_nListPlaceID;
    UINT m_nPagesPlaceID;
};
