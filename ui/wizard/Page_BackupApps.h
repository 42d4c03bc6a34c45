// CPage_BackupApps: the backup road's page of installed programs (template 248): the list of the
// programs the compiled definitions describe, with check boxes, filled by the Programs item with
// the ticks of the job's programs.xsel, beside a nested container that shows an introduction
// (page 259) or the details of the program chosen in the list (page 260). A box hides the
// programs that are not installed; its state is the preference HidePrograms. The list is made on
// the first activation after a reset of the job's selection and kept until the next one.
// User-interface thread.
#pragma once

#include "classlib/ImageButton.h"
#include "ui/wizard/Page_AppsPage.h"
#include "ui/wizard/WizardPages.h"

class CPage_BackupApps : public CPage_AppsPage, public CProgramSelectionReset
{
public:
    CPage_BackupApps();
    ~CPage_BackupApps() override;

    BOOL OnInitDialog() override;
    // Sets the one-shot targets; builds the list when the job's programs are not loaded.
    void OnSetActive() override;
    // Stores the hide box in the preferences; the page is always left.
    BOOL OnKillActive() override;
    // The list goes and the Programs item forgets it: the next activation starts it afresh.
    void ResetProgramSelection() override;

    int GetDefinitionCount() const { return m_nDefinitions; }
    const CString& GetDefinitionsVersion() const { return m_strDefinitionsVersion; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnToData();
    afx_msg void OnToFolders();
    afx_msg void OnHelp();
    afx_msg void OnWebPage();
    afx_msg void OnHideClicked();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CImageButton m_help;
    CImageButton m_webPage;
    CImageButton m_toData;
    CImageButton m_toFolders;
    int m_bHide;
    int m_nDefinitions;
    CString m_strDefinitionsVersion;
};
