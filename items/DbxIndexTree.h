// CDbxIndexTree: the index tree of a .dbx file flattened into an array of record offsets, in tree
// order (a node's first child's subtree, then each entry's value followed by its child's subtree),
// so that record i is found at once. Each node is read once, in one read of 636 bytes.
#pragma once

#include "mfc/File.h"

#include <set>
#include <vector>

class CDbxIndexTree
{
public:
    // Reads the tree below the root node, which must hold dwCount values. Throws CDbx5Exception
    // (and keeps nothing) when the tree does not hold exactly that many values in a consistent
    // shape: a node read twice (a cycle), a node deeper than 64 levels, a count that the file
    // cannot hold, and every check of the format.
    CDbxIndexTree(CFile& file, DWORD dwRoot, DWORD dwCount);

    // Value i; throws "Wrong index !" beyond the count.
    DWORD GetValue(DWORD i) const;
    DWORD GetCount() const { return m_dwCount; }
    DWORD GetRoot() const { return m_dwRoot; }

private:
    enum { nodeSize = 0x27C, maxEntries = 51, maxDepth = 64 };

    // What one construction needs while it walks the file.
    struct Walk
    {
        CFile& file;
        ULONGLONG uLength;
        std::set<DWORD> visited;
    };

    // Reads the node, whose parent field must be one of the two, and its subtrees into the values
    // from the position on; it must hold dwExpected values.
    void ReadNode(Walk& walk, DWORD dwParent, DWORD dwOtherParent, DWORD dwNode, ULONGLONG uPosition,
                  ULONGLONG uExpected, int nDepth);

    DWORD m_dwRoot;
    DWORD m_dwCount;
    std::vector<DWORD> m_values;
};
