/*
 * Checks the tree that ParseHtml builds by turning it back into a short text and comparing that
 * with an expected string. Each row of the case table goes through Parsed, which parses the markup
 * and joins the Dump of the root's children. A separate test feeds in thousands of open elements
 * and walks the tree with a loop, to show that its depth stays bounded.
 */
#include "platform/HtmlParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tree in a short form: elements as <tag a=v>…</tag>, text in [brackets].
std::string Dump(const CHtmlNode& node)
{
    if (node.IsText())
        return "[" + std::string(node.m_strText) + "]";
    std::string out = "<" + std::string(node.m_strTag);
    // Values are written without quotes and a bare attribute keeps its equals sign, so "checked"
    // appears as "checked=". The order is that of m_attributes, and the expected strings rely on
    // it.
    for (const auto& attribute : node.m_attributes)
        out += " " + std::string(attribute.first) + "=" + std::string(attribute.second);
    out += ">";
    for (const auto& pChild : node.m_children)
        out += Dump(*pChild);
    return out + "</" + std::string(node.m_strTag) + ">";
}

// The root is a container that the markup did not ask for, so only its children are written. A
// text with several top-level elements gives them one after another.
std::string Parsed(const std::string& html)
{
    auto pRoot = ParseHtml(html.data(), html.size());
    std::string out;
    for (const auto& pChild : pRoot->m_children)
        out += Dump(*pChild);
    return out;
}

struct ParseCase
{
    const char* name;
    const char* html;
    const char* tree;
};

// The tree column is Dump's form, not valid HTML: a void element such as br also gets an end tag
// there. Entities such as &copy; are expected as single bytes (\xA9), and an unknown one stays as
// it was written.
const ParseCase kCases[] = {
    {"Nesting", "<p>a <b>b</b> c</p>", "<p>[a ]<b>[b]</b>[ c]</p>"},
    {"AttributesQuotedUnquotedAndBare", "<a HREF='x y' class=z checked>t</a>",
     "<a href=x y class=z checked=>[t]</a>"},
    {"NamesInAnyCase", "<TABLE><TR><TD>x</td></tr></table>", "<table><tr><td>[x]</td></tr></table>"},
    {"Entities", "<p>&lt;&amp;&gt; &quot;&#65;&#x42;&copy;&nbsp;&bogus; & x</p>",
     "<p>[<&> \"AB\xA9\xA0&bogus; & x]</p>"},
    {"EntitiesInAttributes", "<a href=\"a?b=1&amp;c=2\">x</a>", "<a href=a?b=1&c=2>[x]</a>"},
    {"ParagraphEndsAtNextBlock", "<p>one<p>two<h1>three</h1>", "<p>[one]</p><p>[two]</p><h1>[three]</h1>"},
    {"ListItemsCloseEachOther", "<ul><li>a<li>b<ul><li>c</ul><li>d</ul>",
     "<ul><li>[a]</li><li>[b]<ul><li>[c]</li></ul></li><li>[d]</li></ul>"},
    {"CellsAndRowsCloseEachOther", "<table><tr><td>a<td>b<tr><th>c</table>",
     "<table><tr><td>[a]</td><td>[b]</td></tr><tr><th>[c]</th></tr></table>"},
    {"VoidAndSelfClosingElements", "a<br>b<img src=x>c<br/>d", "[a]<br></br>[b]<img src=x></img>[c]<br></br>[d]"},
    {"ScriptsAndStylesAreDropped", "<script>if (a<b) alert('</p>')</script><style>p{}</style>x",
     "<script></script><style></style>[x]"},
    {"CommentsAndDeclarationsAreSkipped", "<!DOCTYPE html><!-- <p>no</p> -->x<?xml?>y", "[xy]"},
    {"StrayBracketsAreText", "a < b > c", "[a < b > c]"},
    {"UnmatchedCloseIsIgnored", "<b>x</i>y</b>", "<b>[xy]</b>"},
    {"UnclosedAtTheEnd", "<div><b>x", "<div><b>[x]</b></div>"},
    {"TextareaKeepsItsText", "<textarea>a<b>c</textarea>", "<textarea>[a<b>c]</textarea>"},
    {"CutInsideATag", "x<a href=\"y", "[x]<a href=y></a>"},
};

class HtmlParserTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(HtmlParserTest, BuildsTheTree)
{
    EXPECT_EQ(Parsed(GetParam().html), GetParam().tree);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlParserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(HtmlParser, DeepNestingIsFlattenedNotFollowed)
{
    std::string html;
    for (int i = 0; i < 20000; ++i)
        html += "<div>";
    html += "x";
    auto pRoot = ParseHtml(html.data(), html.size());
    int nDepth = 0;
    const CHtmlNode* pNode = pRoot.get();
    // Follows the last child at each level with a loop, so the check itself needs no stack however
    // deep the tree is.
    while (!pNode->m_children.empty()) {
        pNode = pNode->m_children.back().get();
        ++nDepth;
    }
    // An upper bound, not the exact depth. It counts the text node too, and keeps recursive walks
    // such as Dump shallow for 20000 open elements.
    EXPECT_LE(nDepth, 70);
    EXPECT_EQ(pNode->m_strText, "x");
}

}  // namespace
