// Out of memory.
#pragma once

#include "mfc/Exception.h"

// Reports failed allocations with a fixed message; code raises it through AfxThrowMemoryException,
// which does not return.
class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
};

[[noreturn]] void AfxThrowMemoryException();
