// CXmlDoc: a small non-validating XML reader for the program's own configuration and update files.
// SetText indexes the element structure of the whole document in one pass and keeps the text as
// it is; a cursor then walks the index: a main element, one child of it, and how often the walk
// went into an element. Processing instructions, comments, CDATA sections and declarations are
// skipped over, attributes are not indexed (GetAttribute reads them from the start tag when
// asked), and only the first top-level element is.
#pragma once

#include "mfc/String.h"

#include <vector>

class CXmlDoc
{
public:
    // Deeper nesting is refused: update descriptions arrive over plain HTTP, and each level costs
    // a stack frame of the parser.
    static constexpr int kMaxDepth = 256;

    CXmlDoc();
    virtual ~CXmlDoc() = default;

    // TRUE when the text holds at least one well-formed element. The cursor goes back to the
    // document; on failure the index is empty and GetErrorText says why.
    BOOL SetText(const CString& strText);
    // Reads the whole file and calls SetText; FALSE also when the file cannot be read.
    BOOL LoadFile(LPCSTR pszPath);

    // Moves the main element to the next sibling named pszName (any name when NULL or empty):
    // after the current main element, or from the document's top element when there is none. The
    // child position is cleared. FALSE leaves the cursor as it was.
    BOOL FindNext(LPCSTR pszName = nullptr);
    // Moves the child position to the next child of the main element named pszName (any when
    // NULL or empty), after the current child or from the first. Without a main element the
    // top element becomes it first. FALSE leaves the child position as it was.
    BOOL FindNextChild(LPCSTR pszName = nullptr);
    // The child (the first one when none is current) becomes the main element; depth + 1. After
    // it, FindNext looks at the siblings that follow this element, not at the element itself.
    BOOL EnterChild();
    // Back out to the parent, which becomes the main element while the element left becomes the
    // child position; only when the depth is above 0.
    BOOL LeaveChild();
    // Main position, child position and depth to 0.
    void ResetPosition();
    // The next FindNextChild starts at the first child again.
    void ResetChildPosition() { m_nChildPos = 0; }

    // Element indexes for the calls below; 0 when there is none.
    int GetMainPosition() const { return m_nMainPos; }
    int GetChildPosition() const { return m_nChildPos; }
    int GetDepth() const { return m_nDepth; }

    // The tag name; empty for an index outside the document.
    CString GetElementName(int nIndex) const;
    // For an element without child elements that is not empty: the body of a CDATA section that
    // starts its content, else the content with the five predefined entities decoded, untrimmed.
    // Empty otherwise.
    CString GetElementText(int nIndex) const;
    // The value of the attribute pszName in the start tag of the element, with the five
    // predefined entities decoded. Only the form name="value" counts (blanks around "=" allowed):
    // an attribute in single quotes or without quotes, a missing attribute and a NULL or empty
    // name all give an empty text.
    CString GetAttribute(int nIndex, LPCSTR pszName) const;
    // The source of the child element: from its "<" up to the next "<" after it, so with the
    // line break and indentation that follow it. Empty when there is no child position.
    CString GetChildSource() const;
    // The line of the element's "<", counted from 1; 0 for an index outside the document.
    int GetElementLine(int nIndex) const;

    const CString& GetErrorText() const { return m_strError; }
    // The line at which the text stopped parsing, counted from 1; 0 when the failure was not in
    // the text (the file could not be read).
    int GetErrorLine() const { return m_nErrorLine; }

protected:
    // One record per element; offsets are byte positions in the document text.
    struct Element
    {
        int nStart;        // "<" of the start tag
        int nTagEnd;       // ">" of the start tag
        int nContent;      // while parsing, where the next child is looked for; then the "<" of
                           // the end tag (for an empty element, the "/" before ">")
        int nEnd;          // ">" that closes the element
        int nNext;         // first "<" after the element, or the length of the text
        int nParent;
        int nFirstChild;   // 0: none
        int nNextSibling;  // 0: none
    };

    // A token of a tag: blanks separate tokens, each of "<>=\/?!" is one by itself, and a token
    // that starts with a double quote runs to the next one (or the end of the text) and covers
    // what lies between the quotes.
    struct Token
    {
        int nFirst;    // first character
        int nLast;     // last character (nFirst - 1 for "")
        int nNext;     // where the search for the following token begins
        BOOL bQuoted;
    };

    // Reads the token at or after token.nNext; FALSE at the end of the text.
    BOOL NextToken(Token& token) const;
    CString TokenText(const Token& token) const;
    // Scans the start tag of the element for the attribute pszName (the first attribute when the
    // name is empty); TRUE with token holding its double-quoted value (the attribute's name for an
    // empty name). Quoted values of other attributes are never taken for names.
    BOOL FindAttribute(int nIndex, Token& token, LPCSTR pszName) const;
    BOOL IsValidIndex(int nIndex) const { return nIndex > 0 && nIndex < (int)m_elements.size(); }

    CString m_strDoc;
    std::vector<Element> m_elements;   // [0] is the document itself

private:
    int ParseElement(int nParent, int nDepth);
    int ReadEndTag(int nIndex, int nLt);
    int SkipConstruct(const Token& token);
    int NewElement(int nParent, int nStart);
    // Keeps the text (with the element's name for "%s") and the line of nPos; returns -1.
    int Fail(LPCSTR pszText, int nPos, int nNameOf = 0);
    // The line of a text position, counted from 1; 0 for a negative position.
    int LineAt(int nPos) const;
    BOOL MatchesName(int nIndex, LPCSTR pszName) const;
    int FindChar(char ch, int nFrom) const;
    int FindText(LPCSTR pszText, int nFrom) const;
    CString DecodeEntities(int nFrom, int nTo) const;
    void Clear();

    CString m_strError;
    int m_nErrorLine;
    int m_nMainPos;
    int m_nChildPos;
    int m_nDepth;
};
