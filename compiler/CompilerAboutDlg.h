// CCompilerAboutDlg: the compiler's About box (template 100): its name, version and build.
#pragma once

#include "mfc/Dialog.h"

class CCompilerAboutDlg : public CDialog
{
public:
    explicit CCompilerAboutDlg(CWnd* pParent = nullptr);
};
