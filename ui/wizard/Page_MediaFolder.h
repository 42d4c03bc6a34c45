// CPage_MediaFolder: where a backup of the folder kind goes (page 165, nested in the media type
// page): a local or network folder typed or browsed, or an FTP server (its settings in dialog 284),
// and whether a self-extracting restore program is made of the backup. Leaving the page also
// checks the job's split size (1,000,000 bytes to 2 GB). User-interface thread.
#pragma once

#include "classlib/ImageButton.h"
#include "ui/wizard/WhitePageDlg.h"

class CPage_MediaFolder : public CWhitePageDlg
{
public:
    CPage_MediaFolder();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    enum { destinationFolder = 0, destinationFtp = 1 };

    CString m_strFolder;    // edit 1078
    int m_bSelfExtractor;   // check 1139
    int m_nDestination;     // radio 1140 (folder), 1056 (FTP)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse();
    afx_msg void OnFtpSettings();
    afx_msg void OnSplitSize();
    afx_msg void OnRefresh();
    afx_msg void OnFtpChosen();
    DECLARE_MESSAGE_MAP()

private:
    // The controls follow the destination; the choices go to the job.
    void Refresh();

    CImageButton m_browse;
    CImageButton m_ftp;
    CImageButton m_split;
};
