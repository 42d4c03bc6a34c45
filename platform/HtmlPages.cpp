/*
 * Cuts one continuous layout into printed pages. Build lays the document out at the width inside
 * the margins and records in m_tops where each page starts. Drawing and text extraction then pick
 * boxes by comparing their tops with a page's range, so Build has to run first.
 */
#include "platform/HtmlPages.h"

#include "platform/HtmlPainter.h"

#include <algorithm>

// The mapping mode has to come first, because Windows ignores the extent calls in fixed-scale
// modes.
void CHtmlPages::SetPaperMapping(HDC hDC, int nDpiX, int nDpiY)
{
    ::SetMapMode(hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(hDC, kHtmlUnitsPerInch, kHtmlUnitsPerInch, nullptr);
    ::SetViewportExtEx(hDC, nDpiX, nDpiY, nullptr);
}

void CHtmlPages::Build(const CHtmlNode& document, HDC hDC, SIZE sizePage, int nMargin,
                       const CHtmlLayout::ImageLoader& loadImage)
{
    m_sizePage = sizePage;
    m_nMargin = nMargin;
    int nWidth = std::max(1, (int)sizePage.cx - 2 * nMargin);
    int nHeight = std::max(1, (int)sizePage.cy - 2 * nMargin);
    m_layout.Build(document, hDC, nWidth, loadImage);
    m_tops.clear();
    int nTop = 0;
    do {
        m_tops.push_back(nTop);
        int nNext = nTop + nHeight;
        // A box that starts on this page and would run past its foot opens the next page, unless
        // it starts the page itself (taller than a page: it is cut).
        for (const CHtmlBox& box : m_layout.GetBoxes()) {
            // With nTop 0 and nHeight 1000, a box from 980 to 1010 moves the next top to 980. The
            // strict test against nTop keeps nNext above nTop, so the loop ends.
            if (box.rc.top > nTop && box.rc.top < nTop + nHeight && box.rc.bottom > nTop + nHeight)
                nNext = std::min(nNext, (int)box.rc.top);
        }
        nTop = nNext;
    } while (nTop < m_layout.GetHeight());
}

void CHtmlPages::PageRange(int nPage, int& nTop, int& nBottom) const
{
    nTop = m_tops[(size_t)nPage];
    // The last page has no successor, so it runs to the layout's end and is at least one unit
    // high.
    nBottom = (size_t)nPage + 1 < m_tops.size() ? m_tops[(size_t)nPage + 1] : std::max(m_layout.GetHeight(), nTop + 1);
}

void CHtmlPages::DrawPage(HDC hDC, int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    int nTop, nBottom;
    PageRange(nPage, nTop, nBottom);
    int nSaved = ::SaveDC(hDC);
    POINT ptOrigin;
    ::GetWindowOrgEx(hDC, &ptOrigin);
    ::SetWindowOrgEx(hDC, ptOrigin.x - m_nMargin, ptOrigin.y - m_nMargin, nullptr);
    ::IntersectClipRect(hDC, 0, 0, m_sizePage.cx - 2 * m_nMargin, nBottom - nTop);
    ::SetBkMode(hDC, TRANSPARENT);
    // Text is drawn just on the page holding its top; other boxes that began earlier and reach
    // into this page are drawn again, clipped to it.
    for (const CHtmlBox& box : m_layout.GetBoxes()) {
        if (box.rc.top >= nTop && box.rc.top < nBottom)
            DrawHtmlBox(hDC, box, m_layout, nTop);
        else if (box.rc.top < nTop && box.rc.bottom > nTop && box.nKind != CHtmlBox::TEXT)
            DrawHtmlBox(hDC, box, m_layout, nTop);
    }
    ::RestoreDC(hDC, nSaved);
}

std::vector<CString> CHtmlPages::GetPageTexts(int nPage) const
{
    std::vector<CString> texts;
    if (nPage < 0 || nPage >= GetPageCount())
        return texts;
    int nTop, nBottom;
    PageRange(nPage, nTop, nBottom);
    for (const CHtmlBox& box : m_layout.GetBoxes()) {
        if (box.nKind == CHtmlBox::TEXT && box.rc.top >= nTop && box.rc.top < nBottom)
            texts.push_back(box.strText);
    }
    return texts;
}
