// CPrefPage_Sounds: the Sounds preference page: the sound file of five events and whether each
// plays, and whether sounds play at all. A file chosen with the browse button and the play box of
// an event reach the preferences at once; only the main switch waits for OK. The file name is
// shown, never typed. User-interface thread.
#pragma once

#include "ui/dialogs/PrefPage.h"

class CPrefPage_Sounds : public CPrefPage
{
public:
    static const int kEvents = 5;

    explicit CPrefPage_Sounds(CWnd* pParent = nullptr);

    void Apply() override;

    int m_nEnable;
    CString m_strFile;   // of the selected event
    int m_nPlays;        // of the selected event

    // The preference values of the event on row nRow of the list.
    static CString& EventFile(int nRow);
    static int& EventPlays(int nRow);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnEventSelected();
    afx_msg void OnBrowse();
    afx_msg void OnPlay();
    afx_msg void OnPlaysClicked();
    afx_msg void OnEnableClicked();
    DECLARE_MESSAGE_MAP()

private:
    int SelectedRow() const;
    void EnableControls();
};
