// CCheckListItem: the record a check list keeps behind each of its rows (the row's lParam): the
// texts of its columns and the host's value. The list allocates, owns and frees it.
#pragma once

#include "mfc/StringArray.h"

struct CCheckListItem
{
    // Element 0 is the row's text, element n the text of column n.
    CStringArray m_texts;
    // The host's value (a number or a pointer of its own); 0 for rows made by InsertItem.
    DWORD_PTR m_dwUser = 0;
};
