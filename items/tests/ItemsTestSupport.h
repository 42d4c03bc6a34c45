// What the item tests share: registry trees read back for comparison, a job host whose backup is a
// folder laid out by stored names, the run log caught in a file, and the Pentra strings.
#pragma once

#include "engine/BackupItem.h"
#include "engine/ItemJobHost.h"
#include "items/CheckListRows.h"
#include "foundation/LogText.h"
#include "foundation/tests/RunLogCapture.h"
#include "mfc/StringArray.h"
#include "mfc/tests/TempFolder.h"

#include <map>
#include <string>
#include <vector>

namespace ItemsTest
{

// One value as the registry holds it (UTF-16 names and texts).
struct RegValue
{
    DWORD dwType = 0;
    std::string bytes;
    bool operator==(const RegValue& other) const { return dwType == other.dwType && bytes == other.bytes; }
    bool operator!=(const RegValue& other) const { return !(*this == other); }
};
typedef std::map<std::wstring, RegValue> RegValues;
// Key paths relative to the key read (L"" the key itself, L"Sub\\Inner" below it) with their values.
typedef std::map<std::wstring, RegValues> RegTree;

// The values of one key; empty when it does not open.
RegValues ReadValues(HKEY hRoot, const std::wstring& strPath);
// The key and every key below it; empty when it does not open.
RegTree ReadTree(HKEY hRoot, const std::wstring& strPath);
bool KeyExists(HKEY hRoot, const std::wstring& strPath);
void SetValue(HKEY hRoot, const std::wstring& strPath, const std::wstring& strName, DWORD dwType, const std::string& bytes);
// A REG_SZ's bytes: the UTF-16 text and its terminating zero.
std::string WideBytes(const std::wstring& strText, bool bTerminated = true);
// What differs between two trees, one line each; empty when they are equal.
std::string TreeDifferences(const RegTree& expected, const RegTree& actual);

std::wstring Widen(const std::string& strAnsi);
std::string Narrow(const std::wstring& strWide);

// Imports the file with the registry editor (/s) and waits for it.
bool ImportWithRegedit(const std::string& path);

// A value of the registry changed by a test and put back as it was (or deleted) at the end.
class ScopedRegValue
{
public:
    ScopedRegValue(HKEY hRoot, const std::wstring& strPath, const std::wstring& strName);
    ~ScopedRegValue();
    ScopedRegValue(const ScopedRegValue&) = delete;
    ScopedRegValue& operator=(const ScopedRegValue&) = delete;
    void Set(DWORD dwType, const std::string& bytes);

private:
    HKEY m_hRoot;
    std::wstring m_strPath;
    std::wstring m_strName;
    bool m_bExisted;
    RegValue m_old;
};

// A key a test may create: at the end the keys that did not exist before are deleted with
// everything below them.
class ScopedKey
{
public:
    ScopedKey(HKEY hRoot, const std::wstring& strPath);
    ~ScopedKey();
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

private:
    HKEY m_hRoot;
    std::wstring m_strCreated;   // the topmost key that was missing; empty when all existed
};

// A file a test puts into a folder of the system (made with its missing folders): at the end
// the file and the folders made for it are removed again.
class ScopedFile
{
public:
    ScopedFile(const std::string& path, const std::string& bytes, DWORD dwAttributes = 0);
    ~ScopedFile();
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_madeFolders;   // deepest first
};

// The rows of a check list kept in memory, with the check list's transitions.
class RecordedRows : public CCheckListRows
{
public:
    struct Row
    {
        std::string strText;
        int nImage;
        int nCheck;   // state image - 1
        DWORD_PTR dwData;
        std::map<int, std::string> columns;   // the texts of further columns
    };

    BOOL DeleteAllItems() override;
    int InsertItem(LPCSTR pszText, int nImage, int nStateImage) override;
    int GetItemCount() override { return (int)m_rows.size(); }
    BOOL SetItemData(int nRow, DWORD_PTR dwValue) override;
    DWORD_PTR GetItemData(int nRow) override;
    int GetCheckState(int nRow) override;
    int SetAllChecks(int nMode) override;
    CString GetItemText(int nRow) override;
    BOOL SetCheck(int nRow, int nMode) override;
    BOOL SetItemText(int nRow, int nColumn, LPCSTR pszText) override;
    BOOL SetCheckState(int nRow, int nState) override;
    // Each row as "<caption> <check state>".
    std::vector<std::string> Texts() const;

    std::vector<Row> m_rows;
};

// The run log written to a file of a temporary folder while the object lives.
using ::RunLogCapture;

// A job host over a temporary folder: the job's temporary folder, the manager's list, a plain
// text report, the log-window lines, and a backup served from a folder laid out by stored names.
class TestHost : public CItemJobHost
{
public:
    TestHost();
    ~TestHost() override;
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    CString GetBackupTempDir() override { return m_strTempDir; }
    CBackupItem* GetManagerItem() override { return &m_manager; }
    CLogText* GetReportLog() override { return &m_report; }
    void PostLogLine(LPCSTR pszText, int nTag) override;
    CString GetHeaderPassword() override { return CString(); }
    // As the backup manager: the macros with the program's two roots.
    BOOL ExpandProgramPath(LPCSTR pszAppPath, LPCSTR pszAppExePath, CString& strPath) override;
    int ExtractItemForRestore(const CStringArray& storedNames, LPCSTR pszTargetFolder) override;
    CString ExtractBackupFileToTemp(LPCSTR pszStoredName, LPCSTR pszAltName, BOOL bDecipher) override;

    // Copies the item's data file (from the manager's list) and every file of its backup list into
    // the backup folder, each under its stored name. FALSE when a copy fails.
    bool StoreBackup(CBackupItem& item, const std::string& backupFolder);
    // Takes each record of the item's restore list out of the backup folder to its target path,
    // making the folder it goes to.
    bool ExtractRestoreList(CBackupItem& item);

    TempFolder m_folder;
    CString m_strTempDir;
    CBackupItem m_manager;
    CLogText m_report;
    std::vector<std::string> m_logLines;
    std::string m_backupFolder;   // where the stored files are served from
    CItemJobHost* m_pPreviousHost = nullptr;
};

}  // namespace ItemsTest
