/*
 * Ticks folders in a folder tree by mouse click, and writes the line-based form that lists what a
 * backup must and must not hold.
 */
#include "ui/tests/wizardroad/RoadSupport.h"

#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"

#include <gtest/gtest.h>

namespace RoadSupport
{

void TickFolder(CShellFolderTree& tree, const std::string& folder)
{
    ASSERT_TRUE(tree.SelectPath(folder.c_str())) << folder;
    PumpPending();
    HTREEITEM hItem = tree.GetSelectedItem();
    // Reads the state anew at each call, so the last check sees what the click did. A ticked
    // folder can be in either of two states.
    auto ticked = [&] {
        int nState = tree.GetItemCheckState(hItem);
        return nState == CShellFolderTree::STATE_CHECKED || nState == CShellFolderTree::STATE_CHECKED_SUB_CHECKED;
    };
    // A folder ticked already is left alone, since another click could untick it.
    if (!ticked()) {
        ASSERT_TRUE(ClickAt(tree.m_hWnd, TreeBoxPoint(tree.m_hWnd, hItem)));
    }
    EXPECT_TRUE(ticked()) << folder;
}

bool WriteRoadForm(const std::string& formPath, const std::string& source, const char* pszPassword,
                   const char* pszProgramFile)
{
    // The password is always the second line: a null one gives "zip" and an empty line.
    std::string form = std::string("zip\n") + (pszPassword != nullptr ? pszPassword : "") + "\n";
    // \xe9 puts a single byte into the form, not a UTF-8 pair.
    for (const char* pszFile : {"Documents\\letter.txt", "Documents\\empty.txt", "Documents\\Caf\xe9 menu 2024.txt",
                                "Documents\\Taxes\\2023 return.txt", "Documents\\Taxes\\receipts.csv",
                                "Photos\\2024\\garden.jpg"})
        form += "file " + source + "\\" + pszFile + "\n";
    for (const char* pszAbsent : {"Photos\\2023\\beach.jpg", "Music\\song.mp3"})
        form += "absent " + source + "\\" + pszAbsent + "\n";
    if (pszProgramFile != nullptr)
        form += std::string("program ") + pszProgramFile + "\n";
    return WriteWholeFile(formPath, form);
}

}  // namespace RoadSupport
