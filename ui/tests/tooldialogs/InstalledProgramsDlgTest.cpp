// The restored programs dialog on a script-made restored.dat: which programs it lists, a removal
// answered Yes (the program's files, INI value and key go, the other records stay) and No, a record
// damaged before the removal (refused, kept), and Escape and the close box, which close.
#include "ui/dialogs/InstalledProgramsDlg.h"

#include "engine/CurrentJob.h"
#include "mfc/testkit/ModalDriver.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/ResourceModule.h"
#include "mfc/testkit/Screenshot.h"
#include "mfc/testkit/TestFiles.h"
#include "mfc/testkit/WindowDriver.h"
#include "resources/ResourceIds.h"
#include "ui/tests/tooldialogs/ListRows.h"

#include <shlwapi.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a small restored installation, opens the restored programs dialog on it and drives that
// dialog by scripted clicks. The fixture makes a program file, an INI file and a registry key,
// then copies a stored record to the path the current job gives for its restore information. Run
// opens a new dialog for each script, while a record swapped inside a script changes the file
// under an open one. Prompts are scripted before Run, because the dialog asks them while it is
// running.
const char kToolKey[] = "Software\\Zelvo Test\\RestoredTool";

// Row n matches image n only if the vector passed in starts empty, as ListTexts appends to it
// without clearing it.
std::vector<std::string> ProgramRows(HWND hDlg, std::vector<int>* pImages = nullptr)
{
    return ListTexts(TestControl(hDlg, IDC_RESTORED_LIST), 0, pImages);
}

void SelectProgram(HWND hDlg, int nRow)
{
    SelectListRows(TestControl(hDlg, IDC_RESTORED_LIST), {nRow});
}

// Any failure to open the key counts as missing, not just an absent key.
bool KeyExists(const char* pszKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

class InstalledProgramsDlgTest : public ::testing::Test
{
protected:
    InstalledProgramsDlgTest() : m_resources("Pentra.dll")
    {
        m_record = (LPCSTR)GetCurrentJob().GetRestoreInfoFile();
        m_programs = TestFixturePath("restored\\programs");
        ::CreateDirectoryA(m_programs.c_str(), nullptr);
        ::CreateDirectoryA((m_programs + "\\Tool").c_str(), nullptr);
        // EXPECT, since the ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(WriteWholeFile(m_programs + "\\Tool\\Tool.exe", "MZ tool"));
        // Two values in one section: the removal has to take Enabled and leave Other, so it must
        // work by value and not by section.
        EXPECT_TRUE(WriteWholeFile(m_programs + "\\tools.ini", "[Tool]\r\nEnabled=on\r\nOther=kept\r\n"));
        HKEY hKey = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kToolKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                                   &hKey, nullptr));
        ::RegCloseKey(hKey);
        UseRecord("restored.dat");
    }
    ~InstalledProgramsDlgTest() override
    {
        ::DeleteFileA(m_record.c_str());
        ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zelvo Test\\RestoredTool");
        ::DeleteFileA((m_programs + "\\Tool\\Tool.exe").c_str());
        ::RemoveDirectoryA((m_programs + "\\Tool").c_str());
        ::DeleteFileA((m_programs + "\\tools.ini").c_str());
        ::RemoveDirectoryA(m_programs.c_str());
    }

    void UseRecord(const char* pszName)
    {
        ASSERT_TRUE(WriteWholeFile(m_record, ReadWholeFile(TestFixturePath(std::string("restored\\") + pszName))));
    }

    INT_PTR Run(std::function<void(HWND)> script)
    {
        CInstalledProgramsDlg dlg;
        return DoModalDriven(dlg, script);
    }

    std::string IniValue(const char* pszName) const
    {
        // An absent value and an empty one both read as "", since that is the default passed.
        char value[64] = "";
        ::GetPrivateProfileStringA("Tool", pszName, "", value, sizeof(value), (m_programs + "\\tools.ini").c_str());
        return value;
    }

    CTestResourceModule m_resources;
    std::string m_record;
    std::string m_programs;
};

TEST_F(InstalledProgramsDlgTest, RemovesTheChosenProgramAndKeepsTheOthers)
{
    std::string before = ReadWholeFile(m_record);
    // The answers come in this order: the first click on the remove button gets No, the second
    // Yes, and the third box reports the result.
    PromptScript script;
    script.ExpectMessageBox(IDNO, "Remove Zelvo Restored Tool from this computer?");
    script.ExpectMessageBox(IDYES, "Remove Zelvo Restored Tool from this computer?");
    script.ExpectMessageBox(IDOK, "Zelvo Restored Tool was removed.");
    EXPECT_EQ(IDOK, Run([this, &before](HWND hDlg) {
                  // The hidden program is not listed; the second has no program file, so no icon.
                  std::vector<int> images;
                  EXPECT_EQ((std::vector<std::string>{"Zelvo Restored Tool", "Zelvo Second Tool"}),
                            ProgramRows(hDlg, &images));
                  EXPECT_GE(images[0], 0);
                  EXPECT_EQ(-1, images[1]);
                  // IDCANCEL is the remove button here, not a way out; it stays disabled until a
                  // row is selected.
                  EXPECT_FALSE(::IsWindowEnabled(TestControl(hDlg, IDCANCEL)));
                  SelectProgram(hDlg, 0);
                  EXPECT_TRUE(::IsWindowEnabled(TestControl(hDlg, IDCANCEL)));
                  SaveScreenshot(hDlg, "restored_programs");
                  // No: nothing changes.
                  ClickButton(hDlg, IDCANCEL);
                  EXPECT_TRUE(ReadWholeFile(m_record) == before);
                  EXPECT_TRUE(KeyExists(kToolKey));
                  // The row is still selected after the No, so the button asks again without a new
                  // selection.
                  ClickButton(hDlg, IDCANCEL);
                  EXPECT_EQ((std::vector<std::string>{"Zelvo Second Tool"}), ProgramRows(hDlg));
                  ClickButton(hDlg, IDOK);
              }));
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_FALSE(::PathFileExistsA((m_programs + "\\Tool").c_str()));
    EXPECT_FALSE(KeyExists(kToolKey));
    EXPECT_EQ("", IniValue("Enabled"));
    EXPECT_EQ("kept", IniValue("Other"));
    // The two other records stay, the hidden one too.
    std::string after = ReadWholeFile(m_record);
    // The names stand in the record as plain bytes, so a search of the raw file tells which
    // records are left.
    EXPECT_EQ(std::string::npos, after.find("Zelvo Restored Tool"));
    EXPECT_NE(std::string::npos, after.find("Zelvo Second Tool"));
    EXPECT_NE(std::string::npos, after.find("Zelvo Hidden Tool"));
}

// The dialog lists a whole record, then the file is swapped before the click. Writing back what
// was read at opening would replace the damaged file and fail the byte comparison, so the removal
// has to read the file again.
TEST_F(InstalledProgramsDlgTest, ARecordDamagedMeanwhileIsNotRewritten)
{
    PromptScript script;
    script.ExpectMessageBox(IDYES, "Remove Zelvo Second Tool");
    script.ExpectMessageBox(IDOK, "could not be read completely");
    std::string cut = ReadWholeFile(TestFixturePath("restored\\restored-cut.dat"));
    Run([this](HWND hDlg) {
        SelectProgram(hDlg, 1);
        UseRecord("restored-cut.dat");
        ClickButton(hDlg, IDCANCEL);
        ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(ReadWholeFile(m_record) == cut);
    // The record that does not read whole lists nothing.
    UseRecord("restored-cut.dat");
    // The cut record is written again first, so this run does not depend on what the first one
    // left.
    Run([](HWND hDlg) {
        EXPECT_TRUE(ProgramRows(hDlg).empty());
        ClickButton(hDlg, IDOK);
    });
}

// By default Escape and WM_CLOSE reach a dialog as the IDCANCEL command, and that is the remove
// button here. A row is selected so that the button is enabled: if either way out were taken for a
// click on it, the removal question would come up.
TEST_F(InstalledProgramsDlgTest, EscapeAndTheCloseBoxClose)
{
    std::string before = ReadWholeFile(m_record);
    PromptScript nothingAsked;
    for (bool bEscape : {true, false}) {
        EXPECT_EQ(IDCANCEL, Run([bEscape](HWND hDlg) {
                      SelectProgram(hDlg, 0);
                      if (bEscape)
                          PressKey(TestControl(hDlg, IDC_RESTORED_LIST), VK_ESCAPE);
                      else
                          ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
                  }));
    }
    EXPECT_TRUE(nothingAsked.Asked().empty());
    EXPECT_TRUE(ReadWholeFile(m_record) == before);
}

}  // namespace
