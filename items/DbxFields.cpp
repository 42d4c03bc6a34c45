/*
 * Looks up the name and type code of a .dbx record field by its index, with both lookups going
 * through one range check.
 */
#include "items/DbxFields.h"

#include "items/Dbx5Exception.h"

namespace {

struct DbxFieldRow
{
    LPCSTR pszName;
    int nType;
};

// A row's position is its field index, so the order must stay in step with DbxField: row 7, for
// one, is dbxMessageCount.
const DbxFieldRow kDbxFields[32] = {
    {"folder index", 1},
    {"index of the parent folder", 1},
    {"folder name (newsgroup name)", 4},
    {"dbx file name", 4},
    {"id 04", 1},
    {"registry key of the account", 4},
    {"flags", 1},
    {"messages in the folder", 1},
    {"unread messages in the folder", 1},
    {"index for subfolders of 'local folders'", 1},
    {"local folder value", 1},
    {"id 0b", 0},
    {"id 0c", 0},
    {"max message index on server", 1},
    {"min message index on server", 1},
    {"id 0f", 1},
    {"max message index local", 1},
    {"min message index local", 1},
    {"messages to download", 1},
    {"id 13", 8},
    {"id 14", 0},
    {"id 15", 8},
    {"id 16", 0},
    {"id 17", 0},
    {"id 18", 0},
    {"id 19", 0},
    {"id 1a", 1},
    {"id 1b", 0},
    {"watched messages", 1},
    {"id 1d", 0},
    {"id 1e", 0},
    {"id 1f", 0},
};

const DbxFieldRow& FieldRow(int i)
{
    // Both ends are tested because the index is signed; -1 would otherwise read before the table.
    if (i < 0 || i >= 32)
        throw CDbx5Exception("Wrong index !");
    return kDbxFields[i];
}

}  // namespace

LPCSTR GetDbxFieldName(int i)
{
    return FieldRow(i).pszName;
}

int GetDbxFieldType(int i)
{
    return FieldRow(i).nType;
}
