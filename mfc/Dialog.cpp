/*
 * Creates dialog windows from templates and runs them modally or modelessly. Both ways hook window
 * creation so that the object is already bound to its handle when WM_INITDIALOG arrives;
 * AfxDlgProc then finds it by that handle and calls OnInitDialog. DoModal adds the message loop
 * and keeps the owner disabled meanwhile, and EndDialog, called by OnOK and OnCancel, ends that
 * loop with the result DoModal returns.
 */
#include "mfc/Dialog.h"

#include "mfc/CommonControls.h"
#include "mfc/Exception.h"
#include "mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr)
{
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

// Only the pointer is stored, so the name must stay valid until the window has been created.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(0), m_pParentWnd(pParentWnd)
{
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    // No exception may leave a dialog procedure.
    try {
        return static_cast<CDialog*>(pWnd)->OnInitDialog();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    ::OutputDebugStringA("OnInitDialog ended by an uncaught exception\n");
    // The dialog stays open even so; TRUE lets the system set the default focus.
    return TRUE;
}

HWND CDialog::CreateFromTemplate(HWND hWndParent)
{
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
    if (hTemplate == nullptr)
        return nullptr;
    AfxInitCommonControls();
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, static_cast<LPCDLGTEMPLATEA>(::LockResource(hTemplate)),
                                             hWndParent, AfxDlgProc, 0);
    // If the object was never bound to a window, no window destruction will run PostNcDestroy
    // later, so it runs here.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help id that is already set is kept; otherwise a numeric template supplies it, so template
    // 100 gives help id 100.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_pParentWnd = pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
    return CreateFromTemplate(m_pParentWnd->GetSafeHwnd()) != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    m_pParentWnd = pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
    AfxInitCommonControls();
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst != nullptr ? hInst : AfxGetResourceHandle(), lpDialogTemplate,
                                             m_pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    // The window to disable is the top-level one, even when the given parent is a child inside it.
    HWND hWndParent = pParent != nullptr ? ::GetAncestor(pParent->m_hWnd, GA_ROOT) : ::GetActiveWindow();
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled, for instance by an outer modal dialog, is not enabled
    // again at the end.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    // Both are set before creation: -1 is the result if that fails, and OnInitDialog may already
    // call EndDialog, in which case the cleared flag skips the loop.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateFromTemplate(hWndParent) != nullptr && (m_nFlags & WF_CONTINUEMODAL)) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The dialog is hidden but still exists while the owner is enabled and activated. Destroying
    // it first, with the owner disabled, would let Windows activate some other program's window.
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // A value that cannot be shown leaves the control as it is; the dialog still opens.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                  (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    // Other messages, and input for windows outside this dialog, go on to normal dispatch. TRUE
    // from IsDialogMessage means the message has been processed and must not be dispatched again.
    if (!bInput || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

// The final 1 marks wParam as a window handle; with 0, as in NextDlgCtrl and PrevDlgCtrl, it gives
// a direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
