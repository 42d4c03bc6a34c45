// The restore applications page in the wizard host, over programs as the opened backup lists
// them: leaving it with ticked programs bound for folders that are not there (the first one in
// list order is named, unticked ones never hold it, Next and Back alike), and the details and
// place of the chosen program, with its note red while the program it needs is missing.
#include "controls/CheckListCtrl.h"
#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/DataApplicationObject.h"
#include "items/ProgramsItem.h"
#include "mfc/Archive.h"
#include "mfc/File.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/MouseInput.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/itempages/CheckListCtrlRows.h"
#include "ui/tests/mainpages/MainPagesFixture.h"
#include "ui/tests/wizardfolders/FolderPagesTestSupport.h"
#include "ui/wizard/Page_RestoreAppDetails.h"
#include "ui/wizard/Page_RestoreApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kDetectionKey[] = "Software\\Zelvo Test\\RestoreApps";

// The Programs item as it stands once a backup is open, its programs read from a file of the
// test (the same object array the backup stores) instead of from the backup.
class ListedPrograms : public CProgramsItem
{
public:
    int LoadPrograms() override
    {
        ClearData();
        return LoadList(m_strFile.c_str()) ? 1 : 20;
    }
    std::string m_strFile;
};

struct ProgramSpec
{
    const char* pszName;
    BOOL bMustExist;
    const char* pszInstalledAt;   // the folder the detection value names (NULL: no value)
};

class RestoreAppsTest : public MainPagesTest
{
protected:
    RestoreAppsTest()
    {
        m_programs.SetMode(1);
        GetBackupManager().SetItem(CBackupManger::slotPrograms, &m_programs);
    }
    ~RestoreAppsTest() override
    {
        m_pHost.reset();
        GetBackupManager().SetItem(CBackupManger::slotPrograms, nullptr);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kDetectionKey);
        GetCurrentJob().ResetSelection();
    }

    // The programs written where the item reads them, then the page shown.
    void ShowPrograms(const std::vector<ProgramSpec>& specs)
    {
        CObArray programs;
        for (const ProgramSpec& spec : specs) {
            auto pProgram = new CDataApplicationObject;
            pProgram->m_strName = spec.pszName;
            pProgram->m_strHomePageText = CString("Definition of ") + spec.pszName;
            pProgram->m_strHomePageUrl = CString("http://programs.example/") + spec.pszName;
            pProgram->m_strRestoreNote = CString("Install ") + spec.pszName + " first.";
            pProgram->m_strNote = "The description the backup page shows.";
            pProgram->m_strMaxVersion = "ALL";
            pProgram->m_strMinVersion = "ALL";
            pProgram->m_bPathMustExist = spec.bMustExist;
            pProgram->m_nDetectionKind = 3;
            pProgram->m_strDetectionKey = CString("HKEY_CURRENT_USER\\") + kDetectionKey;
            pProgram->m_strDetectionValue = spec.pszName;
            pProgram->m_strMainFileName = "main.exe";
            if (spec.pszInstalledAt != nullptr) {
                HKEY hKey = nullptr;
                ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyA(HKEY_CURRENT_USER, kDetectionKey, &hKey));
                ::RegSetValueExA(hKey, spec.pszName, 0, REG_SZ, (const BYTE*)spec.pszInstalledAt,
                                 (DWORD)strlen(spec.pszInstalledAt) + 1);
                ::RegCloseKey(hKey);
            }
            programs.Add(pProgram);
        }
        m_programs.m_strFile = m_scratch.PathOf("myapp.zdat");
        {
            CFile file;
            ASSERT_TRUE(file.Open(m_programs.m_strFile.c_str(), CFile::modeCreate | CFile::modeWrite));
            CArchive ar(&file, CArchive::store);
            programs.Serialize(ar);
            ar.Close();
        }
        for (INT_PTR i = 0; i < programs.GetSize(); ++i)
            delete programs[i];
        GetCurrentJob().ResetSelection();
        CreateHost(IDD_PAGE_RESTORE_APPS);
        // The items page has read the backup already, as on the road.
        GetCurrentJob().SetSelectionWord(CCurrentJob::wordRestoreContentsBuilt, TRUE);
        ASSERT_EQ((UINT)IDD_PAGE_RESTORE_APPS, m_pHost->Current());
        ASSERT_EQ((int)specs.size(), List().GetItemCount());
    }

    CPage_RestoreApps& Page() { return *m_pHost->Page<CPage_RestoreApps>(IDD_PAGE_RESTORE_APPS); }
    HWND PageHwnd() { return PageWnd(IDD_PAGE_RESTORE_APPS); }
    CCheckListCtrl& List() { return *Page().GetList(); }
    CDataApplicationObject& Program(int nRow)
    {
        return *reinterpret_cast<CDataApplicationObject*>(List().GetItemData(nRow));
    }
    void Select(int nRow)
    {
        ASSERT_TRUE(ClickAt(List().m_hWnd, ListLabelPoint(List().m_hWnd, nRow)));
        PumpPending();
    }
    BOOL Enabled(int nID) { return ::IsWindowEnabled(::GetDlgItem(PageHwnd(), nID)); }
    // The colour the label's text is drawn in, as it answers its parent.
    static COLORREF TextColorOf(HWND hLabel)
    {
        HDC hDC = ::GetDC(hLabel);
        ::SetTextColor(hDC, RGB(1, 2, 3));
        ::SendMessageA(::GetParent(hLabel), WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)hLabel);
        COLORREF clr = ::GetTextColor(hDC);
        ::ReleaseDC(hLabel, hDC);
        return clr;
    }

    TempFolder m_scratch;
    ListedPrograms m_programs;
};

// Which rows are ticked and where each goes; the row the page must name, or -1 when it is left.
struct LeaveCase
{
    const char* pszName;
    struct Row
    {
        bool bTicked;
        int nPlace;
        const char* pszFolder;   // relative to the scratch folder; "" for none
    } rows[4];
    int nRefusedRow;
};

const LeaveCase kLeaveCases[] = {
    {"all to their own places", {{true, 0, ""}, {true, 0, ""}, {true, 0, ""}, {true, 0, ""}}, -1},
    {"an unticked one bound nowhere", {{false, 1, "gone"}, {true, 0, ""}, {false, 1, ""}, {true, 0, ""}}, -1},
    {"ticked ones into folders that are there", {{true, 1, "here"}, {true, 1, "here"}, {false, 0, ""}, {true, 0, ""}}, -1},
    {"two bound nowhere: the first named", {{true, 0, ""}, {true, 1, "gone"}, {true, 1, "gone too"}, {true, 0, ""}}, 1},
    {"the unticked first is passed over", {{false, 1, "gone"}, {true, 1, "here"}, {true, 0, ""}, {true, 1, "gone"}}, 3},
    {"elsewhere with no folder named", {{true, 1, ""}, {true, 0, ""}, {true, 0, ""}, {true, 0, ""}}, 0},
    {"a file is no folder", {{true, 0, ""}, {true, 0, ""}, {true, 1, "here\\file.txt"}, {true, 0, ""}}, 2},
};

TEST_F(RestoreAppsTest, TheFirstTickedProgramBoundForAMissingFolderKeepsThePage)
{
    ASSERT_TRUE(m_scratch.MakeFolder("here"));
    ASSERT_TRUE(m_scratch.WriteBytes("here\\file.txt", "x"));
    ShowPrograms({{"Alpha", FALSE, nullptr}, {"Beta", FALSE, nullptr}, {"Gamma", FALSE, nullptr}, {"Delta", FALSE, nullptr}});
    CCheckListCtrlRows rows(List());
    for (const LeaveCase& c : kLeaveCases) {
        for (int nRow = 0; nRow < 4; ++nRow) {
            const LeaveCase::Row& row = c.rows[nRow];
            rows.SetCheckState(nRow, row.bTicked ? 2 : 1);
            Program(nRow).m_bOtherRestoreFolder = row.nPlace;
            Program(nRow).m_strOtherRestoreFolder = *row.pszFolder ? m_scratch.PathOf(row.pszFolder).c_str() : "";
        }
        List().SetItemState(-1, 0, LVIS_SELECTED);
        PromptScript script;
        if (c.nRefusedRow >= 0)
            script.ExpectMessageBox(IDOK, LoadText(IDS_RESTORE_FOLDER_MISSING));
        EXPECT_EQ(c.nRefusedRow < 0, Page().OnKillActive() != FALSE) << c.pszName;
        EXPECT_EQ(0u, script.Remaining()) << c.pszName;
        EXPECT_EQ(c.nRefusedRow, List().GetFirstSelected()) << c.pszName;
        if (c.nRefusedRow >= 0) {
            PumpPending();
            EXPECT_EQ(&Program(c.nRefusedRow), Page().GetDetails()->GetProgram()) << c.pszName;
            EXPECT_EQ(1, (int)::IsDlgButtonChecked(PageHwnd(), IDC_RAPPS_ELSEWHERE)) << c.pszName;
        }
    }
}

// Through the bar's buttons: both are refused, and both still lead where they lead once the
// program goes to its own place.
TEST_F(RestoreAppsTest, NextAndBackAreRefusedUntilTheFolderIsThere)
{
    ShowPrograms({{"Alpha", FALSE, nullptr}, {"Beta", FALSE, nullptr}});
    CCheckListCtrlRows rows(List());
    rows.SetCheckState(1, 2);
    Select(1);
    ASSERT_TRUE(ClickControl(PageHwnd(), IDC_RAPPS_ELSEWHERE));
    PumpPending();
    SetControlText(PageHwnd(), IDC_RAPPS_FOLDER, m_scratch.PathOf("not there").c_str());
    EXPECT_STREQ(m_scratch.PathOf("not there").c_str(), Program(1).m_strOtherRestoreFolder);
    Select(0);
    for (bool bNext : {true, false}) {
        PromptScript script;
        script.ExpectMessageBox(IDOK, LoadText(IDS_RESTORE_FOLDER_MISSING));
        bNext ? m_pHost->ClickNext() : m_pHost->ClickBack();
        PumpPending();
        EXPECT_EQ(0u, script.Remaining()) << bNext;
        EXPECT_EQ((UINT)IDD_PAGE_RESTORE_APPS, m_pHost->Current()) << bNext;
        EXPECT_EQ(1, List().GetFirstSelected()) << bNext;
    }
    SaveScreenshot(m_pHost->m_hWnd, "restore-apps-refused");
    ASSERT_TRUE(ClickControl(PageHwnd(), IDC_RAPPS_OWN_PLACE));
    PumpPending();
    EXPECT_EQ(0, Program(1).m_bOtherRestoreFolder);
    {
        PromptScript script;
        script.ExpectDialog("RestoreOptions", IDCANCEL);
        ASSERT_TRUE(m_pHost->ClickNext());
        PumpPending();
        EXPECT_EQ(0u, script.Remaining());
    }
    // The options cancelled lead back to the items page: Next did lead to the progress page.
    EXPECT_EQ((UINT)IDD_PAGE_RESTORE_ITEMS, m_pHost->Current());
}

TEST_F(RestoreAppsTest, TheChosenProgramShowsItsDetailsAndItsOwnPlace)
{
    ASSERT_TRUE(m_scratch.MakeFolder("Alpha"));
    ASSERT_TRUE(m_scratch.WriteBytes("Alpha\\main.exe", "MZ"));
    const std::string alpha = m_scratch.PathOf("Alpha");
    const std::string nowhere = m_scratch.PathOf("Beta");
    ShowPrograms({{"Alpha", TRUE, alpha.c_str()}, {"Beta", TRUE, nowhere.c_str()}, {"Gamma", FALSE, nullptr}});
    // Nothing chosen: no place to choose.
    for (int nID : {IDC_RAPPS_OWN_PLACE, IDC_RAPPS_ELSEWHERE, IDC_RAPPS_FOLDER, IDC_RAPPS_BROWSE})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_EQ(0, Page().GetInfoPages().GetCurrentPage());

    CPage_RestoreAppDetails& details = *Page().GetDetails();
    HWND hDetails = details.m_hWnd;
    struct Shown
    {
        int nRow;
        const char* pszName;
        COLORREF clrNote;
    } shown[] = {{1, "Beta", RGB(255, 0, 0)}, {0, "Alpha", RGB(0, 0, 0)}, {1, "Beta", RGB(255, 0, 0)}, {2, "Gamma", RGB(0, 0, 0)}};
    for (const Shown& s : shown) {
        Select(s.nRow);
        EXPECT_EQ(1, Page().GetInfoPages().GetCurrentPage()) << s.pszName;
        EXPECT_STREQ(s.pszName, GetControlText(hDetails, IDC_APPDETAILS_NAME));
        CString strVersion;
        AfxFormatString1(strVersion, IDS_APPS_VERSION, Program(s.nRow).m_strInstalledVersion);
        EXPECT_STREQ(strVersion, GetControlText(hDetails, IDC_APPDETAILS_VERSION)) << s.pszName;
        EXPECT_STREQ(CString("Definition of ") + s.pszName, GetControlText(hDetails, IDC_APPDETAILS_AUTHOR));
        EXPECT_STREQ(CString("Install ") + s.pszName + " first.", GetControlText(hDetails, IDC_APPDETAILS_NOTE));
        EXPECT_EQ(s.clrNote, TextColorOf(::GetDlgItem(hDetails, IDC_APPDETAILS_NOTE))) << s.pszName;
        if (s.nRow == 0)
            SaveScreenshot(m_pHost->m_hWnd, "restore-apps-details-there");
        if (s.nRow == 1)
            SaveScreenshot(m_pHost->m_hWnd, "restore-apps-details-missing");
    }
    EXPECT_STREQ("Install Alpha first.", Program(0).m_strRestoreNote);
    EXPECT_STREQ("All Versions", Program(0).m_strInstalledVersion);

    // A folder chosen with the browser is the chosen program's, and turns its place at once.
    const std::string target = m_scratch.PathOf("Gamma here");
    ASSERT_TRUE(m_scratch.MakeFolder("Gamma here"));
    EXPECT_TRUE(Enabled(IDC_RAPPS_ELSEWHERE));
    EXPECT_FALSE(Enabled(IDC_RAPPS_BROWSE));
    ASSERT_TRUE(ClickControl(PageHwnd(), IDC_RAPPS_ELSEWHERE));
    PumpPending();
    ASSERT_TRUE(Enabled(IDC_RAPPS_BROWSE));
    {
        PromptScript script;
        script.ExpectFolder(target.c_str());
        ASSERT_TRUE(ClickControl(PageHwnd(), IDC_RAPPS_BROWSE));
        EXPECT_EQ(0u, script.Remaining());
    }
    EXPECT_STREQ(target.c_str(), GetControlText(PageHwnd(), IDC_RAPPS_FOLDER));
    EXPECT_EQ(1, Program(2).m_bOtherRestoreFolder);
    EXPECT_STREQ(target.c_str(), Program(2).m_strOtherRestoreFolder);
    EXPECT_TRUE(Enabled(IDC_RAPPS_FOLDER));
    SaveScreenshot(m_pHost->m_hWnd, "restore-apps-elsewhere");

    // Each program keeps its own place.
    Select(0);
    EXPECT_EQ(1, (int)::IsDlgButtonChecked(PageHwnd(), IDC_RAPPS_OWN_PLACE));
    EXPECT_STREQ("", GetControlText(PageHwnd(), IDC_RAPPS_FOLDER));
    EXPECT_FALSE(Enabled(IDC_RAPPS_FOLDER));
    EXPECT_EQ(0, Program(0).m_bOtherRestoreFolder);
    Select(2);
    EXPECT_EQ(1, (int)::IsDlgButtonChecked(PageHwnd(), IDC_RAPPS_ELSEWHERE));
    EXPECT_STREQ(target.c_str(), GetControlText(PageHwnd(), IDC_RAPPS_FOLDER));

    // Coming back to the page keeps the list, its ticks and each program's place.
    CDataApplicationObject* pGamma = &Program(2);
    m_pHost->ShowPage(IDD_PAGE_RESTORE_ITEMS);
    m_pHost->ShowPage(IDD_PAGE_RESTORE_APPS);
    EXPECT_EQ(pGamma, &Program(2));
    EXPECT_STREQ(target.c_str(), pGamma->m_strOtherRestoreFolder);
}

}  // namespace
