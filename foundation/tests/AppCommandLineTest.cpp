/*
 * Tests how CAppCommandLine splits a command line into switches and their values. WalkSwitches
 * gathers one complete walk into a list of pairs, so a table case checks names, values and order
 * in one comparison. Two further tests cover a second walk over the same object and the text held
 * by a default-constructed one.
 */
#include "foundation/AppCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Pairs;

Pairs WalkSwitches(LPCSTR pszCommandLine)
{
    Pairs pairs;
    CAppCommandLine commandLine(pszCommandLine);
    CString name, value;
    for (BOOL bMore = commandLine.GetFirstSwitch(name, value); bMore; bMore = commandLine.GetNextSwitch(name, value))
        pairs.emplace_back((LPCSTR)name, (LPCSTR)value);
    // The call that ends the walk must also clear both strings. EXPECT is used because ASSERT
    // macros cannot stand in a function that returns a value.
    EXPECT_TRUE(name.IsEmpty() && value.IsEmpty());
    return pairs;
}

}  // namespace

TEST(CAppCommandLine, SwitchesAndValues)
{
    struct Case
    {
        const char* commandLine;
        Pairs pairs;
    };
    // A pair with an empty name is a value that follows no switch, like "b" after the complete
    // pair -job " lone ". Blanks inside quotes and the case of names must survive.
    const Case cases[] = {
        {"\"C:\\Program Files\\Vaultra\\Vaultra.exe\" -e -job \"My Daily Job\" -noexit",
         {{"e", ""}, {"job", "My Daily Job"}, {"noexit", ""}}},
        {"Vaultra.exe value /s", {{"", "value"}, {"s", ""}}},
        {"Vaultra.exe -job \"Unclosed job name", {{"job", "Unclosed job name"}}},
        {"Vaultra.exe -job \"Unclosed\" -e", {{"job", "Unclosed"}, {"e", ""}}},
        {"  Vaultra.exe\t -job   \"Two  blanks\"   -X  ", {{"job", "Two  blanks"}, {"X", ""}}},
        {"Vaultra.exe -JOB single -quick", {{"JOB", "single"}, {"quick", ""}}},
        {"Vaultra.exe -job \"\" -e", {{"job", ""}, {"e", ""}}},
        {"Vaultra.exe -job \" lone \" \"b\"", {{"job", " lone "}, {"", "b"}}},
        {"Vaultra.exe -job -e", {{"job", ""}, {"e", ""}}},
        {"Vaultra.exe -job \"", {{"job", ""}}},
        {"Vaultra.exe - x", {{"", "x"}}},
        {"Vaultra.exe", {}},
        // The Task Scheduler hands over the arguments alone.
        {"-e -job \"My Daily Job\" ", {{"e", ""}, {"job", "My Daily Job"}}},
        {"/e", {{"e", ""}}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(c.pairs, WalkSwitches(c.commandLine));
    }
}

TEST(CAppCommandLine, WalksAgainFromTheStart)
{
    CAppCommandLine commandLine("app -a 1 -b");
    CString name, value;
    ASSERT_TRUE(commandLine.GetFirstSwitch(name, value));
    ASSERT_TRUE(commandLine.GetNextSwitch(name, value));
    EXPECT_EQ("b", name);
    EXPECT_FALSE(commandLine.GetNextSwitch(name, value));
    // The walk has already run off its end here, so this shows that GetFirstSwitch rewinds it.
    ASSERT_TRUE(commandLine.GetFirstSwitch(name, value));
    EXPECT_EQ("a", name);
    EXPECT_EQ("1", value);
}

TEST(CAppCommandLine, ProcessCommandLineWithoutOuterBlanks)
{
    CAppCommandLine commandLine;
    CString expected(::GetCommandLineA());
    expected.Trim(" \t");
    EXPECT_EQ(expected, commandLine.GetFullCommandLine());
    // Two empty strings would pass the comparison above, so the text must also hold something.
    EXPECT_FALSE(commandLine.GetFullCommandLine().IsEmpty());
}
