#include "compiler/CompilerApp.h"

#include "compiler/CompilerDlg.h"
#include "compiler/ProgramFolder.h"
#include "mfc/CommonControls.h"
#include "mfc/PromptLayer.h"

namespace {

const char kResourceDll[] = "Tonvel.dll";
const char kMissingResourceDll[] = "Error missing Reource file Tonvel.dll\nPlease re-install the Application";

}  // namespace

CCompilerApp::CCompilerApp() : m_hResourceDll(nullptr)
{
}

BOOL CCompilerApp::InitInstance()
{
    AfxInitCommonControls();
    // From the program's own folder only: a library of that name in the current folder is not
    // ours.
    m_hResourceDll = ::LoadLibraryA(GetProgramFolder() + "\\" + kResourceDll);
    if (m_hResourceDll == nullptr) {
        CPromptLayer::MessageBox(kMissingResourceDll);
        return FALSE;
    }
    AfxSetResourceHandle(m_hResourceDll);

    CCompilerDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
