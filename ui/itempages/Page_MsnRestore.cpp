/*
 * Shows the stored parts of the MSN data and tells the item whether to restore everything or the
 * ticked rows only. The list is created with the dialog but filled at the first activation that
 * has an item. ApplyChoice runs at every activation and radio click, and brings the list, the
 * message and the item in line with the radio buttons.
 */
#include "ui/itempages/Page_MsnRestore.h"

#include "items/MsnItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/MsnUserChoice.h"

BEGIN_MESSAGE_MAP(CPage_MsnRestore, CItemPage)
    ON_BN_CLICKED(IDC_MSN_RESTORE_TICKED, OnChoice)
    ON_BN_CLICKED(IDC_MSN_RESTORE_ALL, OnChoice)
    ON_BN_CLICKED(IDC_MSN_USER, OnChooseUser)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPage_MsnRestore::CPage_MsnRestore()
    : CItemPage(IDD_ITEM_MSN_RESTORE, CMsnItem::pageCode, TRUE, IDC_ITEM_HELP), m_nChoice(choiceEverything),
      m_bFilled(FALSE)
{
}

CMsnItem* CPage_MsnRestore::GetMsn()
{
    return GetItemOf<CMsnItem>(CBackupManger::slotMsn);
}

void CPage_MsnRestore::DoDataExchange(CDataExchange* pDX)
{
    CItemPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEM_GROUP, m_group);
    DDX_Control(pDX, IDC_ITEM_MESSAGE, m_message);
    DDX_Text(pDX, IDC_MSN_ACCOUNT, m_strAccount);
    // DDX_Radio gives the position within the group, starting at 0 from the button named here, so
    // the order of the buttons must match choiceTicked and choiceEverything.
    DDX_Radio(pDX, IDC_MSN_RESTORE_TICKED, m_nChoice);
}

BOOL CPage_MsnRestore::OnInitDialog()
{
    CItemPage::OnInitDialog();
    StyleChoiceControls(m_group, m_message);
    if (m_list.Create(this, IDC_ITEM_LIST_FRAME, IDC_ITEM_LIST, kListStyle, TRUE))
        m_list.AddColumn(IDS_MSN_COLUMN, kListColumnWidth);
    Anchor({IDC_ITEM_LIST_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_MSN_ACCOUNT, IDC_ITEM_GROUP, IDC_ITEM_MESSAGE}, CResizableLayout::kTopLeft, CResizableLayout::kTopRight);
    Anchor({IDC_MSN_USER}, CResizableLayout::kTopRight);
    return TRUE;
}

void CPage_MsnRestore::OnSetActive()
{
    CMsnItem* pItem = GetMsn();
    // Filling once keeps the user's ticks when the page is shown again. When the item or the list
    // is missing, the fill waits for a later activation, but the choice below is still applied.
    if (!m_bFilled && pItem != nullptr && m_list.Exists()) {
        pItem->FillPage(m_list.Rows());
        m_strAccount = pItem->GetUserName(-1);
        // The name has to reach the control before ApplyChoice calls UpdateData(TRUE), which would
        // otherwise read the control's old text back over m_strAccount.
        UpdateData(FALSE);
        m_bFilled = TRUE;
    }
    ApplyChoice();
}

void CPage_MsnRestore::ApplyChoice()
{
    UpdateData(TRUE);
    BOOL bEverything = m_nChoice == choiceEverything;
    if (m_list.Exists())
        m_list.List()->ShowWindow(bEverything ? SW_HIDE : SW_SHOW);
    m_message.SetWindowText(LoadText(bEverything ? IDS_MSN_RESTORE_ALL : IDS_MSN_RESTORE_TICKED));
    // The item keeps only the flag from here: TRUE for everything, FALSE for the ticked rows.
    if (CMsnItem* pItem = GetMsn())
        pItem->SetSelected(bEverything);
}

void CPage_MsnRestore::OnChoice()
{
    ApplyChoice();
}

void CPage_MsnRestore::OnChooseUser()
{
    // The restore goes to this computer's current MSN user: the list only shows who there is.
    int nUser = -1;
    if (CMsnItem* pItem = GetMsn())
        ChooseMsnUser(this, *pItem, nUser);
}

void CPage_MsnRestore::OnDestroy()
{
    CMsnItem* pItem = GetMsn();
    m_list.Destroy(pItem != nullptr ? &pItem->m_pList : nullptr);
    CItemPage::OnDestroy();
}
