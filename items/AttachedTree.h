// CAttachedTree: a check-box tree object over a tree window that another object (on another
// thread, maybe) owns, for walking its items and reading their states through window messages.
// It takes no part in the window's handle map, and leaves the window alone when it goes.
#pragma once

#include "classlib/ItemsTreeWnd.h"

class CAttachedTree
{
public:
    explicit CAttachedTree(HWND hTree) { m_tree.m_hWnd = hTree; }
    ~CAttachedTree() { m_tree.m_hWnd = nullptr; }
    CAttachedTree(const CAttachedTree&) = delete;
    CAttachedTree& operator=(const CAttachedTree&) = delete;

    CItemsTreeWnd* operator->() { return &m_tree; }
    CItemsTreeWnd& Get() { return m_tree; }

private:
    CItemsTreeWnd m_tree;
};
