/*
 * Moves the preferences between the members of CSettings and the registry by way of one table,
 * s_values, which ties a value name to a member and a number's default. Load finds the program
 * paths first, because a reset builds the sound paths from them, then reads the Main key and
 * checks the window corner. A read that fails at one value leads to a reset of the whole set,
 * which is saved and read once more. A new preference needs a member and a row; a default other
 * than 0 for a DWORD, or other than empty for a text, also needs a line in ResetToDefaults.
 */
#include "foundation/Settings.h"

#include "classlib/Registry.h"

#include <shlobj.h>
#include <time.h>

namespace {

const char kProductKey[] = "SOFTWARE\\Zelvo-Soft\\Vaultra4";
const char kFileTypeName[] = "ZBMFile";

// The window corner moves here when it lies off the screen.
const int kOnScreenPosition = 50;
// The corner must stay at least this many pixels from the right and bottom edges, so that a part
// of the window remains to be seen.
const int kScreenMargin = 40;

}

// One Main value: exactly one of the three members is set; nDefault is a number's default.
struct CSettings::Value
{
    LPCSTR pszName;
    // Pointers to members, not addresses, so that the one static table serves every CSettings
    // object.
    int CSettings::*pNumber;
    DWORD CSettings::*pUnsigned;
    CString CSettings::*pText;
    // Not used for DWORD and text rows; their 0 only fills the place.
    int nDefault;
};

// The Main values after the two program paths, in the order they are read and written.
const CSettings::Value CSettings::s_values[] = {
    {"Position x1", &CSettings::m_nPositionX1, nullptr, nullptr, 60},
    {"Position y1", &CSettings::m_nPositionY1, nullptr, nullptr, 60},
    {"Position x2", &CSettings::m_nPositionX2, nullptr, nullptr, 640},
    {"Position y2", &CSettings::m_nPositionY2, nullptr, nullptr, 480},
    {"LTDay", &CSettings::m_nLTDay, nullptr, nullptr, 0},
    {"LTMonth", &CSettings::m_nLTMonth, nullptr, nullptr, 0},
    {"LTYear", &CSettings::m_nLTYear, nullptr, nullptr, 0},
    {"LTLong", nullptr, &CSettings::m_dwLTLong, nullptr, 0},
    {"Priority", &CSettings::m_nPriority, nullptr, nullptr, -1},
    {"ComLevel", &CSettings::m_nComLevel, nullptr, nullptr, 6},
    {"SmaLevel", &CSettings::m_nSmaLevel, nullptr, nullptr, 1},
    {"TempLevel", nullptr, nullptr, &CSettings::m_strTempLevel, 0},
    {"ResFileType", &CSettings::m_nResFileType, nullptr, nullptr, 0},
    {"ResLocationType", &CSettings::m_nResLocationType, nullptr, nullptr, 0},
    {"ResLocation", nullptr, nullptr, &CSettings::m_strResLocation, 0},
    {"R_O2_Rename", &CSettings::m_nR_O2_Rename, nullptr, nullptr, 1},
    {"R_Wab_Save", &CSettings::m_nR_Wab_Save, nullptr, nullptr, 1},
    {"BComplete", &CSettings::m_nBComplete, nullptr, nullptr, 1},
    {"Quitb", &CSettings::m_nQuitb, nullptr, nullptr, 0},
    {"WData", &CSettings::m_nWData, nullptr, nullptr, 0},
    {"Reg_Ext", &CSettings::m_nReg_Ext, nullptr, nullptr, 1},
    {"ShowCDRW", &CSettings::m_nShowCDRW, nullptr, nullptr, 1},
    {"EudoraStorePath", nullptr, nullptr, &CSettings::m_strEudoraStorePath, 0},
    {"ExShortCuts", &CSettings::m_nExShortCuts, nullptr, nullptr, 1},
    {"VerifyT", &CSettings::m_nVerifyT, nullptr, nullptr, 1},
    {"P_ShowBackupLog", &CSettings::m_nP_ShowBackupLog, nullptr, nullptr, 0},
    {"P_OERENAME", &CSettings::m_nP_OERENAME, nullptr, nullptr, 0},
    {"P_ShowLog_R", &CSettings::m_nP_ShowLog_R, nullptr, nullptr, 0},
    {"ShowO2000Note", &CSettings::m_nShowO2000Note, nullptr, nullptr, 1},
    {"LastUpdateTime", nullptr, &CSettings::m_dwLastUpdateTime, nullptr, 0},
    {"Upgrade", &CSettings::m_nUpgrade, nullptr, nullptr, 1},
    {"Layout", &CSettings::m_nLayout, nullptr, nullptr, 0},
    {"RunT", &CSettings::m_nRunT, nullptr, nullptr, 0},
    {"ShowHiddenFolders", &CSettings::m_nShowHiddenFolders, nullptr, nullptr, 1},
    {"CDWXP_FinalizeDisc", &CSettings::m_nCDWXP_FinalizeDisc, nullptr, nullptr, 0},
    {"CDWXP_IncludeJoliet", &CSettings::m_nCDWXP_IncludeJoliet, nullptr, nullptr, 1},
    {"CDWXP_CacheImage", &CSettings::m_nCDWXP_CacheImage, nullptr, nullptr, 1},
    {"CDWXP_UseBurnProof", &CSettings::m_nCDWXP_UseBurnProof, nullptr, nullptr, 1},
    {"CDWXP_ImportSessions", &CSettings::m_nCDWXP_ImportSessions, nullptr, nullptr, 1},
    {"CDWXP_ImportSessionsR", &CSettings::m_nCDWXP_ImportSessionsR, nullptr, nullptr, 1},
    {"CDWXP_CheckTempSize", &CSettings::m_nCDWXP_CheckTempSize, nullptr, nullptr, 1},
    {"QOXWithoutClose", &CSettings::m_nQOXWithoutClose, nullptr, nullptr, 0},
    {"BOLWithoutClose", &CSettings::m_nBOLWithoutClose, nullptr, nullptr, 0},
    {"TempType", &CSettings::m_nTempType, nullptr, nullptr, 0},
    {"TempAuto", nullptr, nullptr, &CSettings::m_strTempAuto, 0},
    {"SMTPServer", nullptr, nullptr, &CSettings::m_strSMTPServer, 0},
    {"SMTPPort", &CSettings::m_nSMTPPort, nullptr, nullptr, 25},
    {"SMTPFrom", nullptr, nullptr, &CSettings::m_strSMTPFrom, 0},
    {"SMTPTo", nullptr, nullptr, &CSettings::m_strSMTPTo, 0},
    {"SMTPSubject", nullptr, nullptr, &CSettings::m_strSMTPSubject, 0},
    {"SMTPEnable", &CSettings::m_nSMTPEnable, nullptr, nullptr, 0},
    {"SMTPAttach", &CSettings::m_nSMTPAttach, nullptr, nullptr, 1},
    {"PSTLocationR", nullptr, nullptr, &CSettings::m_strPSTLocationR, 0},
    {"NoCDCheck", &CSettings::m_nNoCDCheck, nullptr, nullptr, 1},
    {"EnableCacheLog", &CSettings::m_nEnableCacheLog, nullptr, nullptr, 1},
    {"HidePrograms", &CSettings::m_nHidePrograms, nullptr, nullptr, 1},
    {"Sound1", nullptr, nullptr, &CSettings::m_strSound1, 0},
    {"Sound2", nullptr, nullptr, &CSettings::m_strSound2, 0},
    {"Sound3", nullptr, nullptr, &CSettings::m_strSound3, 0},
    {"Sound4", nullptr, nullptr, &CSettings::m_strSound4, 0},
    {"Sound5", nullptr, nullptr, &CSettings::m_strSound5, 0},
    {"ESound1", &CSettings::m_nESound1, nullptr, nullptr, 1},
    {"ESound2", &CSettings::m_nESound2, nullptr, nullptr, 1},
    {"ESound3", &CSettings::m_nESound3, nullptr, nullptr, 1},
    {"ESound4", &CSettings::m_nESound4, nullptr, nullptr, 0},
    {"ESound5", &CSettings::m_nESound5, nullptr, nullptr, 1},
    {"EnableSound", &CSettings::m_nEnableSound, nullptr, nullptr, 1},
    {"SmtpAuthName", nullptr, nullptr, &CSettings::m_strSmtpAuthName, 0},
    {"SmtpAuthPass", nullptr, nullptr, &CSettings::m_strSmtpAuthPass, 0},
    {"SmtpAuthType", &CSettings::m_nSmtpAuthType, nullptr, nullptr, 0},
    {"EraseCD", &CSettings::m_nEraseCD, nullptr, nullptr, 1},
    {"ShowTip1", &CSettings::m_nShowTip1, nullptr, nullptr, 1},
    {"AutoExclude", &CSettings::m_nAutoExclude, nullptr, nullptr, 1},
};

CSettings::CSettings() : CSettings(kProductKey) {}

// The App Paths key does not depend on pszProductKey, so an object with another product key still
// finds the installed program's paths. The reset gives the members values before Load has run;
// m_strModulePath is still empty then, so the sound paths start with "\Sounds\" until a later
// reset or read replaces them.
CSettings::CSettings(LPCSTR pszProductKey)
    : m_strAppPathsKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vaultra4.exe"),
      m_strMainKey(CString(pszProductKey) + "\\Main"),
      m_strPreferencesKey(CString(pszProductKey) + "\\Preferences"),
      m_strFilesKey(CString(pszProductKey) + "\\Files"),
      m_strScheduleKey(CString(pszProductKey) + "\\Schedule"),
      m_strWorkFoldersKey(CString(pszProductKey) + "\\WorkFolders")
{
    ResetToDefaults();
}

// Gives the number in the table, which is not what a reset leaves in the date members: for
// m_nLTDay this returns 0, while ResetToDefaults sets today's day.
int CSettings::GetDefault(int CSettings::*pNumber)
{
    for (const Value& value : s_values) {
        if (value.pNumber == pNumber)
            return value.nDefault;
    }
    return 0;
}

void CSettings::ResetToDefaults()
{
    // DWORD members are passed over here and take the current time below. Texts are emptied first,
    // so those without a default of their own end up empty.
    for (const Value& value : s_values) {
        if (value.pNumber != nullptr)
            this->*value.pNumber = value.nDefault;
        else if (value.pText != nullptr)
            (this->*value.pText).Empty();
    }

    time_t now = time(nullptr);
    const struct tm* today = localtime(&now);
    // Without a local time the three date members keep the 0 the loop gave them. tm_mon counts
    // from 0 and tm_year from 1900, so 4 and 124 stand for May 2024.
    if (today != nullptr) {
        m_nLTDay = today->tm_mday;
        m_nLTMonth = today->tm_mon + 1;
        m_nLTYear = today->tm_year + 1900;
    }
    m_dwLTLong = (DWORD)now;
    m_dwLastUpdateTime = (DWORD)now;

    char szTemp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof(szTemp), szTemp);
    // GetTempPathA ends its path with a backslash, so none is added: "C:\Temp\" gives
    // "C:\Temp\ZBackupTempDir".
    m_strTempLevel = CString(szTemp) + "ZBackupTempDir";
    m_strResLocation = "C:\\";

    // Needs m_strModulePath, so a reset that is to give usable sound paths must come after
    // ReadModulePaths.
    CString strSounds = m_strModulePath + "\\Sounds\\";
    m_strSound1 = strSounds + "confirm.wav";
    m_strSound2 = strSounds + "changedisk.wav";
    m_strSound3 = strSounds + "finishbackup.wav";
    m_strSound4 = strSounds + "finishtest.wav";
    m_strSound5 = strSounds + "Error.WAV";
}

BOOL CSettings::Load()
{
    ReadModulePaths();
    LoadMainKey();
    CheckWindowPos();
    // Whatever priority was stored is dropped at each load. This changes the member only; the key
    // gets the -1 with the next Save.
    m_nPriority = -1;
    return TRUE;
}

// Takes both paths from the App Paths key or both from the running program, never one from each.
// The values are read into local strings first, so a key that holds only one of them leaves the
// members untouched.
void CSettings::ReadModulePaths()
{
    CRegistry reg(HKEY_LOCAL_MACHINE);
    CString strPath, strExe;
    if (reg.Open(HKEY_LOCAL_MACHINE, m_strAppPathsKey, KEY_READ) && reg.Read("Path", strPath) && reg.Read("", strExe)) {
        m_strModulePath = strPath;
        m_strModuleExePath = strExe;
        return;
    }
    char szExe[MAX_PATH + 1] = "";
    DWORD nLength = ::GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    // The buffer has one byte more than the length passed to Windows, so there is room for the
    // terminator even when a long path was cut at MAX_PATH. A failed call gives length 0 and both
    // paths become empty.
    szExe[nLength <= MAX_PATH ? nLength : MAX_PATH] = '\0';
    m_strModuleExePath = szExe;
    int nSlash = m_strModuleExePath.ReverseFind('\\');
    // "C:\Prog\Vaultra4.exe" gives "C:\Prog", without the backslash that callers add themselves.
    m_strModulePath = nSlash < 0 ? CString() : m_strModuleExePath.Left(nSlash);
}

// Leaves the members filled in each of three cases: a missing key is created and given the
// defaults, a key with an unreadable value is reset and read again, and a complete key is simply
// read.
void CSettings::LoadMainKey()
{
    CRegistry reg(HKEY_CURRENT_USER);
    if (!reg.Open(HKEY_CURRENT_USER, m_strMainKey, KEY_READ)) {
        // The key must exist before Save is called, because Save only opens it and writes nothing
        // when that fails.
        reg.CreateKey(HKEY_CURRENT_USER, m_strMainKey);
        reg.Close();
        ResetToDefaults();
        Save();
    } else if (!ReadValues(reg)) {
        reg.Close();
        // ReadValues may have stopped half way, with some members from the registry and the rest
        // old; the reset makes them one consistent set again.
        ResetToDefaults();
        Save();
        // Once only: should this read fail as well, the defaults stay.
        if (reg.Open(HKEY_CURRENT_USER, m_strMainKey, KEY_READ))
            ReadValues(reg);
    }

    // The Preferences key is only made to exist here; no value is read from it or written to it.
    CRegistry preferences(HKEY_CURRENT_USER);
    if (!preferences.VerifyKey(HKEY_CURRENT_USER, m_strPreferencesKey, KEY_READ))
        preferences.CreateKey(HKEY_CURRENT_USER, m_strPreferencesKey);
}

// Stops at the first value that cannot be read, and the members before it have then already
// changed, so the caller must reset after FALSE. A row added to s_values is missing from the keys
// of existing users, so their next Load puts all their preferences back to the defaults.
BOOL CSettings::ReadValues(CRegistry& reg)
{
    for (const Value& value : s_values) {
        BOOL bRead;
        if (value.pNumber != nullptr) {
            bRead = reg.Read(value.pszName, this->*value.pNumber);
        } else if (value.pUnsigned != nullptr) {
            bRead = reg.Read(value.pszName, this->*value.pUnsigned);
        } else {
            CString strText;
            // A value of another registry type counts as missing. GetLastType is asked after Read
            // because it tells the type of the value just read, and the member changes only when
            // both tests pass.
            bRead = reg.Read(value.pszName, strText) && reg.GetLastType() == REG_SZ;
            if (bRead)
                this->*value.pText = strText;
        }
        if (!bRead)
            return FALSE;
    }
    return TRUE;
}

void CSettings::Save()
{
    CRegistry reg(HKEY_CURRENT_USER);
    if (reg.Open(HKEY_CURRENT_USER, m_strMainKey, KEY_ALL_ACCESS))
        WriteValues(reg);
}

void CSettings::WriteValues(CRegistry& reg) const
{
    // The two paths are written for the record: ReadValues does not read them back, since each
    // Load finds them anew.
    reg.Write("Module Path", (LPCSTR)m_strModulePath);
    reg.Write("Module EXE Path", (LPCSTR)m_strModuleExePath);
    for (const Value& value : s_values) {
        if (value.pNumber != nullptr)
            reg.Write(value.pszName, this->*value.pNumber);
        else if (value.pUnsigned != nullptr)
            reg.Write(value.pszName, this->*value.pUnsigned);
        else
            reg.Write(value.pszName, (LPCSTR)(this->*value.pText));
    }
}

// Tests the first corner only; the second one, m_nPositionX2 and m_nPositionY2, stays as it is.
// The metrics are those of the primary monitor.
void CSettings::CheckWindowPos()
{
    int nWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int nHeight = ::GetSystemMetrics(SM_CYSCREEN);
    BOOL bMoved = FALSE;
    // On a screen 1024 wide the limit is 984: a corner at 984 stays, one at 985 or at -1 goes to
    // 50. Each coordinate is judged alone, so a good one is kept.
    if (m_nPositionX1 > nWidth - kScreenMargin || m_nPositionX1 < 0) {
        m_nPositionX1 = kOnScreenPosition;
        bMoved = TRUE;
    }
    if (m_nPositionY1 > nHeight - kScreenMargin || m_nPositionY1 < 0) {
        m_nPositionY1 = kOnScreenPosition;
        bMoved = TRUE;
    }
    // Writes only after a change, so an ordinary start does not touch the registry here.
    if (bMoved)
        Save();
}

// Ties ".zbm" to the type kFileTypeName and describes that type once. The icon and the command use
// m_strModuleExePath, so Load must have run before.
void CSettings::RegisterFileType(HKEY hClassesRoot)
{
    CRegistry extension(hClassesRoot);
    if (extension.Open(hClassesRoot, ".zbm", KEY_ALL_ACCESS)) {
        CString strOld;
        // The name of a type that another program set is kept in the value "Old". When the
        // extension is already ours nothing is written, or a second run would replace that saved
        // name with our own.
        if (!extension.Read("", strOld) || strOld != kFileTypeName) {
            extension.Write("", kFileTypeName);
            extension.Write("Old", (LPCSTR)strOld);
        }
    } else if (extension.CreateKey(hClassesRoot, ".zbm")) {
        extension.Write("", kFileTypeName);
    }

    CRegistry fileType(hClassesRoot);
    // A type that is already there keeps its icon and command, and the shell is not told of a
    // change.
    if (fileType.VerifyKey(hClassesRoot, kFileTypeName, KEY_READ))
        return;
    if (fileType.CreateKey(hClassesRoot, kFileTypeName))
        fileType.Write("", "");
    // The number after the comma is the index of the icon in the program file, so 0 is its first
    // one.
    CString strIcon = m_strModuleExePath + ",0";
    if (fileType.CreateKey(hClassesRoot, CString(kFileTypeName) + "\\DefaultIcon"))
        fileType.Write("", (LPCSTR)strIcon);
    CString strCommand = m_strModuleExePath + " %1";
    if (fileType.CreateKey(hClassesRoot, CString(kFileTypeName) + "\\shell\\open\\Command"))
        fileType.Write("", (LPCSTR)strCommand);
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
