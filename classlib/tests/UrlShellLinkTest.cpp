/*
 * Saves Internet shortcuts and checks them in two ways: the URL through the shell's own object,
 * and the other settings as entries of the INI-style text file. The fixture keeps COM running and
 * supplies one file path in a temporary folder. Its Save helper makes a new link each time, so
 * repeated saves share nothing but that file.
 */
#include "classlib/UrlShellLink.h"

#include "classlib/tests/ShellTestSupport.h"
#include "mfc/tests/TempFolder.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The URL as the shell's Internet-shortcut object reads it back from the file.
std::string ReadUrl(const std::string& file)
{
    // This text also remains when the object loads but yields no URL.
    std::string url = "<not loaded>";
    IUniformResourceLocatorA* pUrl =
        LoadShellObject<IUniformResourceLocatorA>(CLSID_InternetShortcut, IID_IUniformResourceLocatorA, file);
    if (pUrl == nullptr)
        return url;
    LPSTR pszUrl = nullptr;
    if (SUCCEEDED(pUrl->GetURL(&pszUrl)) && pszUrl != nullptr) {
        // Copied first, because the buffer from GetURL belongs to the caller and is freed next.
        url = pszUrl;
        ::CoTaskMemFree(pszUrl);
    }
    pUrl->Release();
    return url;
}

std::string Line(const std::string& file, const char* name)
{
    char value[MAX_PATH];
    ::GetPrivateProfileStringA("InternetShortcut", name, "<none>", value, sizeof(value), file.c_str());
    return value;
}

class UrlShellLinkTest : public ::testing::Test
{
protected:
    UrlShellLinkTest() : m_file(m_folder.PathOf("Zelvo Update.url")) {}

    bool Save(const CShellLinkInfo& info)
    {
        CUrlShellLink link;
        return link.Create(info) && link.Save(m_file.c_str());
    }

    ComScope m_com;
    TempFolder m_folder;
    // Has to follow m_folder, from which the constructor builds it.
    std::string m_file;
};

TEST_F(UrlShellLinkTest, WritesTheUrlAndTheSettings)
{
    CShellLinkInfo info;
    info.m_strTarget = "http://www.zelvo.example/update?job=My%20Job";
    info.m_strArguments = "-not -written";
    info.m_strWorkingDir = "C:\\Zelvo";
    info.m_strIconPath = "C:\\Zelvo\\Vaultra.exe";
    info.m_nIconIndex = 1;
    info.m_wHotKey = 0x0641;
    info.m_nShowCmd = SW_SHOWMINNOACTIVE;
    ASSERT_TRUE(Save(info));

    EXPECT_EQ("http://www.zelvo.example/update?job=My%20Job", ReadUrl(m_file));
    EXPECT_EQ("C:\\Zelvo", Line(m_file, "WorkingDirectory"));
    EXPECT_EQ("C:\\Zelvo\\Vaultra.exe", Line(m_file, "IconFile"));
    EXPECT_EQ("1", Line(m_file, "IconIndex"));
    // The hot key is written in decimal: 0x0641 is 6 * 256 + 65 = 1601.
    EXPECT_EQ("1601", Line(m_file, "HotKey"));
    EXPECT_EQ("7", Line(m_file, "ShowCommand"));
    // The arguments must not appear anywhere in the file, so the raw bytes are searched and not a
    // single entry.
    EXPECT_EQ(std::string::npos, m_folder.ReadBytes("Zelvo Update.url").find("-not -written"));
}

TEST_F(UrlShellLinkTest, SettingsAtTheirDefaultsHaveNoLines)
{
    // The first save fills the file with settings. The second goes to the same path, so leaving
    // the entries out is not enough: the old ones have to disappear.
    CShellLinkInfo info;
    info.m_strTarget = "http://www.zelvo.example/";
    info.m_strWorkingDir = "C:\\Old";
    info.m_strIconPath = "C:\\Old\\old.ico";
    info.m_wHotKey = 0x0641;
    ASSERT_TRUE(Save(info));

    CShellLinkInfo plain;
    plain.m_strTarget = "http://www.zelvo.example/new";
    // A new record holds SW_SHOW, so the value that needs no ShowCommand entry is set explicitly.
    plain.m_nShowCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(Save(plain));
    EXPECT_EQ("http://www.zelvo.example/new", ReadUrl(m_file));
    for (const char* name : {"WorkingDirectory", "IconFile", "IconIndex", "HotKey", "ShowCommand"})
        EXPECT_EQ("<none>", Line(m_file, name)) << name;
}

TEST_F(UrlShellLinkTest, FailsWhereTheFileCannotBeWritten)
{
    CShellLinkInfo info;
    info.m_strTarget = "http://www.zelvo.example/";
    CUrlShellLink link;
    // Create succeeds without touching the path; the missing folder matters only to Save.
    ASSERT_TRUE(link.Create(info));
    EXPECT_FALSE(link.Save(m_folder.PathOf("missing\\Zelvo.url").c_str()));
}

} // namespace
