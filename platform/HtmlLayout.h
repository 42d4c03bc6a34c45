// CHtmlLayout: places a parsed page in a given width: lines of words that wrap, headings,
// paragraphs, lists, simple tables, rules, images and input boxes, with fonts and colours. The
// result is a list of boxes in document coordinates that the view paints and hit-tests.
#pragma once

#include "platform/HtmlNode.h"

#include <functional>
#include <map>
#include <vector>

// No colour: nothing is filled.
const COLORREF kHtmlNoColor = 0xFFFFFFFF;

struct CHtmlBox
{
    enum Kind { TEXT, FILL, FRAME, IMAGE, RULE };
    Kind nKind = TEXT;
    RECT rc = {};
    CString strText;                 // TEXT, and the value shown in a FRAME of an input
    int nFont = 0;                   // TEXT and FRAME text
    COLORREF crColor = 0;            // text, fill, frame or rule colour
    COLORREF crFill = kHtmlNoColor;      // inside of a FRAME
    int nLink = -1;                  // index into the links, -1 outside links
    HBITMAP hBitmap = nullptr;       // IMAGE; owned by whoever loaded it
    const CHtmlNode* pElement = nullptr;  // the element the box shows; NULL for decoration
    int nAscent = 0;                 // height above the baseline, while placing
};

class CHtmlLayout
{
public:
    // Gives the bitmap an image source names (as written in the page), or NULL.
    using ImageLoader = std::function<HBITMAP(const CString& strSource)>;

    CHtmlLayout() = default;
    ~CHtmlLayout();
    CHtmlLayout(const CHtmlLayout&) = delete;
    CHtmlLayout& operator=(const CHtmlLayout&) = delete;

    // Lays the page out nWidth pixels wide, measuring text on hDC.
    void Build(const CHtmlNode& document, HDC hDC, int nWidth, const ImageLoader& loadImage);

    int GetHeight() const { return m_nHeight; }
    COLORREF GetBackground() const { return m_crBackground; }
    const std::vector<CHtmlBox>& GetBoxes() const { return m_boxes; }
    HFONT GetFont(int nFont) const { return m_fonts[(size_t)nFont].hFont; }
    // The addresses of the page's links, as written, by link index.
    const std::vector<CString>& GetLinks() const { return m_links; }
    int LinkAt(POINT pt) const;
    // The element drawn at the point (the innermost), NULL outside every element's box.
    const CHtmlNode* ElementAt(POINT pt) const;
    // The rectangle of the link's first box.
    BOOL GetLinkRect(int nLink, RECT& rc) const;
    // The top of the anchor (<a name> or an id), -1 when the page has none of that name.
    int GetAnchorTop(const CString& strName) const;

private:
    struct Style
    {
        int nSize = 14;
        bool bBold = false;
        bool bItalic = false;
        bool bUnderline = false;
        bool bMono = false;
        bool bPre = false;
        COLORREF crText = RGB(0, 0, 0);
        int nLink = -1;
        int nAlign = 0;  // 0 left, 1 centre, 2 right
    };
    struct Flow
    {
        int nLeft = 0;
        int nRight = 0;
        int y = 0;
        int x = 0;
        std::vector<size_t> line;
        bool bSpace = false;
        int nAlign = 0;
        int nLastMargin = 0;
        int nMaxRight = 0;
    };
    struct FontInfo
    {
        HFONT hFont;
        int nAscent;
        int nDescent;
        int nSpace;
        int nSize;
        bool bBold, bItalic, bUnderline, bMono;
    };

    int FontFor(const Style& style);
    const FontInfo& Font(const Style& style) { return m_fonts[(size_t)FontFor(style)]; }
    int TextWidth(int nFont, const CString& strText);
    void CollectLinks(const CHtmlNode& node);

    void LayoutChildren(const CHtmlNode& node, Flow& flow, const Style& style);
    void LayoutNode(const CHtmlNode& node, Flow& flow, Style style);
    void LayoutText(const CHtmlNode& node, Flow& flow, const Style& style);
    void LayoutBlock(const CHtmlNode& node, Flow& flow, Style style, int nMargin, COLORREF crBackground);
    void LayoutList(const CHtmlNode& node, Flow& flow, const Style& style);
    void LayoutTable(const CHtmlNode& node, Flow& flow, const Style& style);
    void LayoutRows(const CHtmlNode& table, Flow& flow, const Style& style);
    void LayoutImage(const CHtmlNode& node, Flow& flow, const Style& style);
    void LayoutInput(const CHtmlNode& node, Flow& flow, const Style& style);
    // Width the node's contents need when lines may be nWidth wide.
    int MeasureWidth(const CHtmlNode& node, const Style& style, int nWidth);

    void PlaceInline(Flow& flow, CHtmlBox box, int nWidth, int nHeight, int nSpace);
    void EndLine(Flow& flow, int nEmptyHeight = 0);
    void BlockMargin(Flow& flow, int nMargin);
    size_t AddDecoration(CHtmlBox::Kind nKind, COLORREF crColor, const CHtmlNode* pElement);
    void ApplyAttributes(const CHtmlNode& node, Style& style, COLORREF* pcrBackground) const;

    HDC m_hDC = nullptr;
    ImageLoader m_loadImage;
    int m_nMeasuring = 0;
    int m_nTableDepth = 0;
    std::vector<FontInfo> m_fonts;
    std::vector<CHtmlBox> m_boxes;
    std::vector<CString> m_links;
    std::map<const CHtmlNode*, int> m_linkOf;
    std::map<CString, int> m_anchors;
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crLink = RGB(0, 0, 204);
    int m_nHeight = 0;
};

// A colour written as "#rrggbb", "#rgb" or one of the common names; FALSE for anything else.
BOOL ParseHtmlColor(const CString& strColor, COLORREF& cr);
