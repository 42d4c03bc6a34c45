// A click on a link of the identity wizard's page, once the page that holds it is shown.
#pragma once

#include "mfc/testkit/TestWait.h"
#include "ui/dialogs/OEWizardDlg.h"

#include <gtest/gtest.h>

inline void ClickWizardLink(COEWizardDlg& dlg, const char* pszHref)
{
    RECT rc;
    ASSERT_TRUE(PollUntil([&] { return dlg.GetPage().GetLinkRect(pszHref, rc) != FALSE; })) << pszHref;
    LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageA(dlg.GetPage().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessageA(dlg.GetPage().m_hWnd, WM_LBUTTONUP, 0, lPoint);
}
