/*
 * Runs the compiler's window: it takes the XML path, hands it to the compiler object and shows the
 * outcome. The members behind the controls and the controls themselves are separate copies,
 * brought into line by UpdateData or by setting one control directly. A compile checks the input
 * file, settles and shows the output name, runs the compiler and reports through ShowResult. The
 * remaining handlers serve the help, the system menu and the icon of the minimised window.
 */
#include "compiler/CompilerDlg.h"

#include "compiler/CompilerAboutDlg.h"
#include "compiler/GException.h"
#include "compiler/ProgramFolder.h"
#include "mfc/DataExchange.h"
#include "mfc/FileDialog.h"
#include "mfc/Menu.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "mfc/SystemActions.h"
#include "mfc/WaitCursor.h"
#include "resources/ResourceIds.h"

namespace {

const char kXmlFilter[] = "Program Definition File(XML) (*.xml)|*.xml||";
// Appended to the program folder, hence the leading backslash. The part after "::" is the page
// inside the help file.
const char kHelpTopic[] = "\\help.chm::/Scrivo/introduction.html";

// False for a missing path and also for a folder, which has attributes but cannot be compiled.
BOOL IsExistingFile(LPCSTR pszPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// The icon comes from the current resource handle, so the resource library must be set before the
// dialog is constructed, as InitInstance does.
CCompilerDlg::CCompilerDlg(CWnd* pParent)
    : CDialog(IDD_SCRIVO_DIALOG, pParent), m_bRenameIfExists(FALSE),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SCRIVO)))
{
}

BEGIN_MESSAGE_MAP(CCompilerDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_SCRIVO_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_SCRIVO_COMPILE, OnCompile)
    ON_BN_CLICKED(IDC_SCRIVO_HELP, OnHelp)
END_MESSAGE_MAP()

void CCompilerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // One list serves both directions: UpdateData(TRUE) copies the controls into the members,
    // UpdateData(FALSE) the members into the controls.
    DDX_Text(pDX, IDC_SCRIVO_XML_PATH, m_strXmlPath);
    DDX_Text(pDX, IDC_SCRIVO_RESULT, m_strResult);
    DDX_Text(pDX, IDC_SCRIVO_OUTPUT_PATH, m_strOutputPath);
    DDX_Check(pDX, IDC_SCRIVO_RENAME, m_bRenameIfExists);
}

BOOL CCompilerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CMenu* pSystemMenu = GetSystemMenu(FALSE);
    if (pSystemMenu != nullptr) {
        CString strAbout;
        strAbout.LoadString(IDS_SCRIVO_ABOUT);
        pSystemMenu->AppendMenu(MF_SEPARATOR);
        // The text stays empty when the string cannot be loaded, and the command is then left out.
        if (!strAbout.IsEmpty())
            pSystemMenu->AppendMenu(MF_STRING, IDM_SCRIVO_ABOUT, strAbout);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CCompilerDlg::OnOpen()
{
    CFileDialog dialog(TRUE, "xml", "", OFN_EXPLORER | OFN_HIDEREADONLY, kXmlFilter, m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    m_strXmlPath = dialog.GetPathName();
    // Sets this one control only. UpdateData(FALSE) would also write back the other members, such
    // as a rename choice older than what the check box now shows.
    SetDlgItemText(IDC_SCRIVO_XML_PATH, m_strXmlPath);
}

void CCompilerDlg::OnCompile()
{
    if (!UpdateData(TRUE))
        return;
    if (!IsExistingFile(m_strXmlPath)) {
        CString strText;
        strText.LoadString(IDS_SCRIVO_NO_XML_FILE);
        CPromptLayer::MessageBox(strText, nullptr, MB_OK, m_hWnd);
        return;
    }
    // Clears the last outcome on screen first, so that it cannot be taken for the result of this
    // run.
    m_strResult.Empty();
    m_strOutputPath.Empty();
    UpdateData(FALSE);

    // The XML path has to be set before the output path, because an empty output name is derived
    // from it: job.xml gives job.zpc.
    m_compiler.SetXmlPath(m_strXmlPath);
    m_compiler.SetOutputPath(CString(), m_bRenameIfExists);
    // The name is shown before anything is written, and stays when the compile fails.
    m_strOutputPath = m_compiler.GetOutputPath();
    UpdateData(FALSE);

    CString strError;
    int nCode;
    {
        // The block ends the wait cursor before ShowResult can open a message box.
        CWaitCursor wait;
        nCode = m_compiler.Compile(strError);
    }
    ShowResult(nCode, strError);
}

void CCompilerDlg::ShowResult(int nCode, const CString& strError)
{
    m_strResult = strError.IsEmpty() ? CGException::MessageText(nCode) : strError;
    SetDlgItemText(IDC_SCRIVO_RESULT, m_strResult);
    if (nCode != CGException::success)
        CPromptLayer::MessageBox("Error", nullptr, MB_OK, m_hWnd);
}

void CCompilerDlg::OnHelp()
{
    CString strTopic = GetProgramFolder() + kHelpTopic;
    CSystemActions::Current().HtmlHelp(::GetDesktopWindow(), strTopic, HH_DISPLAY_TOPIC, 0);
}

void CCompilerDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing. IDM_SCRIVO_ABOUT must therefore have those bits clear.
    if ((nID & 0xFFF0) == IDM_SCRIVO_ABOUT) {
        CCompilerAboutDlg about(this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CCompilerDlg::OnPaint()
{
    // Only the minimised window is painted here, with the icon drawn by hand.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon, rounding an odd remainder up: a width of 37 and an icon of 32 give (37 -
    // 32 + 1) / 2 = 3.
    int x = (rect.right - rect.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rect.bottom - rect.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CCompilerDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}
