// The user was already told what went wrong (or chose to stop): whoever catches this shows nothing
// more. Dialog data exchange throws it to keep a dialog open on a bad value.
#pragma once

#include "mfc/Exception.h"

class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] void AfxThrowUserException();
