// CWinSettingsItem: the restore page's rows and the restore list.
#include "items/WinSettingsItem.h"

#include "engine/ItemErrors.h"
#include "engine/ItemJobHost.h"
#include "engine/PathChecks.h"
#include "foundation/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/RunLog.h"
#include "items/CheckListRows.h"
#include "items/ItemFiles.h"
#include "items/WinSettingsGroups.h"

#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace {

// The default image of the settings rows in the page's image list.
const int kDefaultRowImage = 44;

}  // namespace

// Keeps the list control before the rows are made, because AddPageRow works on the member, and
// BuildRestoreList later reads the check marks from it.
int CWinSettingsItem::FillPage(CCheckListRows* pList)
{
    m_pList = pList;
    return FillRestoreRows(*this, pList, [this, pList] {
        // A group gets its row from its first file, whichever: a group whose .reg file failed
        // still brings back its cursors, sounds or phone books.
        std::vector<int> rows;
        // rows holds the group codes already shown. Files with the codes 60, 68 and 68 all lead to
        // group 60 and make one row, and a file whose code belongs to no group makes none.
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            const WinSettingsGroup* pGroup =
                FindWinSettingsGroup((int)static_cast<CAddInfo*>(m_backupList.GetAt(i))->m_nEntryKind);
            if (pGroup == nullptr || std::find(rows.begin(), rows.end(), pGroup->nCode) != rows.end())
                continue;
            rows.push_back(pGroup->nCode);
            CString strCaption;
            strCaption.LoadString(pGroup->nCaptionId);
            int nRow = AddPageRow(strCaption, -1);
            // The group code in the item data is the link back: BuildRestoreList reads it from a
            // checked row to find the files. AddPageRow gives -1 when there is no list.
            if (nRow >= 0)
                pList->SetItemData(nRow, (DWORD_PTR)pGroup->nCode);
        }
    });
}

int CWinSettingsItem::AddPageRow(LPCSTR pszCaption, int nImage)
{
    if (m_pList == nullptr)
        return -1;
    return m_pList->InsertItem(pszCaption, nImage == -1 ? kDefaultRowImage : nImage, 2);
}

// Cursors, sounds and phone books go back to the kind of folder they were collected from, worked
// out for this machine. The picture may have come from anywhere and goes into the Windows folder.
CString CWinSettingsItem::GetRestoreFolder(int nCode)
{
    switch (nCode) {
    case wsCodeWallpaperPicture:
        return GetSpecialFolder(CSIDL_WINDOWS);
    case wsCodeCursorFile:
        return GetSpecialFolder(CSIDL_WINDOWS) + "\\Cursors";
    case wsCodeSoundFile:
        return GetSpecialFolder(CSIDL_WINDOWS) + "\\Media";
    case wsCodeCommonPhoneBook:
    case wsCodeUserPhoneBook:
        return GetPhoneBookFolder(nCode);
    default:
        return CString();
    }
}

// Builds the list anew from the check marks, so it can be called again after they change. Each
// checked row goes through the whole backup list and picks the files whose code leads to its
// group. If FillPage never ran, the list stays empty and the result is still itemOk.
int CWinSettingsItem::BuildRestoreList()
{
    m_restoreList.RemoveAll();
    if (m_pList == nullptr)
        return itemOk;
    for (int nRow = 0; nRow < m_pList->GetItemCount(); ++nRow) {
        if (!CCheckListRows::IsChecked(m_pList->GetCheckState(nRow)))
            continue;
        int nGroupCode = (int)m_pList->GetItemData(nRow);
        // Set back for each row. After the first picture has been taken, further picture records
        // of the group are passed over.
        BOOL bPictureTaken = FALSE;
        for (INT_PTR i = 0; i < m_backupList.GetSize(); ++i) {
            const CAddInfo& record = *static_cast<CAddInfo*>(m_backupList.GetAt(i));
            int nCode = (int)record.m_nEntryKind;
            const WinSettingsGroup* pGroup = FindWinSettingsGroup(nCode);
            if (pGroup == nullptr || pGroup->nCode != nGroupCode)
                continue;
            // The code of the group itself marks its .reg file. It goes into a temporary folder of
            // its own, and if that cannot be made, the file is logged and left out while the
            // others go on.
            if (nCode == pGroup->nCode) {
                CString strFolder = CreateUniqueTempFolder(GetItemJobHost().GetBackupTempDir());
                if (strFolder.IsEmpty())
                    LogPrintf("Failed to create a temporary folder for %s", (LPCSTR)record.m_strEntryName);
                else
                    AddRestoreRecord(*this, record, strFolder);
                continue;
            }
            if (nCode == wsCodeWallpaperPicture && bPictureTaken)
                continue;
            CString strFolder = GetRestoreFolder(nCode);
            // An unknown folder costs just this file. Going on with an empty name would aim the
            // target at the root of the current drive.
            if (strFolder.IsEmpty()) {
                LogPrintf("No folder for the restored file %s", (LPCSTR)record.m_strEntryName);
                continue;
            }
            // The folder may not exist yet on the machine that restores.
            CreateFolderPath(strFolder);
            CString strTarget = strFolder + "\\" + GetFileNamePart(record.m_strPath);
            if (nCode == wsCodeWallpaperPicture) {
                // The picture never replaces another file of the Windows folder.
                strTarget = UniqueFileName(strTarget);
                bPictureTaken = TRUE;
            }
            AddRestoreRecord(*this, record, strFolder, strTarget);
        }
    }
    return itemOk;
}
