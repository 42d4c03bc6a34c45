/*
 * Finds the button, turns it down unless visible and enabled, then clicks at alternating thirds of
 * its width.
 */
#include "ui/tests/wizardhost/BarClicks.h"

#include "classlib/GPropertiesPages.h"
#include "classlib/ImageButton.h"
#include "mfc/testkit/MouseInput.h"

BOOL BarClicks::Click(CGPropertiesPages& pages, UINT nID)
{
    CImageButton* pButton = pages.GetButton(nID);
    if (pButton == nullptr || !pButton->IsWindowVisible() || !pButton->IsWindowEnabled())
        return FALSE;
    CRect rect;
    pButton->GetClientRect(rect);
    m_bLeft = !m_bLeft;
    // With a width of 90, x is 30, then 60.
    return ClickAt(pButton->m_hWnd, POINT{m_bLeft ? rect.Width() / 3 : rect.Width() * 2 / 3, rect.Height() / 2});
}
