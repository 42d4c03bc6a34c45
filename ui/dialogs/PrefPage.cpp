#include "ui/dialogs/PrefPage.h"

#include "classlib/ImageButton.h"
#include "engine/CurrentJob.h"
#include "mfc/PaintDC.h"
#include "mfc/PromptLayer.h"
#include "ui/dialogs/StandardButtonLook.h"

namespace {

const int kCaptionHeight = 20;
// The folder picture of the shared item images.
const int kBrowseImage = 26;

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage, CGPageDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPrefPage::CPrefPage(UINT nIDTemplate, UINT nTitleID, CWnd* pParent)
    : CGPageDlg(nIDTemplate, pParent), m_nIDTemplate(nIDTemplate), m_nTitleID(nTitleID)
{
}

BOOL CPrefPage::OnInitDialog()
{
    CGPageDlg::OnInitDialog();
    SetBackgroundColor(RGB(255, 255, 255), TRUE);
    CRect rcClient;
    GetClientRect(rcClient);
    m_caption.SetRect(0, 0, rcClient.right, kCaptionHeight);
    m_caption.SetTextRect(4, 2, rcClient.right, kCaptionHeight);
    m_caption.SetColors(RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255));
    m_caption.SetGradientColors(0xAAAAAA, 0xFFFFFF);
    m_caption.LoadText(m_nTitleID);
    m_caption.SetCaptionFont(16, FW_BOLD, FALSE, FALSE, "Arial");
    return TRUE;
}

void CPrefPage::OnPaint()
{
    CPaintDC dc(this);
    m_caption.Draw(&dc);
}

BOOL CPrefPage::CheckValues()
{
    return UpdateData(TRUE);
}

void CPrefPage::StyleButton(CImageButton& button, UINT nID)
{
    if (button.m_hWnd == nullptr)
        button.SubclassDlgItem(nID, this);
    ApplyStandardButtonLook(button);
}

void CPrefPage::ShowBrowseImage(CImageButton& button)
{
    // The button frees the list it is given: it gets a copy of the shared one.
    CImageList& images = GetCurrentJob().GetItemImages();
    HIMAGELIST hCopy = images.m_hImageList != nullptr ? ImageList_Duplicate(images.m_hImageList) : nullptr;
    if (hCopy != nullptr)
        button.SetImageList(kBrowseImage, hCopy, nullptr, nullptr, nullptr);
}

BOOL CPrefPage::Refuse(UINT nMessageID, int nFocusID)
{
    CWnd* pTop = GetTopLevelParent();
    if (pTop != nullptr)
        pTop->SendMessage(WM_PREFS_SHOW_PAGE, m_nIDTemplate);
    CString strMessage;
    strMessage.LoadString(nMessageID);
    CPromptLayer::MessageBox(strMessage, nullptr, MB_OK | MB_ICONEXCLAMATION, GetSafeHwnd());
    CWnd* pControl = GetDlgItem(nFocusID);
    if (pControl != nullptr)
        GotoDlgCtrl(pControl);
    return FALSE;
}

int CPrefPage::ChoiceOrDefault(int nStored, int nCount, int CSettings::*pValue)
{
    return nStored >= 0 && nStored < nCount ? nStored : CSettings::GetDefault(pValue);
}
