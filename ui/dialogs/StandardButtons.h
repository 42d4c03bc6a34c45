// CStandardButtons: the push buttons of a dialog or page turned into image buttons with the
// standard look, by control id or all at once. The buttons live as long as this object; a dialog
// keeps it as a member and attaches its buttons in OnInitDialog. User-interface thread.
#pragma once

#include "classlib/ImageButton.h"

#include <initializer_list>
#include <map>
#include <memory>

class CStandardButtons
{
public:
    // Each control of the dialog with one of the ids; FALSE when one of them is missing.
    BOOL Attach(CWnd* pDialog, std::initializer_list<UINT> ids);
    // Every push button of the dialog that no other object has subclassed.
    void AttachAll(CWnd* pDialog);
    // The button of that id; NULL when it was not attached.
    CImageButton* Get(UINT nID) const;
    // The attached button nID also shows image nImage of the shared item images.
    void ShowItemImage(UINT nID, int nImage);
    // Any image button shows image nImage of the shared item images, on a copy of the list: a
    // button frees the list it is given, and the trees and lists still need theirs.
    static void ShowItemImage(CImageButton& button, int nImage);

private:
    BOOL AttachWindow(HWND hButton);

    std::map<UINT, std::unique_ptr<CImageButton>> m_buttons;
};
