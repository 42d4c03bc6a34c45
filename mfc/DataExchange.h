// CDataExchange and the DDX_/DDV_ functions: moving values between a dialog's members and its
// controls (UpdateData). A value the user typed that cannot be taken is reported through
// AfxMessageBox, the control gets the focus and Fail ends the exchange (UpdateData returns FALSE).
#pragma once

#include "mfc/String.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC, noted for Fail; an edit control gets its text selected on failure.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Gives the last prepared control the focus and ends the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers: a signed or unsigned decimal integer, blanks around it allowed.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
// Check box state: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (the following buttons up to the next WS_GROUP);
// value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Selected item index of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Text of a combo box: the selected item's, or the edit field's; loading selects the first item
// that starts with the text, else puts it in the edit field.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Makes rControl own the control (subclassing it) the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
