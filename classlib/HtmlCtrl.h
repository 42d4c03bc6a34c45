// CHtmlCtrl: an HTML view as a child control of a dialog or page, showing HTML pages stored as
// resources of a module. Links whose address begins with "GEVENT:" (in any case) are not
// followed: they become commands for the parent window.
//
// Posted to the parent:
//   WM_HTMLCTRL_GEVENT   (0, global memory handle)  the link's address, NUL-terminated; the
//                                                   receiver frees the block
//   WM_HTMLCTRL_COMPLETE (0, 0)                     a page has finished loading
#pragma once

#include "platform/HtmlView.h"

const UINT WM_HTMLCTRL_GEVENT = WM_USER + 0x79;
const UINT WM_HTMLCTRL_COMPLETE = WM_USER + 0x7A;

class CHtmlCtrl : public CHtmlView
{
public:
    CHtmlCtrl();

    // Takes the place (rectangle and id) of the static control nID on pParent, which is destroyed.
    // FALSE when there is no such control.
    BOOL CreateFromStatic(UINT nID, CWnd* pParent);
    // Creates the control in rect; nStyle adds window styles to a visible child.
    BOOL CreateHtmlWnd(const RECT& rect, CWnd* pParent, UINT nID, UINT nStyle);

    // Shows the HTML resource of the module (by path; empty: the module the program's resources
    // come from): "res://<module>/<resource name>". Nothing happens when the module path is unknown.
    void NavigateRes(CString strResourceName, CString strModule);

    // Right clicks, and selecting, copying or zooming with the mouse and Ctrl, are swallowed
    // unless the mouse (where the message says it was) is over a text input element.
    void SetCancelRButton(BOOL bCancel) { m_bCancelRButton = bCancel; }
    void SetCancelMouseSelect(BOOL bCancel) { m_bCancelMouseSelect = bCancel; }
    // Whether the element under the point (screen coordinates) is a text input element.
    BOOL IsEditElementAt(POINT ptScreen) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The object stays when its window goes: it is a member of its parent.
    void PostNcDestroy() override {}
    void OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCSTR lpszURL) override;
    virtual void OnAppCmd(const char* lpszCommand);

private:
    int m_bCancelMouseSelect;
    int m_bCancelRButton;
};
