/*
 * Holds the activation step of the Eudora pages: check for Eudora, show the controls or the
 * notice, then make and fill the tree.
 */
#include "ui/itempages/Page_EudoraTree.h"

#include "items/EudoraItem.h"

CEudoraItem* CPage_EudoraTree::GetEudora()
{
    return GetItemOf<CEudoraItem>(CBackupManger::slotEudora);
}

BOOL CPage_EudoraTree::FillTreeOnce(std::initializer_list<UINT> controls, UINT nNotice)
{
    if (m_bFilled)
        return TRUE;
    CEudoraItem* pItem = GetEudora();
    BOOL bFound = pItem != nullptr && GetBackupManager().IsEudoraSelected();
    if (!ShowFoundState(controls, nNotice, bFound))
        return FALSE;
    if (m_tree.m_hWnd == nullptr && !CreateItemTree(m_tree))
        return FALSE;
    pItem->PrepareData();
    pItem->FillTree(m_tree.m_hWnd);
    // Set only after filling, so an earlier failure is tried again next time.
    m_bFilled = TRUE;
    return TRUE;
}
