/*
 * Lists the users in the item's index order, so that the position chosen in the dialog serves
 * directly as the user index.
 */
#include "ui/itempages/MsnUserChoice.h"

#include "items/MsnItem.h"
#include "mfc/PromptLayer.h"
#include "ui/dialogs/Dlg365.h"

bool ChooseMsnUser(CWnd* pOwner, const CMsnItem& item, int& nUser)
{
    CDlg365 dialog(pOwner);
    for (int i = 0; i < item.GetUserCount(); ++i)
        dialog.m_userNames.Add(item.GetUserName(i));
    int nResult = CPromptLayer::Ask("MsnUser", "Choose the MSN user", IDCANCEL, [&]() { return (int)dialog.DoModal(); });
    // With three users only 0 to 2 pass; otherwise nUser is left untouched.
    if (nResult != IDOK || dialog.m_nChosen < 0 || dialog.m_nChosen >= item.GetUserCount())
        return false;
    nUser = dialog.m_nChosen;
    return true;
}
