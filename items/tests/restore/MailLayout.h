// What the mail programs leave on a machine, laid out for a test from the files and .reg files of
// mailsetup.py: the folders in a temporary folder of the test (the .reg files' @ROOT@), the store
// of the identity rooted at %USERPROFILE% and the MSN store folder; and everything taken away again
// at the end.
#pragma once

#include "items/tests/ItemsTestSupport.h"
#include "mfc/tests/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace MailTest
{

const char kMain[] = "{5A1D0001-0000-4000-8000-00000000A001}";
const char kNoStore[] = "{5A1D0002-0000-4000-8000-00000000A002}";
const char kWork[] = "{5A1D0003-0000-4000-8000-00000000A003}";
const char kOld[] = "{5A1D0004-0000-4000-8000-00000000A004}";
const char kTarget[] = "{7A2D0001-0000-4000-8000-00000000B001}";
const char kAlice[] = "alice@example.org";
const char kAliceGuid[] = "{6B1C0001-0000-4000-8000-00000000C001}";
const char kBob[] = "bob.smith@example.net";
const char kBobGuid[] = "{6B1C0002-0000-4000-8000-00000000C002}";

// A file or folder of fixtures\mail\.
std::string MailFixture(const std::string& relative);
// The folder where the identity rooted at %USERPROFILE% keeps its store.
std::string ProfileStore();
// This machine's MSN store folder.
std::string MsnStore();
// The keys the layouts write, each with everything below it.
const wchar_t* const kMailKeys[] = {
    L"Identities", L"Software\\Microsoft\\Internet Account Manager", L"Software\\Microsoft\\MSN6"};
const wchar_t kEudoraKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Eudora.exe";

class MailLayout
{
public:
    // "source": Eudora with its data, the identities and the MSN users; "target": what installing
    // leaves (Eudora's key naming an empty data folder, one empty identity, no MSN).
    // The folders lie in a temporary folder, or in keptRoot (made when missing, left at the end).
    explicit MailLayout(const std::string& side, const std::string& keptRoot = std::string());
    ~MailLayout();
    MailLayout(const MailLayout&) = delete;
    MailLayout& operator=(const MailLayout&) = delete;

    // The folder that stands for @ROOT@.
    std::string Root() const { return m_strRoot; }
    std::string Path(const std::string& relative) const { return m_strRoot + "\\" + relative; }
    // The Eudora program folder's deudora.ini, for the tests to write other settings into.
    std::string EudoraIni() const { return Path("Eudora\\deudora.ini"); }
    bool IsReady() const { return m_bReady; }

private:
    // Copies the fixture folder's files below the folder, @ROOT@ replaced in .ini files.
    bool CopyFixtures(const std::string& fixture, const std::string& folder);
    bool ImportReg(const std::string& fixture);

    std::unique_ptr<TempFolder> m_pTemp;
    std::string m_strRoot;
    std::vector<std::unique_ptr<ItemsTest::ScopedKey>> m_keys;
    std::vector<std::unique_ptr<ItemsTest::ScopedFile>> m_files;
    bool m_bReady = false;
};

}  // namespace MailTest
