// CDlg293: the split size of the current job, typed or chosen as a number with its unit ("650
// MB"). OK refuses a size below 1000000 bytes or above 2 GB (2147483648 bytes) with a message and
// stays open; otherwise the text and the byte count (at most 2,000,000,000, as the job keeps it)
// become the job's split size.
#pragma once

#include "ui/dialogs/SmallDialog.h"

class CDlg293 : public CSmallDialog
{
public:
    explicit CDlg293(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strSize;

    static const ULONGLONG kSmallest = 1000000;
    static const ULONGLONG kLargest = 0x80000000;
    static const ULONGLONG kLargestKept = 2000000000;
    // The byte count the job keeps for a split size text; FALSE when the text is no size within
    // the range (read whole: a size past 4 GB must not pass as its low 32 bits, "5 GB" as 1 GB).
    static BOOL SplitSizeOf(LPCSTR pszText, DWORD& nBytes);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
