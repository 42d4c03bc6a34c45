// A top-level window holding a shell folder tree, for the tests of the shell browsing controls;
// COM is started on the test's thread while it lives.
#pragma once

#include "classlib/ItemsTreeWnd.h"
#include "controls/ShellFolderRecord.h"
#include "controls/ShellFolderTree.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/TestWait.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

class ShellTreeHost
{
public:
    ShellTreeHost() { ::OleInitialize(nullptr); }
    ~ShellTreeHost()
    {
        if (m_tree.m_hWnd != nullptr)
            m_tree.DestroyWindow();
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
        ::OleUninitialize();
    }
    ShellTreeHost(const ShellTreeHost&) = delete;
    ShellTreeHost& operator=(const ShellTreeHost&) = delete;

    // The window and its tree (child, visible, border, buttons, lines, lines at root, selection
    // always shown), check boxes on.
    bool Create(int x = 20, int y = 20)
    {
        if (!m_host.CreateEx(0, nullptr, "Shell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 420, 480, nullptr, nullptr))
            return false;
        RECT rc = {4, 4, 400, 440};
        if (!m_tree.Create(0x50800027, rc, &m_host, 1006) || !m_tree.Intilize())
            return false;
        m_tree.SetSystemImageList();
        return true;
    }

    // The tree filled from the folder of the path (files shown).
    bool FillFrom(const std::string& folder)
    {
        CPidl root;
        root.Attach(CPidl::ParsePath(folder.c_str()));
        if (root.IsEmpty())
            return false;
        m_tree.Fill(root.Get(), TRUE, FALSE);
        PumpPending();
        return m_tree.GetRootItem() != nullptr;
    }

    // The child of the item (NULL: the top level) with the text.
    HTREEITEM Child(HTREEITEM hParent, const char* pszText) const
    {
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
            if (m_tree.GetItemText(h) == pszText)
                return h;
        }
        return nullptr;
    }

    // The texts of the item's children in their order.
    std::vector<std::string> ChildTexts(HTREEITEM hParent) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h))
            texts.push_back((LPCSTR)m_tree.GetItemText(h));
        return texts;
    }

    // Every item's text and state, in the tree's order, with the states of its file entries.
    std::string Describe() const
    {
        std::string text;
        for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextItemEx(h)) {
            text += std::string((LPCSTR)m_tree.GetItemText(h)) + "=" + std::to_string(m_tree.GetItemCheckState(h));
            if (CShellFolderRecord* pRecord = m_tree.GetRecord(h)) {
                for (int i = 0; i < pRecord->GetFileCount(); ++i)
                    text += std::string(" ") + (LPCSTR)pRecord->GetFileEntry(i)->m_strName + ":" +
                            std::to_string(pRecord->GetFileEntry(i)->GetState());
            }
            text += "\n";
        }
        return text;
    }

    CTestResourceModule m_resources{"Pentra.dll"};
    CWnd m_host;
    CShellFolderTree m_tree;
};
