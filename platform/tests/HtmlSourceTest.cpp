/*
 * Checks the rules for page addresses: how a link resolves against its page, which addresses the
 * view may show, which go to the shell, and where a fragment begins. The remaining tests load text
 * through LoadHtmlText, from addresses that must fail and from two temporary files whose extension
 * decides whether the content is markup or plain text. Apart from those two files the tests need
 * nothing on the disk.
 */
#include "platform/HtmlSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ResolveCase
{
    const char* base;
    const char* href;
    const char* resolved;
};

const ResolveCase kResolveCases[] = {
    {"res://C:\\app\\Pagrel.dll/START", "NEXT", "res://C:\\app\\Pagrel.dll/NEXT"},
    {"res://C:\\app\\Pagrel.dll/23/START", "LOGO", "res://C:\\app\\Pagrel.dll/LOGO"},
    {"res://C:\\app\\Pagrel.dll/START#top", "#end", "res://C:\\app\\Pagrel.dll/START#end"},
    {"C:\\pages\\a.htm", "b.htm", "C:\\pages\\b.htm"},
    {"C:\\pages\\a.htm", "sub/c.htm", "C:\\pages\\sub\\c.htm"},
    {"file:///C:/pages/a.htm", "b.htm", "C:\\pages\\b.htm"},
    {"C:\\pages\\a.htm", "D:\\other.htm", "D:\\other.htm"},
    {"C:\\pages\\a.htm", "GEVENT:A:B", "GEVENT:A:B"},
    {"C:\\pages\\a.htm", "http://example.com/x", "http://example.com/x"},
    {"", "res://m/X", "res://m/X"},
};

TEST(HtmlSource, RelativeAddressesResolveAgainstThePage)
{
    for (const ResolveCase& c : kResolveCases)
        EXPECT_EQ(ResolveHtmlUrl(c.base, c.href), c.resolved) << c.base << " + " << c.href;
}

TEST(HtmlSource, OnlyResourcesAndLocalFilesAreShownAndOnlyWebAndMailGoToTheShell)
{
    for (LPCSTR lpszUrl : {"res://C:\\a.dll/X", "C:\\x.htm", "file:///C:/x.htm", "about:blank"})
        EXPECT_TRUE(IsLocalHtmlUrl(lpszUrl)) << lpszUrl;
    // A share is refused in both spellings, as a UNC path and as a file address with a host. A
    // bare relative name is refused too: it has to be resolved first.
    for (LPCSTR lpszUrl : {"\\\\server\\share\\x.htm", "file://server/share/x.htm", "http://x/", "gevent:A", "x.htm"})
        EXPECT_FALSE(IsLocalHtmlUrl(lpszUrl)) << lpszUrl;
    // The scheme is compared without regard to case, as HTTPS shows.
    for (LPCSTR lpszUrl : {"http://x/", "HTTPS://x/", "ftp://x/", "mailto:a@b.c"})
        EXPECT_TRUE(IsShellHtmlUrl(lpszUrl)) << lpszUrl;
    for (LPCSTR lpszUrl : {"javascript:alert(1)", "C:\\x.exe", "file:///C:/x.exe", "cmd:x", "gevent:A"})
        EXPECT_FALSE(IsShellHtmlUrl(lpszUrl)) << lpszUrl;
}

TEST(HtmlSource, FragmentsAreSplitOffButResourceNumbersAreNot)
{
    EXPECT_EQ(HtmlUrlWithoutFragment("C:\\a.htm#x"), "C:\\a.htm");
    EXPECT_EQ(HtmlUrlFragment("C:\\a.htm#x"), "x");
    // Directly after the module's slash, # introduces a resource number, so "#12" belongs to the
    // address and the fragment is empty.
    EXPECT_EQ(HtmlUrlWithoutFragment("res://C:\\m.dll/#12"), "res://C:\\m.dll/#12");
    EXPECT_EQ(HtmlUrlFragment("res://C:\\m.dll/#12"), "");
}

TEST(HtmlSource, MissingPagesAndModulesAreNotLoaded)
{
    std::string text;
    EXPECT_FALSE(LoadHtmlText("C:\\no\\such\\page.htm", text));
    EXPECT_FALSE(LoadHtmlText("res://C:\\no\\such.dll/PAGE", text));
    EXPECT_FALSE(LoadHtmlText("\\\\server\\share\\page.htm", text));
    // The blank page counts as loaded although it has no text, so callers must go by the result
    // and not by the length.
    EXPECT_TRUE(LoadHtmlText("about:blank", text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(LoadHtmlImage("C:\\no\\such.bmp"), nullptr);
}

TEST(HtmlSource, MailAndTextFilesShowAsWritten)
{
    // Markup in a message is its text, not markup; its CRs go.
    EXPECT_EQ("<html><body><pre>To: &lt;a@b&gt;\nx &amp; y &lt;b</pre></body></html>",
              PlainTextPage("To: <a@b>\r\nx & y <b"));
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    std::string eml = std::string(folder) + "zelvo-plain.eml";
    std::string htm = std::string(folder) + "zelvo-plain.htm";
    // Both files get the same 11 bytes, which leaves the extension as the only reason for
    // different results.
    for (const std::string& path : {eml, htm}) {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        ::WriteFile(h, "<b>bold</b>", 11, &n, nullptr);
        ::CloseHandle(h);
    }
    std::string text;
    ASSERT_TRUE(LoadHtmlText(eml.c_str(), text));
    EXPECT_EQ("<html><body><pre>&lt;b&gt;bold&lt;/b&gt;</pre></body></html>", text);
    ASSERT_TRUE(LoadHtmlText(htm.c_str(), text));
    EXPECT_EQ("<b>bold</b>", text);
    ::DeleteFileA(eml.c_str());
    ::DeleteFileA(htm.c_str());
}

}  // namespace
