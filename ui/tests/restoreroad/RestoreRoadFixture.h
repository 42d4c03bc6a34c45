// What the tests of the restore road share: the wizard host with every page, backups the engine
// makes of scratch folders (one file or a volume set, with or without a password), the backup
// opened on the information page through its file dialog, and the ways among the restore pages as
// a person takes them. The preferences the road changes are put back.
#pragma once

#include "engine/ProjectData.h"
#include "items/MyFilesItem.h"
#include "mfc/tests/TempFolder.h"
#include "mfc/testkit/PromptScript.h"
#include "ui/tests/mainpages/MainPagesFixture.h"

#include <string>
#include <vector>

class CFolderTree;

class RestoreRoadFixture : public MainPagesTest
{
protected:
    struct BackupForm
    {
        const char* pszName = "Restored";
        int nStorage = CProjectData::storageOneFile;
        int nProtection = 0;   // 1 the zip's own password, 2 Blowfish
        const char* pszPassword = "";
        const char* pszDescription = nullptr;   // none: "The backup " and the name
    };

    RestoreRoadFixture();
    ~RestoreRoadFixture() override;

    // The engine's backup of the scratch folder (its path below the scratch folder) as the form
    // says: the backup file, or for a volume set its header main.zbm.
    std::string MakeBackup(const BackupForm& form, const std::string& source);
    // A file below the scratch folder, its folders made.
    void WriteSource(const std::string& relative, const std::string& bytes);

    HWND Page(UINT nTemplate) const { return m_pHost->PageWnd(nTemplate); }
    template <class T>
    T* PageOf(UINT nTemplate) const
    {
        return m_pHost->Page<T>(nTemplate);
    }
    BOOL IsNextEnabled() const;
    // The information page opens the backup, unprotected, through its file dialog.
    void OpenOnInfoPage(const std::string& path);
    // A click on a button of a restore page that leads to another page, and that page shown.
    void GoBy(UINT nFrom, UINT nButton, UINT nTo);
    // The folders page's tree; the test fails without one.
    CFolderTree& FoldersTree() const;
    // The folder item of that label anywhere in the folders page's tree.
    HTREEITEM FindFolder(LPCSTR pszLabel) const;
    // The person selects the item and ticks or unticks it with the space bar.
    void PressSpaceOn(CFolderTree& tree, HTREEITEM hItem);
    void ChooseLocation(int nMode, const std::string& folder);
    // Next into the progress page, the options answered with OK, the restore followed to its end.
    BOOL RunRestore();

    TempFolder m_scratch;
    CMyFilesItem m_myFiles;

private:
    int m_nOldLocationType;
    CString m_strOldLocation;
    int m_nOldFileType;
};
