/*
 * Brings together an identity's tree and its data object, whichever is ready first. LoadIdentity
 * obtains the data and fills the tree if there is one; OnSetActive makes the tree once and fills
 * it if the data is there. Key and title must be set before LoadIdentity, because the lookup and
 * the registered name depend on them.
 */
#include "ui/itempages/OEIdentityPage.h"

#include "items/OEData.h"
#include "items/OEIdentitiesItem.h"
#include "resources/ResourceIds.h"

COEIdentityPage::COEIdentityPage(UINT nIDTemplate, BOOL bRestore)
    : CItemPage(nIDTemplate, COEIdentitiesItem::pageCode, bRestore, IDC_ITEM_HELP), m_pData(nullptr), m_bTreeMade(FALSE)
{
}

COEIdentityPage::~COEIdentityPage()
{
    CBackupManger& manager = GetBackupManager();
    CBackupItem* pRegistered =
        IsRestorePage() ? manager.GetRestoreIdentity(GetRegisteredName()) : manager.GetIdentityData(GetRegisteredName());
    // Withdraws the entry only while it still points to this page's object; data registered by
    // others under the name stays. Members are destroyed after this body, so the manager lets go
    // before the object is freed.
    if (m_pOwnData != nullptr && pRegistered == m_pOwnData.get())
        Register(nullptr);
}

CString COEIdentityPage::GetRegisteredName() const
{
    if (!IsRestorePage())
        return m_strIdentity;
    // On the restore road key "a" with title "Work" is registered as "Work", and with an empty
    // title as "a".
    return m_strTitle.IsEmpty() ? m_strIdentity : m_strTitle;
}

void COEIdentityPage::Register(COEData* pData)
{
    if (IsRestorePage())
        GetBackupManager().SetRestoreIdentity(GetRegisteredName(), pData);
    else
        GetBackupManager().SetIdentityData(GetRegisteredName(), pData);
}

BOOL COEIdentityPage::OnInitDialog()
{
    CItemPage::OnInitDialog();
    // The base class has just loaded the item's general caption, so a title given before the
    // window existed is put back here.
    if (!m_strTitle.IsEmpty())
        m_caption.SetText(m_strTitle);
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    return TRUE;
}

void COEIdentityPage::SetIdentity(LPCSTR pszKey)
{
    m_strIdentity = pszKey;
}

void COEIdentityPage::SetTitle(LPCSTR pszTitle)
{
    m_strTitle = pszTitle;
    m_caption.SetText(pszTitle);
    if (m_hWnd != nullptr)
        Invalidate();
}

void COEIdentityPage::SetIdentity(LPCSTR pszKey, LPCSTR pszTitle)
{
    SetIdentity(pszKey);
    SetTitle(pszTitle);
}

void COEIdentityPage::LoadIdentityFolders()
{
    LoadIdentity();
}

void COEIdentityPage::LoadIdentity()
{
    if (m_strIdentity.IsEmpty())
        return;
    if (m_pData == nullptr && !IsRestorePage()) {
        // Asking for the identities first has the program read them and keep their data.
        CBackupManger& manager = GetBackupManager();
        manager.GetOEIdentityCount();
        m_pData = dynamic_cast<COEData*>(manager.GetIdentityData(m_strIdentity));
    }
    // Reached on the restore road, or when the manager keeps no data for the key. A later call
    // finds m_pData set and only fills the tree again.
    if (m_pData == nullptr) {
        m_pOwnData = std::make_unique<COEData>();
        m_pOwnData->SetMode(IsRestorePage() ? 1 : 0);
        m_pOwnData->SetIdentity(m_strIdentity, m_strTitle);
        m_pData = m_pOwnData.get();
        Register(m_pData);
    }
    if (m_tree.m_hWnd != nullptr)
        m_pData->FillTree(m_tree.m_hWnd);
    OnRowsShown();
}

void COEIdentityPage::OnSetActive()
{
    if (!m_bTreeMade) {
        // Set before the attempt, so a failed creation is not repeated, with its message box, at
        // each activation.
        m_bTreeMade = TRUE;
        // The identity may have been given before the tree was there: its rows now.
        if (CreateItemTree(m_tree) && m_pData != nullptr)
            m_pData->FillTree(m_tree.m_hWnd);
    }
    OnRowsShown();
}
