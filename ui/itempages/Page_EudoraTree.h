// CPage_EudoraTree: what the Eudora item's backup and restore pages share: the check-box tree of
// the item's entries, made and filled by the item on the first activation that finds Eudora, and
// the page's controls or its notice while Eudora is not found. User-interface thread.
#pragma once

#include "ui/itempages/ItemPage.h"

class CEudoraItem;

class CPage_EudoraTree : public CItemPage
{
public:
    CItemsTreeWnd& GetTree() { return m_tree; }
    BOOL IsFilled() const { return m_bFilled; }

protected:
    using CItemPage::CItemPage;

    static CEudoraItem* GetEudora();
    // With Eudora there, the controls shown and the tree filled once (in the backup's state the
    // item reads the computer, in the restore state what the backup holds): TRUE. Without it, the
    // notice alone: FALSE.
    BOOL FillTreeOnce(std::initializer_list<UINT> controls, UINT nNotice);

    CItemsTreeWnd m_tree;

private:
    BOOL m_bFilled = FALSE;
};
