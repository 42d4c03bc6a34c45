// CVaultraDlg: the main window of the main program, a modal dialog whose end ends the program.
// Runs on the user-interface thread.
#pragma once

#include "mfc/Dialog.h"
#include "mfc/WinThread.h"

class CVaultraDlg : public CDialog
{
public:
    explicit CVaultraDlg(CWnd* pParent = nullptr);
    ~CVaultraDlg() override;

    // The backup the program was started with (this instance's start argument); empty when none.
    const CString& GetBackupToOpen() const { return m_strBackupToOpen; }

    // Starts the update check (UpdateCheckThreadProc) unless one still runs: it ends with
    // WM_USER+107 or WM_USER+108. FALSE when no thread could be made.
    BOOL StartUpdateThread();

    // Shows the wizard's home page again (the layout changed). The wizard's pages come with the
    // main window's own work; until then the window has no page to change.
    virtual void ShowHomePage();

    // Offers the newer program the update description names.
    virtual void OfferProgramUpdate(LPCSTR pszDownloadUrl, LPCSTR pszMoreInfoUrl, LPCSTR pszFileName);
    // Installs newer program definitions when nVersion is newer than the installed ones; TRUE
    // when it downloaded and installed them.
    virtual BOOL UpdateProgramDefinitions(int nVersion, LPCSTR pszInfoUrl, LPCSTR pszFileUrl, int nReserved);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    // The update description could not be fetched: a manual check says so.
    afx_msg LRESULT OnUpdateNotFetched(WPARAM wParam, LPARAM lParam);
    // The update description lies in the cache folder: it is read, and a newer program or newer
    // program definitions are offered. A manual check says what came of it.
    afx_msg LRESULT OnUpdateDownloaded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    WORD m_wCheckProgramUpdates;   // 1: an update description's newer program is offered
    CWinThread* m_pUpdateThread;   // the update check; not self-deleting
    // The window that shows a manual check under way (modeless, owned); NULL for a scheduled one.
    CDialog* m_pUpdateNote;

private:
    // Waits for the update check's thread, which has posted its last message, and deletes it.
    void EndUpdateThread();
    // Ends and deletes the note of a manual check; TRUE when there was one.
    BOOL CloseUpdateNote();

    HICON m_hIcon;   // shared: loaded with LoadIcon, never destroyed
    CString m_strBackupToOpen;
};
