// CRestorePageSet: the pages of the restore program's main dialog, made by a factory the program
// installs (the restore wizard's contents, folders, programs and progress pages). Until one is
// installed the dialog shows the empty placeholder page alone. Called on the user-interface thread.
#pragma once

#include "mfc/Afx.h"

class CGPropertiesPages;

class CRestorePageSet
{
public:
    virtual ~CRestorePageSet() = default;
    // Inserts the pages into the created container; FALSE when one cannot be made.
    virtual BOOL InsertPages(CGPropertiesPages& pages);

    // The installed set (never NULL: the placeholder set until one is installed). Not owned; it must
    // outlive its installation.
    static CRestorePageSet& Get();
    static void Install(CRestorePageSet* pSet);
};
