/*
 * Builds a check-box tree in a hidden popup window and fills it row by row with folder records and
 * file entries. A row's item data is a plain pointer to its record, or 0 for a virtual folder,
 * while m_records owns the records. AddFile reads that pointer back, so its folder item must come
 * from AddFolder.
 */
#include "items/tests/MyFilesTree.h"

MyFilesTree::MyFilesTree()
{
    m_parent.CreateEx(0, nullptr, "My Files", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr);
    RECT rc = {0, 0, 300, 300};
    m_tree.Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, rc, &m_parent, 1006);
    m_tree.Intilize();
}

MyFilesTree::~MyFilesTree()
{
    // The child window goes before its parent, and the records are freed after this body, when no
    // row points at them any more.
    m_tree.DestroyWindow();
    m_parent.DestroyWindow();
}

HTREEITEM MyFilesTree::AddFolder(LPCSTR pszPath, int nState, HTREEITEM hParent)
{
    CShellFolderRecord* pRecord = CShellFolderRecord::FromPath(pszPath);
    if (pRecord == nullptr)
        return nullptr;
    m_records.emplace_back(pRecord);
    CString strPath = pszPath;
    // For "C:\Users\Docs" the last backslash is at 8, so Mid(9) gives "Docs"; without a backslash
    // ReverseFind gives -1 and Mid(0) keeps the whole text.
    return m_tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, strPath.Mid(strPath.ReverseFind('\\') + 1), 0, 0,
                             INDEXTOSTATEIMAGEMASK(nState), TVIS_STATEIMAGEMASK, (LPARAM)pRecord, hParent, TVI_LAST);
}

CShellFileEntry* MyFilesTree::AddFile(HTREEITEM hFolder, LPCSTR pszPath, int nState)
{
    auto pRecord = reinterpret_cast<CShellFolderRecord*>(m_tree.GetItemData(hFolder));
    CString strPath = pszPath;
    CShellFileEntry* pEntry = pRecord->AddFileEntry(
        new CShellFileEntry(hFolder, strPath.Mid(strPath.ReverseFind('\\') + 1), pszPath, m_tree.GetItemCheckState(hFolder)));
    pEntry->SetState(nState);
    return pEntry;
}

HTREEITEM MyFilesTree::AddVirtual(LPCSTR pszText, int nState)
{
    return m_tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, pszText, 0, 0, INDEXTOSTATEIMAGEMASK(nState),
                             TVIS_STATEIMAGEMASK, 0, TVI_ROOT, TVI_LAST);
}

void MyFilesTree::TickAll()
{
    for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextItemEx(h)) {
        m_tree.SetItemState(h, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
        auto pRecord = reinterpret_cast<CShellFolderRecord*>(m_tree.GetItemData(h));
        for (int i = 0; pRecord != nullptr && i < pRecord->GetFileCount(); ++i)
            pRecord->GetFileEntry(i)->SetState(2);
    }
}
