// The folder list dialog on the current job's folders: a folder list file written by a script of
// its own imports and exports back byte for byte; damaged files are refused with a message and the
// list stays; folders are added, removed and cleared and their patterns edited; the import menu
// takes the folders of a saved job; the shell tree opens the dialog on its folder.
#include "controls/tests/ShellTreeHost.h"
#include "engine/CurrentJob.h"
#include "engine/JobFolders.h"
#include "engine/WildCardFolder.h"
#include "foundation/AppPaths.h"
#include "foundation/OwnedMapValues.h"
#include "mfc/testkit/InputDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/TestWait.h"
#include "mfc/testkit/WindowDriver.h"
#include "mfc/tests/TempFolder.h"
#include "resources/ResourceIds.h"
#include "ui/dialogs/FolderListDlg.h"
#include "ui/tests/prefs/PrefsTestSupport.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace PrefsTest;

namespace {

// Opens the folder list dialog modally and works it through scripts, one for each dialog that
// comes up, while a PromptScript answers the message boxes and file pickers in the order given.
// The dialog edits the current job's folder map directly, so the tests compare what its list box
// shows with what the map holds, read through Record and FolderLines. That map is global and is
// emptied before and after each test. The import menu has a modal loop of its own, which
// MenuReader watches through a message hook.
typedef std::function<void(HWND)> Script;

std::string ZexPath(const std::string& name)
{
    return TestProgramFolder() + "\\zex\\" + name;
}

// The live map of the job and not a copy: what a test puts here the dialog shows, and what the
// dialog changes is seen here at once.
CMapStringToOb& Folders()
{
    return GetCurrentJob().m_mapWildCardFolders;
}

// The map holds its records as plain pointers, so they are deleted along with the entries. A
// pointer got from Record before this must not be used after it.
void ClearFolders()
{
    DeleteMapValues(Folders());
}

// Gives the map's own record, or nullptr when the folder is not listed. The pointer stays the
// map's, and comparing it before and after a step shows whether the record was replaced.
CWildCardFolder* Record(const char* pszFolder)
{
    CObject* pRecord = nullptr;
    return Folders().Lookup(pszFolder, pRecord) ? static_cast<CWildCardFolder*>(pRecord) : nullptr;
}

// The map takes the record over; the returned pointer is for looking at it. Meant for a folder
// that is not listed yet, since SetAt puts the new pointer over an old one without deleting that.
CWildCardFolder* AddRecord(const char* pszFolder, const char* pszFilter)
{
    CWildCardFolder* pRecord = new CWildCardFolder;
    pRecord->m_strFilter = pszFilter;
    Folders().SetAt(pszFolder, pRecord);
    return pRecord;
}

// A record as one line: "folder|reserved|path|filter|filter2|mode|checked".
std::string Describe(const CString& strFolder, const CWildCardFolder& record)
{
    std::ostringstream line;
    line << (LPCSTR)strFolder << "|" << record.m_nReserved << "|" << (LPCSTR)record.m_strPath << "|"
         << (LPCSTR)record.m_strFilter << "|" << (LPCSTR)record.m_strFilter2 << "|" << record.m_nFilterMode << "|"
         << record.m_bChecked;
    return line.str();
}

// The job's folders in the map's walk order.
std::vector<std::string> FolderLines()
{
    // The order is left as the map gives it and not sorted, because the import test compares that
    // order too.
    std::vector<std::string> lines;
    POSITION pos = Folders().GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        CObject* pRecord = nullptr;
        Folders().GetNextAssoc(pos, strKey, pRecord);
        lines.push_back(Describe(strKey, *static_cast<CWildCardFolder*>(pRecord)));
    }
    return lines;
}

// From the top row down, so a comparison with this checks the order of the list as well as its
// texts.
std::vector<std::string> ListTexts(HWND hDlg)
{
    std::vector<std::string> texts;
    HWND hList = ::GetDlgItem(hDlg, IDC_FOLDERS_LIST);
    for (int i = 0; i < (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0); i++) {
        char text[MAX_PATH] = "";
        ::SendMessageA(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        texts.push_back(text);
    }
    return texts;
}

// LB_SETCURSEL does not notify the dialog, unlike a person's click. Without the LBN_SELCHANGE sent
// after it, the pattern fields would still belong to the row selected before.
void SelectRow(HWND hDlg, int nRow)
{
    ::SendDlgItemMessageA(hDlg, IDC_FOLDERS_LIST, LB_SETCURSEL, (WPARAM)nRow, 0);
    SendCommand(hDlg, IDC_FOLDERS_LIST, LBN_SELCHANGE);
}

// The driver has to be there before DoModal, which returns after the dialog has closed. Scripts go
// to the dialogs in the order they open: the first to the folder list, the next to what it opens.
// Each script must therefore close its own dialog. An empty pszOffered or pszToAdd means no such
// folder.
INT_PTR RunFolderList(const char* pszOffered, const char* pszToAdd, std::vector<Script> scripts)
{
    CInputDriver driver(std::move(scripts));
    CFolderListDlg dialog;
    dialog.m_strOffered = pszOffered;
    dialog.m_strToAdd = pszToAdd;
    INT_PTR nResult = dialog.DoModal();
    EXPECT_TRUE(driver.Finish());
    return nResult;
}

// Reads the import menu once it is up (the file import's command, and the commands and texts of
// the saved jobs' submenu), then closes it with Escape; the test then gives the dialog the command
// of the item as the menu would. The menu's loop tells its owner when it waits for input.
class MenuReader
{
public:
    MenuReader()
    {
        // Set before the hook, so the first call already finds its reader. There is one such
        // pointer, so one reader may live at a time.
        s_pReader = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallProc, nullptr, ::GetCurrentThreadId());
    }
    ~MenuReader()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pReader = nullptr;
    }
    // A copy would remove the same hook a second time, and s_pReader could name just one of the
    // two.
    MenuReader(const MenuReader&) = delete;
    MenuReader& operator=(const MenuReader&) = delete;

    UINT m_nFileCommand = 0;
    std::vector<std::pair<UINT, std::string>> m_jobs;
    // Tells a menu that was never seen from one that was read and had no jobs in it.
    bool m_bRead = false;

private:
    static LRESULT CALLBACK CallProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        MenuReader* pReader = s_pReader;
        const CWPSTRUCT* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Dialogs send WM_ENTERIDLE too when they wait for input; MSGF_MENU picks out the wait of
        // a menu.
        if (pReader != nullptr && nCode == HC_ACTION && pMessage->message == WM_ENTERIDLE &&
            pMessage->wParam == MSGF_MENU && !pReader->m_bRead)
            pReader->Read();
        return ::CallNextHookEx(pReader != nullptr ? pReader->m_hHook : nullptr, nCode, wParam, lParam);
    }
    void Read()
    {
        // Set before anything else, because the message can come again while the menu is still up;
        // a second reading would list the jobs twice and send another Escape.
        m_bRead = true;
        // "#32768" is the window class that Windows gives to popup menus; the window then hands
        // over its menu handle through MN_GETHMENU.
        HWND hPopup = ::FindWindowA("#32768", nullptr);
        HMENU hMenu = hPopup != nullptr ? (HMENU)::SendMessageA(hPopup, MN_GETHMENU, 0, 0) : nullptr;
        // Position 0 is the file import and position 2 holds the submenu of the saved jobs.
        // Without a menu the command stays 0 and the list empty, which the test then reports.
        m_nFileCommand = hMenu != nullptr ? ::GetMenuItemID(hMenu, 0) : 0;
        HMENU hJobs = hMenu != nullptr ? ::GetSubMenu(hMenu, 2) : nullptr;
        for (int i = 0; hJobs != nullptr && i < ::GetMenuItemCount(hJobs); i++) {
            char text[MAX_PATH] = "";
            ::GetMenuStringA(hJobs, (UINT)i, text, sizeof(text), MF_BYPOSITION);
            m_jobs.emplace_back(::GetMenuItemID(hJobs, i), text);
        }
        // One press and one release of Escape. SendInput queues them, so the menu's loop takes
        // them after this hook call has returned.
        INPUT keys[2] = {};
        for (int i = 0; i < 2; i++) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = VK_ESCAPE;
            keys[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(2, keys, sizeof(INPUT));
    }

    HHOOK m_hHook;
    static MenuReader* s_pReader;
};
MenuReader* MenuReader::s_pReader = nullptr;

// The folders belong to the global job, which outlives a test. Clearing them in the constructor
// and the destructor covers tests that end early through a failed ASSERT as well.
class FolderListDlgTest : public PrefsFixture
{
protected:
    FolderListDlgTest() { ClearFolders(); }
    ~FolderListDlgTest() override { ClearFolders(); }
};

TEST_F(FolderListDlgTest, AListWrittenByAnotherProgramImportsAndExportsBackByteForByte)
{
    TempFolder folder;
    const std::string good = ReadWholeFile(ZexPath("good.zex"));
    ASSERT_FALSE(good.empty());
    std::vector<std::string> expected;
    std::ifstream lines(ZexPath("good-folders.txt"));
    for (std::string line; std::getline(lines, line);)
        expected.push_back(line);
    // The comparison below indexes expected from 2 down to 0, so exactly three lines have to be
    // there.
    ASSERT_EQ(3u, expected.size());

    PromptScript prompts;
    // The first import meets an empty list, so no question is expected for it; the two later ones
    // are each asked about.
    prompts.ExpectOpenFile({ZexPath("good.zex").c_str()});
    prompts.ExpectSaveFile(folder.PathOf("back.zex").c_str());
    // Imported again over a list: No keeps it, Yes replaces it.
    prompts.ExpectOpenFile({ZexPath("good.zex").c_str()}).ExpectMessageBox(IDNO, "Replace the folders");
    prompts.ExpectOpenFile({ZexPath("good.zex").c_str()}).ExpectMessageBox(IDYES, "Replace the folders");
    EXPECT_EQ(IDOK, RunFolderList("", "", {[&](HWND hDlg) {
                  EXPECT_TRUE(ListTexts(hDlg).empty());
                  EXPECT_FALSE(IsControlEnabled(hDlg, IDC_FOLDERS_EXPORT));
                  SendCommand(hDlg, ID_FOLDER_IMPORT_FILE, 0);
                  EXPECT_EQ(expected, FolderLines());
                  // The list shows the map's walk reversed, the first entry selected.
                  std::vector<std::string> texts = ListTexts(hDlg);
                  ASSERT_EQ(3u, texts.size());
                  // Row 0 is compared with the last expected line, expected[2], and row 2 with
                  // expected[0]. The part before the first "|" of a line is the folder, which is
                  // all the list shows.
                  for (size_t i = 0; i < 3; i++)
                      EXPECT_EQ(expected[2 - i].substr(0, expected[2 - i].find('|')), texts[i]);
                  EXPECT_EQ(0, (int)::SendDlgItemMessageA(hDlg, IDC_FOLDERS_LIST, LB_GETCURSEL, 0, 0));
                  EXPECT_EQ(CString("*.*"), GetControlText(hDlg, IDC_FOLDERS_INCLUDE));
                  EXPECT_EQ(CString("~*.tmp"), GetControlText(hDlg, IDC_FOLDERS_EXCLUDE));
                  EXPECT_TRUE(IsChecked(hDlg, IDC_FOLDERS_CHOICE_EXCLUDE));
                  SaveScreenshot(hDlg, "folder_list");
                  ClickControl(hDlg, IDC_FOLDERS_EXPORT);
                  EXPECT_EQ(good, folder.ReadBytes("back.zex"));

                  // The changed filter makes the answer No visible: had the import gone through
                  // anyway, the file's own filter would be back.
                  CWildCardFolder* pKept = Record(texts[0].c_str());
                  pKept->m_strFilter = "*.changed";
                  SendCommand(hDlg, ID_FOLDER_IMPORT_FILE, 0);
                  // The same pointer as before, so the record was kept and not made anew with
                  // equal contents.
                  EXPECT_EQ(pKept, Record(texts[0].c_str()));
                  EXPECT_EQ(CString("*.changed"), pKept->m_strFilter);
                  SendCommand(hDlg, ID_FOLDER_IMPORT_FILE, 0);
                  // Yes has put the file's records in place of the old ones, so pKept must not be
                  // followed from here on.
                  EXPECT_EQ(expected, FolderLines());
                  ClickButton(hDlg, IDOK);
              }}));
    EXPECT_EQ(0u, prompts.Remaining());
    std::vector<CPromptQuestion> asked = prompts.Asked();
    // Prompts are kept in the order they were asked: asked[0] is the first import, asked[1] the
    // export's save prompt.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(CString("Folder lists (*.zex)|*.zex|"), asked[1].strFilter);
    EXPECT_EQ(CString("zex"), asked[1].strDefExt);
    // The mask leaves further flags free; just these two have to be set.
    EXPECT_EQ((UINT)(OFN_EXPLORER | OFN_OVERWRITEPROMPT), asked[1].nType & (OFN_EXPLORER | OFN_OVERWRITEPROMPT));
}

TEST_F(FolderListDlgTest, DamagedFilesAreRefusedWithAMessageAndTheListStaysAsItWas)
{
    TempFolder folder;
    const std::string good = ReadWholeFile(ZexPath("good.zex"));
    ASSERT_FALSE(good.empty());
    std::vector<std::string> damaged = {"wrong-class.zex", "wrong-schema.zex", "trailing-byte.zex",
                                        "back-reference.zex", "null-record.zex", "class-tag.zex",
                                        "folder-twice.zex"};
    std::vector<std::string> paths;
    for (const std::string& name : damaged)
        paths.push_back(ZexPath(name));
    // Every true beginning of the good file, from no bytes at all to one byte short. A file of 100
    // bytes would give cut-0 to cut-99; the whole file is left out, as it would import.
    for (size_t n = 0; n < good.size(); n++) {
        std::string name = "cut-" + std::to_string(n) + ".zex";
        ASSERT_TRUE(folder.WriteBytes(name, good.substr(0, n)));
        paths.push_back(folder.PathOf(name));
    }
    PromptScript prompts;
    for (const std::string& path : paths)
        prompts.ExpectOpenFile({path.c_str()}).ExpectMessageBox(IDOK, "is not a folder list, or it is damaged");
    prompts.ExpectOpenFile({folder.PathOf("missing.zex").c_str()}).ExpectMessageBox(IDOK, "could not be opened");
    // A list of no folders changes nothing and asks nothing.
    prompts.ExpectOpenFile({ZexPath("empty.zex").c_str()});

    // One folder with a filter of its own, so that a refused file which still cleared, replaced or
    // added something would show.
    CWildCardFolder* pRecord = AddRecord("C:\\Existing", "*.txt");
    EXPECT_EQ(IDCANCEL, RunFolderList("", "", {[&](HWND hDlg) {
                  // The 2 are the missing file and the empty list, prepared after the damaged
                  // ones. The index printed on a failure is thus the place in paths, or one of
                  // these two.
                  for (size_t i = 0; i < paths.size() + 2; i++) {
                      SendCommand(hDlg, ID_FOLDER_IMPORT_FILE, 0);
                      ASSERT_EQ(std::vector<std::string>{"C:\\Existing"}, ListTexts(hDlg)) << i;
                  }
                  ClickButton(hDlg, IDCANCEL);
              }}));
    EXPECT_EQ(0u, prompts.Remaining());
    EXPECT_EQ(1, (int)Folders().GetCount());
    // The same pointer shows that the record was never taken out and put back during all the
    // refused imports.
    EXPECT_EQ(pRecord, Record("C:\\Existing"));
    EXPECT_EQ(CString("*.txt"), pRecord->m_strFilter);
}

TEST_F(FolderListDlgTest, AnExportThatCannotBeWrittenLeavesTheOldFileAndSaysSo)
{
    TempFolder folder;
    folder.WriteBytes("old.zex", "the list before");
    AddRecord("C:\\Data", "*.*");
    PromptScript prompts;
    prompts.ExpectSaveFile(folder.PathOf("no-such-folder\\list.zex").c_str())
        .ExpectMessageBox(IDOK, "could not be saved");
    // A file held open without sharing cannot be replaced.
    prompts.ExpectSaveFile(folder.PathOf("old.zex").c_str()).ExpectMessageBox(IDOK, "could not be saved");
    // Share mode 0 keeps everyone else from opening the file, so the second export fails. The
    // handle is closed before the contents are read back, since that reading would be kept out
    // too.
    HANDLE hLocked = ::CreateFileA(folder.PathOf("old.zex").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLocked);
    EXPECT_EQ(IDOK, RunFolderList("", "", {[](HWND hDlg) {
                  ClickButton(hDlg, IDC_FOLDERS_EXPORT);
                  ClickButton(hDlg, IDC_FOLDERS_EXPORT);
                  ClickButton(hDlg, IDOK);
              }}));
    ::CloseHandle(hLocked);
    EXPECT_EQ(0u, prompts.Remaining());
    EXPECT_EQ("the list before", folder.ReadBytes("old.zex"));
}

TEST_F(FolderListDlgTest, FoldersAreAddedRemovedClearedAndTheirPatternsEdited)
{
    TempFolder folder;
    folder.MakeFolder("Offered");
    folder.MakeFolder("Other");
    const std::string offered = folder.PathOf("Offered");
    const std::string other = folder.PathOf("Other");
    // This folder is not made on disk, unlike the other two: the one named at opening goes into
    // the list all the same, while a path typed in the choice dialog has to exist.
    const std::string toAdd = folder.PathOf("Opening");
    PromptScript prompts;
    // In the order of the scripts below: the second Add offers a folder already listed, the fourth
    // first names a missing path and then browses to an existing one.
    prompts.ExpectMessageBox(IDOK, "in the list already");
    prompts.ExpectMessageBox(IDOK, "does not exist");
    prompts.ExpectFolder(other.c_str());

    // Makes the script for one choice dialog: 0 takes all folders, 1 the offered one, and another
    // number the path field. pszPath is kept as a pointer, so its text has to live until the
    // script runs.
    auto choose = [](int nChoice, const char* pszPath) {
        return [nChoice, pszPath](HWND hChoice) {
            ClickControl(hChoice, nChoice == 0 ? IDC_FOLDER_BROWSE_ALL
                                               : nChoice == 1 ? IDC_FOLDER_BROWSE_THIS : IDC_FOLDER_BROWSE_OTHER);
            if (pszPath != nullptr)
                SetControlText(hChoice, IDC_FOLDER_BROWSE_PATH, pszPath);
            ClickControl(hChoice, IDOK);
        };
    };
    // The first script works the folder list. The next four answer its four clicks on Add, in
    // turn, and the last belongs to the preferences that the exclusions button opens.
    std::vector<Script> scripts = {
        [&](HWND hDlg) {
            // The folder to add at opening is there, selected, with a new record's patterns.
            EXPECT_EQ(std::vector<std::string>{toAdd}, ListTexts(hDlg));
            EXPECT_EQ(CString("*.*"), GetControlText(hDlg, IDC_FOLDERS_INCLUDE));
            EXPECT_TRUE(IsChecked(hDlg, IDC_FOLDERS_SUBFOLDERS));
            EXPECT_TRUE(IsControlEnabled(hDlg, IDC_FOLDERS_INCLUDE));
            EXPECT_FALSE(IsControlEnabled(hDlg, IDC_FOLDERS_EXCLUDE));
            ClickControl(hDlg, IDC_FOLDERS_ADD);   // the offered folder
            ClickControl(hDlg, IDC_FOLDERS_ADD);   // again: refused
            ClickControl(hDlg, IDC_FOLDERS_ADD);   // every folder
            ClickControl(hDlg, IDC_FOLDERS_ADD);   // a path that does not exist, then a browsed one
            // New folders go to the end in the order they were added; the refused second Add has
            // left no row.
            EXPECT_EQ((std::vector<std::string>{toAdd, offered, "<All folders>", other}), ListTexts(hDlg));

            // The patterns of the selected folder go into its record as they are typed.
            SelectRow(hDlg, 1);
            TypeInto(hDlg, IDC_FOLDERS_INCLUDE, "*.doc;*.xls");
            ClickControl(hDlg, IDC_FOLDERS_CHOICE_EXCLUDE);
            EXPECT_FALSE(IsControlEnabled(hDlg, IDC_FOLDERS_INCLUDE));
            EXPECT_TRUE(IsControlEnabled(hDlg, IDC_FOLDERS_EXCLUDE));
            TypeInto(hDlg, IDC_FOLDERS_EXCLUDE, "*.bak");
            ClickControl(hDlg, IDC_FOLDERS_SUBFOLDERS);
            CWildCardFolder* pRecord = Record(offered.c_str());
            ASSERT_NE(pRecord, nullptr);
            // Read by the format of Describe: no folder name passed, reserved 0, no path, the
            // typed include and exclude patterns, mode 1 for exclude, and 0 because the subfolders
            // box was cleared.
            EXPECT_EQ("|0||*.doc;*.xls|*.bak|1|0", Describe("", *pRecord));
            // Another folder shows its own record.
            SelectRow(hDlg, 2);
            EXPECT_EQ(CString(""), GetControlText(hDlg, IDC_FOLDERS_EXCLUDE));
            EXPECT_TRUE(IsChecked(hDlg, IDC_FOLDERS_CHOICE_INCLUDE));
            // Going back to row 1 shows that its patterns were kept in the record and not just in
            // the fields.
            SelectRow(hDlg, 1);
            EXPECT_EQ(CString("*.bak"), GetControlText(hDlg, IDC_FOLDERS_EXCLUDE));

            ClickControl(hDlg, IDC_FOLDERS_REMOVE);
            EXPECT_EQ(nullptr, Record(offered.c_str()));
            EXPECT_EQ((std::vector<std::string>{toAdd, "<All folders>", other}), ListTexts(hDlg));
            // After a removal no row is selected. Remove and export are then greyed although three
            // folders are left, and the include field falls back to "*.*".
            EXPECT_FALSE(IsControlEnabled(hDlg, IDC_FOLDERS_REMOVE));
            EXPECT_FALSE(IsControlEnabled(hDlg, IDC_FOLDERS_EXPORT));
            EXPECT_EQ(CString("*.*"), GetControlText(hDlg, IDC_FOLDERS_INCLUDE));
            // Help is not opened for real: the call lands in m_actions, whose one entry is checked
            // after the dialog has closed.
            ClickControl(hDlg, IDC_FOLDERS_HELP);
            ClickControl(hDlg, IDC_FOLDERS_CLEAR);
            EXPECT_TRUE(ListTexts(hDlg).empty());
            ClickControl(hDlg, IDC_FOLDERS_EXCLUSIONS);
            ClickControl(hDlg, IDCANCEL);
        },
        [&](HWND hChoice) {
            EXPECT_EQ(CString(offered.c_str()), GetControlText(hChoice, IDC_FOLDER_BROWSE_OFFERED));
            EXPECT_TRUE(IsChecked(hChoice, IDC_FOLDER_BROWSE_THIS));
            SaveScreenshot(hChoice, "folder_browse");
            ClickControl(hChoice, IDOK);
        },
        choose(1, nullptr),
        choose(0, nullptr),
        [&](HWND hChoice) {
            ClickControl(hChoice, IDC_FOLDER_BROWSE_OTHER);
            SetControlText(hChoice, IDC_FOLDER_BROWSE_PATH, folder.PathOf("Missing").c_str());
            ClickControl(hChoice, IDOK);
            // The message about the missing path leaves the choice dialog open, so the same script
            // can go on and browse for another.
            EXPECT_TRUE(::IsWindowVisible(hChoice));
            ClickControl(hChoice, IDC_FOLDER_BROWSE_BUTTON);
            EXPECT_EQ(CString(other.c_str()), GetControlText(hChoice, IDC_FOLDER_BROWSE_PATH));
            ClickControl(hChoice, IDOK);
        },
        [](HWND hPreferences) {
            EXPECT_EQ("Exclusions", SelectedTreeLabel(hPreferences));
            ClickControl(hPreferences, IDCANCEL);
        },
    };
    // Cancel keeps every change: the dialog works on the job's folders themselves.
    EXPECT_EQ(IDCANCEL, RunFolderList(offered.c_str(), toAdd.c_str(), scripts));
    EXPECT_EQ(0u, prompts.Remaining());
    // Clear had emptied the map before Cancel closed the dialog, and nothing brought the folders
    // back.
    EXPECT_EQ(0, (int)Folders().GetCount());
    std::vector<SystemActionsRecorder::Call> calls = m_actions.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(GetAppFilePath("help.chm::/personalfolders.html"), calls[0].strTarget);

    // Without a folder to offer, the choice of it is greyed and every folder is chosen.
    EXPECT_EQ(IDOK, RunFolderList("", "", {[](HWND hDlg) {
                                              ClickControl(hDlg, IDC_FOLDERS_ADD);
                                              ClickControl(hDlg, IDOK);
                                          },
                                          [](HWND hChoice) {
                                              EXPECT_FALSE(IsControlEnabled(hChoice, IDC_FOLDER_BROWSE_THIS));
                                              EXPECT_TRUE(IsChecked(hChoice, IDC_FOLDER_BROWSE_ALL));
                                              ClickControl(hChoice, IDOK);
                                          }}));
    EXPECT_NE(nullptr, Record("<All folders>"));
}

TEST_F(FolderListDlgTest, TheImportMenuOffersTheSavedJobsAndTakesTheFoldersOfTheOneChosen)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> folders;
    } jobs[] = {{"Folder Test Docs", {{"C:\\Docs", "*.doc"}, {"C:\\Mail", "*.eml"}}}, {"Folder Test None", {}}};
    // Saves each job to its own folder under the program's data, where the import menu looks for
    // jobs. The records go to the project's map, and the folder is made before Save writes into
    // it.
    for (const auto& job : jobs) {
        CProjectData project;
        project.LoadDefaults();
        project.m_strName = job.name;
        for (const auto& entry : job.folders) {
            CWildCardFolder* pRecord = new CWildCardFolder;
            pRecord->m_strFilter = entry.second;
            project.m_mapWildCardFolders.SetAt(entry.first, pRecord);
        }
        CString strFolder = GetAppDataProductFolder(job.name);
        CreateFolderPath(strFolder);
        ASSERT_TRUE(project.Save(strFolder));
    }
    // A job with a project file that can't be loaded: it is still offered in the menu and fails
    // when it is chosen.
    const char kBroken[] = "Folder Test Broken";
    CreateFolderPath(GetAppDataProductFolder(kBroken));
    ASSERT_TRUE(WriteWholeFile((LPCSTR)GetAppDataProductFolder(CString(kBroken) + "\\ProjectData.xdat"), "\x02V1"));

    // The cases run in this order on the same folders, so each starts from what the one before
    // left. No keeps C:\Current, Yes brings C:\Docs and C:\Mail, the broken job leaves those two,
    // and the job without folders empties the list.
    const struct
    {
        const char* job;
        int nAnswer;   // to the question, 0: none asked; or a message
        const char* message;
        std::vector<std::string> after;
    } cases[] = {
        {"Folder Test Docs", IDNO, "Replace the folders", {"C:\\Current"}},
        {"Folder Test Docs", IDYES, "Replace the folders", {"C:\\Docs", "C:\\Mail"}},
        {kBroken, IDOK, "could not be opened", {"C:\\Docs", "C:\\Mail"}},
        // A job without folders empties the list, once the user agrees.
        {"Folder Test None", IDYES, "Replace the folders", {}},
    };
    AddRecord("C:\\Current", "*.*");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        PromptScript prompts;
        prompts.ExpectMessageBox(c.nAnswer, c.message);
        EXPECT_EQ(IDOK, RunFolderList("", "", {[&](HWND hDlg) {
                      // Made before the click, which does not return until the menu has closed;
                      // the reader closes it with Escape.
                      MenuReader menu;
                      ClickControl(hDlg, IDC_FOLDERS_IMPORT);
                      ASSERT_TRUE(menu.m_bRead);
                      EXPECT_EQ((UINT)ID_FOLDER_IMPORT_FILE, menu.m_nFileCommand);
                      UINT nCommand = 0;
                      for (size_t i = 0; i < menu.m_jobs.size(); i++) {
                          // The commands run on without a gap from ID_FOLDER_IMPORT_JOB_FIRST, in
                          // the order of the menu, so the third job has that number plus 2. Other
                          // saved jobs may stand between those of the test, which is why the job
                          // is found by its name.
                          EXPECT_EQ(ID_FOLDER_IMPORT_JOB_FIRST + i, menu.m_jobs[i].first);
                          if (menu.m_jobs[i].second == c.job)
                              nCommand = menu.m_jobs[i].first;
                      }
                      ASSERT_NE(0u, nCommand) << "not offered";
                      SendCommand(hDlg, (int)nCommand, 0);
                      std::vector<std::string> texts = ListTexts(hDlg);
                      // The list follows the order of the map, which is not what is tested here,
                      // so both sides are compared sorted.
                      std::sort(texts.begin(), texts.end());
                      EXPECT_EQ(c.after, texts);
                      ClickButton(hDlg, IDOK);
                  }}));
        EXPECT_EQ(0u, prompts.Remaining());
    }
    // The jobs were saved among the program's real data and would be offered by the menu in later
    // tests.
    for (const char* pszJob : {"Folder Test Docs", "Folder Test None", kBroken})
        RemoveProjectFolder(pszJob);
}

TEST_F(FolderListDlgTest, TheShellTreeOpensTheFolderListOnItsSelectedFolder)
{
    TempFolder folder;
    folder.MakeFolder("Pictures");
    ShellTreeHost host;
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(host.FillFrom(folder.Path()));
    // Looks under the first root entry and, when the folder is not there, among the top entries
    // themselves.
    HTREEITEM hPictures = host.Child(host.m_tree.GetRootItem(), "Pictures");
    if (hPictures == nullptr)
        hPictures = host.Child(nullptr, "Pictures");
    ASSERT_NE(nullptr, hPictures);
    host.m_tree.SelectItem(hPictures);
    const std::string pictures = folder.PathOf("Pictures");
    int nResumed = 0;
    CFolderListDlg::AttachTo(host.m_tree, [&] { ++nResumed; });
    // In the first round both dialogs are cancelled, so nothing is added and nothing resumed. In
    // the second both are confirmed, which adds the folder and calls back once.
    for (int nAnswer : {IDCANCEL, IDOK}) {
        CInputDriver driver({[&](HWND hDlg) {
                                 ClickControl(hDlg, IDC_FOLDERS_ADD);
                                 ClickControl(hDlg, nAnswer);
                             },
                             [&](HWND hChoice) {
                                 EXPECT_EQ(CString(pictures.c_str()), GetControlText(hChoice, IDC_FOLDER_BROWSE_OFFERED));
                                 ClickControl(hChoice, nAnswer == IDOK ? IDOK : IDCANCEL);
                             }});
        // The command is sent and not posted, so it returns after the dialog has closed and Finish
        // can tell whether both scripts ran.
        host.m_tree.SendMessage(WM_COMMAND, ID_SHELL_FOLDER_LIST);
        EXPECT_TRUE(driver.Finish());
    }
    EXPECT_EQ(1, nResumed);
    EXPECT_NE(nullptr, Record(pictures.c_str()));
}

}  // namespace
