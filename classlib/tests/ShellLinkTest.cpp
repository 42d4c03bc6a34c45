/*
 * Saves shortcuts to disk and judges them by loading the files again through the shell's own link
 * object. The fixture starts COM and prepares a temporary folder with two small files to point at.
 * A link is used in two steps, Create from a record and then Save to a path. The tests cover the
 * fields written, the choice between item-ID list and target, a path that is too long, and shell
 * objects that cannot be created.
 */
#include "classlib/ShellLink.h"

#include "classlib/tests/ShellTestSupport.h"
#include "mfc/tests/TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// What the shell reads back from a shortcut file.
struct LinkContents
{
    bool loaded = false;
    std::string path, arguments, workingDir, description, iconPath;
    int iconIndex = -1;
    WORD hotKey = 0;
};

// Collects the fields one by one; a getter that fails leaves its default in place. The flag loaded
// stays false when the file cannot be loaded, which lets a test tell that from a shortcut with
// empty fields.
LinkContents ReadLink(const std::string& file)
{
    LinkContents contents;
    IShellLinkA* pLink = LoadShellObject<IShellLinkA>(CLSID_ShellLink, IID_IShellLinkA, file);
    if (pLink == nullptr)
        return contents;
    char text[1024];
    contents.loaded = true;
    // SLGP_RAWPATH asks for the path as stored, with environment variables left unexpanded.
    if (SUCCEEDED(pLink->GetPath(text, sizeof(text), nullptr, SLGP_RAWPATH)))
        contents.path = text;
    if (SUCCEEDED(pLink->GetArguments(text, sizeof(text))))
        contents.arguments = text;
    if (SUCCEEDED(pLink->GetWorkingDirectory(text, sizeof(text))))
        contents.workingDir = text;
    if (SUCCEEDED(pLink->GetDescription(text, sizeof(text))))
        contents.description = text;
    if (SUCCEEDED(pLink->GetIconLocation(text, sizeof(text), &contents.iconIndex)))
        contents.iconPath = text;
    pLink->GetHotkey(&contents.hotKey);
    pLink->Release();
    return contents;
}

class ShellLinkTest : public ::testing::Test
{
protected:
    ShellLinkTest()
    {
        m_folder.MakeFolder("Zelvo");
        m_folder.WriteBytes("Zelvo\\Vaultra.exe", "MZ");
        m_folder.WriteBytes("Zelvo\\Other.exe", "MZ");
    }

    // Declared first and so destroyed last: COM is still running when the folder goes, and the
    // links local to a test body are gone before either.
    ComScope m_com;
    TempFolder m_folder;
};

TEST_F(ShellLinkTest, WritesAJobShortcut)
{
    CShellLinkInfo info;
    info.m_strTarget = m_folder.PathOf("Zelvo\\Vaultra.exe").c_str();
    info.m_strArguments = "-e -job \"My Job\"";
    info.m_strDescription = "Runs My Job";
    info.m_strIconPath = m_folder.PathOf("Zelvo\\Vaultra.exe").c_str();
    info.m_nIconIndex = 2;
    info.m_strWorkingDir = m_folder.PathOf("Zelvo").c_str();
    info.m_wHotKey = 0x064A;
    info.m_nShowCmd = SW_SHOWMINNOACTIVE;
    info.m_strLinkName = "not written";
    const std::string file = m_folder.PathOf("My Job.lnk");
    {
        // The block destroys the link before the file is read back, so the check rests on the file
        // alone and not on a live object.
        CShellLink link;
        ASSERT_TRUE(link.Create(info));
        ASSERT_TRUE(link.Save(file.c_str()));
    }

    LinkContents contents = ReadLink(file);
    ASSERT_TRUE(contents.loaded);
    EXPECT_STRCASEEQ(m_folder.PathOf("Zelvo\\Vaultra.exe").c_str(), contents.path.c_str());
    EXPECT_EQ("-e -job \"My Job\"", contents.arguments);
    EXPECT_EQ("Runs My Job", contents.description);
    EXPECT_STRCASEEQ(m_folder.PathOf("Zelvo").c_str(), contents.workingDir.c_str());
    EXPECT_STRCASEEQ(m_folder.PathOf("Zelvo\\Vaultra.exe").c_str(), contents.iconPath.c_str());
    EXPECT_EQ(2, contents.iconIndex);
    EXPECT_EQ(0x064A, contents.hotKey);
    // Wine's link object answers 1 for the show command of a loaded file, so it is read from the
    // file's header (a 32-bit field at offset 0x3C).
    EXPECT_EQ(std::string("\x07\0\0\0", 4), m_folder.ReadBytes("My Job.lnk").substr(0x3C, 4));
}

TEST_F(ShellLinkTest, ItemIdListWinsOverTheTarget)
{
    CShellLinkInfo info;
    info.m_strTarget = m_folder.PathOf("Zelvo\\Vaultra.exe").c_str();
    // The list names Other.exe while the target names Vaultra.exe, so the path read back reveals
    // which of the two Create used.
    info.SetItemIdList(::ILCreateFromPathA(m_folder.PathOf("Zelvo\\Other.exe").c_str()));
    ASSERT_NE(nullptr, info.GetItemIdList());
    const std::string file = m_folder.PathOf("Other.lnk");
    CShellLink link;
    ASSERT_TRUE(link.Create(info));
    ASSERT_TRUE(link.Save(file.c_str()));

    EXPECT_STRCASEEQ(m_folder.PathOf("Zelvo\\Other.exe").c_str(), ReadLink(file).path.c_str());
}

TEST_F(ShellLinkTest, RefusesAFileNameTooLongForTheShell)
{
    CShellLinkInfo info;
    info.m_strTarget = m_folder.PathOf("Zelvo\\Vaultra.exe").c_str();
    CShellLink link;
    ASSERT_TRUE(link.Create(info));
    // 300 letters exceed MAX_PATH (260) before the folder is even counted. Create is asserted
    // first, so the refusal can only come from Save.
    EXPECT_FALSE(link.Save((m_folder.PathOf(std::string(300, 'n')) + ".lnk").c_str()));
}

// Stands for a machine whose shell objects cannot be created.
class UncreatableLink : public CShellLink
{
public:
    int m_nAttempts = 0;

protected:
    // Replaces the creation step with a failure and counts how often the base class asks for it.
    BOOL CreateObjects() override
    {
        ++m_nAttempts;
        return FALSE;
    }
};

// Two calls of Create and one of Save must lead to a single creation attempt: the first failure is
// remembered, and the later calls fail without trying again.
TEST_F(ShellLinkTest, AFailedCreationIsNotRetried)
{
    UncreatableLink link;
    CShellLinkInfo info;
    info.m_strTarget = m_folder.PathOf("Zelvo\\Vaultra.exe").c_str();
    EXPECT_FALSE(link.Create(info));
    EXPECT_FALSE(link.Create(info));
    EXPECT_FALSE(link.Save(m_folder.PathOf("x.lnk").c_str()));
    EXPECT_EQ(1, link.m_nAttempts);
    // The marker ReadBytes gives for a file it cannot open, so the failed Save left nothing
    // behind.
    EXPECT_EQ("<cannot open>", m_folder.ReadBytes("x.lnk"));
}

} // namespace
