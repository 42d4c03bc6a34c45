/*
 * Parses XML text into a vector of element records linked by index, then answers queries from
 * those records and the text. SetText starts ParseElement, which calls itself for each child and
 * closes an element through ReadEndTag; both read tags with NextToken. Record 0 stands for the
 * document, so 0 can mean "none" in the child and sibling links and in the cursor. The find, enter
 * and leave methods move only the cursor. Names, texts and attributes are cut out of m_strDoc at
 * each request, so the records are valid only for the text they were made from.
 */
#include "foundation/XmlDoc.h"

#include "mfc/File.h"

#include <algorithm>
#include <limits.h>
#include <string.h>

namespace {

const char kBlanks[] = " \t\n\r";
const char kSingles[] = "<>=\\/?!";

bool IsIn(char ch, const char* pszSet)
{
    // strchr also finds the terminating zero of the set, so without the first test a zero byte in
    // the document would count as a blank and as a single-character token.
    return ch != '\0' && strchr(pszSet, ch) != nullptr;
}

struct Entity
{
    const char* pszName;
    char ch;
};

const Entity kEntities[] = {{"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};

}  // namespace

CXmlDoc::CXmlDoc() : m_nErrorLine(0), m_nMainPos(0), m_nChildPos(0), m_nDepth(0)
{
    Clear();
}

void CXmlDoc::Clear()
{
    // Record 0 exists even without a document, so ParseElement and FindNext can index it
    // unchecked.
    m_elements.assign(1, Element{0, 0, 0, 0, 0, 0, 0, 0});
    ResetPosition();
}

void CXmlDoc::ResetPosition()
{
    m_nMainPos = 0;
    m_nChildPos = 0;
    m_nDepth = 0;
}

BOOL CXmlDoc::SetText(const CString& strText)
{
    m_strDoc = strText;
    m_strError.Empty();
    m_nErrorLine = 0;
    Clear();
    // Room for one element per 64 bytes of text, to spare most small documents a reallocation;
    // NewElement grows the vector when that is not enough.
    m_elements.reserve((size_t)m_strDoc.GetLength() / 64 + 8);
    int nTop = ParseElement(0, 1);
    if (nTop <= 0) {
        // ParseElement returns 0 without setting an error, as within an element an end tag is the
        // normal end of the children. At the top level it is a failure, so the message is set
        // here; for -1 it is already set.
        if (nTop == 0)   // the text starts with an end tag
            Fail("Element tag not found", m_elements[0].nContent);
        // Drops the records of the partly parsed text but leaves the error text and line for the
        // caller.
        Clear();
        return FALSE;
    }
    m_elements[0].nFirstChild = nTop;
    return TRUE;
}

BOOL CXmlDoc::LoadFile(LPCSTR pszPath)
{
    CString strText;
    try {
        CFile file(pszPath, CFile::modeRead | CFile::shareDenyWrite);
        ULONGLONG nLength = file.GetLength();
        // CString lengths are int, so a larger file is refused before its length is cast.
        if (nLength > (ULONGLONG)(INT_MAX - 1)) {
            m_strDoc.Empty();
            m_strError = "File too large";
            m_nErrorLine = 0;
            Clear();
            return FALSE;
        }
        LPSTR p = strText.GetBufferSetLength((int)nLength);
        UINT nRead = nLength == 0 ? 0 : file.Read(p, (UINT)nLength);
        // Cuts the string to the bytes really read, should the file yield fewer than its length
        // promised.
        strText.ReleaseBuffer((int)nRead);
    } catch (CFileException* e) {
        // MFC throws file exceptions as pointers, and the handler that ends one has to delete it.
        e->Delete();
        m_strDoc.Empty();
        m_strError = "File could not be read";
        m_nErrorLine = 0;
        Clear();
        return FALSE;
    }
    return SetText(strText);
}

int CXmlDoc::FindChar(char ch, int nFrom) const
{
    int nLength = m_strDoc.GetLength();
    if (nFrom >= nLength)
        return -1;
    const char* p = m_strDoc;
    const void* pHit = memchr(p + nFrom, ch, (size_t)(nLength - nFrom));
    return pHit == nullptr ? -1 : (int)(static_cast<const char*>(pHit) - p);
}

int CXmlDoc::FindText(LPCSTR pszText, int nFrom) const
{
    int nLength = m_strDoc.GetLength();
    if (nFrom >= nLength)
        return -1;
    const char* p = m_strDoc;
    const char* pEnd = p + nLength;
    // Searches by length, not with strstr, which would stop at a zero byte inside the document.
    const char* pHit = std::search(p + nFrom, pEnd, pszText, pszText + strlen(pszText));
    return pHit == pEnd ? -1 : (int)(pHit - p);
}

// After the "<" of <job name="My Job"> successive calls give job, name, =, My Job and >. Only
// bQuoted tells a quoted ">" from the one that ends the tag, so callers test it before they look
// at the character.
BOOL CXmlDoc::NextToken(Token& token) const
{
    const char* p = m_strDoc;
    int nLength = m_strDoc.GetLength();
    int i = std::max(token.nNext, 0);
    while (i < nLength && IsIn(p[i], kBlanks))
        ++i;
    if (i >= nLength)
        return FALSE;
    if (p[i] == '"') {
        int nClose = FindChar('"', i + 1);
        token.bQuoted = TRUE;
        token.nFirst = i + 1;
        token.nLast = (nClose < 0 ? nLength : nClose) - 1;
        token.nNext = nClose < 0 ? nLength : nClose + 1;
        return TRUE;
    }
    token.bQuoted = FALSE;
    token.nFirst = i;
    if (IsIn(p[i], kSingles)) {
        token.nLast = i;
        token.nNext = i + 1;
        return TRUE;
    }
    // A double-byte character is stepped over whole, because its second byte can equal a
    // separator: in code page 932 it may be a backslash.
    while (i < nLength && !IsIn(p[i], kBlanks) && !IsIn(p[i], kSingles))
        i += (IsDBCSLeadByte((BYTE)p[i]) && i + 1 < nLength) ? 2 : 1;
    token.nLast = i - 1;
    token.nNext = i;
    return TRUE;
}

CString CXmlDoc::TokenText(const Token& token) const
{
    return CString((LPCSTR)m_strDoc + token.nFirst, token.nLast - token.nFirst + 1);
}

// May move all records, so no reference into m_elements may be held across a call. ParseElement
// therefore goes back to indexes once it starts on the children.
int CXmlDoc::NewElement(int nParent, int nStart)
{
    // Grows by half its size plus one, in steps of 4 to 1024 records.
    if (m_elements.size() == m_elements.capacity()) {
        size_t nStep = std::min<size_t>(1024, std::max<size_t>(4, m_elements.size() / 2 + 1));
        m_elements.reserve(m_elements.size() + nStep);
    }
    m_elements.push_back(Element{nStart, 0, 0, 0, 0, nParent, 0, 0});
    return (int)m_elements.size() - 1;
}

int CXmlDoc::Fail(LPCSTR pszText, int nPos, int nNameOf)
{
    m_strError = pszText;
    if (nNameOf > 0)
        m_strError.Replace("%s", GetElementName(nNameOf));
    m_nErrorLine = LineAt(nPos);
    return -1;
}

int CXmlDoc::LineAt(int nPos) const
{
    nPos = std::min(nPos, m_strDoc.GetLength());
    if (nPos < 0)
        return 0;
    const char* p = m_strDoc;
    return 1 + (int)std::count(p, p + nPos, '\n');
}

// The end of a processing instruction, comment, CDATA section or declaration whose "?" or "!"
// token is given; -1 when it is not closed.
int CXmlDoc::SkipConstruct(const Token& token)
{
    const char* p = m_strDoc;
    int nLength = m_strDoc.GetLength();
    int nAfter = token.nNext;
    int nHit;
    if (p[token.nFirst] == '?') {
        nHit = FindText("?>", nAfter);
        return nHit < 0 ? -1 : nHit + 2;
    }
    if (nAfter < nLength && p[nAfter] == '[') {
        nHit = FindText("]]>", nAfter);
        return nHit < 0 ? -1 : nHit + 3;
    }
    if (nAfter < nLength && p[nAfter] == '-') {
        // Starts behind both dashes of the opening "<!--", so that they cannot be taken for part
        // of the closing "-->".
        nHit = FindText("-->", std::min(nAfter + 2, nLength));
        return nHit < 0 ? -1 : nHit + 3;
    }
    nHit = FindChar('>', nAfter);
    return nHit < 0 ? -1 : nHit + 1;
}

// Indexes the next element inside nParent, from the parent's content position on. Returns its
// index, 0 when the parent's end tag comes first (the parent's content position is then its
// "<"), or -1 after an error.
int CXmlDoc::ParseElement(int nParent, int nDepth)
{
    const char* p = m_strDoc;
    int nPos = m_elements[nParent].nContent;
    Token token;
    int nLt;
    for (;;) {
        nLt = FindChar('<', nPos);
        if (nLt < 0)
            return Fail("Element tag not found", nPos);
        token = Token{0, 0, nLt + 1, FALSE};
        if (!NextToken(token))
            return Fail("Abrupt end within tag", nLt);
        if (token.bQuoted)
            return Fail("Tag starts with quote", nLt);
        char ch = p[token.nFirst];
        if (ch == '/') {
            m_elements[nParent].nContent = nLt;
            return 0;
        }
        if (ch != '?' && ch != '!')
            break;
        nPos = SkipConstruct(token);
        if (nPos < 0)
            return Fail("End of tag not found", nLt);
        // Moves the parent's position past the skipped construct.
        m_elements[nParent].nContent = nPos;
    }

    int nIndex = NewElement(nParent, nLt);
    // Tested after the record is made, since Fail needs its index to put the name into the
    // message. The top element has depth 1, so the 257th level is the first one refused.
    if (nDepth > kMaxDepth)
        return Fail("Element %s nested too deeply", nLt, nIndex);
    do {
        if (!NextToken(token))
            return Fail("End of tag not found", nLt);
    } while (token.bQuoted || p[token.nFirst] != '>');
    int nGt = token.nFirst;
    Element& element = m_elements[nIndex];
    element.nTagEnd = nGt;
    // For "<a/>" at offset 0, nTagEnd and nEnd are 3 and nContent is 2. GetElementText relies on
    // nContent lying before the end of the tag here.
    if (p[nGt - 1] == '/') {
        element.nContent = nGt - 1;
        element.nEnd = nGt;
        int nNext = FindChar('<', nGt + 1);
        element.nNext = nNext < 0 ? m_strDoc.GetLength() : nNext;
        return nIndex;
    }

    element.nContent = nGt + 1;
    int nPrevious = 0;
    for (;;) {
        int nChild = ParseElement(nIndex, nDepth + 1);
        if (nChild < 0)
            return -1;
        if (nChild == 0)
            break;
        // The first child hangs on the parent, each later one on the sibling before it.
        if (nPrevious == 0)
            m_elements[nIndex].nFirstChild = nChild;
        else
            m_elements[nPrevious].nNextSibling = nChild;
        nPrevious = nChild;
        // The search for the next child goes on behind this one; otherwise the same child would be
        // parsed again.
        m_elements[nIndex].nContent = m_elements[nChild].nNext;
    }
    return ReadEndTag(nIndex, m_elements[nIndex].nContent);
}

// The end tag of nIndex, whose "<" (followed by "/") is at nLt.
int CXmlDoc::ReadEndTag(int nIndex, int nLt)
{
    Token token{0, 0, nLt + 1, FALSE};
    NextToken(token);   // the "/" the child scan stopped at
    if (!NextToken(token))
        return Fail("End tag not completed for element %s", nLt, nIndex);
    // The comparison respects case: </Job> does not close <job>.
    if (TokenText(token) != GetElementName(nIndex))
        return Fail("End tag does not correspond to %s", nLt, nIndex);
    do {
        if (!NextToken(token))
            return Fail("End tag not completed for element %s", nLt, nIndex);
    } while (token.bQuoted || m_strDoc[token.nFirst] != '>');
    Element& element = m_elements[nIndex];
    element.nContent = nLt;
    element.nEnd = token.nFirst;
    int nNext = FindChar('<', token.nFirst + 1);
    element.nNext = nNext < 0 ? m_strDoc.GetLength() : nNext;
    return nIndex;
}

BOOL CXmlDoc::MatchesName(int nIndex, LPCSTR pszName) const
{
    return pszName == nullptr || *pszName == '\0' || GetElementName(nIndex) == pszName;
}

BOOL CXmlDoc::FindNext(LPCSTR pszName)
{
    // A top element has no siblings in the index, so once it is the main element a further
    // FindNext fails until the position is reset.
    int nPos = m_nMainPos != 0 ? m_elements[m_nMainPos].nNextSibling : m_elements[0].nFirstChild;
    while (nPos != 0 && !MatchesName(nPos, pszName))
        nPos = m_elements[nPos].nNextSibling;
    if (nPos == 0)
        return FALSE;
    m_nMainPos = nPos;
    m_nChildPos = 0;
    return TRUE;
}

BOOL CXmlDoc::FindNextChild(LPCSTR pszName)
{
    if (m_nMainPos == 0 && !FindNext())
        return FALSE;
    int nPos = m_nChildPos != 0 ? m_elements[m_nChildPos].nNextSibling : m_elements[m_nMainPos].nFirstChild;
    while (nPos != 0 && !MatchesName(nPos, pszName))
        nPos = m_elements[nPos].nNextSibling;
    if (nPos == 0)
        return FALSE;
    m_nChildPos = nPos;
    return TRUE;
}

BOOL CXmlDoc::EnterChild()
{
    if (m_nChildPos == 0 && !FindNextChild())
        return FALSE;
    m_nMainPos = m_nChildPos;
    m_nChildPos = 0;
    ++m_nDepth;
    return TRUE;
}

BOOL CXmlDoc::LeaveChild()
{
    if (m_nMainPos == 0 || m_nDepth <= 0)
        return FALSE;
    // With the element just left as the child position, the next FindNextChild goes on with its
    // following sibling. That lets a caller loop over children and enter each one in turn.
    m_nChildPos = m_nMainPos;
    m_nMainPos = m_elements[m_nMainPos].nParent;
    --m_nDepth;
    return TRUE;
}

CString CXmlDoc::GetElementName(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return CString();
    Token token{0, 0, m_elements[nIndex].nStart + 1, FALSE};
    return NextToken(token) ? TokenText(token) : CString();
}

CString CXmlDoc::GetElementText(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return CString();
    const Element& element = m_elements[nIndex];
    // In "<a/>" nFrom is 4 and nTo is 2, so the range test below returns an empty text.
    int nFrom = element.nTagEnd + 1;
    int nTo = element.nContent;
    if (element.nFirstChild != 0 || nTo < nFrom)
        return CString();
    static const char kCData[] = "<![CDATA[";
    const int nCDataLength = (int)sizeof(kCData) - 1;
    if (nTo - nFrom >= nCDataLength && memcmp((LPCSTR)m_strDoc + nFrom, kCData, nCDataLength) == 0) {
        int nClose = FindText("]]>", nFrom + nCDataLength);
        if (nClose < 0 || nClose > nTo)
            nClose = nTo;
        return CString((LPCSTR)m_strDoc + nFrom + nCDataLength, nClose - nFrom - nCDataLength);
    }
    return DecodeEntities(nFrom, nTo);
}

// Decodes in a single pass and never looks at its own output again: "&amp;lt;" becomes "&lt;", not
// "<". An "&" that starts none of the five entities is copied as it stands.
CString CXmlDoc::DecodeEntities(int nFrom, int nTo) const
{
    const char* p = m_strDoc;
    CString strText;
    int i = nFrom;
    while (i < nTo) {
        if (IsDBCSLeadByte((BYTE)p[i]) && i + 1 < nTo) {
            strText += CString(p + i, 2);
            i += 2;
            continue;
        }
        int nTaken = 0;
        if (p[i] == '&') {
            for (const Entity& entity : kEntities) {
                int nNameLength = (int)strlen(entity.pszName);
                if (nTo - i >= nNameLength && memcmp(p + i, entity.pszName, nNameLength) == 0) {
                    strText += entity.ch;
                    nTaken = nNameLength;
                    break;
                }
            }
        }
        if (nTaken == 0) {
            strText += p[i];
            nTaken = 1;
        }
        i += nTaken;
    }
    return strText;
}

BOOL CXmlDoc::FindAttribute(int nIndex, Token& token, LPCSTR pszName) const
{
    token = Token{0, 0, m_elements[nIndex].nStart + 1, FALSE};
    const char* p = m_strDoc;
    int nNumber = 0;     // of the token read; the tag name is token 0
    int nMatched = -1;   // the token that named the attribute
    while (NextToken(token)) {
        if (!token.bQuoted) {
            char ch = p[token.nFirst];
            // The scan ends with the start tag, so attributes of later elements are never found.
            if (ch == '>' || ch == '/')
                return FALSE;
            if (ch != '=' && nMatched < 0 && nNumber > 0) {
                if (*pszName == '\0')
                    return TRUE;
                if (TokenText(token) == pszName)
                    nMatched = nNumber;
            }
        } else if (nMatched >= 0 && nNumber == nMatched + 2) {
            // In <job id="7"> job is token 0, id 1, "=" 2 and the value 3, which is two after the
            // name.
            return TRUE;
        }
        ++nNumber;
    }
    return FALSE;
}

CString CXmlDoc::GetAttribute(int nIndex, LPCSTR pszName) const
{
    Token token;
    // An empty name is refused here because FindAttribute would answer it with the name of the
    // first attribute instead of a value.
    if (pszName == nullptr || *pszName == '\0' || !IsValidIndex(nIndex) || !FindAttribute(nIndex, token, pszName))
        return CString();
    // nLast is inclusive and DecodeEntities wants the position after the end; for "" both
    // arguments are equal and the text is empty.
    return DecodeEntities(token.nFirst, token.nLast + 1);
}

CString CXmlDoc::GetChildSource() const
{
    if (!IsValidIndex(m_nChildPos))
        return CString();
    const Element& element = m_elements[m_nChildPos];
    return CString((LPCSTR)m_strDoc + element.nStart, element.nNext - element.nStart);
}

int CXmlDoc::GetElementLine(int nIndex) const
{
    return IsValidIndex(nIndex) ? LineAt(m_elements[nIndex].nStart) : 0;
}
