/*
 * Fills the box from the running executable's version resource and from the captions of its own
 * link controls. OnInitDialog sets title, version line and link targets once the controls are
 * attached; OnEraseBkgnd paints the white ground and the picture behind them.
 */
#include "ui/dialogs/AboutDlg.h"

#include "classlib/VersionInfo.h"
#include "foundation/BitmapDrawing.h"
#include "mfc/DC.h"
#include "mfc/DataExchange.h"
#include "mfc/MessageMap.h"
#include "mfc/Rect.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CSmallDialog)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The running program's name (its original file name without the extension) and "Version 4.0",
// from its version resource; empty texts without one.
void ReadProgramNameAndVersion(CString& strName, CString& strVersion)
{
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    CVersionInfo version;
    if (!version.Load(szPath) || version.GetFixedFileInfo() == nullptr)
        return;
    strName = version.GetStringValue("OriginalFilename");
    int nDot = strName.ReverseFind('.');
    // "Sample.exe" becomes "Sample"; a name without a dot, or with only a leading one, stays
    // whole.
    if (nDot > 0)
        strName = strName.Left(nDot);
    const VS_FIXEDFILEINFO* pInfo = version.GetFixedFileInfo();
    // The high word is the major number, the low word the minor: 0x00040000 gives "Version 4.0".
    strVersion.Format("Version %u.%u", (unsigned)HIWORD(pInfo->dwProductVersionMS),
                      (unsigned)LOWORD(pInfo->dwProductVersionMS));
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParentWnd) : CSmallDialog(IDD_ABOUT, pParentWnd)
{
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CSmallDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_MAIL, m_linkMail);
    DDX_Control(pDX, IDC_ABOUT_WEB, m_linkWeb);
}

BOOL CAboutDlg::OnInitDialog()
{
    CSmallDialog::OnInitDialog();
    m_images.Create(IDB_ABOUT_IMAGES, 16, 0, RGB(255, 0, 255));
    CString strWeb, strMail;
    // The captions carry the bare addresses; the scheme is added here, so the dialog resource must
    // not contain it.
    m_linkWeb.GetWindowText(strWeb);
    m_linkMail.GetWindowText(strMail);
    m_linkWeb.SetHyperLink("http://" + strWeb);
    m_linkMail.SetHyperLink("mailto:" + strMail);
    // Both programs show this box: each names itself.
    CString strName, strVersion;
    ReadProgramNameAndVersion(strName, strVersion);
    // Without a name the title stays as the resource has it, and the version, if any, stands
    // alone.
    if (!strName.IsEmpty()) {
        SetWindowText("About " + strName);
        strVersion = strName + " " + strVersion;
    }
    SetDlgItemText(IDC_ABOUT_VERSION, strVersion);
    return TRUE;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, RGB(255, 255, 255));
    // Drawn after the fill, which would otherwise cover it.
    DrawBitmapResource(IDB_ABOUT_PICTURE, pDC->GetSafeHdc(), 0, 0);
    // TRUE tells Windows that the background is done.
    return TRUE;
}

void CAboutDlg::OnDestroy()
{
    m_images.DeleteImageList();
    CSmallDialog::OnDestroy();
}
