// CVaultraDlg: the main window of the main program, a modal dialog whose end ends the program. It
// holds the page container with the wizard's pages (the page table), the summary strip below
// them, the main menu with its shortcut keys, the update check, and the run of a job that the
// command line or the home page's job menu asks for. Pages reach it as the application's main
// window: as the summary window (CSummaryWindow) and as the host of their job runs (CJobRunHost).
// Runs on the user-interface thread; the update check's thread and the items' size workers reach
// it only by posted messages and RefreshSummary.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "controls/TQMenu.h"
#include "engine/SummaryWindow.h"
#include "mfc/Dialog.h"
#include "mfc/WinThread.h"
#include "ui/dialogs/CountdownDlg.h"
#include "ui/wizard/GPage_SummaryWnd.h"
#include "ui/wizard/JobRunHost.h"

#include <vector>

// The main dialog's own messages (wParam unused).
#define WM_MAIN_DEFINITIONS_CHECK (WM_USER + 0x6A)   // throttled check for newer program definitions
#define WM_MAIN_CHECK_UPDATE (WM_USER + 0x6D)        // check for an update now, with the note shown
#define WM_MAIN_COLLAPSE_SUMMARY (WM_USER + 0x6F)
#define WM_MAIN_EXPAND_SUMMARY (WM_USER + 0x70)
#define WM_MAIN_SHOW_SUMMARY (WM_USER + 0x71)        // lParam 0 hides the strip, else shows it
#define WM_MAIN_HELP_LINK (WM_USER + 0x79)           // lParam: a global memory block with the link
// Posted to itself at start-up: the job the command line names runs once the window shows.
#define WM_MAIN_START_RUN (WM_APP + 0x36)
// Posted to itself at start-up: the backup the command line names is opened once the window shows.
#define WM_MAIN_OPEN_BACKUP (WM_APP + 0x37)

// The My Files item's size scan, held while the summary is collapsed or a page resets the
// selection, and started again.
void StopMyFilesSizeScan();
void ResumeMyFilesSizeScan();

class CVaultraDlg : public CDialog, public CSummaryWindow, public CJobRunHost
{
public:
    explicit CVaultraDlg(CWnd* pParent = nullptr);
    ~CVaultraDlg() override;

    // The backup the program was started with (this instance's start argument); empty when none.
    const CString& GetBackupToOpen() const { return m_strBackupToOpen; }

    // Starts the update check (UpdateCheckThreadProc) unless one still runs: it ends with
    // WM_USER+107 or WM_USER+108. FALSE when no thread could be made.
    BOOL StartUpdateThread();

    // Selects the home page (the layout changed).
    virtual void ShowHomePage();
    // Runs the saved job without countdown, as a person would walk the road with it; TRUE when
    // the job was loaded. Its questions are asked as usual.
    BOOL RunJob(LPCSTR pszJobName);

    // Offers the newer program the update description names.
    virtual void OfferProgramUpdate(LPCSTR pszDownloadUrl, LPCSTR pszMoreInfoUrl, LPCSTR pszFileName);
    // Installs newer program definitions when nVersion is newer than the installed ones; TRUE
    // when it downloaded and installed them.
    virtual BOOL UpdateProgramDefinitions(int nVersion, LPCSTR pszInfoUrl, LPCSTR pszFileUrl, int nReserved);

    // The summary window's part: 1 while the strip is collapsed (no size worker starts then).
    int GetSizingState() const override;
    void RefreshSummary() override;

    // The job run host's part.
    void JobRunStarted() override;
    void JobRunEnded(int nExitCode, LPCSTR pszFailure) override;
    BOOL IsJobRunning() const override { return m_bJobRunning; }

    CGPropertiesPages& GetPages() { return m_pages; }
    CGPage_SummaryWnd& GetSummaryWnd() { return m_summary; }
    // The process's exit code as the runs left it: 0, or the code of a failed command-line run.
    int GetExitCode() const { return m_nExitCode; }

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape never close the main window.
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg LRESULT OnCollapseSummary(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExpandSummary(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowSummary(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpLink(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckUpdateNow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDefinitionsCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartCommandLineRun(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenBackup(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The update description could not be fetched: a manual check says so.
    afx_msg LRESULT OnUpdateNotFetched(WPARAM wParam, LPARAM lParam);
    // The update description lies in the cache folder: it is read, and a newer program or newer
    // program definitions are offered. A manual check says what came of it.
    afx_msg LRESULT OnUpdateDownloaded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The container with every page of the table, and the summary strip as its extra window.
    // FALSE (with the run-log line) when either cannot be made.
    virtual BOOL CreatePages();
    // The road of a job from the project settings page to the progress page, the job loaded
    // first: roadWalked, or roadNotLoaded (nothing starts) or roadKept (a page kept the road),
    // with the reason in strFailure.
    enum { roadWalked, roadNotLoaded, roadKept };
    int WalkJobRoad(LPCSTR pszJobName, CString& strFailure);
    // A run the command line asked for ends here: the reason in the run log, then the program
    // ends with the code unless -noexit keeps it open.
    void EndCommandLineRun(int nExitCode, LPCSTR pszFailure);

    WORD m_wCheckProgramUpdates;   // 1: an update description's newer program is offered
    CWinThread* m_pUpdateThread;   // the update check; not self-deleting
    // Checks the person cancelled while they waited on the network: each is deleted when its
    // last message comes, and that message is not acted on.
    std::vector<CWinThread*> m_cancelledChecks;
    // The window that shows a manual check under way (modeless, owned); NULL for a scheduled one.
    CDialog* m_pUpdateNote;

private:
    // Waits for the update check's thread, which has posted its last message, and deletes it.
    void EndUpdateThread();
    // TRUE when the message comes from a check the person cancelled: its thread is deleted.
    BOOL EndCancelledCheck(WPARAM wThreadId);
    // Downloads the address into the file through the download dialog; TRUE when it arrived whole.
    BOOL Download(LPCSTR pszUrl, LPCSTR pszTarget);
    // Ends and deletes the note of a manual check; TRUE when there was one.
    BOOL CloseUpdateNote();
    // The container's new extra height with the strip's state; the container laid out again.
    void LayoutSummary(int nHeight);
    // Menu 179, owner-drawn, with the images of tool bar 179, as the window's menu.
    void LoadMainMenu();
    void ShowAbout();
    // A command of the menu, the shortcut keys or a page; FALSE when it is none of the window's.
    BOOL RunCommand(UINT nID);
    // Sends the command to the home page.
    void SendToHomePage(UINT nID);
    // Whether the command is refused now (a job runs, or its wizard is not there).
    BOOL IsCommandRefused(UINT nID) const;
    // The restore road for the backup the command line named, started as the menu starts it.
    void StartRestoreRoad();
    // At start-up, as often as the preferences ask.
    void RunAutomaticUpdateCheck();
    void RunCommandLineJob();

    HICON m_hIcon;   // shared: loaded with LoadIcon, never destroyed
    CString m_strBackupToOpen;
    CGPropertiesPages m_pages;
    CGPage_SummaryWnd m_summary;
    TQMenu m_menu;
    SIZE m_minTrackSize;
    BOOL m_bJobRunning;
    BOOL m_bCommandLineRun;   // the run under way was asked for by the command line (-e)
    CDialog* m_pCountdown;    // the countdown before that run, while it shows
    int m_nExitCode;
};
