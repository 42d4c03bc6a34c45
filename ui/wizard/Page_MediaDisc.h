// CPage_MediaDisc: the CD or DVD drive a backup of the disc kind is written to (page 168, nested
// in the media type page), the size of each disc's volume, and whether the files are only copied
// to the drive and the disc erased first. The drives are those the DVD writer control can drive,
// with the medium each holds, and the CD drives it does not drive (their backups can only be
// copied). The list is made once, when the page is created. User-interface thread.
#pragma once

#include "classlib/ImageButton.h"
#include "mfc/StringArray.h"
#include "ui/wizard/WhitePageDlg.h"

#include <vector>

class CPage_MediaDisc : public CWhitePageDlg
{
public:
    CPage_MediaDisc();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    BOOL OnKillActive() override;

    // The id of the hidden writer control while the drives are listed.
    enum { kWriterControlId = 1223 };
    // Media code of a drive whose medium could not be asked.
    enum { kUnknownMedia = 254 };
    // The size a new job's discs get when the first drive holds a DVD.
    static const char kDvdSizeText[];
    static BOOL IsDvdMedia(long nMediaCode);

    int m_nDrive;          // line of list 1061, -1 for none
    int m_bSplit;          // check 1063: volumes of the size 1049
    int m_bFileCopy;       // check 1064: the files are copied to the drive, no disc is written
    int m_bErase;          // check 1065: the disc is erased before it is written
    CString m_strSize;     // combo 1049

    // The machine's CD drives ("S:\"), listed when the page is made; the drives the writer does
    // not drive are taken from them when the page's window is created.
    CStringArray m_cdDrives;
    // Drive roots ("S:\") in list order, and the medium codes of the drives the writer listed.
    CStringArray m_roots;
    std::vector<WORD> m_mediaCodes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSplitClicked();
    afx_msg void OnFileCopyClicked();
    afx_msg void OnEraseClicked();
    afx_msg void OnHelp();
    afx_msg void OnSizeChosen();
    afx_msg void OnSizeTyped();
    afx_msg void OnDriveChanged();
    DECLARE_MESSAGE_MAP()

private:
    // The writer's drives (those it can erase with), then the CD drives of the machine it does
    // not drive; a notice when there is none at all.
    void ListDrives();
    // The writer index of a line: -1 for a drive only the machine's list knows.
    long WriterIndexOf(int nLine) const;
    // The job learns the room of the disc in the chosen drive now (0 for a drive the writer does
    // not drive, or no disc), for the summary strip.
    void NoteDiscRoom();
    BOOL IsDriveChosen() const;
    // The file copy follows the drive, the fields their checks; the choices go to the job.
    void UpdateControls();
    void ShowSize();
    void StoreDrive();

    CImageButton m_help;
    // Set at the first activation that finds a new job: the size is preset once.
    BOOL m_bFirstVisitDone;
};
