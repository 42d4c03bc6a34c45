/*
 * Lets the user choose between the whole registry and a list of keys, and writes each change
 * straight into the current job, so there is no later step that saves the page. The visible rows
 * and the job's key list hold the same keys, and a key is added or removed in both within one
 * call. While the key dialog is open its choices arrive as WM_REGKEY_CHOSEN messages, and
 * m_addedRows notes their rows so that a cancelled dialog can be undone.
 */
#include "ui/itempages/Page_RegistryBackup.h"

#include "engine/CurrentJob.h"
#include "items/RegistryItem.h"
#include "mfc/DataExchange.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/RegKeySelectDlg.h"

BEGIN_MESSAGE_MAP(CPage_RegistryBackup, CItemPage)
    ON_BN_CLICKED(IDC_REG_SCOPE_ALL, OnScopeChanged)
    ON_BN_CLICKED(IDC_REG_SCOPE_KEYS, OnScopeChanged)
    ON_BN_CLICKED(IDC_REG_ADD, OnAddKeys)
    ON_BN_CLICKED(IDC_REG_REMOVE, OnRemoveKey)
    ON_BN_CLICKED(IDC_REG_CLEAR, OnClearKeys)
    ON_MESSAGE(WM_REGKEY_CHOSEN, OnKeyChosen)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The position of the key in the job's list, compared without regard to case; NULL when absent.
POSITION FindKey(const CStringList& keys, LPCSTR pszKey)
{
    // GetNext moves pos on to the next key, so the position is kept first: posKey is the key being
    // compared.
    for (POSITION pos = keys.GetHeadPosition(); pos != nullptr;) {
        POSITION posKey = pos;
        if (keys.GetNext(pos).CompareNoCase(pszKey) == 0)
            return posKey;
    }
    return nullptr;
}

}  // namespace

// Only mode 1 selects the key list; another value, say 2, becomes 0, so the radio index stays
// within 0 and 1.
CPage_RegistryBackup::CPage_RegistryBackup()
    : CItemPage(IDD_ITEM_REGISTRY_BACKUP, CRegistryItem::itemCode, FALSE, IDC_ITEM_HELP),
      m_nScope(GetCurrentJob().GetRegistryMode() == 1 ? 1 : 0), m_bFilled(FALSE)
{
}

void CPage_RegistryBackup::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_REG_SCOPE_ALL, m_nScope);
}

BOOL CPage_RegistryBackup::OnInitDialog()
{
    CItemPage::OnInitDialog();
    Anchor({IDC_REG_TEXT}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_REG_REMOVE, IDC_REG_CLEAR, IDC_REG_ADD}, CResizableLayout::kBottomRight);
    if (m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, kListStyle, TRUE))
        m_list.AddColumn(IDS_REG_BACKUP_COLUMN, kListColumnWidth);
    // Reads the radios back, so it has to follow the base call and the creation of the list it
    // shows or hides.
    OnScopeChanged();
    return TRUE;
}

void CPage_RegistryBackup::OnSetActive()
{
    RedrawNow();
    // Filled once only, as AddKey inserts later rows itself and a second pass would double them.
    if (m_bFilled || !m_list.Exists())
        return;
    const CStringList& keys = GetCurrentJob().GetRegistryKeys();
    // InsertRow and not AddKey: these keys are in the job already, so AddKey would turn each away
    // as a duplicate.
    for (POSITION pos = keys.GetHeadPosition(); pos != nullptr;)
        InsertRow(keys.GetNext(pos));
    m_bFilled = TRUE;
}

void CPage_RegistryBackup::OnScopeChanged()
{
    UpdateData(TRUE);
    ShowControls({IDC_REG_REMOVE, IDC_REG_ADD, IDC_REG_CLEAR, IDC_ITEM_LIST}, m_nScope == 1);
    GetCurrentJob().SetRegistryMode(m_nScope);
}

void CPage_RegistryBackup::InsertRow(LPCSTR pszKey)
{
    if (m_list.Exists())
        m_list.Rows()->InsertItem(pszKey, kKeyImage, 0);
}

void CPage_RegistryBackup::AddKey(LPCSTR pszKey)
{
    CStringList& keys = GetCurrentJob().GetRegistryKeys();
    if (!m_list.Exists() || pszKey == nullptr || *pszKey == '\0' || FindKey(keys, pszKey) != nullptr)
        return;
    InsertRow(pszKey);
    // The new row is the last one: with four rows after the insertion its index is 3.
    m_addedRows.Add((DWORD)(m_list.GetCount() - 1));
    keys.AddTail(pszKey);
}

void CPage_RegistryBackup::OnAddKeys()
{
    m_addedRows.RemoveAll();
    CRegKeySelectDlg dialog(this);
    int nResult = CPromptLayer::Ask("RegistryKeys", "Choose the registry keys to back up", IDCANCEL,
                                    [&]() { return (int)dialog.DoModal(); });
    // The keys went into the job as they were chosen, so a result other than IDOK has to take them
    // out again. A duplicate was never noted, so the older entry stays.
    if (nResult != IDOK) {
        // The rows were added at the end: taken back from the last, the indexes stay right.
        for (INT_PTR i = m_addedRows.GetSize() - 1; i >= 0; --i)
            RemoveRow((int)m_addedRows[i]);
    }
    m_addedRows.RemoveAll();
}

void CPage_RegistryBackup::RemoveRow(int nRow)
{
    if (!m_list.Exists() || nRow < 0 || nRow >= m_list.GetCount())
        return;
    CStringList& keys = GetCurrentJob().GetRegistryKeys();
    // The row's text is what finds the key, so it is read before the row is deleted.
    POSITION pos = FindKey(keys, m_list.List()->GetItemText(nRow, 0));
    if (pos != nullptr)
        keys.RemoveAt(pos);
    m_list.List()->DeleteItem(nRow);
}

void CPage_RegistryBackup::OnRemoveKey()
{
    if (m_list.Exists())
        RemoveRow(m_list.List()->GetFirstSelected());
}

void CPage_RegistryBackup::OnClearKeys()
{
    if (m_list.Exists())
        m_list.List()->DeleteAllItems();
    GetCurrentJob().GetRegistryKeys().RemoveAll();
    // The noted indexes mean nothing once the rows are gone.
    m_addedRows.RemoveAll();
}

LRESULT CPage_RegistryBackup::OnKeyChosen(WPARAM, LPARAM lParam)
{
    // lParam points to the key's text, which must stay valid until this handler returns.
    AddKey(reinterpret_cast<LPCSTR>(lParam));
    return 0;
}

void CPage_RegistryBackup::OnDestroy()
{
    m_list.Destroy();
    CItemPage::OnDestroy();
}
