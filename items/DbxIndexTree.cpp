#include "items/DbxIndexTree.h"

#include "items/Dbx5Exception.h"
#include "items/DbxFileAccess.h"

#include <new>

CDbxIndexTree::CDbxIndexTree(CFile& file, DWORD dwRoot, DWORD dwCount) : m_dwRoot(dwRoot), m_dwCount(dwCount)
{
    Walk walk{file, DbxFileLength(file), {}};
    // Every value sits in a node of 636 bytes that holds at most 51 of them: a count the file
    // cannot hold is refused before anything is allocated for it.
    if ((ULONGLONG)dwCount > (walk.uLength / nodeSize + 1) * maxEntries)
        throw CDbx5Exception("Value count past the end of the file !");
    try {
        m_values.assign(dwCount, 0);
    } catch (const std::bad_alloc&) {
        throw CDbx5Exception("Error allocating memory !");
    }
    ReadNode(walk, 0, 0, dwRoot, 0, dwCount, 0);
}

DWORD CDbxIndexTree::GetValue(DWORD i) const
{
    if (i >= m_dwCount)
        throw CDbx5Exception("Wrong index !");
    return m_values[i];
}

void CDbxIndexTree::ReadNode(Walk& walk, DWORD dwParent, DWORD dwOtherParent, DWORD dwNode, ULONGLONG uPosition,
                             ULONGLONG uExpected, int nDepth)
{
    if (uPosition + uExpected > m_dwCount)
        throw CDbx5Exception("To many values to read !");
    if (nDepth >= maxDepth)
        throw CDbx5Exception("Index tree too deep !");
    // A child that names its own node or an ancestor would be read again and again.
    if (!walk.visited.insert(dwNode).second)
        throw CDbx5Exception("Node read twice !");
    BYTE node[nodeSize];
    DbxReadAt(walk.file, walk.uLength, dwNode, node, nodeSize, "Error reading node from input stream !");
    if (DbxDword(node) != dwNode)
        throw CDbx5Exception("Wrong object marker !");
    DWORD dwNodeParent = DbxDword(node + 0x0C);
    if (dwNodeParent != dwParent && dwNodeParent != dwOtherParent)
        throw CDbx5Exception("Wrong parent !");
    int nEntries = node[0x11];
    if (nEntries > maxEntries)
        throw CDbx5Exception("Wrong value for entries !");

    ULONGLONG uFound = 0;
    DWORD dwFirstChild = DbxDword(node + 0x08);
    if (dwFirstChild != 0) {
        ULONGLONG uChildValues = DbxDword(node + 0x14);
        ReadNode(walk, dwNode, dwNode, dwFirstChild, uPosition, uChildValues, nDepth + 1);
        uFound = uChildValues;
    }
    for (int i = 0; i < nEntries; ++i) {
        const BYTE* pEntry = node + 0x18 + 12 * i;
        DWORD dwValue = DbxDword(pEntry);
        if (dwValue != 0) {
            ++uFound;
            if (uPosition + uFound > m_dwCount)
                throw CDbx5Exception("To many values !");
            m_values[(size_t)(uPosition + uFound - 1)] = dwValue;
        }
        DWORD dwChild = DbxDword(pEntry + 4);
        if (dwChild != 0) {
            ULONGLONG uChildValues = DbxDword(pEntry + 8);
            // The child of an entry names as its parent the node holding the entry or that
            // node's own parent.
            ReadNode(walk, dwNode, dwNodeParent, dwChild, uPosition + uFound, uChildValues, nDepth + 1);
            uFound += uChildValues;
        }
    }
    if (uFound != uExpected)
        throw CDbx5Exception("Wrong number of values found!");
}
