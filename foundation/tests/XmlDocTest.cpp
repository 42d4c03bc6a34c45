/*
 * Feeds CXmlDoc literal, generated and cut-off documents and checks its cursor, decoded texts,
 * attributes, line numbers and error texts. The cursor keeps a main element and a current child of
 * it, with position 0 for none. FindNextChild moves the child, EnterChild makes it the main
 * element one level down, and LeaveChild goes back up with that child still current. The getters
 * take a position, so the tests pass them the main or child position after a successful move.
 */
#include "foundation/XmlDoc.h"

#include "mfc/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Nine elements on three levels. The ampersand entity stands once in plain text and once in CDATA,
// to tell decoded text from text taken as it stands.
const char kUpdateXml[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<!-- update description -->\r\n"
    "<Main>\r\n"
    "  <Update>\r\n"
    "    <UpdateID>5</UpdateID>\r\n"
    "    <EXEDownloadURL>http://example.com/get?a=1&amp;b=2</EXEDownloadURL>\r\n"
    "    <MoreInfoURL><![CDATA[http://example.com/?a=1&amp;b=<2>]]></MoreInfoURL>\r\n"
    "    <EXEFileName>Vaultra.exe</EXEFileName>\r\n"
    "  </Update>\r\n"
    "  <ScriptFile>\r\n"
    "    <Version>7</Version>\r\n"
    "    <InfoURL/>\r\n"
    "  </ScriptFile>\r\n"
    "</Main>\r\n";

std::string Nested(int nDepth)
{
    std::string text;
    for (int i = 0; i < nDepth; ++i)
        text += "<d>";
    for (int i = 0; i < nDepth; ++i)
        text += "</d>";
    return text;
}

// Every element of the index, walked through the cursor, with its name and text read.
int WalkAll(CXmlDoc& doc)
{
    // Expects a child position not yet moved, as after SetText or EnterChild. The result includes
    // the element stood on; the - 1 takes it out of the recursive result, because ++nCount has
    // counted that child already. A childless child returns 1 and so adds 0.
    int nCount = 0;
    while (doc.FindNextChild()) {
        ++nCount;
        doc.GetElementName(doc.GetChildPosition());
        doc.GetElementText(doc.GetChildPosition());
        EXPECT_TRUE(doc.EnterChild());
        nCount += WalkAll(doc) - 1;
        // Coming back makes the child just entered the current one again, so the next
        // FindNextChild goes on with its sibling and the loop ends.
        EXPECT_TRUE(doc.LeaveChild());
    }
    return nCount + 1;
}

}  // namespace

TEST(CXmlDoc, UpdateDescriptionWalkedIntoElements)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(kUpdateXml)) << (LPCSTR)doc.GetErrorText();
    ASSERT_TRUE(doc.FindNext("Main"));
    // With no child chosen yet, EnterChild goes to the first one, here Update.
    ASSERT_TRUE(doc.EnterChild());
    EXPECT_EQ("Update", doc.GetElementName(doc.GetMainPosition()));
    // EnterChild already stands on Update: FindNext looks beyond it and leaves the cursor.
    EXPECT_FALSE(doc.FindNext("Update"));
    ASSERT_TRUE(doc.EnterChild());
    EXPECT_FALSE(doc.FindNext("UpdateID"));
    EXPECT_EQ("UpdateID", doc.GetElementName(doc.GetMainPosition()));
    EXPECT_EQ("5", doc.GetElementText(doc.GetMainPosition()));
    EXPECT_EQ(2, doc.GetDepth());
}

TEST(CXmlDoc, UpdateDescriptionWalkedThroughChildren)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(kUpdateXml));
    ASSERT_TRUE(doc.FindNext("Main"));
    ASSERT_TRUE(doc.FindNextChild("Update"));
    ASSERT_TRUE(doc.EnterChild());
    ASSERT_TRUE(doc.FindNextChild("UpdateID"));
    EXPECT_EQ("5", doc.GetElementText(doc.GetChildPosition()));
    ASSERT_TRUE(doc.FindNextChild("EXEDownloadURL"));
    EXPECT_EQ("http://example.com/get?a=1&b=2", doc.GetElementText(doc.GetChildPosition()));
    ASSERT_TRUE(doc.FindNextChild("MoreInfoURL"));
    // CDATA is handed over undecoded, so the entity survives here, unlike in the URL before it.
    EXPECT_EQ("http://example.com/?a=1&amp;b=<2>", doc.GetElementText(doc.GetChildPosition()));
    EXPECT_FALSE(doc.FindNextChild("UpdateID"));   // searches on after the current child
    EXPECT_EQ("MoreInfoURL", doc.GetElementName(doc.GetChildPosition()));
    doc.ResetChildPosition();
    EXPECT_TRUE(doc.FindNextChild("EXEFileName"));

    ASSERT_TRUE(doc.LeaveChild());
    EXPECT_EQ("Update", doc.GetElementName(doc.GetChildPosition()));
    ASSERT_TRUE(doc.FindNextChild("ScriptFile"));
    ASSERT_TRUE(doc.EnterChild());
    ASSERT_TRUE(doc.FindNextChild("Version"));
    EXPECT_EQ("7", doc.GetElementText(doc.GetChildPosition()));
    ASSERT_TRUE(doc.FindNextChild("InfoURL"));
    EXPECT_EQ("", doc.GetElementText(doc.GetChildPosition()));
    ASSERT_TRUE(doc.EnterChild());
    EXPECT_FALSE(doc.FindNextChild());   // an empty element has no children
    EXPECT_FALSE(doc.EnterChild());
    ASSERT_TRUE(doc.LeaveChild());
    ASSERT_TRUE(doc.LeaveChild());
    EXPECT_EQ("Main", doc.GetElementName(doc.GetMainPosition()));
    EXPECT_FALSE(doc.LeaveChild());   // back at the top
    EXPECT_EQ(0, doc.GetDepth());

    doc.ResetPosition();
    EXPECT_EQ(0, doc.GetMainPosition());
    EXPECT_TRUE(doc.FindNextChild("Update"));   // takes the top element first
    EXPECT_EQ("Main", doc.GetElementName(doc.GetMainPosition()));
}

TEST(CXmlDoc, ElementTexts)
{
    struct Case
    {
        const char* xml;
        const char* text;
    };
    // The five predefined entities are decoded; an unknown one and one without its semicolon stay
    // as written. White space and comments are kept, and an element with a child has no text. With
    // single quotes the tag ends at the first closing bracket, so the text starts with the second
    // quote.
    const Case cases[] = {
        {"<a>x &lt;&amp;&gt;&apos;&quot; &nbsp; &amp y</a>", "x <&>'\" &nbsp; &amp y"},
        {"<a>  padded\r\n</a>", "  padded\r\n"},
        {"<a><![CDATA[&lt;b>]]></a>", "&lt;b>"},
        {"<a> <![CDATA[x]]></a>", " <![CDATA[x]]>"},   // CDATA only counts at the very start
        {"<a></a>", ""},
        {"<a/>", ""},
        {"<a x=\"1\" />", ""},
        {"<a>text<!-- note --></a>", "text<!-- note -->"},
        {"<a>with<b/>child</a>", ""},
        {"<a x='>'>gt</a>", "'>gt"},   // only double quotes enclose
        {"<a x=\"/>\">quoted</a>", "quoted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDoc doc;
        ASSERT_TRUE(doc.SetText(c.xml)) << (LPCSTR)doc.GetErrorText();
        ASSERT_TRUE(doc.FindNext());
        EXPECT_EQ(c.text, doc.GetElementText(doc.GetMainPosition()));
        EXPECT_EQ("a", doc.GetElementName(doc.GetMainPosition()));
    }
}

TEST(CXmlDoc, SkippedConstructsAndOnlyTheFirstTopElement)
{
    CXmlDoc doc;
    // The CDATA section holds an end tag for r: were it read as markup, r would close early and b
    // would be lost as a child. The element named second is not found, yet SetText succeeds.
    ASSERT_TRUE(doc.SetText("<?xml version=\"1.0\"?><!DOCTYPE r><!-- <x> --><r><!-- c --><?pi?>"
                            "<a/><![CDATA[</r>]]><b>2</b><!-- last --></r><second/>"));
    ASSERT_TRUE(doc.FindNext("r"));
    EXPECT_FALSE(doc.FindNext("second"));
    ASSERT_TRUE(doc.FindNextChild());
    EXPECT_EQ("a", doc.GetElementName(doc.GetChildPosition()));
    ASSERT_TRUE(doc.FindNextChild());
    EXPECT_EQ("b", doc.GetElementName(doc.GetChildPosition()));
    EXPECT_EQ("2", doc.GetElementText(doc.GetChildPosition()));
    EXPECT_FALSE(doc.FindNextChild());
}

TEST(CXmlDoc, MalformedDocumentsAndTheirErrors)
{
    struct Case
    {
        const char* xml;
        const char* error;
    };
    // An end tag must match the innermost open element, letter case included, and the error names
    // that element: b when the end tag of a comes first. A closing bracket inside double quotes
    // ends neither a start tag nor an end tag.
    const Case cases[] = {
        {"", "Element tag not found"},
        {"plain text", "Element tag not found"},
        {"<a>open", "Element tag not found"},
        {"</a>", "Element tag not found"},
        {"<", "Abrupt end within tag"},
        {"<a><   ", "Abrupt end within tag"},
        {"<\"a\">", "Tag starts with quote"},
        {"<a", "End of tag not found"},
        {"<a x=\">\"", "End of tag not found"},
        {"<!-- open", "End of tag not found"},
        {"<?xml", "End of tag not found"},
        {"<a><![CDATA[x]></a>", "End of tag not found"},
        {"<a><b></a></b>", "End tag does not correspond to b"},
        {"<a></A>", "End tag does not correspond to a"},
        {"<a></", "End tag not completed for element a"},
        {"<a></a", "End tag not completed for element a"},
        {"<a></a \">\"", "End tag not completed for element a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDoc doc;
        // Loading a good document first shows that a failed SetText also drops the earlier index
        // and position; a fresh object would pass the checks below without that.
        ASSERT_TRUE(doc.SetText("<ok/>"));
        ASSERT_TRUE(doc.FindNext());
        EXPECT_FALSE(doc.SetText(c.xml));
        EXPECT_EQ(c.error, doc.GetErrorText());
        EXPECT_EQ(0, doc.GetMainPosition());
        EXPECT_FALSE(doc.FindNext());   // nothing indexed
        EXPECT_FALSE(doc.FindNextChild());
    }
}

TEST(CXmlDoc, NestingDepthIsLimited)
{
    CXmlDoc doc;
    EXPECT_TRUE(doc.SetText(Nested(CXmlDoc::kMaxDepth).c_str())) << (LPCSTR)doc.GetErrorText();
    EXPECT_FALSE(doc.SetText(Nested(CXmlDoc::kMaxDepth + 1).c_str()));
    EXPECT_EQ("Element d nested too deeply", doc.GetErrorText());
    // Far beyond any stack: refused, not a crash.
    std::string deep(1000000, 'x');
    // Four characters replace four, so the offsets hold and 250,000 start tags result. None is
    // closed, so the depth error shows that the limit is checked on the way down.
    for (size_t i = 0; i < deep.size(); i += 4)
        deep.replace(i, 4, "<e> ");
    EXPECT_FALSE(doc.SetText(deep.c_str()));
    EXPECT_EQ("Element e nested too deeply", doc.GetErrorText());
}

TEST(CXmlDoc, RandomAndTruncatedInputsNeverCrash)
{
    // The NUL needs the counted constructor, as a string built from a literal would stop before it
    // and be empty.
    const std::string fragments[] = {"<", ">", "/", "?", "!", "=", "\"", "'", " ", "\r\n", "a", "b", "&amp;",
                                  "&", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>", "<a>", "</a>", "<b/>",
                                  "x=\"1\"", "\\", std::string(1, '\0'), "\xE9", "\x81"};
    // A fixed seed gives the same 3000 documents on each run, so a failure can be repeated.
    std::mt19937 random(20240607);
    int nParsed = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        int nFragments = (int)(random() % 40);
        for (int i = 0; i < nFragments; ++i)
            text += fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))];
        CXmlDoc doc;
        if (doc.SetText(CString(text.data(), (int)text.size()))) {
            ++nParsed;
            WalkAll(doc);
        }
    }
    EXPECT_GT(nParsed, 0);

    std::string whole(kUpdateXml);
    // Cuts the sample at each length short of the whole. A cut in the final line break can still
    // parse, so both results are allowed, but a refusal must come with an error text.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CXmlDoc doc;
        if (doc.SetText(CString(whole.data(), (int)cut)))
            WalkAll(doc);
        else
            EXPECT_FALSE(doc.GetErrorText().IsEmpty());
    }
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(kUpdateXml));
    // Update with its 4 children makes 5, ScriptFile with its 2 makes 3, and Main adds 1.
    EXPECT_EQ(9, WalkAll(doc));
}

TEST(CXmlDoc, LoadFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("update.xml", kUpdateXml));
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(folder.PathOf("update.xml").c_str()));
    EXPECT_TRUE(doc.FindNextChild("ScriptFile"));
    // A failed load must not leave the earlier document in place, which the FindNext below
    // confirms.
    EXPECT_FALSE(doc.LoadFile(folder.PathOf("missing.xml").c_str()));
    EXPECT_EQ("File could not be read", doc.GetErrorText());
    EXPECT_FALSE(doc.FindNext());
}

TEST(CXmlDoc, AttributesOfTheStartTag)
{
    struct Case
    {
        const char* xml;
        const char* name;
        const char* value;
    };
    // A value counts only in double quotes after an equals sign, which may have white space around
    // it. Names match by letter case, and the first of two equal names wins. A bare name does not
    // take the next attribute's value, and a free-standing slash ends the search. Absent, empty
    // and badly quoted attributes all give an empty string, so a caller cannot tell them apart.
    const Case cases[] = {
        {"<Key IncludeSub=\"false\">k</Key>", "IncludeSub", "false"},
        {"<Key IncludeSub  =\r\n\t\"false\">k</Key>", "IncludeSub", "false"},
        {"<Key IncludeSub='false'>k</Key>", "IncludeSub", ""},
        {"<Key IncludeSub=false>k</Key>", "IncludeSub", ""},
        {"<Key IncludeSub>k</Key>", "IncludeSub", ""},
        {"<Key IncludeSub x=\"false\">k</Key>", "IncludeSub", ""},
        {"<Key Note=\"IncludeSub\" IncludeSub=\"true\">k</Key>", "IncludeSub", "true"},
        {"<Key IncludeSub=\"1\" IncludeSub=\"2\">k</Key>", "IncludeSub", "1"},
        {"<Folder Extension=\"a&amp;b &lt;&quot;\"/>", "Extension", "a&b <\""},
        {"<Folder Extension=\"&nbsp;\"/>", "Extension", "&nbsp;"},
        {"<Folder IncludeSub=\"false\" Extension=\"txt\"/>", "Extension", "txt"},
        {"<Folder IncludeSub=\"false\" / Extension=\"txt\">x</Folder>", "Extension", ""},
        {"<Folder Extension=\"\"/>", "Extension", ""},
        {"<Key includesub=\"false\">k</Key>", "IncludeSub", ""},
        {"<Key>k</Key>", "IncludeSub", ""},
        {"<Key IncludeSub=\"false\">k</Key>", "Key", ""},
        {"<Key IncludeSub=\"false\">k</Key>", "", ""},
        {"<Key IncludeSub=\"false\">k</Key>", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDoc doc;
        ASSERT_TRUE(doc.SetText(c.xml)) << (LPCSTR)doc.GetErrorText();
        ASSERT_TRUE(doc.FindNext());
        EXPECT_EQ(c.value, doc.GetAttribute(doc.GetMainPosition(), c.name));
    }
    CXmlDoc doc;
    EXPECT_EQ("", doc.GetAttribute(1, "IncludeSub"));   // nothing loaded
}

TEST(CXmlDoc, ChildSourceAndLines)
{
    const char kXml[] =
        "<Backup>\r\n"
        "  <Files>\r\n"
        "    <File><To>C:\\a</To>\r\n"
        "      <Filter>yes</Filter>\r\n"
        "    </File>\r\n"
        "  </Files>\n"
        "<Last/></Backup>";
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText(kXml)) << (LPCSTR)doc.GetErrorText();
    EXPECT_EQ("", doc.GetChildSource());
    ASSERT_TRUE(doc.FindNext("Backup"));
    EXPECT_EQ(1, doc.GetElementLine(doc.GetMainPosition()));
    ASSERT_TRUE(doc.FindNextChild("Files"));
    ASSERT_TRUE(doc.EnterChild());
    ASSERT_TRUE(doc.FindNextChild("File"));
    EXPECT_EQ(3, doc.GetElementLine(doc.GetChildPosition()));
    ASSERT_TRUE(doc.EnterChild());
    ASSERT_TRUE(doc.FindNextChild("To"));
    // The source runs from the start tag to just before the next tag, so the white space behind
    // the end tag belongs to it.
    EXPECT_EQ("<To>C:\\a</To>\r\n      ", doc.GetChildSource());
    ASSERT_TRUE(doc.FindNextChild("Filter"));
    EXPECT_EQ(4, doc.GetElementLine(doc.GetChildPosition()));
    EXPECT_EQ("<Filter>yes</Filter>\r\n    ", doc.GetChildSource());
    ASSERT_TRUE(doc.LeaveChild());
    EXPECT_EQ("<File><To>C:\\a</To>\r\n      <Filter>yes</Filter>\r\n    </File>\r\n  ", doc.GetChildSource());
    ASSERT_TRUE(doc.LeaveChild());
    ASSERT_TRUE(doc.FindNextChild("Last"));
    EXPECT_EQ(7, doc.GetElementLine(doc.GetChildPosition()));
    EXPECT_EQ("<Last/>", doc.GetChildSource());
    EXPECT_EQ(0, doc.GetElementLine(99));
}

TEST(CXmlDoc, LineOfAParseFailure)
{
    struct Case
    {
        const char* xml;
        int nLine;
    };
    const Case cases[] = {
        {"", 1},
        {"\r\n\r\n</a>", 3},
        {"<a>\r\n  <b>\r\n  </c>\r\n</a>", 3},
        {"<a>\n<b x=\"1\"\n", 2},
        {"<a>\n\n<!-- open", 3},
        {"<a>\n<b/>\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDoc doc;
        EXPECT_FALSE(doc.SetText(c.xml));
        EXPECT_EQ(c.nLine, doc.GetErrorLine());
    }
    CXmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a/>"));
    EXPECT_EQ(0, doc.GetErrorLine());
    TempFolder folder;
    EXPECT_FALSE(doc.LoadFile(folder.PathOf("missing.xml").c_str()));
    // A file that cannot be read has no line, so 0 does not mean success; the return value tells
    // that.
    EXPECT_EQ(0, doc.GetErrorLine());
}
