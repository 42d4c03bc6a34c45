#include "ui/dialogs/StandardButtons.h"

#include "ui/dialogs/StandardButtonLook.h"

BOOL CStandardButtons::Attach(CWnd* pDialog, std::initializer_list<UINT> ids)
{
    BOOL bAll = TRUE;
    for (UINT nID : ids) {
        auto pButton = std::make_unique<CImageButton>();
        if (!pButton->SubclassDlgItem(nID, pDialog)) {
            bAll = FALSE;
            continue;
        }
        ApplyStandardButtonLook(*pButton);
        m_buttons[nID] = std::move(pButton);
    }
    return bAll;
}

CImageButton* CStandardButtons::Get(UINT nID) const
{
    auto found = m_buttons.find(nID);
    return found != m_buttons.end() ? found->second.get() : nullptr;
}
