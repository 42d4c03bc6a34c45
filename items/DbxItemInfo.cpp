/*
 * Answers field name and type queries from the shared Dbx field table.
 */
#include "items/DbxItemInfo.h"

#include "items/DbxFields.h"

LPCSTR CDbxItemInfo::GetIndexText(int i) const
{
    return GetDbxFieldName(i);
}

int CDbxItemInfo::GetIndexDataType(int i) const
{
    return GetDbxFieldType(i);
}
