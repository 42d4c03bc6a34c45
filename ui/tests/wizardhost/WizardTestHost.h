// CWizardTestHost: a top-level window laid out as the main dialog: the main container built from
// the main dialog's page table over its client area (placeholders standing for the pages not built
// yet), a strip below the pages standing for the summary window, the summary window's part that
// pages call (its refreshes are counted) and the job run host's (the runs' ends are kept). It is
// the application's main window while it lives, so pages find it as they find the main dialog.
// Tests drive it as a person does: real clicks (ClickAt) on the bar's buttons and on the pages'
// controls, keys, and the questions answered through PromptScript. Test thread only.
#pragma once

#include "classlib/GPropertiesPages.h"
#include "engine/SummaryWindow.h"
#include "mfc/WinApp.h"
#include "ui/tests/wizardhost/BarClicks.h"
#include "ui/wizard/JobRunHost.h"

#include <functional>
#include <memory>

class CWizardTestHost : public CWnd, public CSummaryWindow, public CJobRunHost
{
public:
    static const int kWidth = 680;
    static const int kHeight = 520;

    CWizardTestHost();
    ~CWizardTestHost() override;
    CWizardTestHost(const CWizardTestHost&) = delete;
    CWizardTestHost& operator=(const CWizardTestHost&) = delete;

    // The window, shown, with page 0 current; FALSE when it or its container cannot be made.
    BOOL Create(int cxClient = kWidth, int cyClient = kHeight);

    CGPropertiesPages& Pages() { return m_pages; }
    // The template of the current page.
    UINT Current() const { return m_pages.GetCurrentPageDlg(); }
    HWND PageWnd(UINT nTemplate) const { return m_pages.GetPageDlgHandle(nTemplate); }
    // The page of the template as its class; NULL when it is another (a placeholder).
    template <class T>
    T* Page(UINT nTemplate) const
    {
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(PageWnd(nTemplate)));
    }

    // Selects the page as a page does (WM_USER+4), then handles what that left waiting.
    void ShowPage(UINT nTemplate);
    // A click on the bar's Next or Back button; FALSE when the button is hidden or disabled.
    BOOL ClickNext();
    BOOL ClickBack();
    // Next (or, with nTemplate, that page shown) into the backup progress page, whose size check is
    // the proof that the road got there: it is cancelled, so no backup runs and the road goes back
    // to the data selection. Questions the check asks meanwhile get their unattended answers. FALSE
    // when the progress page did not ask it.
    BOOL EnterProgressPage(UINT nTemplate = 0);

    // The summary window's part.
    int GetSizingState() const override { return 0; }
    void RefreshSummary() override;
    int GetRefreshCount() const { return m_nRefreshes; }

    // The job run host's part: the runs are counted, the last end kept.
    void JobRunStarted() override;
    void JobRunEnded(int nExitCode, LPCSTR pszFailure) override;
    BOOL IsJobRunning() const override { return m_bJobRunning; }
    int GetRunsEnded() const { return m_nRunsEnded; }
    int GetLastExitCode() const { return m_nLastExitCode; }
    const CString& GetLastFailure() const { return m_strLastFailure; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CWinApp> m_pApp;   // when the test program has none
    CGPropertiesPages m_pages;
    CWnd m_strip;                      // where the summary window goes
    int m_nRefreshes;
    BOOL m_bJobRunning = FALSE;
    int m_nRunsEnded = 0;
    int m_nLastExitCode = 0;
    CString m_strLastFailure;
    BarClicks m_barClicks;
};

// The address of the help pane the action opens (a click on a help button), the tip dismissed
// with Escape at once; empty when no tip appeared.
CString HelpTipAddress(const std::function<void()>& open);
