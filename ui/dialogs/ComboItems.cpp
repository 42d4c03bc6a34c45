/*
 * Splits one resource string at its line feeds and sends each piece to a combo box as an item.
 */
#include "ui/dialogs/ComboItems.h"

#include "mfc/String.h"

int FillComboFromString(HWND hCombo, UINT nStringID)
{
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    CString strItems;
    strItems.LoadString(nStringID);
    int nStart = 0;
    while (nStart < strItems.GetLength()) {
        int nEnd = strItems.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strItems.GetLength();
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)strItems.Mid(nStart, nEnd - nStart));
        // "A\nB\n" gives two items: a final line feed adds no empty one.
        nStart = nEnd + 1;
    }
    return (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
}
