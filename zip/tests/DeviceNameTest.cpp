// Device names are never extraction targets: the name test itself, and an archive written by
// Python's zipfile whose device entries are refused while its ordinary ones come out whole.
#include "mfc/tests/TempFolder.h"
#include "zip/DeviceName.h"
#include "zip/ZipArchive.h"
#include "zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ZipTest;

namespace {

TEST(DeviceNameTest, ComparesAsWindowsDoes)
{
    struct Case
    {
        const char* name;
        bool bDevice;
    };
    // Case does not matter, and neither does what follows the first dot, nor dots and spaces at
    // the end: "CON .txt" counts as CON. A leading space does matter, and COM and LPT need one
    // digit from 1 to 9, so COM0, COM10 and a bare LPT are ordinary names.
    const Case table[] = {
        {"NUL", true},       {"nul", true},        {"Con", true},          {"aux.log", true},
        {"COM1", true},      {"com9.txt", true},   {"LPT9.dat", true},     {"CON .txt", true},
        {"nul.", true},      {"NUL  ", true},      {"prn. .", true},       {"CONOUT$", true},
        {"conin$.x", true},  {"CON.tar.gz", true}, {"console.txt", false}, {"nullable", false},
        {"COM10", false},    {"COM0", false},      {"LPT", false},         {"xcon", false},
        {" CON", false},     {"", false},          {"CO", false},          {"AUX_1", false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bDevice, IsDeviceName(c.name));
        // A name without separators is a path of one component, so both functions must agree on
        // it.
        EXPECT_EQ(c.bDevice, HasDeviceName(c.name));
    }
    EXPECT_FALSE(IsDeviceName(nullptr));
    EXPECT_FALSE(HasDeviceName(nullptr));
}

TEST(DeviceNameTest, FindsADeviceInAnyComponent)
{
    struct Case
    {
        const char* path;
        bool bDevice;
    };
    // Both separators count, and one device among the components is enough, be it in the middle,
    // at the end or before a closing separator. Whole components are compared: "console" and
    // "lpt10" only begin like devices.
    const Case table[] = {
        {"C:\\out\\dir\\PRN\\x.txt", true}, {"dir/prn/x.txt", true},       {"C:\\out\\nul.", true},
        {"\\\\.\\COM1", true},                 {"C:\\aux\\", true},             {"C:\\out\\console\\x", false},
        {"C:\\out\\a.txt", false},            {"C:\\", false},                 {"\\\\server\\share\\lpt10", false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.bDevice, HasDeviceName(c.path));
    }
}

// What the script wrote into the entry: its name as stored, with "/".
std::string Data(std::string name)
{
    // The text comes out the same whether the name is passed as "dir\ok.txt" or "dir/ok.txt".
    for (char& c : name)
        if (c == '\\')
            c = '/';
    std::string line = "the entry " + name + "\n";
    return line + line + line;
}

TEST(DeviceNameTest, ExtractionRefusesDevicesAndKeepsTheOrdinaryEntries)
{
    const std::set<std::string> ordinary = {"ok.txt",       "dir\\ok.txt", "console.txt",
                                            "nullable.txt", "COM10.txt",   "LPT0.txt", "xcom1"};
    TempFolder folder;
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(TestFixturePath("devices.zip").c_str(), CZipArchive::zipOpenReadOnly));
    // The 7 ordinary names above and the 10 refusals counted below.
    ASSERT_EQ(17, zip.GetCount());
    int nRefused = 0;
    for (WORD i = 0; i < zip.GetCount(); ++i) {
        CZipFileHeader h;
        ASSERT_TRUE(zip.GetFileInfo(h, i));
        std::string name = (LPCSTR)h.GetFileName();
        SCOPED_TRACE(name);
        // Backslashes, to match the names in the ordinary set; the entry's own name may have
        // either separator.
        std::string relative = name;
        for (char& c : relative)
            if (c == '/')
                c = '\\';
        bool bOrdinary = ordinary.count(relative) != 0;
        // A refused device is reported as false, not by an exception, so the loop goes on to the
        // entries after it.
        EXPECT_EQ(bOrdinary, zip.ExtractFile(i, folder.Path().c_str(), true, nullptr, 4096));
        // Given as the new name (as the restore does), a device is refused the same way.
        EXPECT_EQ(bOrdinary, zip.ExtractFile(i, folder.PathOf("renamed").c_str(), true, relative.c_str()));
        if (bOrdinary)
            EXPECT_EQ(Data(name), ReadWholeFile(folder.PathOf(relative)));
        else
            ++nRefused;
    }
    zip.Close();
    EXPECT_EQ(10, nRefused);
    // The folder must hold 14 files and no more: the 7 ordinary ones under their own names and the
    // same 7 below "renamed". A file left behind by a refused entry would show up here.
    std::vector<std::string> below = FilesBelow(folder.Path());
    std::set<std::string> files(below.begin(), below.end());
    std::set<std::string> expected = ordinary;
    for (const std::string& name : ordinary)
        expected.insert("renamed\\" + name);
    EXPECT_EQ(expected, files);
}

TEST(DeviceNameTest, TheFolderFormRefusesADeviceAsTarget)
{
    TempFolder folder;
    ASSERT_TRUE(folder.WriteBytes("source.txt", "copied\n"));
    ASSERT_TRUE(folder.MakeFolder("out"));
    CZipArchive zip;
    // The archive was never opened: this form takes its bytes from the plain file given last.
    EXPECT_FALSE(zip.ExtractFolderFile(0, folder.PathOf("out").c_str(), true, "AUX.txt", 4096,
                                       folder.PathOf("source.txt").c_str()));
    // The same call with one more character in the name succeeds, so the refusal above was due to
    // the name alone.
    EXPECT_TRUE(zip.ExtractFolderFile(0, folder.PathOf("out").c_str(), true, "aux1.txt", 4096,
                                      folder.PathOf("source.txt").c_str()));
    EXPECT_EQ(std::vector<std::string>{"aux1.txt"}, FilesBelow(folder.PathOf("out")));
}

}  // namespace
