// CExtractDlg: the restore program's first window. "Extract" copies the files carried at the end
// of the program into the run's temporary folder, one progress bar per file, then opens the
// backup among them, asking for its password. Everything runs on the user-interface thread.
#pragma once

#include "classlib/ProgressCtrlX.h"
#include "extractor/SfxExtractor.h"
#include "mfc/Dialog.h"

class CRunFolder;

class CExtractDlg : public CDialog
{
public:
    // What an extraction came to.
    enum Outcome
    {
        outcomeOpened,   // the backup is open for restore: the main dialog follows
        outcomeRetry,    // the user may try again (password not given, backup not opened)
        outcomeFailed,   // the program carries nothing usable: it ends
    };

    CExtractDlg(CRunFolder& folder, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The extraction and the opening of the backup, under the wait cursor.
    Outcome Extract();

    // The backup extracted, and the shell-folder library carried beside it (empty when the
    // program carries the backup alone).
    const CString& GetBackupPath() const { return m_strBackupPath; }
    const CString& GetShFolderPath() const { return m_strShFolderPath; }

    CProgressCtrlX m_progress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    static void OnExtractFileStart(SfxFileEntry* pEntry, void* pCookie);
    static void OnExtractProgress(DWORD nBytesLow, DWORD nBytesHigh, void* pCookie);

    // The message for a container that cannot be copied out (a reader's code).
    CString DescribeFailure(int nCode) const;
    Outcome OpenBackup();
    void Fail(const CString& strText);

    CRunFolder& m_folder;
    CSfxExtractor m_reader;
    CString m_strBackupPath;
    CString m_strShFolderPath;
};
