// CPage_MediaRemovable: the removable drive a backup of the removable kind is written to, chosen
// from the removable drives of the machine (page 166, nested in the media type page). The choice
// goes to the current job on a change and when the page is left; the page never refuses.
// User-interface thread.
#pragma once

#include "controls/DriveList.h"
#include "ui/wizard/WhitePageDlg.h"

class CPage_MediaRemovable : public CWhitePageDlg
{
public:
    CPage_MediaRemovable();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    int m_nDrive;   // line of list 1067, -1 for none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDriveChanged();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the list and stores the chosen drive in the job when there is one.
    void StoreDrive();

    CDriveList m_drives;
};
