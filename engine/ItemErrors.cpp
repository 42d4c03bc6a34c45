/*
 * Looks up the texts of a result code in one table indexed by the code itself; both lookups check
 * the range first and answer an unknown code with an empty string, so callers get no NULL.
 */
#include "engine/ItemErrors.h"

namespace {

struct ItemErrorTexts
{
    LPCSTR pszShort;
    LPCSTR pszLong;   // NULL: the short text
};

// The row's position is its code, so rows must stay in the order of ItemError. A code added to the
// enum without a row here would leave a zeroed row, whose short text is NULL.
const ItemErrorTexts g_texts[itemErrorCount] = {
    {"The operation was successful", nullptr},
    {"Could not find Outlook 2000/XP", nullptr},
    {"Could not find Outlook Express Identities", nullptr},
    {"Outlook Express UnSupported Version", nullptr},
    {"No Registry Entry for Outlook Express", nullptr},
    {"File is locked", "File is locked; please try to close the application that is using the file"},
    {"Error Reading file", "Error Reading file, unable to read the file"},
    {"Error While Backup : Cancel", nullptr},
    {"Ship this file", nullptr},
    {"Invalid Backup File", nullptr},
    {"Error While Extracting the file", nullptr},
    {"Bad Password", nullptr},
    {"Abort scanning items", nullptr},
    {"Nothing to restore", nullptr},
    {"Couldn't Find Windows Fonts", nullptr},
    {"Error While testing backup files", nullptr},
    {"Restore Cancel", nullptr},
    {"Missing Indexq.zdx file", nullptr},
    {"Missing Index.zdx", nullptr},
    {"Failed to find MSN 8", nullptr},
    {"Failed to load program data file", nullptr},
};

}  // namespace

LPCSTR GetItemErrorText(int nCode)
{
    return nCode >= 0 && nCode < itemErrorCount ? g_texts[nCode].pszShort : "";
}

LPCSTR GetItemErrorLongText(int nCode)
{
    if (nCode < 0 || nCode >= itemErrorCount)
        return "";
    // Code 5 has a long text of its own; code 11 has none and gives "Bad Password" from both
    // functions.
    return g_texts[nCode].pszLong != nullptr ? g_texts[nCode].pszLong : g_texts[nCode].pszShort;
}
