#include "ui/dialogs/DialogLook.h"

#include "classlib/ImageButton.h"
#include "mfc/DC.h"
#include "mfc/Wnd.h"
#include "ui/dialogs/StandardButtonLook.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

BOOL IsPushButton(HWND hWnd)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, "Button") != 0)
        return FALSE;
    DWORD dwType = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE) & BS_TYPEMASK;
    return dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON;
}

}  // namespace

CDialogLook::CDialogLook()
{
    m_brushWhite.CreateSolidBrush(kWhite);
}

CDialogLook::~CDialogLook() = default;

void CDialogLook::Apply(CWnd* pDialog)
{
    for (HWND hChild = ::GetWindow(pDialog->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!IsPushButton(hChild) || CWnd::FromHandlePermanent(hChild) != nullptr)
            continue;
        auto pButton = std::make_unique<CImageButton>();
        if (!pButton->SubclassWindow(hChild))
            continue;
        ApplyStandardButtonLook(*pButton);
        m_buttons.push_back(std::move(pButton));
    }
}

CImageButton* CDialogLook::GetButton(int nID) const
{
    for (const auto& pButton : m_buttons) {
        if (pButton->GetDlgCtrlID() == nID)
            return pButton.get();
    }
    return nullptr;
}

HBRUSH CDialogLook::CtlColor(CDC* pDC, UINT nCtlColor) const
{
    switch (nCtlColor) {
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
    case CTLCOLOR_BTN:
        pDC->SetBkColor(kWhite);
        pDC->SetBkMode(OPAQUE);
        return (HBRUSH)m_brushWhite;
    default:
        return nullptr;
    }
}
