/*
 * Answers a folder record's field names and types from the shared table.
 */
#include "items/DbxFolderInfo.h"

#include "items/DbxFields.h"

LPCSTR CDbxFolderInfo::GetIndexText(int i) const
{
    return GetDbxFieldName(i);
}

int CDbxFolderInfo::GetIndexDataType(int i) const
{
    return GetDbxFieldType(i);
}
