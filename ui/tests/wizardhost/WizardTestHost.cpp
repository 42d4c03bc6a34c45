/*
 * Builds a window around the real page container and drives it for tests. Create sets the host as
 * the application's main window, makes the pages and then the strip, and shows the first page;
 * after that the wizard is moved by message or by mouse click. The pages call back through the
 * summary and job run overrides, which record the calls for tests to read.
 */
#include "ui/tests/wizardhost/WizardTestHost.h"

#include "mfc/Rect.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/wizard/WizardPageTable.h"

BEGIN_MESSAGE_MAP(CWizardTestHost, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CWizardTestHost::CWizardTestHost() : m_nRefreshes(0)
{
    if (AfxGetApp() == nullptr)
        m_pApp = std::make_unique<CWinApp>("Zelvo wizard tests");
}

CWizardTestHost::~CWizardTestHost()
{
    // Cleared before the window goes, so that the application is not left pointing at a dead host.
    // An application made by the constructor still exists here, as members are destroyed after
    // this body.
    if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == this)
        AfxGetApp()->m_pMainWnd = nullptr;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CWizardTestHost::Create(int cxClient, int cyClient)
{
    CRect rect(0, 0, cxClient, cyClient);
    const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
    ::AdjustWindowRectEx(rect, dwStyle, FALSE, 0);
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "Zelvo Backup", dwStyle, 40,
                  30, rect.Width(), rect.Height(), nullptr, nullptr))
        return FALSE;
    AfxGetApp()->m_pMainWnd = this;
    CRect client;
    GetClientRect(client);
    if (!CreateWizardPages(m_pages, this, client))
        return FALSE;
    // Made after the container, so that it lies above it.
    if (!m_strip.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "", WS_CHILD,
                        CRect(0, 0, 0, 0), this, 0))
        return FALSE;
    ShowFirstWizardPage(m_pages, &m_strip);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    PumpPending();
    return TRUE;
}

void CWizardTestHost::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE also comes while the host itself is being created, before there is a container to
    // move.
    if (m_pages.GetSafeHwnd() != nullptr)
        m_pages.MoveWindow(0, 0, cx, cy);
}

void CWizardTestHost::ShowPage(UINT nTemplate)
{
    m_pages.SendMessage(WM_GPAGES_SHOWTEMPLATE, 0, (LPARAM)nTemplate);
    PumpPending();
}

BOOL CWizardTestHost::ClickNext()
{
    return m_barClicks.Click(m_pages, IDC_PAGES_NEXT);
}

BOOL CWizardTestHost::ClickBack()
{
    return m_barClicks.Click(m_pages, IDC_PAGES_PREVIOUS);
}

BOOL CWizardTestHost::EnterProgressPage(UINT nTemplate)
{
    UINT nShown = 0;
    // What the check says of the pages' test selections (nothing gathered, an item failing) is
    // answered without a window: only the check itself is driven.
    UnattendedPrompts prompts;
    // Set up before the page changes, as the dialog can open while that change is still being
    // handled. The page is noted before Cancel, which sends the wizard elsewhere.
    CModalDriver driver(
        [this, &nShown](HWND hDlg) {
            nShown = Current();
            ClickButton(hDlg, IDCANCEL);
        },
        20000);
    // ShowPage reports nothing, so this stays TRUE with a template; a wrong page is still caught
    // by the nShown test below.
    BOOL bMoved = TRUE;
    if (nTemplate != 0)
        ShowPage(nTemplate);
    else
        bMoved = ClickNext();
    // Finished either way: a dialog left open would hang the test.
    BOOL bAsked = driver.Finish();
    PumpPending();
    return bMoved && bAsked && nShown == IDD_PAGE_BACKUP_PROGRESS;
}

void CWizardTestHost::RefreshSummary()
{
    ++m_nRefreshes;
    if (m_strip.GetSafeHwnd() != nullptr)
        m_strip.Invalidate();
}

void CWizardTestHost::JobRunStarted()
{
    m_bJobRunning = TRUE;
}

void CWizardTestHost::JobRunEnded(int nExitCode, LPCSTR pszFailure)
{
    m_bJobRunning = FALSE;
    ++m_nRunsEnded;
    m_nLastExitCode = nExitCode;
    m_strLastFailure = pszFailure != nullptr ? pszFailure : "";
}

CString HelpTipAddress(const std::function<void()>& open)
{
    CString strAddress;
    CModalDriver driver([&](HWND hTip) {
        // Starts empty, so a tip that hands over no text gives an empty address.
        char szAddress[MAX_PATH * 2] = "";
        ::SendMessageA(hTip, WM_GETTEXT, sizeof(szAddress), (LPARAM)szAddress);
        strAddress = szAddress;
        ::PostMessageA(hTip, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    open();
    return driver.Finish() ? strAddress : CString();
}
