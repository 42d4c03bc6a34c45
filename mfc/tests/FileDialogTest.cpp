/*
 * Runs the file and folder dialogs with prepared answers instead of a user. A test queues answers
 * on a PromptScript, calls DoModal, and then checks both what the dialog object reports and what
 * the script recorded as asked. The script has to exist before DoModal runs, and its answers are
 * used in the order they were queued. An answer the dialog could not have given must raise a test
 * failure, return IDCANCEL and leave the path as it was. The last test uses UnattendedPrompts
 * instead, which cancels the dialogs and logs them.
 */
#include "mfc/FileDialog.h"

#include "mfc/FolderDialog.h"
#include "mfc/testkit/PromptScript.h"
#include "mfc/testkit/UnattendedPrompts.h"
#include "mfc/testkit/WindowCreationCounter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string.h>

namespace {

// GetNextPathName moves pos on by reference and leaves it null after the last path, which ends the
// loop.
std::vector<CString> Walk(const CFileDialog& dlg)
{
    std::vector<CString> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;)
        paths.push_back(dlg.GetNextPathName(pos));
    return paths;
}

}  // namespace

TEST(CFileDialog, OpenAnsweredByScript)
{
    PromptScript script;
    script.ExpectOpenFile({"C:\\Eudora\\in.mbx"});
    CFileDialog dlg(TRUE, "in.mbx", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Eudora InBox - in.mbx|in.mbx||");
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("C:\\Eudora\\in.mbx", dlg.GetPathName());
    EXPECT_STREQ("in.mbx", dlg.GetFileName());
    EXPECT_STREQ("mbx", dlg.GetFileExt());
    EXPECT_STREQ("in", dlg.GetFileTitle());
    // Both offsets count from the start of the whole path: "C:\Eudora\" takes 10 characters, so
    // the name starts at 10, and "in." takes 3 more, so the extension starts at 13.
    EXPECT_EQ(10, dlg.m_ofn.nFileOffset);
    EXPECT_EQ(13, dlg.m_ofn.nFileExtension);
    EXPECT_STREQ("in.mbx", dlg.m_ofn.lpstrFileTitle);
    const std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(promptOpenFile, asked[0].kind);
    // The script records the filter with one bar after each part, so the closing "||" passed in
    // comes back as a single bar.
    EXPECT_STREQ("Eudora InBox - in.mbx|in.mbx|", asked[0].strFilter);
    EXPECT_STREQ("in.mbx", asked[0].strDefExt);
    // OFN_EXPLORER was not passed to the constructor; the dialog adds it to the caller's flags.
    EXPECT_EQ((DWORD)(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), asked[0].nType);
    // Without a buffer from the caller, the dialog offers room for MAX_PATH characters.
    EXPECT_EQ((DWORD)MAX_PATH, asked[0].nMaxFile);
}

TEST(CFileDialog, SaveShowsTheInitialNameAndGivesTheChosenOne)
{
    PromptScript script;
    // The first DoModal below takes the path and the second takes the cancel.
    script.ExpectSaveFile("D:\\sel\\Monday.zbs").ExpectCancel(promptSaveFile);
    CFileDialog dlg(FALSE, ".zbs", "job.zbs", OFN_EXPLORER | OFN_OVERWRITEPROMPT, "Zelvo Backup Selection (*.zbs)|*.zbs");
    // A title set directly in m_ofn has to reach the prompt, where it is recorded as strText.
    dlg.m_ofn.lpstrTitle = "Save the selection";
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("D:\\sel\\Monday.zbs", dlg.GetPathName());
    CFileDialog cancelled(FALSE, ".zbs", "job.zbs");
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_STREQ("job.zbs", cancelled.GetPathName());   // left as it was
    const std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(promptSaveFile, asked[0].kind);
    EXPECT_STREQ("Save the selection", asked[0].strText);
    EXPECT_STREQ("job.zbs", asked[0].strInitial);
    // A filter without its closing "||" still ends where it should.
    EXPECT_STREQ("Zelvo Backup Selection (*.zbs)|*.zbs|", asked[0].strFilter);
}

TEST(CFileDialog, WalksSeveralChosenFiles)
{
    struct Case
    {
        std::vector<CString> chosen;
        std::vector<CString> walked;
    };
    const Case cases[] = {
        {{"C:\\mail\\a.dbx", "C:\\mail\\b.dbx", "C:\\mail\\c"}, {"C:\\mail\\a.dbx", "C:\\mail\\b.dbx", "C:\\mail\\c"}},
        {{"C:\\a.txt", "C:\\b.txt"}, {"C:\\a.txt", "C:\\b.txt"}},   // in a root the folder keeps its backslash
        {{"C:\\mail\\one.dbx"}, {"C:\\mail\\one.dbx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen[0]);
        PromptScript script;
        script.ExpectOpenFile(c.chosen);
        // Declared before dlg, so the buffer outlives the dialog whose structure points at it.
        // Several names need more room than the default MAX_PATH might give.
        char buffer[1024] = "";
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
        dlg.m_ofn.lpstrFile = buffer;
        dlg.m_ofn.nMaxFile = sizeof(buffer);
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.walked, Walk(dlg));
        // With several files chosen, GetPathName gives the first one in full, not the folder
        // alone.
        EXPECT_STREQ(c.walked[0], dlg.GetPathName());
    }
}

TEST(CFileDialog, ScriptAnswersTheDialogCannotGiveAreRefused)
{
    struct Case
    {
        LPCSTR name;
        DWORD dwFlags;
        std::vector<CString> chosen;
        LPCSTR failure;
    };
    // The 3 characters of "C:\" and 260 letters make 263, which is more than the MAX_PATH buffer
    // of a dialog without its own.
    const CString longPath = "C:\\" + CString('x', MAX_PATH);
    const Case cases[] = {
        {"two files without multiple choice", 0, {"C:\\a", "C:\\b"}, "without OFN_ALLOWMULTISELECT"},
        {"two folders", OFN_ALLOWMULTISELECT, {"C:\\one\\a", "C:\\two\\b"}, "not all in one folder"},
        {"too long", 0, {longPath}, "do not fit"},
        {"nothing chosen", 0, {}, "no file was chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileDialog dlg(TRUE, nullptr, "start.txt", c.dwFlags);
        // 0 is neither IDOK nor IDCANCEL, so the check below cannot pass unless DoModal has set a
        // result.
        INT_PTR nResult = 0;
        // This passes only if the block raises exactly one non-fatal failure whose text contains
        // c.failure. The script lives inside the block, so a complaint from its destructor would
        // be counted as well. Unlike the fatal form, this one may use locals such as dlg and
        // nResult.
        EXPECT_NONFATAL_FAILURE(
            {
                PromptScript script;
                script.ExpectOpenFile(c.chosen);
                nResult = dlg.DoModal();
            },
            c.failure);
        EXPECT_EQ(IDCANCEL, nResult);
        EXPECT_STREQ("start.txt", dlg.GetPathName());
    }
}

TEST(CFileDialog, RawStructureGetsOffsetsAsTheSystemSetsThem)
{
    struct Case
    {
        LPCSTR path;
        WORD nFileOffset;
        WORD nFileExtension;
    };
    // "C:\reg\" takes 7 characters, so the name starts at 7; "Export." takes 7 more, so the
    // extension starts at 14.
    const Case cases[] = {
        {"C:\\reg\\Export.reg", 7, 14},
        {"C:\\reg\\Export", 7, 13},    // no extension: the offset of the end
        {"C:\\reg\\Export.", 7, 0},    // a name ending in a dot: 0
        {"C:\\my.dir\\file", 10, 14},  // a dot in the folder is no extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PromptScript script;
        script.ExpectSaveFile(c.path);
        char file[MAX_PATH] = "";
        OPENFILENAMEA ofn = {};
        // This is the structure's size before Windows 2000 added members at its end, so callers
        // that pass the shorter form are covered.
        ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
        // The list must end in two nulls: the second one is the terminator the compiler adds to
        // the literal.
        ofn.lpstrFilter = "Registry Files (*.reg)\0*.reg\0";
        ofn.lpstrTitle = "Export Registry File";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof(file);
        ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
        ASSERT_TRUE(CPromptLayer::GetSaveFileName(ofn));
        EXPECT_STREQ(c.path, file);
        EXPECT_EQ(c.nFileOffset, ofn.nFileOffset);
        EXPECT_EQ(c.nFileExtension, ofn.nFileExtension);
        EXPECT_STREQ("Registry Files (*.reg)|*.reg|", script.Asked().at(0).strFilter);
    }
}

TEST(CFolderDialog, AnsweredByScript)
{
    PromptScript script;
    // The answers go to dlg and then to cancelled, in that order.
    script.ExpectFolder("C:\\Backups").ExpectCancel(promptFolder);
    CFolderDialog dlg("Choose the folder", "C:\\Old");
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ("C:\\Backups", dlg.GetPathName());
    CFolderDialog cancelled;
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_STREQ("", cancelled.GetPathName());
    const std::vector<CPromptQuestion> asked = script.Asked();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(promptFolder, asked[0].kind);
    EXPECT_STREQ("Choose the folder", asked[0].strText);
    EXPECT_STREQ("C:\\Old", asked[0].strInitial);
    // The caller sets no flags, so this is the dialog's own default: only folders of the file
    // system can be chosen.
    EXPECT_EQ((UINT)BIF_RETURNONLYFSDIRS, asked[0].nType);
}

TEST(CFolderDialog, ScriptAnswerLongerThanAPathIsRefused)
{
    CFolderDialog dlg;
    INT_PTR nResult = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            script.ExpectFolder("C:\\" + CString('x', MAX_PATH));
            nResult = dlg.DoModal();
        },
        "longer than a path");
    EXPECT_EQ(IDCANCEL, nResult);
    EXPECT_STREQ("", dlg.GetPathName());
}

TEST(CFileDialog, UnattendedCancelsFileAndFolderDialogsWithoutAWindow)
{
    UnattendedPrompts prompts;
    WindowCreationCounter counter;
    // Without a working hook the count of 0 below would prove nothing.
    ASSERT_TRUE(counter.IsHooked());
    CFileDialog open(TRUE, "zbm", nullptr, OFN_FILEMUSTEXIST, "Backup (*.zbm)|*.zbm||");
    EXPECT_EQ(IDCANCEL, open.DoModal());
    EXPECT_STREQ("", open.GetPathName());
    CFileDialog save(FALSE, "zex", "folders.zex");
    EXPECT_EQ(IDCANCEL, save.DoModal());
    CFolderDialog folder("Where is the volume?");
    EXPECT_EQ(IDCANCEL, folder.DoModal());
    EXPECT_EQ(0, counter.Count());
    const std::vector<CPromptQuestion> logged = prompts.Logged();
    ASSERT_EQ(3u, logged.size());
    EXPECT_EQ(promptOpenFile, logged[0].kind);
    EXPECT_EQ(promptSaveFile, logged[1].kind);
    EXPECT_STREQ("folders.zex", logged[1].strInitial);
    EXPECT_EQ(promptFolder, logged[2].kind);
    for (const CPromptQuestion& q : logged)
        EXPECT_EQ(IDCANCEL, q.nAnswer);
}
