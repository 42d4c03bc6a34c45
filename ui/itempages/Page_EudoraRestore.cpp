/*
 * Shows the Eudora entries of a backup and lets the user put them out of sight. Once FillTreeOnce
 * reports success, ApplyChoice brings the tree, its two buttons and the message into line with the
 * radio group. The choice changes only what is visible; the ticks are changed by the buttons and
 * by clicks in the tree.
 */
#include "ui/itempages/Page_EudoraRestore.h"

#include "items/EudoraItem.h"
#include "mfc/DataExchange.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CPage_EudoraRestore, CPage_EudoraTree)
    ON_BN_CLICKED(IDC_ITEM_LOCATION_ORIGINAL, OnChoice)
    ON_BN_CLICKED(IDC_ITEM_LOCATION_OTHER, OnChoice)
    ON_BN_CLICKED(IDC_ITEM_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_ITEM_UNCHECK_ALL, OnUncheckAll)
    ON_NOTIFY(CHECK_CHANGE_NOTIFY, IDC_ITEM_TREE, OnTreeCheck)
END_MESSAGE_MAP()

CPage_EudoraRestore::CPage_EudoraRestore()
    : CPage_EudoraTree(IDD_ITEM_EUDORA_RESTORE, CEudoraItem::itemCode, TRUE, IDC_ITEM_HELP), m_nChoice(choiceShowTree)
{
}

void CPage_EudoraRestore::DoDataExchange(CDataExchange* pDX)
{
    CPage_EudoraTree::DoDataExchange(pDX);
    // Ties the two windows to their members, which StyleChoiceControls and ApplyChoice work on.
    DDX_Control(pDX, IDC_ITEM_GROUP, m_group);
    DDX_Control(pDX, IDC_ITEM_MESSAGE, m_message);
    // The member is the zero-based place in the radio group, so the order of the buttons must
    // match the enum: the first is choiceShowTree, 0.
    DDX_Radio(pDX, IDC_ITEM_LOCATION_ORIGINAL, m_nChoice);
}

BOOL CPage_EudoraRestore::OnInitDialog()
{
    CPage_EudoraTree::OnInitDialog();
    StyleChoiceControls(m_group, m_message);
    Anchor({IDC_ITEM_TREE_FRAME}, CResizableLayout::kTopLeft, CResizableLayout::kBottomRight);
    Anchor({IDC_EUDORA_RESTORE_NOT_FOUND, IDC_ITEM_GROUP, IDC_ITEM_MESSAGE}, CResizableLayout::kTopLeft,
           CResizableLayout::kTopRight);
    Anchor({IDC_ITEM_UNCHECK_ALL, IDC_ITEM_CHECK_ALL}, CResizableLayout::kBottomRight);
    return TRUE;
}

void CPage_EudoraRestore::OnSetActive()
{
    if (!FillTreeOnce({IDC_ITEM_LOCATION_ORIGINAL, IDC_ITEM_LOCATION_OTHER, IDC_ITEM_GROUP, IDC_ITEM_MESSAGE,
                       IDC_ITEM_CHECK_ALL, IDC_ITEM_UNCHECK_ALL},
                      IDC_EUDORA_RESTORE_NOT_FOUND))
        return;
    // Has to follow FillTreeOnce, which may just have shown the tick buttons that the choice wants
    // hidden.
    ApplyChoice();
}

void CPage_EudoraRestore::ApplyChoice()
{
    UpdateData(TRUE);
    BOOL bShow = m_nChoice == choiceShowTree;
    // The tree exists only after a successful activation, so its window is tested before use.
    if (m_tree.m_hWnd != nullptr)
        m_tree.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    ShowControls({IDC_ITEM_CHECK_ALL, IDC_ITEM_UNCHECK_ALL}, bShow);
    m_message.SetWindowText(LoadText(bShow ? IDS_EUDORA_RESTORE_TICKED : IDS_EUDORA_RESTORE_HIDDEN));
}

void CPage_EudoraRestore::OnChoice()
{
    ApplyChoice();
}

void CPage_EudoraRestore::OnCheckAll()
{
    CheckAllItems(m_tree, TRUE);
}

void CPage_EudoraRestore::OnUncheckAll()
{
    CheckAllItems(m_tree, FALSE);
}

void CPage_EudoraRestore::OnTreeCheck(NMHDR*, LRESULT*)
{
    CarryCheckDown(m_tree);
}
