// CPrefPage: the common form of the preference pages: a white page under a caption band showing
// the page's title, its push buttons in the standard look. A page copies its preferences into
// members when it is made and shows them through data exchange. The preferences dialog asks every
// page CheckValues first and only then has every page Apply, so OK stores all pages or none.
// User-interface thread.
#pragma once

#include "classlib/GPageDlg.h"
#include "controls/CaptionPanel2.h"
#include "foundation/Settings.h"
#include "ui/dialogs/StandardButtons.h"

// Sent to the preferences dialog by a page about to refuse its values (wParam: the page's
// template id), so the user sees the page the message is about.
const UINT WM_PREFS_SHOW_PAGE = WM_USER + 120;

class CPrefPage : public CGPageDlg
{
public:
    CPrefPage(UINT nIDTemplate, UINT nTitleID, CWnd* pParent);

    // Reads the controls and tells whether the values may be stored. A refusal has shown its
    // reason, with the page in front and the focus on the value.
    virtual BOOL CheckValues();
    // Stores the members into the preferences, after every page's CheckValues passed.
    virtual void Apply() = 0;

    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // Shows the message of string nMessageID with the page in front, then puts the focus on
    // control nFocusID. FALSE, for the caller to return.
    BOOL Refuse(UINT nMessageID, int nFocusID);
    // A stored choice of a combo or radio group: itself when it is one of the nCount choices,
    // else the preference's default.
    static int ChoiceOrDefault(int nStored, int nCount, int CSettings::*pValue);
    // A stored check as the box shows it: any value but 0 is checked.
    static int CheckOf(int nStored) { return nStored != 0 ? 1 : 0; }

    // The folder picture of the shared item images, on the pages' browse buttons.
    static const int kBrowseImage = 26;

    CCaptionPanel2 m_caption;
    // The page's push buttons, in the standard look.
    CStandardButtons m_buttons;

private:
    UINT m_nIDTemplate;
    UINT m_nTitleID;
};
