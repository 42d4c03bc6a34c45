// CDataApp_Var: a record of the older form of compiled definitions, a 16-bit value and three
// texts. No schema element creates it and nothing is written with it; the class stays registered
// under its name (schema 0), as every record class of the format is.
#pragma once

#include "mfc/Object.h"
#include "mfc/String.h"

class CDataApp_Var : public CObject
{
    DECLARE_SERIAL(CDataApp_Var)
public:
    CDataApp_Var() = default;

    // Stream order: the value, then the three texts.
    void Serialize(CArchive& ar) override;

    WORD m_wValue = 0;
    CString m_strTexts[3];
};
