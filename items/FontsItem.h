// CFontsItem: the font files of the Windows fonts folder. It lists them in the Fonts page's check
// list, keeps the user's choice in "fonts.xsel" of the job, turns the checked rows into its backup
// list, and on restore puts the chosen files back into the fonts folder of the restoring machine
// as plain files (nothing is registered with the system).
//
// The list, the choice and the restore list are used on the user-interface thread; Backup runs on
// the thread that prepares the job and reads the list through its window messages.
#pragma once

#include "engine/BackupItem.h"

class CCheckListRows;

class CFontsItem : public CBackupItem
{
public:
    enum { itemCode = 24, rowImage = 21 };

    CFontsItem();

    // Takes the fonts folder anew and forgets the list and the total. 0.
    int Reset() override;
    BOOL HasFontsFolder() const { return !m_strFontsFolder.IsEmpty(); }
    // Backup mode: a row per font file, checked as the job's choice says (all without one).
    // Restore mode: a checked row per stored font. 0; 14 without a fonts folder; or the error code
    // of the extraction.
    int FillPage(CCheckListRows* pList);
    // Bytes of the font files the last backup-mode fill listed.
    ULONGLONG GetTotalSize() const { return m_nTotalSize; }
    // The checked fonts into the backup list and the data file, whose name comes back. 0; 7 when
    // the user stops at a file error and 12 when the run's cancel event is set (nothing is saved
    // then).
    int Backup(CString* pDataFile);
    // The job's gathering asks every item through the base class.
    int Backup(CString& strDataFile) override { return Backup(&strDataFile); }
    // The names of the checked rows into the job's "fonts.xsel", replaced whole or not at all.
    void SaveCheckState();
    BOOL SaveSelection() override;
    // Checks the rows the job's "fonts.xsel" names: 1, or 0 when there is no list or the file is
    // missing or damaged (then nothing is changed).
    int LoadCheckState();
    // The checked stored fonts into the fonts folder; a font of a name installed here already is
    // left out (logged). 0.
    int BuildRestoreList();
    int PrepareRestore() override { return BuildRestoreList(); }

    ULONGLONG m_nTotalSize = 0;
    CString m_strFontsFolder;
    CCheckListRows* m_pList = nullptr;
};
