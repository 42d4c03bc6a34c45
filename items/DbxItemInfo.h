// CDbxItemInfo: a message record of a message file (the offset of its first text block is field 4), naming its fields from the one table of folder and message fields.
#pragma once

#include "items/DbxIndexedRecord.h"

class CDbxItemInfo : public CDbxIndexedRecord
{
public:
    CDbxItemInfo(CFile& file, DWORD dwOffset) : CDbxIndexedRecord(file, dwOffset) {}

    // Both throw "Wrong index !" for an index of 32 or more.
    LPCSTR GetIndexText(int i) const override;
    int GetIndexDataType(int i) const override;
};
