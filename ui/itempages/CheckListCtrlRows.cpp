/*
 * Appends a row to the wrapped list control and hands back the control's own result.
 */
#include "ui/itempages/CheckListCtrlRows.h"

int CCheckListCtrlRows::InsertItem(LPCSTR pszText, int nImage, int nStateImage)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = m_list.GetItemCount();
    item.pszText = const_cast<LPSTR>(pszText);
    item.iImage = nImage;
    // The index goes into bits 12 to 15: state image 2 becomes 0x2000.
    item.state = INDEXTOSTATEIMAGEMASK(nStateImage);
    item.stateMask = LVIS_STATEIMAGEMASK;
    return m_list.InsertItem(&item);
}
