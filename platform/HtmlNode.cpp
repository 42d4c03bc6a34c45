/*
 * Looks up attributes by a linear scan in which the first match wins, and builds the tree whose
 * parents own their children.
 */
#include "platform/HtmlNode.h"

BOOL CHtmlNode::HasAttribute(LPCSTR lpszName) const
{
    for (const auto& attribute : m_attributes) {
        if (attribute.first == lpszName)
            return TRUE;
    }
    return FALSE;
}

CString CHtmlNode::GetAttribute(LPCSTR lpszName) const
{
    for (const auto& attribute : m_attributes) {
        if (attribute.first == lpszName)
            return attribute.second;
    }
    return CString();
}

CHtmlNode* CHtmlNode::AddChild(std::unique_ptr<CHtmlNode> pChild)
{
    pChild->m_pParent = this;
    m_children.push_back(std::move(pChild));
    // Stays valid as m_children grows, since only the owning pointers move, not the nodes.
    return m_children.back().get();
}

CString CHtmlNode::GetInnerText() const
{
    if (IsText())
        return m_strText;
    CString strText;
    for (const auto& pChild : m_children)
        strText += pChild->GetInnerText();
    return strText;
}
