// CDbx5Exception: what the .dbx reader throws for every inconsistency it finds in a file: one
// message text. Thrown by value, caught by reference; no other exception leaves the reader.
#pragma once

#include "mfc/String.h"

class CDbx5Exception
{
public:
    explicit CDbx5Exception(LPCSTR pszText) : m_strText(pszText) {}

    const CString& GetText() const { return m_strText; }

private:
    CString m_strText;
};
