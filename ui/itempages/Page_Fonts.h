// CPage_Fonts: the Fonts item's page on both roads: the font files (of the fonts folder, or held
// in the backup) in a check list with their number, and the size of the ticked ones as this
// computer's fonts folder has them, kept in the summary at every change of the ticks.
#pragma once

#include "ui/itempages/ItemCheckList.h"
#include "ui/itempages/ItemPage.h"

class CPage_Fonts : public CItemPage
{
public:
    CPage_Fonts();

    void OnSetActive() override;

    CItemCheckList& GetList() { return m_list; }
    // The size and count of the ticked fonts into the summary.
    void UpdateSummary();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnListCheck(NMHDR* pHeader, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strFontsFolder;   // with a trailing backslash
    CItemCheckList m_list;
    BOOL m_bFilled;
};
