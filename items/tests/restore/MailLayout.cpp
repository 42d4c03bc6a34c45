/*
 * Puts one side of a mail restore test on the machine and takes it away again. The constructor
 * settles the root folder, takes hold of the registry keys and only then copies the fixture files
 * and imports the .reg file, with @ROOT@ replaced by the real root in both. The destructor lets go
 * of the files and keys. A failed step does not throw: it leaves IsReady false, so a test has to
 * ask before it relies on the layout.
 */
#include "items/tests/restore/MailLayout.h"

#include "foundation/AppPaths.h"
#include "mfc/testkit/TestFiles.h"

#include <shlobj.h>

using namespace ItemsTest;

namespace MailTest
{

namespace {

// The search resumes behind the inserted text, so doubling a backslash does not find its own
// result again. The searched text must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t nPos = text.find(from); nPos != std::string::npos; nPos = text.find(from, nPos + to.size()))
        text.replace(nPos, from.size(), to);
    return text;
}

bool IsFolder(const std::string& path)
{
    DWORD dwAttributes = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path has to
    // be ruled out first.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string MailFixture(const std::string& relative)
{
    return TestFixturePath("mail\\" + relative);
}

std::string ProfileStore()
{
    char szProfile[MAX_PATH] = "";
    ::GetEnvironmentVariableA("USERPROFILE", szProfile, MAX_PATH);
    return std::string(szProfile) + "\\zelvo-mail-store";
}

std::string MsnStore()
{
    return std::string((LPCSTR)GetSpecialFolder(CSIDL_LOCAL_APPDATA)) + "\\Microsoft\\MSN\\db";
}

MailLayout::MailLayout(const std::string& side, const std::string& keptRoot)
{
    if (keptRoot.empty()) {
        m_pTemp = std::make_unique<TempFolder>();
        m_strRoot = m_pTemp->Path();
    } else {
        m_strRoot = keptRoot;
        CreateFolderPath(keptRoot.c_str());
    }
    for (const wchar_t* pszKey : kMailKeys)
        m_keys.push_back(std::make_unique<ScopedKey>(HKEY_CURRENT_USER, pszKey));
    m_keys.push_back(std::make_unique<ScopedKey>(HKEY_LOCAL_MACHINE, kEudoraKey));
    m_bReady = CopyFixtures(side, Root()) && ImportReg(side + ".reg");
    if (side == "source") {
        for (const std::string& name : FilesBelow(MailFixture("profile")))
            m_files.push_back(std::make_unique<ScopedFile>(ProfileStore() + "\\" + name, ReadWholeFile(MailFixture("profile\\" + name))));
        for (const std::string& name : FilesBelow(MailFixture("msn")))
            m_files.push_back(std::make_unique<ScopedFile>(MsnStore() + "\\" + name, ReadWholeFile(MailFixture("msn\\" + name))));
    } else {
        // CopyFixtures makes folders only for the files it finds, so folders that must exist empty
        // are made here.
        CreateFolderPath(Path("EudoraMail").c_str());
        CreateFolderPath(Path("OE\\Target").c_str());
        m_bReady = m_bReady && IsFolder(Path("EudoraMail")) && IsFolder(Path("OE\\Target"));
    }
}

MailLayout::~MailLayout()
{
    // Files first (the folders made for them go with them), then the keys.
    m_files.clear();
    m_keys.clear();
}

bool MailLayout::CopyFixtures(const std::string& fixture, const std::string& folder)
{
    std::string from = MailFixture(fixture);
    for (const std::string& name : FilesBelow(from)) {
        std::string target = folder + "\\" + name;
        CreateFolderPath(target.substr(0, target.find_last_of('\\')).c_str());
        std::string bytes = ReadWholeFile(from + "\\" + name);
        // The length check keeps the start position of the comparison from wrapping below zero.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0 && name.find("Eudora\\") == 0)
            bytes = ReplaceAll(bytes, "@ROOT@", Root());
        if (!WriteWholeFile(target, bytes))
            return false;
    }
    return true;
}

bool MailLayout::ImportReg(const std::string& fixture)
{
    // A .reg file escapes backslashes in its strings: C:\T has to be written there as C:\\T.
    std::string doubled = ReplaceAll(Root(), "\\", "\\\\");
    std::string path = Path(fixture);
    return WriteWholeFile(path, ReplaceAll(ReadWholeFile(MailFixture(fixture)), "@ROOT@", doubled)) &&
           ImportWithRegedit(path);
}

}  // namespace MailTest
