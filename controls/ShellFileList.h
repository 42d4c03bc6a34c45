// CShellFileList: the file list beside a folder tree filled by its host (CFolderTree): folder rows
// show the system's folder icon, file rows their size; a column click sorts by the column texts.
#pragma once

#include "controls/ShellFileListBase.h"

class CFolderTree;

class CShellFileList : public CShellFileListBase
{
    DECLARE_DYNAMIC(CShellFileList)
public:
    CShellFileList();

    void SetOwnerTree(CFolderTree* pTree);
    int GetFolderImage() const { return m_nFolderImage; }

protected:
    int FolderImage(HTREEITEM hChild) const override;
    int FileImage(const CShellFileEntry& entry) const override;
    void InitImages() override;

private:
    int m_nFolderImage = -1;
};
