// CPage_RestoreApps: the restore road's page of programs (template 251): the programs stored in
// the opened backup, with check boxes, beside a nested container that shows an introduction (page
// 266) or the details of the program chosen in the list (page 265). For the chosen program the
// page says where it goes: its own place, or a folder of the user's choice; both live in the
// program's definition, which the Programs item owns and restores from. The list is made on the
// first activation after a backup was opened and kept while the user moves among the restore
// pages. The page is not left while a ticked program is to go into a folder that does not exist.
// Used by the main dialog and by the restore program. User-interface thread.
#pragma once

#include "classlib/ImageButton.h"
#include "ui/wizard/Page_AppsPage.h"

class CPage_RestoreAppDetails;

class CPage_RestoreApps : public CPage_AppsPage
{
public:
    enum { placeOwn = 0, placeElsewhere = 1 };

    CPage_RestoreApps();
    ~CPage_RestoreApps() override;

    BOOL OnInitDialog() override;
    // Arms Next to the progress page and Back to the information page; lists the backup's
    // programs when they are not listed yet.
    void OnSetActive() override;
    // FALSE, with message 491 and the program selected, when the first ticked program that is to
    // go elsewhere names a folder that does not exist.
    BOOL OnKillActive() override;

    CPage_RestoreAppDetails* GetDetails() const;

    int m_nPlace;          // radios 1055, 1056: the chosen program's place
    CString m_strFolder;   // edit 1078: the chosen program's folder

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnToItems();
    afx_msg void OnToFolders();
    afx_msg void OnPlaceChanged();
    afx_msg void OnFolderEdited();
    afx_msg void OnBrowse();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The program of the selected row; NULL with none.
    CDataApplicationObject* SelectedProgram() const;
    // The radios with a program chosen, the folder controls when it goes elsewhere.
    void UpdateEnabled();

    CImageButton m_toItems;
    CImageButton m_toFolders;
    CImageButton m_browse;
    BOOL m_bFilling;                               // the controls are being filled, not edited
};
