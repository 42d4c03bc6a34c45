/*
 * Turns HTML text into a tree of nodes in a single forward pass. CParser::Parse looks at the
 * current position and hands it to ParseMarkup or ParseText, which both move m_p forward; m_stack
 * holds the open elements, from the root to the one that receives new children. Open and Close
 * shorten that stack through CloseUpTo, which is how missing end tags are made up for. Malformed
 * input raises no error: it becomes text or is skipped. The tree owns the nodes, the stack only
 * points at them.
 */
#include "platform/HtmlParser.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Counts the root too: with 64 entries on the stack a further ordinary element is still added to
// the tree but not opened, so what follows it becomes its sibling instead of its child.
const size_t kMaxDepth = 64;

// The list must end in nullptr. The comparison respects case, which works because ReadName
// lowercases the tags.
BOOL IsOneOf(const CString& strTag, const char* const* ppTags)
{
    for (; *ppTags != nullptr; ++ppTags) {
        if (strTag == *ppTags)
            return TRUE;
    }
    return FALSE;
}

const char* const kVoidTags[] = {"br", "img", "hr", "input", "meta", "link", "base", "col", "area", "wbr", nullptr};
// Starting one of these ends an open paragraph.
const char* const kParagraphEnders[] = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "table",
                                        "pre", "hr", "blockquote", "center", "dl", "form", nullptr};
// Contents taken as plain text up to the closing tag.
const char* const kRawTextTags[] = {"script", "style", "title", "textarea", nullptr};

struct Entity
{
    const char* name;
    unsigned char ch;
};
// Names are matched with their case and each stands for a single byte, so &AMP; stays as written.
const Entity kEntities[] = {{"amp", '&'},    {"lt", '<'},     {"gt", '>'},    {"quot", '"'},   {"apos", '\''},
                            {"nbsp", 0xA0},  {"copy", 0xA9},  {"reg", 0xAE},  {"trade", 0x99}, {"euro", 0x80},
                            {"laquo", 0xAB}, {"raquo", 0xBB}, {"middot", 0xB7}, {"bull", 0x95}, {"ndash", 0x96},
                            {"mdash", 0x97}, {"auml", 0xE4}, {"ouml", 0xF6},   {"uuml", 0xFC}, {"szlig", 0xDF},
                            {"eacute", 0xE9}, {"egrave", 0xE8}, {"hellip", 0x85}};

// Works on the range from m_p up to m_pEnd and needs no terminating zero, so look-aheads are
// checked against m_pEnd first.
class CParser
{
public:
    CParser(const char* pText, size_t nLength) : m_p(pText), m_pEnd(pText + nLength) {}

    std::unique_ptr<CHtmlNode> Parse()
    {
        auto pRoot = std::make_unique<CHtmlNode>("#document");
        m_stack.push_back(pRoot.get());
        while (m_p < m_pEnd) {
            // A '<' that starts no tag is text. In "a < b" ParseText first takes "a ", then "< b",
            // and AddText joins the two into one node.
            if (*m_p == '<' && m_p + 1 < m_pEnd && (isalpha((unsigned char)m_p[1]) || m_p[1] == '/' || m_p[1] == '!' || m_p[1] == '?'))
                ParseMarkup();
            else
                ParseText();
        }
        return pRoot;
    }

private:
    CHtmlNode* Current() { return m_stack.back(); }

    void ParseText()
    {
        // The first character is taken without a test, as it may be such a '<'; otherwise Parse
        // would never get past it.
        const char* pStart = m_p++;
        while (m_p < m_pEnd && *m_p != '<')
            ++m_p;
        AddText(DecodeHtmlEntities(pStart, (size_t)(m_p - pStart)));
    }

    void AddText(const CString& strText)
    {
        if (strText.IsEmpty())
            return;
        CHtmlNode* pParent = Current();
        if (!pParent->m_children.empty() && pParent->m_children.back()->IsText()) {
            pParent->m_children.back()->m_strText += strText;
            return;
        }
        auto pText = std::make_unique<CHtmlNode>();
        pText->m_strText = strText;
        pParent->AddChild(std::move(pText));
    }

    // When the end marker is not found the rest of the input is skipped, so an unclosed comment
    // swallows the remaining page.
    void SkipPast(const char* pszEnd)
    {
        size_t nEnd = strlen(pszEnd);
        while (m_p < m_pEnd && (size_t)(m_pEnd - m_p) >= nEnd && strncmp(m_p, pszEnd, nEnd) != 0)
            ++m_p;
        m_p = (size_t)(m_pEnd - m_p) >= nEnd ? m_p + nEnd : m_pEnd;
    }

    CString ReadName()
    {
        const char* pStart = m_p;
        while (m_p < m_pEnd && (isalnum((unsigned char)*m_p) || *m_p == '-' || *m_p == '_' || *m_p == ':'))
            ++m_p;
        CString strName(pStart, (int)(m_p - pStart));
        strName.MakeLower();
        return strName;
    }

    void SkipSpaces()
    {
        while (m_p < m_pEnd && isspace((unsigned char)*m_p))
            ++m_p;
    }

    void ParseMarkup()
    {
        // Comments are tested before other declarations because they may contain a '>' that must
        // not end them.
        if (m_pEnd - m_p >= 4 && strncmp(m_p, "<!--", 4) == 0) {
            m_p += 4;
            SkipPast("-->");
            return;
        }
        if (m_p[1] == '!' || m_p[1] == '?') {
            SkipPast(">");
            return;
        }
        if (m_p[1] == '/') {
            m_p += 2;
            CString strTag = ReadName();
            SkipPast(">");
            Close(strTag);
            return;
        }
        ++m_p;
        auto pElement = std::make_unique<CHtmlNode>(ReadName());
        BOOL bSelfClosing = ParseAttributes(*pElement);
        Open(std::move(pElement), bSelfClosing);
    }

    // TRUE when the tag ended with "/>".
    BOOL ParseAttributes(CHtmlNode& element)
    {
        for (;;) {
            SkipSpaces();
            if (m_p >= m_pEnd)
                return FALSE;
            if (*m_p == '>') {
                ++m_p;
                return FALSE;
            }
            if (*m_p == '/' && m_p + 1 < m_pEnd && m_p[1] == '>') {
                m_p += 2;
                return TRUE;
            }
            const char* pName = m_p;
            while (m_p < m_pEnd && !isspace((unsigned char)*m_p) && *m_p != '=' && *m_p != '>' && *m_p != '/')
                ++m_p;
            // Reached on a lone '/' or '='. Stepping over it keeps the loop moving, so an img tag
            // written as img/src=x still gets its src.
            if (m_p == pName) {
                ++m_p;  // a stray character
                continue;
            }
            CString strName(pName, (int)(m_p - pName));
            strName.MakeLower();
            SkipSpaces();
            CString strValue;
            if (m_p < m_pEnd && *m_p == '=') {
                ++m_p;
                SkipSpaces();
                const char* pValue = m_p;
                if (m_p < m_pEnd && (*m_p == '"' || *m_p == '\'')) {
                    char chQuote = *m_p++;
                    pValue = m_p;
                    while (m_p < m_pEnd && *m_p != chQuote)
                        ++m_p;
                    strValue = DecodeHtmlEntities(pValue, (size_t)(m_p - pValue));
                    if (m_p < m_pEnd)
                        ++m_p;
                } else {
                    // An unquoted value takes a '/' with it: a tag ending in href=x/> has the
                    // value "x/" and does not count as self-closed.
                    while (m_p < m_pEnd && !isspace((unsigned char)*m_p) && *m_p != '>')
                        ++m_p;
                    strValue = DecodeHtmlEntities(pValue, (size_t)(m_p - pValue));
                }
            }
            // The first of several attributes with the same name wins.
            if (!element.HasAttribute(strName))
                element.m_attributes.emplace_back(strName, strValue);
        }
    }

    // Closes open elements up to the innermost one with the tag, not past any of the stoppers.
    BOOL CloseUpTo(const CString& strTag, const char* const* ppStoppers)
    {
        // Index 0, the root, is never reached, so Current() always has an element to return.
        // Everything opened inside the match closes with it; when nothing matches or a stopper
        // comes first, the stack stays as it was.
        for (size_t i = m_stack.size(); i-- > 1;) {
            if (m_stack[i]->m_strTag == strTag) {
                m_stack.resize(i);
                return TRUE;
            }
            if (ppStoppers != nullptr && IsOneOf(m_stack[i]->m_strTag, ppStoppers))
                return FALSE;
        }
        return FALSE;
    }

    void Close(const CString& strTag)
    {
        // The end tag of a cell or row may not reach out of its own table into one around it.
        // Other end tags search the whole stack, and one without an open partner does nothing.
        static const char* const kTableStoppers[] = {"table", nullptr};
        static const char* const kAny[] = {nullptr};
        CloseUpTo(strTag, strTag == "td" || strTag == "th" || strTag == "tr" ? kTableStoppers : kAny);
    }

    void Open(std::unique_ptr<CHtmlNode> pElement, BOOL bSelfClosing)
    {
        static const char* const kListStoppers[] = {"ul", "ol", nullptr};
        static const char* const kRowStoppers[] = {"table", nullptr};
        static const char* const kCellStoppers[] = {"tr", "table", nullptr};
        // Copied now, since pElement is moved into the tree before the tag is last needed.
        const CString strTag = pElement->m_strTag;
        // The search stops at a row or table, so a paragraph open outside the table survives a
        // block that starts inside a cell.
        if (IsOneOf(strTag, kParagraphEnders))
            CloseUpTo("p", kCellStoppers);
        // An item of a nested list meets the inner ul or ol first, so it does not close the outer
        // item that holds that list.
        if (strTag == "li")
            CloseUpTo("li", kListStoppers);
        if (strTag == "tr") {
            CloseUpTo("td", kCellStoppers);
            CloseUpTo("th", kCellStoppers);
            CloseUpTo("tr", kRowStoppers);
        }
        if (strTag == "td" || strTag == "th") {
            CloseUpTo("td", kCellStoppers);
            CloseUpTo("th", kCellStoppers);
        }
        CHtmlNode* pNode = Current()->AddChild(std::move(pElement));
        if (IsOneOf(strTag, kRawTextTags) && !bSelfClosing) {
            ReadRawText(*pNode);
            return;
        }
        if (bSelfClosing || IsOneOf(strTag, kVoidTags) || m_stack.size() >= kMaxDepth)
            return;
        m_stack.push_back(pNode);
    }

    void ReadRawText(CHtmlNode& element)
    {
        // The tag is in lower case here while the page may write it in any case, hence the
        // comparison without case. Markup before the closing tag is not parsed, so a title keeps
        // it as text.
        CString strClose = "</" + element.m_strTag;
        const char* pStart = m_p;
        while (m_p < m_pEnd && !((size_t)(m_pEnd - m_p) >= (size_t)strClose.GetLength() &&
                                 _strnicmp(m_p, strClose, (size_t)strClose.GetLength()) == 0))
            ++m_p;
        // Scripts and styles are dropped: nothing of them is kept, let alone run.
        if (!element.Is("script") && !element.Is("style")) {
            auto pText = std::make_unique<CHtmlNode>();
            pText->m_strText = DecodeHtmlEntities(pStart, (size_t)(m_p - pStart));
            element.AddChild(std::move(pText));
        }
        SkipPast(">");
    }

    const char* m_p;
    const char* m_pEnd;
    std::vector<CHtmlNode*> m_stack;
};

}  // namespace

CString DecodeHtmlEntities(const char* pText, size_t nLength)
{
    CString strOut;
    const char* pEnd = pText + nLength;
    for (const char* p = pText; p < pEnd;) {
        if (*p != '&') {
            strOut += *p++;
            continue;
        }
        const char* pSemicolon = p + 1;
        // A name has at most ten characters, so a bare '&' does not search far for a semicolon.
        while (pSemicolon < pEnd && pSemicolon - p <= 10 && *pSemicolon != ';')
            ++pSemicolon;
        if (pSemicolon >= pEnd || *pSemicolon != ';') {
            strOut += *p++;
            continue;
        }
        CString strName(p + 1, (int)(pSemicolon - p - 1));
        int nChar = -1;
        if (strName.GetLength() > 1 && strName[0] == '#') {
            char* pStop = nullptr;
            BOOL bHex = strName[1] == 'x' || strName[1] == 'X';
            // &#65; reads "65" in base 10 and &#x41; reads "41" in base 16, both giving 'A'. Codes
            // above 255 do not fit the one-byte text and become '?', as &#8364; does; zero or
            // trailing letters leave the entity unrecognized.
            long nValue = strtol((LPCSTR)strName + (bHex ? 2 : 1), &pStop, bHex ? 16 : 10);
            if (pStop != nullptr && *pStop == '\0' && nValue > 0)
                nChar = nValue <= 255 ? (int)nValue : '?';
        } else {
            for (const Entity& entity : kEntities) {
                if (strName == entity.name)
                    nChar = entity.ch;
            }
        }
        // Only the '&' is copied and scanning resumes right after it, so an unrecognized entity
        // comes out unchanged.
        if (nChar < 0) {
            strOut += *p++;
            continue;
        }
        strOut += (char)nChar;
        p = pSemicolon + 1;
    }
    return strOut;
}

// The result is never null, and the nodes hold copies, so pText need not outlive the call.
std::unique_ptr<CHtmlNode> ParseHtml(const char* pText, size_t nLength)
{
    return CParser(pText, nLength).Parse();
}
