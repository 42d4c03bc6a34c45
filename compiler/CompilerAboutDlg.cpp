/*
 * Builds the About box from its dialog template and parent.
 */
#include "compiler/CompilerAboutDlg.h"

#include "resources/ResourceIds.h"

CCompilerAboutDlg::CCompilerAboutDlg(CWnd* pParent) : CDialog(IDD_SCRIVO_ABOUT, pParent)
{
}
