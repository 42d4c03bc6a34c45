// CPage_RestoreInfo: the first page of the restore road (page 151). The user picks a backup (or
// the one the program was started with is taken, on the first activation only); the engine opens
// it, asking for its password when it is protected, and the page shows the job header stored in
// it: name, description, date and time. Back leads home, Next to the restore items page, only
// while a backup is loaded. A volume set is opened through its 128-byte header (main.zbm) and the
// page then names the set's folder. User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "classlib/ImageButton.h"
#include "controls/CaptionPanel.h"
#include "mfc/StringArray.h"
#include "ui/wizard/HeaderBand.h"

class CPage_RestoreInfo : public CGPageDlg
{
public:
    CPage_RestoreInfo();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override { return TRUE; }

    // Opens the backup at the path as the open button does after its file dialog; an empty path
    // asks for one through the file dialog.
    void OpenBackupFile(LPCSTR pszPath = nullptr);
    BOOL IsLoaded() const { return m_bLoaded; }
    // The backup this page opened let go, once the person has gone home: held open, its files
    // could not make way for a run's new backup. What the engine opened otherwise stays open.
    void LetGoOfBackup();
    const CString& GetBackupPath() const { return m_strPath; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnOpen();
    afx_msg void OnTip();
    afx_msg void OnHelp();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    // The file the user picks; FALSE when the dialog was cancelled.
    BOOL AskForBackupFile(CString& strPath);
    // A volume set's header: FALSE (with message 128 when it is damaged) when it was not opened.
    BOOL ReadSetHeader(const CString& strPath, CStringArray& notices);
    // An opening of the backup at the path failed after a recovery of it left something the
    // person must know (where the earlier backup lies): it is said.
    void SayLeftByRuns(const CString& strPath, const CStringArray& notices);
    // The engine opens the backup; its header is shown.
    void LoadProjectHeader();
    void ClearTexts();
    void UpdateNextButton();

    CString m_strPath;
    CString m_strName;
    CString m_strTime;
    CString m_strDescription;
    CString m_strDate;
    BOOL m_bLoaded;
    BOOL m_bStartBackupTaken;   // the program's start argument was used
    BOOL m_bInitialised;
    CImageButton m_open;
    CImageButton m_help;
    CCaptionPanel m_filePanel;
    CCaptionPanel m_headerPanel;
    CHeaderBand m_header;
};
