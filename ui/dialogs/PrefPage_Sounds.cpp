/*
 * Shows one sound event at a time: selecting a row loads its file and play box from the global
 * settings through a table of member pointers. EventFile and EventPlays return references into
 * those settings, so the browse and play handlers change them directly, while Apply is left with
 * the main switch alone. EnableControls runs after each change of row, file or main switch and
 * first reads the controls back, so the members must be on screen before it is called.
 */
#include "ui/dialogs/PrefPage_Sounds.h"

#include "foundation/Globals.h"
#include "mfc/DataExchange.h"
#include "mfc/FileDialog.h"
#include "mfc/SystemActions.h"
#include "resources/ResourceIds.h"


namespace {

// The rows of the list: the label, the file value, the play value. Rows 3 and 4 are the error
// sound (Sound5) and the end of a validation (Sound4).
struct SoundEvent
{
    UINT nLabel;
    // Pointers to members name a field, not an object; EventFile and EventPlays join them with the
    // global settings.
    CString CSettings::*pFile;
    int CSettings::*pPlays;
};
// A row number of the list box is used directly as an index here, so the list must show the labels
// in this order and must not sort them.
const SoundEvent kSoundEvents[CPrefPage_Sounds::kEvents] = {
    {IDS_SOUND_CONFIRM, &CSettings::m_strSound1, &CSettings::m_nESound1},
    {IDS_SOUND_CHANGE_DISK, &CSettings::m_strSound2, &CSettings::m_nESound2},
    {IDS_SOUND_BACKUP_DONE, &CSettings::m_strSound3, &CSettings::m_nESound3},
    {IDS_SOUND_ERROR, &CSettings::m_strSound5, &CSettings::m_nESound5},
    {IDS_SOUND_TEST_DONE, &CSettings::m_strSound4, &CSettings::m_nESound4},
};

BOOL FileExists(const CString& strPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    // A folder also has attributes, hence the directory test: only an existing file counts.
    return !strPath.IsEmpty() && dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrefPage_Sounds, CPrefPage)
    ON_LBN_SELCHANGE(IDC_SOUNDS_EVENTS, OnEventSelected)
    ON_BN_CLICKED(IDC_SOUNDS_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_SOUNDS_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_SOUNDS_EVENT_PLAYS, OnPlaysClicked)
    ON_BN_CLICKED(IDC_SOUNDS_ENABLE, OnEnableClicked)
END_MESSAGE_MAP()

CPrefPage_Sounds::CPrefPage_Sounds(CWnd* pParent)
    : CPrefPage(IDD_PREF_SOUNDS, IDS_PREFS_SOUNDS, pParent),
      m_nEnable(CheckOf(GetGlobals().m_settings.m_nEnableSound)), m_nPlays(0)
{
}

CString& CPrefPage_Sounds::EventFile(int nRow)
{
    // The row is not checked here; callers must pass 0 to kEvents - 1, which SelectedRow ensures
    // when it does not return -1.
    return GetGlobals().m_settings.*kSoundEvents[nRow].pFile;
}

int& CPrefPage_Sounds::EventPlays(int nRow)
{
    return GetGlobals().m_settings.*kSoundEvents[nRow].pPlays;
}

void CPrefPage_Sounds::DoDataExchange(CDataExchange* pDX)
{
    CPrefPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SOUNDS_ENABLE, m_nEnable);
    DDX_Text(pDX, IDC_SOUNDS_FILE, m_strFile);
    DDX_Check(pDX, IDC_SOUNDS_EVENT_PLAYS, m_nPlays);
}

BOOL CPrefPage_Sounds::OnInitDialog()
{
    CPrefPage::OnInitDialog();
    m_buttons.Attach(this, {IDC_SOUNDS_BROWSE, IDC_SOUNDS_PLAY});
    m_buttons.ShowItemImage(IDC_SOUNDS_BROWSE, kBrowseImage);
    HWND hList = ::GetDlgItem(m_hWnd, IDC_SOUNDS_EVENTS);
    for (const SoundEvent& event : kSoundEvents) {
        CString strLabel;
        strLabel.LoadString(event.nLabel);
        ::SendMessageA(hList, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)strLabel);
    }
    // Sets the first state of the buttons: without a selected row, browsing stays disabled even
    // when sounds are on.
    EnableControls();
    return TRUE;
}

int CPrefPage_Sounds::SelectedRow() const
{
    int nRow = (int)::SendDlgItemMessageA(m_hWnd, IDC_SOUNDS_EVENTS, LB_GETCURSEL, 0, 0);
    // The list box answers LB_ERR (-1) when nothing is selected; any number outside the table
    // becomes -1 too.
    return nRow >= 0 && nRow < kEvents ? nRow : -1;
}

void CPrefPage_Sounds::EnableControls()
{
    UpdateData(TRUE);
    BOOL bOn = m_nEnable != 0;
    GetDlgItem(IDC_SOUNDS_FILE)->EnableWindow(bOn);
    // Playing needs an existing file, browsing a selected row to receive it; the other controls
    // follow the main switch alone.
    GetDlgItem(IDC_SOUNDS_PLAY)->EnableWindow(bOn && FileExists(m_strFile));
    GetDlgItem(IDC_SOUNDS_BROWSE)->EnableWindow(bOn && SelectedRow() >= 0);
    GetDlgItem(IDC_SOUNDS_EVENTS)->EnableWindow(bOn);
    GetDlgItem(IDC_SOUNDS_EVENT_PLAYS)->EnableWindow(bOn);
}

void CPrefPage_Sounds::OnEventSelected()
{
    int nRow = SelectedRow();
    if (nRow < 0)
        return;
    // Reads the controls first because the transfer back below writes every control: without it, a
    // main switch value not yet in the member would be overwritten. Only the file and play box are
    // then replaced.
    UpdateData(TRUE);
    m_strFile = EventFile(nRow);
    m_nPlays = CheckOf(EventPlays(nRow));
    UpdateData(FALSE);
    EnableControls();
}

void CPrefPage_Sounds::OnBrowse()
{
    CString strDescription;
    strDescription.LoadString(IDS_SOUND_FILTER);
    CString strFilter;
    // Builds the shown text, the pattern and the closing double bar: a description "Sounds" gives
    // "Sounds(*.wav)|*.wav||".
    strFilter.Format("%s(*.wav)|*.wav||", (LPCSTR)strDescription);
    CFileDialog dialog(TRUE, nullptr, "", OFN_EXPLORER | OFN_OVERWRITEPROMPT, strFilter, m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    int nRow = SelectedRow();
    // Without a row there is no event to give the file to, so the choice is dropped.
    if (nRow < 0)
        return;
    UpdateData(TRUE);
    m_strFile = dialog.GetPathName();
    EventFile(nRow) = m_strFile;
    UpdateData(FALSE);
    EnableControls();
}

void CPrefPage_Sounds::OnPlay()
{
    UpdateData(TRUE);
    // The file is looked up again, as it may have gone since the button was enabled. SND_ASYNC
    // lets the page carry on while the sound plays.
    if (FileExists(m_strFile))
        CSystemActions::Current().PlaySound(m_strFile, nullptr, SND_FILENAME | SND_ASYNC);
}

void CPrefPage_Sounds::OnPlaysClicked()
{
    UpdateData(TRUE);
    int nRow = SelectedRow();
    // Goes straight into the settings; with no row selected the tick belongs to no event and is
    // not stored.
    if (nRow >= 0)
        EventPlays(nRow) = m_nPlays;
}

void CPrefPage_Sounds::OnEnableClicked()
{
    EnableControls();
}

void CPrefPage_Sounds::Apply()
{
    GetGlobals().m_settings.m_nEnableSound = m_nEnable;
}
