/*
 * Turns a parsed HTML tree into a flat list of positioned boxes, then answers questions about
 * points, links and anchors from it. Build numbers the links and walks the tree; LayoutNode picks
 * the treatment by tag, PlaceInline and EndLine form the lines, and BlockMargin keeps blocks
 * apart. A Flow carries the position, the open line and the last margin of one column; quotations,
 * lists and table cells work on a Flow of their own and hand the results back. Tables first lay
 * out their cells in a measuring mode, so the layout methods must bear being run several times for
 * the same node.
 */
#include "platform/HtmlLayout.h"

#include <algorithm>
#include <ctype.h>
#include <stdlib.h>

namespace {

// Distances are in pixels. kListIndent also serves dd elements, and kMeasureWidth stands for a
// line long enough not to wrap.
const int kPageMargin = 8;
const int kListIndent = 28;
const int kBlockquoteIndent = 30;
const int kMeasureWidth = 100000;
const int kMaxTableDepth = 6;
const int kHeadingSizes[6] = {26, 22, 18, 16, 14, 12};
const int kFontSizes[7] = {10, 13, 14, 18, 24, 32, 48};  // <font size=1…7>
const COLORREF kFrameColor = RGB(128, 128, 128);
const COLORREF kRuleColor = RGB(160, 160, 160);

struct NamedColor
{
    const char* name;
    COLORREF cr;
};
const NamedColor kColors[] = {
    {"black", RGB(0, 0, 0)},       {"white", RGB(255, 255, 255)}, {"red", RGB(255, 0, 0)},
    {"green", RGB(0, 128, 0)},     {"blue", RGB(0, 0, 255)},      {"navy", RGB(0, 0, 128)},
    {"gray", RGB(128, 128, 128)},  {"grey", RGB(128, 128, 128)},  {"silver", RGB(192, 192, 192)},
    {"maroon", RGB(128, 0, 0)},    {"yellow", RGB(255, 255, 0)},  {"orange", RGB(255, 165, 0)},
    {"purple", RGB(128, 0, 128)},  {"teal", RGB(0, 128, 128)},    {"olive", RGB(128, 128, 0)},
    {"lime", RGB(0, 255, 0)},      {"aqua", RGB(0, 255, 255)},    {"fuchsia", RGB(255, 0, 255)},
};

// The no-break space (0xA0) is not counted, so LayoutText keeps words joined by it together.
BOOL IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f';
}

// A length in pixels: "12", "12px", "9pt"; a percentage of nWhole with "%".
int ParseLength(const CString& str, int nWhole, int nDefault)
{
    // The value must start with a digit: "-5" and "auto" both give nDefault.
    if (str.IsEmpty() || !isdigit((unsigned char)str[0]))
        return nDefault;
    int nValue = atoi(str);
    // "50%" of 400 gives 200.
    if (str.Find('%') >= 0)
        return nWhole * nValue / 100;
    // A point is 4/3 of a pixel at 96 dots to the inch: "9pt" gives 12.
    if (str.Find("pt") >= 0)
        return nValue * 4 / 3;
    return nValue;
}

// The codes are 0 for left, 1 for centre and 2 for right, as EndLine and LayoutRows read them.
int ParseAlign(const CString& str, int nDefault)
{
    if (str.CompareNoCase("center") == 0 || str.CompareNoCase("middle") == 0)
        return 1;
    if (str.CompareNoCase("right") == 0)
        return 2;
    if (str.CompareNoCase("left") == 0)
        return 0;
    return nDefault;
}

BOOL IsOneOf(const CHtmlNode& node, std::initializer_list<const char*> tags)
{
    for (const char* pszTag : tags) {
        if (node.Is(pszTag))
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Takes "#rrggbb", "#rgb" or a name from kColors in either case. cr is written on success only.
BOOL ParseHtmlColor(const CString& strColor, COLORREF& cr)
{
    CString str = strColor;
    str.Trim();
    if (!str.IsEmpty() && str[0] == '#') {
        CString strHex = str.Mid(1);
        // strtoul would stop at a wrong character without a word, so the digits are checked first.
        if (strHex.SpanIncluding("0123456789abcdefABCDEF").GetLength() != strHex.GetLength())
            return FALSE;
        unsigned long n = strtoul(strHex, nullptr, 16);
        if (strHex.GetLength() == 6) {
            cr = RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
            return TRUE;
        }
        if (strHex.GetLength() == 3) {
            // In the short form a digit stands for itself doubled, which is 17 times its value:
            // "#f80" gives 255, 136, 0.
            cr = RGB(((n >> 8) & 0xF) * 17, ((n >> 4) & 0xF) * 17, (n & 0xF) * 17);
            return TRUE;
        }
        return FALSE;
    }
    for (const NamedColor& color : kColors) {
        if (str.CompareNoCase(color.name) == 0) {
            cr = color.cr;
            return TRUE;
        }
    }
    return FALSE;
}

CHtmlLayout::~CHtmlLayout()
{
    // Fonts are kept from one Build to the next and go with the object. The bitmaps in the boxes
    // are not deleted here.
    for (const FontInfo& font : m_fonts)
        ::DeleteObject(font.hFont);
}

// Returns the index of a font that matches the style, making it on first use. Boxes store this
// index, so entries must not be removed or reordered while boxes exist. A new font needs m_hDC,
// which is set during Build.
int CHtmlLayout::FontFor(const Style& style)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const FontInfo& f = m_fonts[i];
        if (f.nSize == style.nSize && f.bBold == style.bBold && f.bItalic == style.bItalic &&
            f.bUnderline == style.bUnderline && f.bMono == style.bMono)
            return (int)i;
    }
    FontInfo info = {};
    // A negative height asks for the size of the characters themselves; a positive one would
    // include the leading above them.
    info.hFont = ::CreateFontA(-style.nSize, 0, 0, 0, style.bBold ? FW_BOLD : FW_NORMAL, style.bItalic,
                               style.bUnderline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH, style.bMono ? "Courier New" : "Arial");
    // The DC measures whatever font is selected, so the new one goes in for the metrics and the
    // old one comes back afterwards.
    HGDIOBJ hOld = ::SelectObject(m_hDC, info.hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(m_hDC, &tm);
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, " ", 1, &size);
    ::SelectObject(m_hDC, hOld);
    info.nAscent = tm.tmAscent;
    info.nDescent = tm.tmDescent;
    info.nSpace = size.cx;
    info.nSize = style.nSize;
    info.bBold = style.bBold;
    info.bItalic = style.bItalic;
    info.bUnderline = style.bUnderline;
    info.bMono = style.bMono;
    m_fonts.push_back(info);
    return (int)m_fonts.size() - 1;
}

int CHtmlLayout::TextWidth(int nFont, const CString& strText)
{
    HGDIOBJ hOld = ::SelectObject(m_hDC, m_fonts[(size_t)nFont].hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, strText, strText.GetLength(), &size);
    ::SelectObject(m_hDC, hOld);
    return size.cx;
}

// Numbers the links in document order before any layout. Were they numbered during layout, the
// measuring passes over table cells would count the same link again. An "a" without href gets no
// number.
void CHtmlLayout::CollectLinks(const CHtmlNode& node)
{
    if (node.Is("a") && node.HasAttribute("href")) {
        m_linkOf[&node] = (int)m_links.size();
        m_links.push_back(node.GetAttribute("href"));
    }
    for (const auto& pChild : node.m_children)
        CollectLinks(*pChild);
}

// Lays the document out anew for a page nWidth pixels wide. The boxes keep pointers to nodes of
// the tree, so the document must outlive their use through ElementAt. loadImage is kept as well
// and is called during the walk.
void CHtmlLayout::Build(const CHtmlNode& document, HDC hDC, int nWidth, const ImageLoader& loadImage)
{
    m_hDC = hDC;
    m_loadImage = loadImage;
    m_boxes.clear();
    m_links.clear();
    m_linkOf.clear();
    m_anchors.clear();
    m_crBackground = RGB(255, 255, 255);
    m_crLink = RGB(0, 0, 204);
    CollectLinks(document);
    Flow flow;
    flow.nLeft = kPageMargin;
    // A page 400 pixels wide gives lines from 8 to 392. A very narrow one still keeps a column one
    // pixel wide, so that nRight stays above nLeft.
    flow.nRight = std::max(kPageMargin + 1, nWidth - kPageMargin);
    flow.x = flow.nLeft;
    flow.y = kPageMargin;
    LayoutChildren(document, flow, Style());
    // Text after the last block is still on an open line without its final height; closing it
    // comes before the page height is read.
    EndLine(flow);
    m_nHeight = flow.y + kPageMargin;
    // The DC belongs to the caller and is not kept beyond this call.
    m_hDC = nullptr;
}

// Applies what the node itself says on top of the inherited style. Attributes come first and the
// style attribute after them, so the latter wins. pcrBackground may be null when the caller has no
// use for a background, as for list items; a colour that cannot be read leaves the earlier one in
// place.
void CHtmlLayout::ApplyAttributes(const CHtmlNode& node, Style& style, COLORREF* pcrBackground) const
{
    COLORREF cr;
    if (ParseHtmlColor(node.GetAttribute("color"), cr))
        style.crText = cr;
    if (pcrBackground != nullptr && ParseHtmlColor(node.GetAttribute("bgcolor"), cr))
        *pcrBackground = cr;
    if (node.HasAttribute("align"))
        style.nAlign = ParseAlign(node.GetAttribute("align"), style.nAlign);
    CString strStyle = node.GetAttribute("style");
    // Goes through the declarations between semicolons, the last of which needs none. Items
    // without a colon are passed over, and a later declaration overrides an earlier one of the
    // same name.
    for (int nStart = 0; nStart < strStyle.GetLength();) {
        int nEnd = strStyle.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strStyle.GetLength();
        CString strItem = strStyle.Mid(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        int nColon = strItem.Find(':');
        if (nColon < 0)
            continue;
        CString strName = strItem.Left(nColon);
        CString strValue = strItem.Mid(nColon + 1);
        strName.Trim();
        strName.MakeLower();
        strValue.Trim();
        // Percentages in font-size refer to the inherited size: "150%" of 16 gives 24, and the
        // result is held between 6 and 96. For font-weight, "700" counts as bold, while "normal"
        // reads as 0 and does not. A "background" value must be a single colour to be taken.
        if (strName == "color" && ParseHtmlColor(strValue, cr))
            style.crText = cr;
        else if ((strName == "background-color" || strName == "background") && pcrBackground != nullptr &&
                 ParseHtmlColor(strValue, cr))
            *pcrBackground = cr;
        else if (strName == "font-weight")
            style.bBold = strValue.CompareNoCase("bold") == 0 || atoi(strValue) >= 600;
        else if (strName == "font-style")
            style.bItalic = strValue.CompareNoCase("italic") == 0;
        else if (strName == "font-size")
            style.nSize = std::min(96, std::max(6, ParseLength(strValue, style.nSize, style.nSize)));
        else if (strName == "text-align")
            style.nAlign = ParseAlign(strValue, style.nAlign);
        else if (strName == "text-decoration")
            style.bUnderline = strValue.CompareNoCase("underline") == 0;
    }
}

void CHtmlLayout::LayoutChildren(const CHtmlNode& node, Flow& flow, const Style& style)
{
    for (const auto& pChild : node.m_children)
        LayoutNode(*pChild, flow, style);
}

// The style comes by value, so what a tag changes reaches its own subtree and not its siblings.
void CHtmlLayout::LayoutNode(const CHtmlNode& node, Flow& flow, Style style)
{
    if (node.IsText()) {
        LayoutText(node, flow, style);
        return;
    }
    // These elements hold nothing to show, so their text must not reach LayoutText.
    if (IsOneOf(node, {"head", "title", "script", "style", "meta", "link", "base"}))
        return;
    if (node.Is("body")) {
        COLORREF cr;
        if (ParseHtmlColor(node.GetAttribute("text"), cr))
            style.crText = cr;
        if (ParseHtmlColor(node.GetAttribute("link"), cr))
            m_crLink = cr;
        COLORREF crBackground = m_crBackground;
        ApplyAttributes(node, style, &crBackground);
        m_crBackground = crBackground;
        LayoutChildren(node, flow, style);
        return;
    }
    if (node.Is("br")) {
        // The height counts only when no line is open: the first br after a text ends its line, a
        // second one adds an empty line.
        EndLine(flow, Font(style).nAscent + Font(style).nDescent);
        return;
    }
    // kHtmlNoColor means that the node sets no background, and LayoutBlock then adds no fill box.
    COLORREF crBackground = kHtmlNoColor;
    ApplyAttributes(node, style, &crBackground);
    // While measuring, flow.y belongs to a trial flow and says nothing about the place on the
    // page.
    if (node.HasAttribute("id") && m_nMeasuring == 0)
        m_anchors.emplace(node.GetAttribute("id"), flow.y);
    for (int nLevel = 1; nLevel <= 6; ++nLevel) {
        char szTag[3] = {'h', (char)('0' + nLevel), '\0'};
        if (node.Is(szTag)) {
            style.nSize = kHeadingSizes[nLevel - 1];
            style.bBold = true;
            // The margin follows the heading's own size: h1 with 26 pixels gets 17 above and
            // below.
            LayoutBlock(node, flow, style, style.nSize * 2 / 3, crBackground);
            return;
        }
    }
    if (node.Is("p")) {
        LayoutBlock(node, flow, style, style.nSize * 3 / 4, crBackground);
    } else if (IsOneOf(node, {"div", "form", "address", "dl", "dt", "tbody"})) {
        LayoutBlock(node, flow, style, 0, crBackground);
    } else if (node.Is("center")) {
        style.nAlign = 1;
        LayoutBlock(node, flow, style, 0, crBackground);
    } else if (node.Is("blockquote") || node.Is("dd")) {
        // The open line must end before the copy is made; otherwise both flows would hold its
        // boxes and place them twice.
        EndLine(flow);
        Flow inner = flow;
        inner.nLeft += node.Is("dd") ? kListIndent : kBlockquoteIndent;
        inner.x = inner.nLeft;
        LayoutBlock(node, inner, style, node.Is("dd") ? 0 : style.nSize / 2, crBackground);
        // The inner flow has moved on by itself, so its position, last margin and widest point are
        // carried back for what follows.
        flow.y = inner.y;
        flow.nLastMargin = inner.nLastMargin;
        flow.nMaxRight = std::max(flow.nMaxRight, inner.nMaxRight);
    } else if (node.Is("pre")) {
        style.bPre = true;
        style.bMono = true;
        LayoutBlock(node, flow, style, style.nSize * 3 / 4, crBackground);
    } else if (node.Is("ul") || node.Is("ol")) {
        LayoutList(node, flow, style);
    } else if (node.Is("li")) {
        LayoutBlock(node, flow, style, 0, crBackground);
    } else if (node.Is("table")) {
        LayoutTable(node, flow, style);
    } else if (node.Is("hr")) {
        BlockMargin(flow, 6);
        CHtmlBox rule;
        rule.nKind = CHtmlBox::RULE;
        rule.crColor = kRuleColor;
        rule.rc = {flow.nLeft, flow.y, m_nMeasuring > 0 ? flow.nLeft + 1 : flow.nRight, flow.y + 2};
        m_boxes.push_back(rule);
        flow.y += 2;
        BlockMargin(flow, 6);
    } else if (node.Is("img")) {
        LayoutImage(node, flow, style);
    } else if (IsOneOf(node, {"input", "textarea", "select", "button"})) {
        LayoutInput(node, flow, style);
    } else {
        if (node.Is("b") || node.Is("strong") || node.Is("th"))
            style.bBold = true;
        else if (IsOneOf(node, {"i", "em", "cite", "var"}))
            style.bItalic = true;
        else if (node.Is("u") || node.Is("ins"))
            style.bUnderline = true;
        else if (IsOneOf(node, {"tt", "code", "kbd", "samp"}))
            style.bMono = true;
        else if (node.Is("big"))
            style.nSize += 3;
        else if (node.Is("small"))
            style.nSize = std::max(8, style.nSize - 2);
        else if (node.Is("font")) {
            CString strSize = node.GetAttribute("size");
            if (!strSize.IsEmpty()) {
                // Signed sizes count from 3: "+1" becomes 4 and gives 18 pixels, "-1" becomes 2
                // and gives 13. Values outside 1 to 7 are brought to the nearest end, so "9" gives
                // 48.
                int nSize = atoi(strSize);
                if (strSize[0] == '+' || strSize[0] == '-')
                    nSize += 3;
                style.nSize = kFontSizes[std::min(7, std::max(1, nSize)) - 1];
            }
            CString strFace = node.GetAttribute("face");
            strFace.MakeLower();
            if (!strFace.IsEmpty())
                style.bMono = strFace.Find("courier") >= 0 || strFace.Find("mono") >= 0;
        } else if (node.Is("a")) {
            if (node.HasAttribute("name") && m_nMeasuring == 0)
                m_anchors.emplace(node.GetAttribute("name"), flow.y);
            // Nodes missing from m_linkOf are "a" elements without href; they are laid out as
            // plain text.
            auto found = m_linkOf.find(&node);
            if (found != m_linkOf.end()) {
                style.nLink = found->second;
                if (node.GetAttribute("style").Find("color") < 0)
                    style.crText = m_crLink;
                style.bUnderline = true;
            }
        }
        LayoutChildren(node, flow, style);
    }
}

// Cuts the text into boxes, one per word, or one per line for preformatted text. The last line is
// left open, so that the next inline element can go on beside it.
void CHtmlLayout::LayoutText(const CHtmlNode& node, Flow& flow, const Style& style)
{
    int nFont = FontFor(style);
    const FontInfo& font = m_fonts[(size_t)nFont];
    CHtmlBox box;
    box.nKind = CHtmlBox::TEXT;
    box.nFont = nFont;
    box.crColor = style.crText;
    box.nLink = style.nLink;
    box.pElement = node.GetElement();
    box.nAscent = font.nAscent;
    int nHeight = font.nAscent + font.nDescent;
    int nSpace = font.nSpace;
    const CString& strText = node.m_strText;
    if (style.bPre) {
        int nStart = 0;
        // Runs one step past the end, so a last line without a line break is placed too. "a\nb"
        // places "a", ends the line and places "b"; an empty line moves down by the font's height.
        for (int i = 0; i <= strText.GetLength(); ++i) {
            if (i < strText.GetLength() && strText[i] != '\n')
                continue;
            CString strLine = strText.Mid(nStart, i - nStart);
            strLine.Remove('\r');
            strLine.Replace("\t", "    ");
            if (!strLine.IsEmpty()) {
                box.strText = strLine;
                PlaceInline(flow, box, TextWidth(nFont, strLine), nHeight, 0);
            }
            if (i < strText.GetLength())
                EndLine(flow, nHeight);
            nStart = i + 1;
        }
        return;
    }
    for (int i = 0; i < strText.GetLength();) {
        if (IsSpace(strText[i])) {
            // A run of white space becomes one pending space. It is kept in the flow, so a space
            // at the end of one text node still parts it from the next node's first word.
            flow.bSpace = true;
            ++i;
            continue;
        }
        int nStart = i;
        while (i < strText.GetLength() && !IsSpace(strText[i]))
            ++i;
        CString strWord = strText.Mid(nStart, i - nStart);
        // The no-break space has done its work once the word is cut out, and is then shown as an
        // ordinary space.
        strWord.Replace((char)0xA0, ' ');
        box.strText = strWord;
        PlaceInline(flow, box, TextWidth(nFont, strWord), nHeight, flow.bSpace ? nSpace : 0);
    }
}

// Puts a box at the end of the open line, or on a new one when it does not fit. With nRight 392, x
// 350 and a space of 4, a word 50 wide would end at 404 and wraps. The first box of a line is
// placed whatever its width, so an overlong word sticks out; nMaxRight notes this, and
// MeasureWidth relies on it.
void CHtmlLayout::PlaceInline(Flow& flow, CHtmlBox box, int nWidth, int nHeight, int nSpace)
{
    if (flow.line.empty())
        nSpace = 0;
    else if (flow.x + nSpace + nWidth > flow.nRight)
        EndLine(flow), nSpace = 0;
    box.rc.left = flow.x + nSpace;
    box.rc.right = box.rc.left + nWidth;
    // The vertical place is not known before the line is complete; until then the rectangle holds
    // just the height.
    box.rc.top = 0;
    box.rc.bottom = nHeight;
    flow.x = box.rc.right;
    flow.bSpace = false;
    flow.nMaxRight = std::max(flow.nMaxRight, (int)box.rc.right);
    // The index is taken before push_back and so names the box about to be added.
    flow.line.push_back(m_boxes.size());
    m_boxes.push_back(box);
}

// Closes the open line: its boxes are set on a common baseline, moved for the alignment, and the
// flow goes to the next line. With no open line, the flow moves down by nEmptyHeight alone.
void CHtmlLayout::EndLine(Flow& flow, int nEmptyHeight)
{
    if (flow.line.empty()) {
        flow.y += nEmptyHeight;
        flow.bSpace = false;
        // Real empty space came in between, so the margin before it no longer counts towards the
        // next one.
        if (nEmptyHeight > 0)
            flow.nLastMargin = 0;
        return;
    }
    int nAscent = 0;
    int nDescent = 0;
    int nLineRight = flow.nLeft;
    for (size_t i : flow.line) {
        const CHtmlBox& box = m_boxes[i];
        nAscent = std::max(nAscent, box.nAscent);
        // Ascent and descent are gathered apart. A text with ascent 15 and height 18 beside an
        // image of 40 gives 40 + 3 = 43 for the line, and the text starts 25 below its top.
        nDescent = std::max(nDescent, (int)(box.rc.bottom - box.rc.top) - box.nAscent);
        nLineRight = std::max(nLineRight, (int)box.rc.right);
    }
    int nShift = 0;
    // With nRight at 392 and the line ending at 192, centring moves the boxes by 100 and right
    // alignment by 200. A line that is already too wide stays where it begins.
    if (m_nMeasuring == 0 && flow.nAlign != 0 && nLineRight < flow.nRight)
        nShift = flow.nAlign == 1 ? (flow.nRight - nLineRight) / 2 : flow.nRight - nLineRight;
    for (size_t i : flow.line) {
        CHtmlBox& box = m_boxes[i];
        int nHeight = box.rc.bottom - box.rc.top;
        box.rc.top = flow.y + nAscent - box.nAscent;
        box.rc.bottom = box.rc.top + nHeight;
        box.rc.left += nShift;
        box.rc.right += nShift;
    }
    flow.y += nAscent + nDescent;
    flow.line.clear();
    flow.x = flow.nLeft;
    flow.bSpace = false;
    flow.nLastMargin = 0;
}

// Neighbouring margins merge into the larger one. After a margin of 12, one of 17 adds 5 more,
// while after 17 one of 12 adds nothing. EndLine sets nLastMargin back to 0 when it places a line,
// so margins merge only with nothing between them.
void CHtmlLayout::BlockMargin(Flow& flow, int nMargin)
{
    EndLine(flow);
    if (nMargin > flow.nLastMargin) {
        flow.y += nMargin - flow.nLastMargin;
        flow.nLastMargin = nMargin;
    }
}

// Adds a box whose rectangle the caller fills in once the size is known. It goes in before the
// content, so that it comes earlier in m_boxes than what lies on it. An index is returned because
// later additions can move the boxes in memory.
size_t CHtmlLayout::AddDecoration(CHtmlBox::Kind nKind, COLORREF crColor, const CHtmlNode* pElement)
{
    CHtmlBox box;
    box.nKind = nKind;
    box.crColor = crColor;
    box.pElement = pElement;
    m_boxes.push_back(box);
    return m_boxes.size() - 1;
}

void CHtmlLayout::LayoutBlock(const CHtmlNode& node, Flow& flow, Style style, int nMargin, COLORREF crBackground)
{
    BlockMargin(flow, nMargin);
    size_t nFill = crBackground != kHtmlNoColor ? AddDecoration(CHtmlBox::FILL, crBackground, &node) : 0;
    int nTop = flow.y;
    int nAlign = flow.nAlign;
    // EndLine reads the alignment from the flow when a line closes. BlockMargin has therefore
    // ended the previous line under the old value, and the last line of this block must end before
    // the old value returns.
    flow.nAlign = style.nAlign;
    LayoutChildren(node, flow, style);
    EndLine(flow);
    flow.nAlign = nAlign;
    // Tests the colour and not nFill, since 0 is also the index of a real box.
    if (crBackground != kHtmlNoColor)
        m_boxes[nFill].rc = {flow.nLeft, nTop, flow.nRight, flow.y};
    BlockMargin(flow, nMargin);
}

// Lays the items out in an indented copy of the flow, each with its marker in the indent. A list
// directly inside an item gets no margin of its own, so it stays close to the item's text.
void CHtmlLayout::LayoutList(const CHtmlNode& node, Flow& flow, const Style& style)
{
    BOOL bNested = node.m_pParent != nullptr && node.m_pParent->Is("li");
    BlockMargin(flow, bNested ? 0 : style.nSize * 3 / 4);
    Flow inner = flow;
    inner.nLeft += kListIndent;
    inner.x = inner.nLeft;
    int nNumber = 0;
    const FontInfo& font = Font(style);
    for (const auto& pChild : node.m_children) {
        if (!pChild->Is("li")) {
            LayoutNode(*pChild, inner, style);
            continue;
        }
        Style itemStyle = style;
        // No background is asked for, as the item's children are laid out directly and no fill box
        // is made.
        ApplyAttributes(*pChild, itemStyle, nullptr);
        EndLine(inner);
        CHtmlBox bullet;
        bullet.nKind = CHtmlBox::TEXT;
        bullet.nFont = FontFor(style);
        bullet.crColor = style.crText;
        bullet.nAscent = font.nAscent;
        // 0x95 is the round bullet in the Windows Western character set, which FontFor requests.
        bullet.strText = node.Is("ol") ? CString() : CString((char)0x95);
        if (node.Is("ol"))
            bullet.strText.Format("%d.", ++nNumber);
        // With nLeft at 36 and a marker 6 wide, the marker runs from 24 to 30. A wider number
        // starts further left, so the numbers line up on their right.
        int nWidth = TextWidth(bullet.nFont, bullet.strText);
        // The marker hangs in the indent, on the item's first line.
        inner.x = inner.nLeft - nWidth - 6;
        PlaceInline(inner, bullet, nWidth, font.nAscent + font.nDescent, 0);
        // The marker moved x; the item's text starts at the indent again.
        inner.x = inner.nLeft;
        int nAlign = inner.nAlign;
        inner.nAlign = itemStyle.nAlign;
        LayoutChildren(*pChild, inner, itemStyle);
        EndLine(inner);
        inner.nAlign = nAlign;
    }
    EndLine(inner);
    flow.y = inner.y;
    flow.nLastMargin = inner.nLastMargin;
    flow.nMaxRight = std::max(flow.nMaxRight, inner.nMaxRight);
    BlockMargin(flow, bNested ? 0 : style.nSize * 3 / 4);
}

// Lays the node's children out on trial and returns the rightmost point reached. A width of 1
// wraps at every chance, which gives the narrowest usable width; kMeasureWidth leaves just the
// forced breaks and gives the natural one. The boxes made meanwhile are thrown away again.
int CHtmlLayout::MeasureWidth(const CHtmlNode& node, const Style& style, int nWidth)
{
    size_t nBoxes = m_boxes.size();
    // A counter and not a flag, as a table inside a measured cell measures its own cells in turn.
    ++m_nMeasuring;
    Flow flow;
    flow.nRight = nWidth;
    LayoutChildren(node, flow, style);
    EndLine(flow);
    --m_nMeasuring;
    m_boxes.resize(nBoxes);
    return flow.nMaxRight;
}

// Limits the work for nested tables: LayoutRows goes through each cell three times, twice to
// measure and once for real, so the contents of a sixth level are already laid out 3 x 3 x 3 x 3 x
// 3 x 3 = 729 times.
void CHtmlLayout::LayoutTable(const CHtmlNode& table, Flow& flow, const Style& style)
{
    // Each level of tables measures its cells again: deeper ones are laid out as plain blocks.
    if (m_nTableDepth >= kMaxTableDepth) {
        LayoutBlock(table, flow, style, 0, kHtmlNoColor);
        return;
    }
    ++m_nTableDepth;
    LayoutRows(table, flow, style);
    // Going down again makes this the depth of nesting; tables that follow each other do not add
    // up.
    --m_nTableDepth;
}

// Works in three steps: gather rows and cells, choose the column widths from the measured
// contents, then place the cells row by row. Fill and frame boxes are added ahead of the contents
// and get their rectangles when the row or table height is known.
void CHtmlLayout::LayoutRows(const CHtmlNode& table, Flow& flow, const Style& style)
{
    BlockMargin(flow, 4);
    std::vector<const CHtmlNode*> rows;
    for (const auto& pChild : table.m_children) {
        if (pChild->Is("tr"))
            rows.push_back(pChild.get());
        else if (IsOneOf(*pChild, {"thead", "tbody", "tfoot"})) {
            for (const auto& pRow : pChild->m_children) {
                if (pRow->Is("tr"))
                    rows.push_back(pRow.get());
            }
        }
    }
    std::vector<std::vector<const CHtmlNode*>> cells;
    size_t nColumns = 0;
    for (const CHtmlNode* pRow : rows) {
        cells.emplace_back();
        for (const auto& pCell : pRow->m_children) {
            if (pCell->Is("td") || pCell->Is("th"))
                cells.back().push_back(pCell.get());
        }
        // Rows may differ in length; the longest one sets the number of columns, and shorter rows
        // just end early.
        nColumns = std::max(nColumns, cells.back().size());
    }
    if (nColumns == 0)
        return;
    CString strBorder = table.GetAttribute("border");
    // Without the attribute there is no border, a bare "border" means 1, and a number is held
    // between 0 and 8.
    int nBorder = !table.HasAttribute("border") ? 0 : strBorder.IsEmpty() ? 1 : std::min(8, std::max(0, atoi(strBorder)));
    int nPad = std::min(40, ParseLength(table.GetAttribute("cellpadding"), 0, 2));
    int nSpacing = std::min(40, ParseLength(table.GetAttribute("cellspacing"), 0, 2));
    int nCellBorder = nBorder > 0 ? 1 : 0;
    int nAvail = flow.nRight - flow.nLeft;
    // The width that is not cell content. Two columns with spacing 2, padding 2 and border 1 take
    // 2 x 3 + (4 + 2) x 2 + 2 = 20.
    int nOverhead = nSpacing * ((int)nColumns + 1) + (2 * nPad + 2 * nCellBorder) * (int)nColumns + 2 * nBorder;
    // 0 stands for no width asked for. On a trial line "100%" would mean 100000 pixels, so
    // percentages are left out while measuring.
    int nTarget = m_nMeasuring > 0 && table.GetAttribute("width").Find('%') >= 0
                      ? 0 : ParseLength(table.GetAttribute("width"), nAvail, 0);

    std::vector<int> minWidths(nColumns, 0), maxWidths(nColumns, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const CHtmlNode& cell = *cells[r][c];
            Style cellStyle = style;
            if (cell.Is("th"))
                cellStyle.bBold = true;
            int nFixed = ParseLength(cell.GetAttribute("width"), std::max(0, nAvail - nOverhead), 0);
            int nMin = MeasureWidth(cell, cellStyle, 1);
            int nMax = std::max(nMin, MeasureWidth(cell, cellStyle, kMeasureWidth));
            // A given width replaces both measures, but never goes below what the content needs.
            if (nFixed > 0)
                nMax = nMin = std::max(nMin, nFixed);
            minWidths[c] = std::max(minWidths[c], nMin);
            maxWidths[c] = std::max(maxWidths[c], nMax);
        }
    }
    int nSumMin = 0, nSumMax = 0;
    for (size_t c = 0; c < nColumns; ++c) {
        nSumMin += minWidths[c];
        nSumMax += maxWidths[c];
    }
    int nSpace = (nTarget > 0 ? nTarget : nAvail) - nOverhead;
    std::vector<int> widths(nColumns);
    // With natural widths 100 and 300 and a table width leaving 600, the spare 200 is shared in
    // proportion: 150 and 450. When the natural widths do not fit, columns start from their
    // minimum: minimums 50 and 100, naturals 200 and 400 and a space of 450 give 150 and 300. If
    // even the minimums do not fit, they are used and the table runs over.
    for (size_t c = 0; c < nColumns; ++c) {
        if (nSumMax <= nSpace && (nTarget == 0 || m_nMeasuring > 0))
            widths[c] = maxWidths[c];
        else if (nSumMax <= nSpace)
            widths[c] = nSumMax > 0 ? maxWidths[c] + (nSpace - nSumMax) * maxWidths[c] / nSumMax
                                    : nSpace / (int)nColumns;
        else if (nSumMin >= nSpace || nSumMax == nSumMin)
            widths[c] = minWidths[c];
        else
            widths[c] = minWidths[c] + (int)((long long)(nSpace - nSumMin) * (maxWidths[c] - minWidths[c]) / (nSumMax - nSumMin));
    }
    int nTableWidth = nOverhead;
    for (int nWidth : widths)
        nTableWidth += nWidth;
    int nX = flow.nLeft;
    int nAlign = ParseAlign(table.GetAttribute("align"), 0);
    if (m_nMeasuring == 0 && nTableWidth < nAvail && nAlign != 0)
        nX += nAlign == 1 ? (nAvail - nTableWidth) / 2 : nAvail - nTableWidth;

    COLORREF crTable = kHtmlNoColor;
    Style tableStyle = style;
    tableStyle.nAlign = 0;
    ApplyAttributes(table, tableStyle, &crTable);
    // Cleared again because ApplyAttributes has read the table's align. That one places the table
    // as a whole, done above through nX, and must not align the text in its cells.
    tableStyle.nAlign = 0;
    size_t nTableFill = crTable != kHtmlNoColor ? AddDecoration(CHtmlBox::FILL, crTable, &table) : 0;
    size_t nTableFrame = nBorder > 0 ? AddDecoration(CHtmlBox::FRAME, kFrameColor, nullptr) : 0;
    int nTop = flow.y;
    int y = nTop + nBorder + nSpacing;
    for (size_t r = 0; r < rows.size(); ++r) {
        COLORREF crRow = kHtmlNoColor;
        Style rowStyle = tableStyle;
        ApplyAttributes(*rows[r], rowStyle, &crRow);
        std::vector<size_t> firstBox(cells[r].size()), endBox(cells[r].size()), fills(cells[r].size()),
            frames(cells[r].size());
        std::vector<int> heights(cells[r].size());
        std::vector<bool> top(cells[r].size());
        int nRowHeight = 2 * nPad + 2 * nCellBorder;
        int nCellX = nX + nBorder + nSpacing;
        std::vector<int> cellX(cells[r].size());
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const CHtmlNode& cell = *cells[r][c];
            Style cellStyle = rowStyle;
            if (cell.Is("th")) {
                // Set before the cell's attributes are applied, so that a header cell can still
                // choose its own alignment.
                cellStyle.bBold = true;
                cellStyle.nAlign = 1;
            }
            // A row's colour is painted cell by cell: a cell without its own takes it over, and
            // the spacing between cells shows the table's.
            COLORREF crCell = crRow;
            ApplyAttributes(cell, cellStyle, &crCell);
            top[c] = cell.GetAttribute("valign").CompareNoCase("top") == 0 ||
                     rows[r]->GetAttribute("valign").CompareNoCase("top") == 0;
            cellX[c] = nCellX;
            // 0 is a valid index, so (size_t)-1 marks a cell without such a box.
            fills[c] = crCell != kHtmlNoColor ? AddDecoration(CHtmlBox::FILL, crCell, &cell) : (size_t)-1;
            frames[c] = nCellBorder > 0 ? AddDecoration(CHtmlBox::FRAME, kFrameColor, nullptr) : (size_t)-1;
            firstBox[c] = m_boxes.size();
            Flow cellFlow;
            cellFlow.nLeft = nCellX + nCellBorder + nPad;
            cellFlow.nRight = cellFlow.nLeft + widths[c];
            cellFlow.x = cellFlow.nLeft;
            cellFlow.y = y + nCellBorder + nPad;
            cellFlow.nAlign = cellStyle.nAlign;
            LayoutChildren(cell, cellFlow, cellStyle);
            EndLine(cellFlow);
            endBox[c] = m_boxes.size();
            // The cell's full height, with padding and border on both sides, to compare with the
            // other cells of the row.
            heights[c] = cellFlow.y - y + nPad + nCellBorder;
            nRowHeight = std::max(nRowHeight, heights[c]);
            flow.nMaxRight = std::max(flow.nMaxRight, cellFlow.nMaxRight);
            nCellX += widths[c] + 2 * nPad + 2 * nCellBorder + nSpacing;
        }
        for (size_t c = 0; c < cells[r].size(); ++c) {
            // Contents stand in the middle of the row unless the cell or row says "top": in a row
            // 60 high, a cell of 20 moves down by 20. The range covers everything laid out in the
            // cell, nested tables included, while its own fill and frame lie before firstBox and
            // take the full row height.
            int nShift = top[c] ? 0 : (nRowHeight - heights[c]) / 2;
            for (size_t i = firstBox[c]; i < endBox[c]; ++i) {
                m_boxes[i].rc.top += nShift;
                m_boxes[i].rc.bottom += nShift;
            }
            RECT rcCell = {cellX[c], y, cellX[c] + widths[c] + 2 * nPad + 2 * nCellBorder, y + nRowHeight};
            if (fills[c] != (size_t)-1)
                m_boxes[fills[c]].rc = rcCell;
            if (frames[c] != (size_t)-1)
                m_boxes[frames[c]].rc = rcCell;
        }
        y += nRowHeight + nSpacing;
    }
    y += nBorder;
    RECT rcTable = {nX, nTop, nX + nTableWidth, y};
    if (crTable != kHtmlNoColor)
        m_boxes[nTableFill].rc = rcTable;
    if (nBorder > 0)
        m_boxes[nTableFrame].rc = rcTable;
    flow.y = y;
    flow.nMaxRight = std::max(flow.nMaxRight, nX + nTableWidth);
    // The table itself now lies between the margins, so the one below it must count in full.
    flow.nLastMargin = 0;
    BlockMargin(flow, 4);
}

// Width and height attributes each replace the bitmap's own measure independently, up to 4000
// pixels.
void CHtmlLayout::LayoutImage(const CHtmlNode& node, Flow& flow, const Style& style)
{
    CHtmlBox box;
    box.nKind = CHtmlBox::IMAGE;
    box.pElement = &node;
    box.nLink = style.nLink;
    // Called in measuring passes too, so one image inside a table is asked for several times in a
    // single Build.
    box.hBitmap = m_loadImage ? m_loadImage(node.GetAttribute("src")) : nullptr;
    int nWidth = 0, nHeight = 0;
    if (box.hBitmap != nullptr) {
        BITMAP bm = {};
        ::GetObjectA(box.hBitmap, sizeof(bm), &bm);
        nWidth = bm.bmWidth;
        // A bitmap's height may be negative, which tells the order of its rows and not its size.
        nHeight = std::abs(bm.bmHeight);
    }
    nWidth = std::min(4000, ParseLength(node.GetAttribute("width"), 0, nWidth));
    nHeight = std::min(4000, ParseLength(node.GetAttribute("height"), 0, nHeight));
    if (box.hBitmap == nullptr) {
        // No picture: a frame with the alternative text.
        box.nKind = CHtmlBox::FRAME;
        box.crColor = kFrameColor;
        box.strText = node.GetAttribute("alt");
        box.nFont = FontFor(style);
        const FontInfo& font = m_fonts[(size_t)box.nFont];
        // The frame grows to hold the text even when the attributes ask for less.
        nWidth = std::max(nWidth, TextWidth(box.nFont, box.strText) + 8);
        nHeight = std::max(nHeight, font.nAscent + font.nDescent + 4);
    }
    // The whole height counts as ascent, so the picture stands on the baseline of the text beside
    // it.
    box.nAscent = nHeight;
    PlaceInline(flow, box, nWidth, nHeight, flow.bSpace ? Font(style).nSpace : 0);
}

// Draws form fields as framed boxes with a text; a hidden input takes no room at all.
void CHtmlLayout::LayoutInput(const CHtmlNode& node, Flow& flow, const Style& style)
{
    CString strType = node.GetAttribute("type");
    strType.MakeLower();
    if (node.Is("input") && strType == "hidden")
        return;
    CHtmlBox box;
    box.nKind = CHtmlBox::FRAME;
    box.crColor = kFrameColor;
    box.crFill = RGB(255, 255, 255);
    box.pElement = &node;
    box.nLink = style.nLink;
    box.nFont = FontFor(style);
    const FontInfo& font = m_fonts[(size_t)box.nFont];
    int nLine = font.nAscent + font.nDescent;
    int nWidth = 0, nHeight = nLine + 6;
    if (node.Is("textarea")) {
        int nCols = std::min(200, std::max(1, ParseLength(node.GetAttribute("cols"), 0, 20)));
        int nRows = std::min(50, std::max(1, ParseLength(node.GetAttribute("rows"), 0, 2)));
        box.strText = node.GetInnerText().SpanExcluding("\r\n");
        // A character is taken as two spaces wide: 20 columns with a space of 4 pixels give 168,
        // borders included.
        nWidth = nCols * font.nSpace * 2 + 8;
        nHeight = nRows * nLine + 6;
    } else if (node.Is("select")) {
        for (const auto& pChild : node.m_children) {
            if (pChild->Is("option")) {
                box.strText = pChild->GetInnerText();
                // The first option stands for the whole list; the width follows its text, with
                // room added at the side.
                break;
            }
        }
        nWidth = TextWidth(box.nFont, box.strText) + 24;
    } else if (strType == "checkbox" || strType == "radio") {
        nWidth = nHeight = 13;
    } else if (node.Is("button") || strType == "submit" || strType == "button" || strType == "reset") {
        box.strText = node.Is("button") ? node.GetInnerText() : node.GetAttribute("value");
        box.crFill = ::GetSysColor(COLOR_BTNFACE);
        nWidth = TextWidth(box.nFont, box.strText) + 16;
    } else {
        int nSize = std::min(200, std::max(1, ParseLength(node.GetAttribute("size"), 0, 20)));
        box.strText = node.GetAttribute("value");
        if (strType == "password")
            box.strText = CString('*', box.strText.GetLength());
        nWidth = nSize * font.nSpace * 2 + 8;
    }
    // Brings the field's text level with the text around it. With ascent 15 and descent 3 a field
    // is 24 high and its baseline lies at 24 - 4 - 3 = 17. Small boxes such as a check box use the
    // font's ascent instead.
    box.nAscent = std::max(nHeight - 4 - font.nDescent, font.nAscent);
    PlaceInline(flow, box, nWidth, nHeight, flow.bSpace ? font.nSpace : 0);
}

// Returns the link's number in document order, or -1. Words have a box each, so a point in the gap
// between two words of a link gives -1.
int CHtmlLayout::LinkAt(POINT pt) const
{
    for (const CHtmlBox& box : m_boxes) {
        if (box.nLink >= 0 && ::PtInRect(&box.rc, pt))
            return box.nLink;
    }
    return -1;
}

const CHtmlNode* CHtmlLayout::ElementAt(POINT pt) const
{
    // Searched from the end, because backgrounds come before their contents: the innermost element
    // at the point is found first.
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it) {
        if (it->pElement != nullptr && ::PtInRect(&it->rc, pt))
            return it->pElement;
    }
    return nullptr;
}

BOOL CHtmlLayout::GetLinkRect(int nLink, RECT& rc) const
{
    for (const CHtmlBox& box : m_boxes) {
        // The first box wins, which for a text link is its first word. The check on nLink keeps a
        // negative number from matching boxes outside links.
        if (box.nLink == nLink && nLink >= 0) {
            rc = box.rc;
            return TRUE;
        }
    }
    return FALSE;
}

// Returns the height noted during the layout, or -1 for an unknown name. Names come from both id
// and the name of an "a" element.
int CHtmlLayout::GetAnchorTop(const CString& strName) const
{
    auto found = m_anchors.find(strName);
    return found == m_anchors.end() ? -1 : found->second;
}
