// CShellFileList2: the file list beside the shell folder tree (CShellFolderTree): rows show the
// shell's icons, and a column click sorts names in the shell's order (CompareIDs) and sizes as
// numbers.
#pragma once

#include "controls/ShellFileListBase.h"

class CShellFolderTree;

class CShellFileList2 : public CShellFileListBase
{
    DECLARE_DYNAMIC(CShellFileList2)
public:
    CShellFileList2();

    void SetOwnerTree(CShellFolderTree* pTree);
    // The rows chosen by their check state and given the mode's tick: mode 0 ticks every unticked
    // row (and every partly ticked folder), mode 1 unticks every ticked or partly ticked row. The
    // tree follows and the folder is shown again (CheckAll); the number of rows changed.
    int SelectByState(int nMode) { return CheckAll(nMode); }

    // The sort callback: column 0 by the shell's order of the last ids, column 1 by size; other
    // columns compare equal. Larger first when the lists sort descending.
    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

protected:
    int FolderImage(HTREEITEM hChild) const override;
    int FileImage(const CShellFileEntry& entry) const override;
    void InitImages() override;

private:
    CShellFolderTree* m_pOwner = nullptr;
};
