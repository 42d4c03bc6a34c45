// CDlg_QOXExtract: takes the backup back out of a self-extracting restore program, so that it can
// be opened as an ordinary .zbm file. It knows three generations of programs by the marker at
// their end: "!KOTA_SFX!" (type 0), "!ZEXE_SFX_V1!" (type 1) and "!ZEXE_SFX_V2!" (type 2, whose
// table names the backup as its last file). The backup always goes into a new file; a failed
// extraction leaves none. Everything runs on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "mfc/ProgressCtrl.h"

class CSfxFile;

class CDlg_QOXExtract : public CDialog
{
public:
    explicit CDlg_QOXExtract(CWnd* pParentWnd = nullptr);

    // Sets m_nType from the program's marker; FALSE when it has none of the three. A program
    // that cannot be opened passes as type 0 and fails at the extraction.
    BOOL ValidateExeFile(LPCSTR pszPath);
    // Copy the backup of m_strExePath into m_strTargetPath: type 0, and types 1 and 2.
    BOOL ExtractQOXFile_Old();
    BOOL ExtractQOXFile();

    CProgressCtrl m_progress;
    CString m_strExePath;
    CString m_strStatus;
    CString m_strTargetPath;
    int m_nType;
    // The pauses that let the user read the status line before the work starts.
    DWORD m_dwCheckPauseMs;
    DWORD m_dwExtractPauseMs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBrowse();
    afx_msg void OnExtract();
    DECLARE_MESSAGE_MAP()

private:
    // The backup between nStart and 68 bytes before the end of an old program.
    BOOL ExtractFixedWindow(ULONGLONG nStart);
    // The last file of a V2 program's table.
    BOOL ExtractLastEntry();
    // Copies the bytes from nStart to nEnd of the open program into a new target file, which is
    // removed again when the copy fails.
    BOOL CopyWindow(CSfxFile& program, ULONGLONG nStart, ULONGLONG nEnd);
    void ShowStatus(LPCSTR pszText);
};
