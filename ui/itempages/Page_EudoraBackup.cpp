/*
 * Lets the user tick Eudora entries for the backup and keeps their size and number in the summary.
 * Activation goes through the base class's FillTreeOnce and counts only when that succeeds. The
 * tick handlers change the tree first and then call UpdateSummary, which walks the ticked entries
 * from the start instead of adjusting earlier totals. Picking another inbox makes the item collect
 * that folder's files and fill the tree again.
 */
#include "ui/itempages/Page_EudoraBackup.h"

#include "engine/TreeItemTag.h"
#include "engine/PathChecks.h"
#include "foundation/FileUtils.h"
#include "items/EudoraFileRecord.h"
#include "items/EudoraItem.h"
#include "mfc/PromptLayer.h"
#include "mfc/WinApp.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_EudoraBackup, CPage_EudoraTree)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_BN_CLICKED(IDC_EUDORA_INBOX, OnLocateInbox)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
END_MESSAGE_MAP()

CPage_EudoraBackup::CPage_EudoraBackup()
    : CPage_EudoraTree(IDD_ITEM_EUDORA_BACKUP, CEudoraItem::itemCode, FALSE, IDC_EUDORA_HELP)
{
}

BOOL CPage_EudoraBackup::OnInitDialog()
{
    CPage_EudoraTree::OnInitDialog();
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_EUDORA_NOT_FOUND, IDC_EUDORA_TEXT}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    Anchor({IDC_EUDORA_INBOX_LABEL, IDC_EUDORA_INBOX}, CResizableLayout::kBottomLeft);
    return TRUE;
}

void CPage_EudoraBackup::OnSetActive()
{
    if (!FillTreeOnce({IDC_EUDORA_TEXT, IDC_EUDORA_INBOX_LABEL, IDC_EUDORA_INBOX, IDC_EUDORA_HELP, IDC_ITEM_CHECK_ALL,
                       IDC_ITEM_UNCHECK_ALL},
                      IDC_EUDORA_NOT_FOUND))
        return;
    UpdateSummary();
}

// A ticked mailbox counts as one file with its size on disk, any other ticked entry as the files
// and bytes the item reports for its code. Two mailboxes of 1000 and 500 bytes and a group of 3
// files with 200 bytes give 1700 bytes and 5 files.
void CPage_EudoraBackup::UpdateSummary()
{
    CEudoraItem* pItem = GetEudora();
    ULONGLONG uSize = 0;
    DWORD nCount = 0;
    // A tree that is not visible counts as having nothing ticked, and the summary gets zeros.
    if (pItem != nullptr && m_tree.m_hWnd != nullptr && m_tree.IsWindowVisible()) {
        for (HTREEITEM hItem = m_tree.GetFirstCheckedItem(); hItem != nullptr; hItem = m_tree.GetNextCheckedItem(hItem)) {
            const CTreeItemTag* pTag = reinterpret_cast<const CTreeItemTag*>(m_tree.GetItemData(hItem));
            if (pTag == nullptr)
                continue;
            if (pTag->nCode == CEudoraItem::mailboxCode) {
                const CEudoraFileRecord* pRecord = static_cast<const CEudoraFileRecord*>(pTag->pEntry);
                // A mailbox whose file is gone adds neither to the count nor to the size.
                if (pRecord != nullptr && PathExists(pRecord->m_strPath)) {
                    nCount++;
                    uSize += GetFileSize64(pRecord->m_strPath);
                }
            } else {
                int nFiles = 0;
                uSize += pItem->GetSubItemSize(pTag->nCode, nFiles);
                nCount += (DWORD)nFiles;
            }
        }
    }
    SetSummary(m_pInfo->nCategory, uSize, nCount);
}

void CPage_EudoraBackup::OnLocateInbox()
{
    char szFile[MAX_PATH] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pMain = AfxGetMainWnd();
    ofn.hwndOwner = pMain != nullptr ? pMain->GetSafeHwnd() : GetSafeHwnd();
    // The filter is a description and a pattern, each ended by a null; the literal's own
    // terminator supplies the second null that closes the list.
    ofn.lpstrFilter = "Eudora InBox - in.mbx\0in.mbx\0";
    ofn.lpstrDefExt = "in.mbx";
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CEudoraItem* pItem = GetEudora();
    if (!CPromptLayer::GetOpenFileName(ofn) || pItem == nullptr || m_tree.m_hWnd == nullptr)
        return;
    // The item wants the folder, not the file: "C:\Mail\in.mbx" becomes "C:\Mail".
    CString strFolder = szFile;
    int nSlash = strFolder.ReverseFind('\\');
    if (nSlash < 0)
        return;
    // The item keeps the folder as the one in use and in the preferences.
    pItem->CollectDataFiles(strFolder.Left(nSlash));
    // Fills the tree directly, because FillTreeOnce does nothing more once the tree has been
    // filled.
    pItem->FillTree(m_tree.m_hWnd);
    UpdateSummary();
}

void CPage_EudoraBackup::OnCheckAll()
{
    CheckAllItems(m_tree, TRUE);
    UpdateSummary();
}

void CPage_EudoraBackup::OnUncheckAll()
{
    CheckAllItems(m_tree, FALSE);
    UpdateSummary();
}

void CPage_EudoraBackup::OnTreeCheck(NMHDR*, LRESULT*)
{
    // Comes before the count, so that entries ticked through their parent are included.
    CarryCheckDown(m_tree);
    UpdateSummary();
}
