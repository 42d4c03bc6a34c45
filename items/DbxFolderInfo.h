// CDbxFolderInfo: a folder record of Folders.dbx (its index, parent, name, .dbx file and message count), naming its fields from the one table of folder and message fields.
#pragma once

#include "items/DbxIndexedRecord.h"

class CDbxFolderInfo : public CDbxIndexedRecord
{
public:
    CDbxFolderInfo(CFile& file, DWORD dwOffset) : CDbxIndexedRecord(file, dwOffset) {}

    // Both throw "Wrong index !" for an index of 32 or more.
    LPCSTR GetIndexText(int i) const override;
    int GetIndexDataType(int i) const override;
};
