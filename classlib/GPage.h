// CGPage: a wizard page that is a plain window filled by an HTML control. The commands of its
// page's "GEVENT:" links arrive split into words: "GEVENT:A:B:C" calls OnCommand("A", "B", "C")
// (missing words are empty; words after the third are dropped).
//
// A page host holds it as a window page: create it as a hidden child of the host, then hand it to
// CGPropertiesPages::InsertWndPage with a tag, which the host finds it by. The host activates and
// leaves it through OnSetActive and OnKillActive, as it does a dialog page, and deletes it with
// itself. Used on the thread that created it.
#pragma once

#include "classlib/GPageWnd.h"
#include "classlib/HtmlCtrl.h"

class CGPage : public CGPageWnd
{
public:
    CGPage() = default;

    // A child window of pParent (hidden unless dwStyle has WS_VISIBLE) with its HTML control.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    CHtmlCtrl& GetHtmlCtrl() { return m_htmlCtrl; }

    using CGPageWnd::OnCommand;
    virtual void OnCommand(CString strWord1, CString strWord2, CString strWord3);
    virtual void OnDocumentComplete();

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHtmlComplete(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CHtmlCtrl m_htmlCtrl;
};
