// The Exclusions page's list as a person reads it: every path of this machine whole in its column,
// and the descriptions beside the paths taking the rest of the list's width.
#include "controls/CheckListCtrl.h"
#include "engine/CurrentJob.h"
#include "mfc/Rect.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/WindowDriver.h"
#include "ui/dialogs/PrefPage_Exclusions.h"
#include "ui/dialogs/PreferencesDlg.h"
#include "ui/tests/prefs/PrefsTestSupport.h"

#include <string>

using namespace PrefsTest;

namespace {

using ExclusionsPageTest = PrefsFixture;

// The width the list gives a text in its own font.
int TextWidth(HWND hList, const CString& strText)
{
    return (int)::SendMessageA(hList, LVM_GETSTRINGWIDTHA, 0, (LPARAM)(LPCSTR)strText);
}

TEST_F(ExclusionsPageTest, EveryPathShowsWholeAndTheDescriptionsTakeTheRestOfTheWidth)
{
    GetCurrentJob().BuildBuiltInExclusions();
    EXPECT_EQ(IDCANCEL, RunPreferences(CPreferencesDlg::pageExclusions, {[&](HWND hDlg) {
                  CPreferencesDlg* pDialog = static_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hDlg));
                  CCheckListCtrl* pList =
                      static_cast<CPrefPage_Exclusions*>(pDialog->GetPage(CPreferencesDlg::pageExclusions))->GetList();
                  ASSERT_NE(nullptr, pList);
                  HWND hList = pList->m_hWnd;
                  ASSERT_LT(0, pList->GetItemCount());
                  const int nPathColumn = ListView_GetColumnWidth(hList, 0);
                  const int nDescriptionColumn = ListView_GetColumnWidth(hList, 1);
                  for (int nRow = 0; nRow < pList->GetItemCount(); nRow++) {
                      // The list draws a path 2 pixels after the row's image, in the rest of the
                      // row's label: a wider text ends in "...".
                      CRect rcLabel;
                      ASSERT_TRUE(pList->GetItemRect(nRow, rcLabel, LVIR_LABEL));
                      const CString strPath = pList->GetItemText(nRow, 0);
                      EXPECT_GE(rcLabel.Width() - 2, TextWidth(hList, strPath)) << (LPCSTR)strPath;
                      // A description between the 2 pixels kept on each side of its column.
                      const CString strDescription = pList->GetItemText(nRow, 1);
                      EXPECT_GE(nDescriptionColumn - 4, TextWidth(hList, strDescription)) << (LPCSTR)strDescription;
                  }
                  // No empty column after the descriptions.
                  CRect rcClient;
                  ::GetClientRect(hList, rcClient);
                  EXPECT_GE(nPathColumn + nDescriptionColumn, rcClient.Width());
                  SaveScreenshot(hDlg, "preferences_exclusions");
                  // The descriptions, scrolled to as a person does when the paths are long.
                  ListView_Scroll(hList, nPathColumn, 0);
                  SaveScreenshot(hDlg, "preferences_exclusions_descriptions");
                  ClickButton(hDlg, IDCANCEL);
              }}));
}

}  // namespace
