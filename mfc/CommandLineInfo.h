// CCommandLineInfo: what the program was asked to do on its command line. Programs derive their
// own command-line classes from it and add what they read.
#pragma once

#include "mfc/Object.h"

class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;
};
