// CCompilerDlg: the compiler's main window, a modal dialog: the XML file to compile (typed or
// chosen), Compile, the compiled file's name and the outcome as a text. Runs on the program's
// one thread; its end ends the program.
#pragma once

#include "compiler/ProgramCompiler.h"
#include "mfc/Dialog.h"

class CCompilerDlg : public CDialog
{
public:
    explicit CCompilerDlg(CWnd* pParent = nullptr);

    // Shows the error text, or the message of the code when the text is empty, in the result
    // box; any code but 0 is also announced by the box "Error".
    void ShowResult(int nCode, const CString& strError);

    const CProgramCompiler& GetCompiler() const { return m_compiler; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOpen();
    afx_msg void OnCompile();
    afx_msg void OnHelp();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strXmlPath;
    CString m_strResult;
    CString m_strOutputPath;
    int m_bRenameIfExists;
    HICON m_hIcon;   // shared: loaded with LoadIcon, never destroyed
    CProgramCompiler m_compiler;
};
