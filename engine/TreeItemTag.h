// CTreeItemTag: the item data of a row of an item's selection tree: the row's own entry (none for
// group and settings rows) and the row's item code. Tags are plain blocks owned by the item's base
// (CBackupItem::AddTreeItemTag) and freed with its ClearData; the entry stays the item's.
#pragma once

struct CTreeItemTag
{
    void* pEntry;
    int nCode;
};
