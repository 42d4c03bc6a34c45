// CXHelpTip: a help tip: a small pane without a caption, opened at the button it explains,
// showing one HTML page of a resource library (the help panes of Helvar) in our HTML view. It runs
// modally until the user is done with it: Escape or Enter, a click anywhere outside it, or another
// window taking the activation. The pane is a dialog window, so that tests drive it as any other.
// Used on the thread of its owner.
#pragma once

#include "mfc/Dialog.h"
#include "platform/HtmlView.h"

class CXHelpTip : public CDialog
{
public:
    CXHelpTip();
    ~CXHelpTip() override;
    CXHelpTip(const CXHelpTip&) = delete;
    CXHelpTip& operator=(const CXHelpTip&) = delete;

    // The hidden pane, nWidth x nHeight pixels, its top-left corner at (x, y) of the screen, the
    // corner of the button it was opened from (cxButton x cyButton). With bKeepOnScreen it is moved
    // inside the work area: to the button's left or above it where it would pass the right or
    // bottom edge. FALSE when the window cannot be made.
    BOOL Create(CWnd* pParent, int x, int y, int nWidth, int nHeight, int cxButton, int cyButton,
                BOOL bKeepOnScreen);
    // Shows the page of the library (a full path): "res://<library>/<page>".
    void SetHtmlPage(LPCSTR pszLibraryPath, LPCSTR pszPageName);
    // Shows the pane and handles messages until it is dismissed; the window is gone afterwards.
    // IDCANCEL when the pane was never made.
    int StartModelLoob();

    // The address shown (also the pane's window text).
    CString GetPageAddress() const { return m_strAddress; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    // Whether the message is a button press on a window that is not the pane or inside it.
    BOOL IsClickOutside(const MSG& msg) const;
    void Dismiss();

    CHtmlView m_view;
    CString m_strAddress;
    BOOL m_bRunning;
};
