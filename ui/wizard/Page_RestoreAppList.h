// CPage_RestoreAppList: the page the restore applications page shows beside its programs list
// while no program is chosen (template 266): what ticking a program and choosing its place do.
// User-interface thread.
#pragma once

#include "ui/wizard/Page_AppList.h"

class CPage_RestoreAppList : public CPage_AppList
{
public:
    CPage_RestoreAppList();
};
