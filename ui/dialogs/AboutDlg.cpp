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

// "Version 4.0.0" from the running program's version resource; empty without one.
CString ProgramVersionText()
{
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    CVersionInfo version;
    if (!version.Load(szPath) || version.GetFixedFileInfo() == nullptr)
        return CString();
    const VS_FIXEDFILEINFO* pInfo = version.GetFixedFileInfo();
    CString strText;
    strText.Format("Version %u.%u.%u", (unsigned)HIWORD(pInfo->dwProductVersionMS),
                   (unsigned)LOWORD(pInfo->dwProductVersionMS), (unsigned)HIWORD(pInfo->dwProductVersionLS));
    return strText;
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
    m_linkWeb.GetWindowText(strWeb);
    m_linkMail.GetWindowText(strMail);
    m_linkWeb.SetHyperLink("http://" + strWeb);
    m_linkMail.SetHyperLink("mailto:" + strMail);
    SetDlgItemText(IDC_ABOUT_VERSION, ProgramVersionText());
    return TRUE;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, RGB(255, 255, 255));
    DrawBitmapResource(IDB_ABOUT_PICTURE, pDC->GetSafeHdc(), 0, 0);
    return TRUE;
}

void CAboutDlg::OnDestroy()
{
    m_images.DeleteImageList();
    CSmallDialog::OnDestroy();
}
