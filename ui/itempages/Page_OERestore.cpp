/*
 * Directs one identity of the backup to an identity on this computer, and gives access to its
 * stored mailboxes. The target is picked through two dialogs and ends in SetTarget, which moves
 * the mark in the item's selection array and prepares the identity's data for the restore. The
 * mailbox commands start from the selected row, whose item data here is a CAddInfo record and not
 * a CTreeItemTag as on the backup page, and reach the stored file by its entry name.
 */
#include "ui/itempages/Page_OERestore.h"

#include "engine/AddInfo.h"
#include "engine/EntryNames.h"
#include "engine/PathChecks.h"
#include "foundation/Formatting.h"
#include "items/ItemFiles.h"
#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/HtmlPageSource.h"
#include "ui/dialogs/IdentityDlg.h"
#include "ui/dialogs/MailViewDlg.h"
#include "ui/dialogs/OEWizardDlg.h"
#include "ui/itempages/StoredFileSave.h"
#include "ui/wizard/RestorePageOptions.h"

BEGIN_MESSAGE_MAP(CPage_OERestore, COEIdentityPage)
    ON_BN_CLICKED(IDC_OE_CHOOSE_TARGET, OnChooseTargetIdentity)
    ON_BN_CLICKED(IDC_OE_VIEW_MAIL, OnViewMailbox)
    ON_BN_CLICKED(IDC_OE_SAVE_MAILBOX, OnSaveMailboxAs)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
END_MESSAGE_MAP()

namespace {

const char kFoldersFile[] = "Folders.dbx";

}  // namespace

CPage_OERestore::CPage_OERestore() : COEIdentityPage(IDD_ITEM_OE_RESTORE, TRUE), m_nTarget(-1)
{
}

// Null when there is no identity list, or when its reading list is not a COEIdentitiesItem;
// callers must test for it.
COEIdentitiesItem* CPage_OERestore::GetIdentities()
{
    COEIdentityList* pList = GetBackupManager().GetOEIdentities();
    return pList != nullptr ? dynamic_cast<COEIdentitiesItem*>(pList->GetReadingList()) : nullptr;
}

BOOL CPage_OERestore::OnInitDialog()
{
    COEIdentityPage::OnInitDialog();
    Anchor({IDC_OE_TARGET_LABEL}, CResizableLayout::kBottomLeft);
    Anchor({IDC_OE_CHOOSE_TARGET, IDC_OE_VIEW_MAIL, IDC_OE_SAVE_MAILBOX}, CResizableLayout::kBottomRight);
    Anchor({IDC_OE_TARGET_NAME}, CResizableLayout::kBottomLeft, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_OERestore::OnTreeCheck(NMHDR*, LRESULT*)
{
    CarryCheckDown(m_tree);
}

// The old mark is cleared before the new one is set, so choosing the same identity again leaves it
// marked. Example: going from target 2 to 0 clears m_selection[2] and sets m_selection[0]. At the
// first choice m_nTarget is -1, and the range test skips the clearing.
void CPage_OERestore::SetTarget(COEIdentitiesItem& identities, int nTarget, BOOL bExisting)
{
    // The identity given up before is free again for the other identities of the backup.
    if (m_nTarget >= 0 && m_nTarget < identities.m_selection.GetSize())
        identities.m_selection[m_nTarget] = 0;
    if (nTarget >= 0 && nTarget < identities.m_selection.GetSize())
        identities.m_selection[nTarget] = 1;
    SetDlgItemText(IDC_OE_TARGET_NAME, identities.GetIdentityName(nTarget));
    if (m_pData != nullptr)
        m_pData->PrepareRestore(identities.GetIdentityGuid(nTarget), bExisting ? 1 : 0);
    m_nTarget = nTarget;
}

// Both dialogs must be answered before anything changes: the identity is picked first, then the
// wizard decides between it and a new one. Any other wizard result leaves the earlier target in
// place.
void CPage_OERestore::OnChooseTargetIdentity()
{
    COEIdentitiesItem* pIdentities = GetIdentities();
    if (pIdentities == nullptr)
        return;
    CIdentityDlg choice(this);
    // The dialog works on copies, so cancelling it cannot disturb the item's names or marks.
    choice.m_names.Copy(pIdentities->m_names);
    choice.m_marks.Copy(pIdentities->m_selection);
    if (CPromptLayer::Ask("OEIdentity", "Choose the identity that receives the mail", IDCANCEL,
                          [&]() { return (int)choice.DoModal(); }) != IDOK)
        return;
    COEWizardDlg wizard(this);
    int nResult = CPromptLayer::Ask("OEWizard", "Restore into this identity or a new one", IDCANCEL,
                                    [&]() { return (int)wizard.DoModal(); });
    if (nResult == IDOK) {
        // The wizard's OK keeps the identity picked in the first dialog. The other result,
        // whatever its name suggests, creates a new identity and drops that pick.
        SetTarget(*pIdentities, choice.m_nChosen, TRUE);
    } else if (nResult == COEWizardDlg::resultChooseIdentity) {
        // The main program's file beside it, or the restore program's own resource.
        CHtmlPageSource::OpenPage("importoe.html", m_hWnd);
        CString strName, strGuid;
        // The index returned is all that is needed, since SetTarget asks the item for the name and
        // GUID by index.
        SetTarget(*pIdentities, pIdentities->CreateIdentity(strName, strGuid), FALSE);
    }
}

// Example: an entry ending in "\Inbox.dbx" gives the name "Inbox.dbx"; the last dot is at 5 and
// the rest, ".dbx", matches in any letter case. A name without a dot, or with another extension,
// gives null, though strFileName has been set by then.
const CAddInfo* CPage_OERestore::GetSelectedMailbox(CString& strFileName)
{
    HTREEITEM hItem = m_tree.m_hWnd != nullptr ? m_tree.GetSelectedItem() : nullptr;
    const CAddInfo* pRecord = hItem != nullptr ? reinterpret_cast<const CAddInfo*>(m_tree.GetItemData(hItem)) : nullptr;
    if (pRecord == nullptr)
        return nullptr;
    // The name is unescaped only after the folder part is cut off, so a character brought back by
    // the unescaping cannot be taken for a separator.
    strFileName = UnescapeEntryName(GetFileNamePart(pRecord->m_strEntryName));
    int nDot = strFileName.ReverseFind('.');
    return nDot >= 0 && strFileName.Mid(nDot).CompareNoCase(".dbx") == 0 ? pRecord : nullptr;
}

void CPage_OERestore::OnViewMailbox()
{
    CString strFileName;
    // With the mailbox commands switched off the record stays null and the click does nothing.
    const CAddInfo* pRecord = GetRestorePageOptions().bMailboxCommands ? GetSelectedMailbox(strFileName) : nullptr;
    if (pRecord == nullptr)
        return;
    // The viewer opens a file by path, so it is given a copy of the stored one; an empty path
    // means there is none to show.
    CString strCopy = GetStoredFileCopy(pRecord->m_strEntryName);
    if (strCopy.IsEmpty())
        return;
    CMailViewDlg dialog(this);
    dialog.m_strText1 = m_tree.GetItemText(m_tree.GetSelectedItem());
    dialog.m_strText3 = FormatFileSize(pRecord->m_nSize);
    dialog.m_strFolderFile = strCopy;
    CPromptLayer::Ask("MailView", "The messages of a mail folder", IDCANCEL, [&]() { return (int)dialog.DoModal(); });
}

void CPage_OERestore::OnSaveMailboxAs()
{
    CString strFileName;
    const CAddInfo* pRecord = GetRestorePageOptions().bMailboxCommands ? GetSelectedMailbox(strFileName) : nullptr;
    if (pRecord == nullptr)
        return;
    // The filter is pairs of text and pattern, each closed by a null; the literal's own final null
    // adds the second one that ends the list.
    CString strChosen = AskSaveFileName("DBX Files(*.dbx)\0*.dbx\0", nullptr, ".dbx", strFileName);
    if (strChosen.IsEmpty())
        return;
    if (!SaveStoredFileAs(pRecord->m_strEntryName, strChosen)) {
        CString strText;
        strText.Format(LoadText(IDS_OE_SAVE_FAILED), (LPCSTR)strChosen);
        CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
        return;
    }
    // The folder index beside it lets Outlook Express read the mailbox; one there already (perhaps a
    // live store's) is kept.
    CString strStoredIndex = GetFolderPart(pRecord->m_strEntryName) + "\\" + kFoldersFile;
    SaveStoredFileIfAbsent(strStoredIndex, GetFolderPart(strChosen) + "\\" + kFoldersFile);
}
