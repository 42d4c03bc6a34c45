/*
 * Subclasses a dialog's buttons with CImageButton objects, gives them the shared look and owns
 * them in a map keyed by control ID. Buttons must be attached before Get or ShowItemImage can find
 * them by ID.
 */
#include "ui/dialogs/StandardButtons.h"

#include "engine/CurrentJob.h"
#include "ui/dialogs/StandardButtonLook.h"

namespace {

BOOL IsPushButton(HWND hWnd)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, "Button") != 0)
        return FALSE;
    // Check boxes, radio buttons and group boxes share the class "Button"; only the type bits tell
    // them apart.
    DWORD dwType = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE) & BS_TYPEMASK;
    return dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON;
}

}  // namespace

BOOL CStandardButtons::AttachWindow(HWND hButton)
{
    auto pButton = std::make_unique<CImageButton>();
    if (hButton == nullptr || !pButton->SubclassWindow(hButton))
        return FALSE;
    ApplyStandardButtonLook(*pButton);
    // A second button with the same ID replaces the first, whose object is then destroyed.
    m_buttons[(UINT)::GetDlgCtrlID(hButton)] = std::move(pButton);
    return TRUE;
}

BOOL CStandardButtons::Attach(CWnd* pDialog, std::initializer_list<UINT> ids)
{
    BOOL bAll = TRUE;
    for (UINT nID : ids) {
        // A missing button does not stop the loop: the others still get the look, and the result
        // is FALSE.
        if (!AttachWindow(::GetDlgItem(pDialog->GetSafeHwnd(), (int)nID)))
            bAll = FALSE;
    }
    return bAll;
}

void CStandardButtons::AttachAll(CWnd* pDialog)
{
    for (HWND hChild = ::GetWindow(pDialog->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // A window that already has a permanent CWnd is skipped, as it cannot be subclassed by a
        // second one.
        if (IsPushButton(hChild) && CWnd::FromHandlePermanent(hChild) == nullptr)
            AttachWindow(hChild);
    }
}

CImageButton* CStandardButtons::Get(UINT nID) const
{
    auto found = m_buttons.find(nID);
    return found != m_buttons.end() ? found->second.get() : nullptr;
}

void CStandardButtons::ShowItemImage(UINT nID, int nImage)
{
    if (CImageButton* pButton = Get(nID))
        ShowItemImage(*pButton, nImage);
}

void CStandardButtons::ShowItemImage(CImageButton& button, int nImage)
{
    HIMAGELIST hShared = GetCurrentJob().GetItemImages().GetSafeHandle();
    // The button is handed a duplicate, never the job's shared list; without a list or a copy it
    // stays as it was.
    HIMAGELIST hCopy = hShared != nullptr ? ImageList_Duplicate(hShared) : nullptr;
    if (hCopy != nullptr)
        button.SetImageList(nImage, hCopy, nullptr, nullptr, nullptr);
}
