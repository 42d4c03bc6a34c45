/*
 * Moves dialog values between controls and variables, in the direction m_bSaveAndValidate gives.
 * Preparing a control records it in the exchange object, and Fail later focuses the one recorded
 * last, so a DDV_ check must directly follow the DDX_ call for its control. Numeric text shares
 * one parser and one range check. Failure leaves by exception, so exchanges later in the sequence
 * do not run.
 */
#include "mfc/DataExchange.h"

#include "mfc/Exception.h"
#include "mfc/UserException.h"
#include "mfc/Wnd.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>

namespace {

const char kParseInt[] = "Please enter an integer.";
const char kParseUInt[] = "Please enter a positive integer.";

// Sets the text only when it differs, so that the control neither flickers nor notifies in vain.
void SetControlText(HWND hWnd, LPCSTR lpszText)
{
    if (AfxGetWindowText(hWnd) != lpszText)
        ::SetWindowTextA(hWnd, lpszText);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Parses a whole decimal number with optional blanks around it; unsigned refuses a sign of minus.
bool ParseNumber(LPCSTR psz, bool bSigned, long long& value)
{
    while (IsBlank(*psz))
        ++psz;
    // For unsigned numbers even "-0" is refused; a leading plus is left to strtoll, which accepts
    // it.
    if (*psz == '\0' || (!bSigned && *psz == '-'))
        return false;
    char* end = nullptr;
    // strtoll does not reset errno on success, so an old ERANGE would otherwise make a good number
    // fail.
    errno = 0;
    value = strtoll(psz, &end, 10);
    if (end == psz || errno == ERANGE)
        return false;
    // Only blanks may follow the digits: "42 " gives 42, but "4 2" stops at the 2 and is refused.
    while (IsBlank(*end))
        ++end;
    return *end == '\0';
}

void FailParse(CDataExchange* pDX, LPCSTR lpszMessage)
{
    AfxMessageBox(lpszMessage, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Parsing into a long long lets the int and the 32-bit unsigned limits be compared without
// wrapping: 4294967296 typed for a UINT exceeds 4294967295 and is refused instead of becoming 0.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long minVal, long long maxVal)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseNumber(AfxGetWindowText(hWnd), bSigned, parsed) || parsed < minVal || parsed > maxVal)
            FailParse(pDX, bSigned ? kParseInt : kParseUInt);
        // Reached only with an accepted number, since FailParse throws; after a failure the
        // variable keeps its old value.
        value = (T)parsed;
    } else {
        CString text;
        if (bSigned)
            text.Format("%d", (int)value);
        else
            text.Format("%u", (unsigned)value);
        SetControlText(hWnd, text);
    }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    ASSERT(hWnd != nullptr);
    m_hWndLastControl = hWnd;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    // When loading, the focus stays where it is and only the exception is thrown. EM_SETSEL from 0
    // to -1 selects the whole text, ready to be typed over.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = AfxGetWindowText(hWnd);
    else
        SetControlText(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeNumber(pDX, nIDC, value, true, INT_MIN, INT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeNumber(pDX, nIDC, value, false, 0, UINT_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    ExchangeNumber(pDX, nIDC, value, false, 0, 0xFFFFFFFFLL);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(hWnd, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // Starts from none, because the loop writes value only when it meets a checked button.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int nIndex = 0;
    do {
        if (::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = nIndex;
            } else {
                ::SendMessageA(hWnd, BM_SETCHECK, nIndex == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            // Counts radio buttons only, so other controls inside the group do not shift the
            // index: a radio button, a static text and a checked radio button give 1.
            ++nIndex;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd != nullptr && !(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // The low two style bits hold the kind of combo box; CBS_DROPDOWNLIST is the one without an
    // edit field.
    bool bHasEdit = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        int nSel = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
        // An edit field can hold text that matches no item, so there the window text counts, not
        // the selection.
        if (bHasEdit || nSel == CB_ERR) {
            value = AfxGetWindowText(hWnd);
            return;
        }
        int nLength = (int)::SendMessageA(hWnd, CB_GETLBTEXTLEN, (WPARAM)nSel, 0);
        LPSTR buffer = value.GetBuffer(nLength < 0 ? 0 : nLength);
        ::SendMessageA(hWnd, CB_GETLBTEXT, (WPARAM)nSel, (LPARAM)buffer);
        value.ReleaseBuffer();
    } else if (::SendMessageA(hWnd, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR && bHasEdit) {
        SetControlText(hWnd, value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control that is already attached is left alone, so the exchange can run repeatedly on one
    // dialog.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (hWnd == nullptr || !rControl.SubclassWindow(hWnd))
        AfxThrowUserException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both limits are included: with 1 to 10, 10 passes, while 11 shows the message and fails the
    // control prepared last. Loading is not checked.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format("Please enter an integer between %d and %d.", minVal, maxVal);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}
