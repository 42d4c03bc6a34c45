// CBurnEntry: one file of the burn dialog's entry list: its name on the disc, its path, and the
// path to read instead when one is given.
#pragma once

#include "mfc/String.h"

struct CBurnEntry
{
    CString m_strDiscName;
    CString m_strPath;
    CString m_strAltPath;
};
