// CHtmlNode: one node of a parsed HTML page: an element with its attributes and children, or a
// run of text.
#pragma once

#include "mfc/String.h"

#include <memory>
#include <utility>
#include <vector>

class CHtmlNode
{
public:
    // An element (tag in lower case), or a text node when lpszTag is empty.
    explicit CHtmlNode(LPCSTR lpszTag = "") : m_strTag(lpszTag), m_pParent(nullptr) {}
    CHtmlNode(const CHtmlNode&) = delete;
    CHtmlNode& operator=(const CHtmlNode&) = delete;

    BOOL IsText() const { return m_strTag.IsEmpty(); }
    BOOL Is(LPCSTR lpszTag) const { return m_strTag == lpszTag; }
    BOOL HasAttribute(LPCSTR lpszName) const;
    // The value of the attribute (names are kept in lower case), empty when missing.
    CString GetAttribute(LPCSTR lpszName) const;
    CHtmlNode* AddChild(std::unique_ptr<CHtmlNode> pChild);
    // The nearest element at or above this node.
    const CHtmlNode* GetElement() const { return IsText() ? m_pParent : this; }
    // All text below this node, as written.
    CString GetInnerText() const;

    CString m_strTag;
    CString m_strText;  // text nodes only
    std::vector<std::pair<CString, CString>> m_attributes;
    std::vector<std::unique_ptr<CHtmlNode>> m_children;
    CHtmlNode* m_pParent;
};
