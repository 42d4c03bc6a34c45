// The text of a string resource of the resource module; empty when it has none.
#pragma once

#include "mfc/String.h"

inline CString ResourceText(UINT nId)
{
    CString strText;
    strText.LoadString(nId);
    return strText;
}
