// CSettings: the program-wide preferences, kept as values of the current user's Main key. Any
// missing value at load resets them all to their defaults and writes them back.
#pragma once

#include "mfc/String.h"

class CRegistry;

class CSettings
{
public:
    CSettings();
    // The keys under another product key of the current user (a test's own key, for instance).
    explicit CSettings(LPCSTR pszProductKey);
    virtual ~CSettings() = default;

    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // Reads the program paths and the Main key (resetting when needed), keeps the window on the
    // screen and sets the priority to -1. Always TRUE.
    BOOL Load();
    // Writes every value into the Main key when that key exists.
    void Save();
    // Every member its default; the program paths stay as they are. No registry access.
    void ResetToDefaults();
    // Moves a window corner that lies off the screen to 50 and saves at once when it did.
    void CheckWindowPos();
    // The ".zbm" association under the given classes root.
    void RegisterFileType(HKEY hClassesRoot = HKEY_CLASSES_ROOT);
    // The default of a number value of the Main key (0 for a member that is none).
    static int GetDefault(int CSettings::*pNumber);

    int m_nPositionX1;
    int m_nPositionY1;
    int m_nPositionX2;
    int m_nPositionY2;
    CString m_strModulePath;      // program folder, no trailing backslash
    CString m_strModuleExePath;   // program file
    int m_nLTDay;
    int m_nLTMonth;
    int m_nLTYear;
    DWORD m_dwLTLong;
    int m_nPriority;
    int m_nComLevel;
    int m_nSmaLevel;
    CString m_strTempLevel;
    int m_nResFileType;
    int m_nResLocationType;
    CString m_strResLocation;
    int m_nR_O2_Rename;
    int m_nR_Wab_Save;
    int m_nBComplete;
    int m_nQuitb;
    int m_nWData;
    int m_nReg_Ext;
    int m_nShowCDRW;
    CString m_strEudoraStorePath;
    int m_nExShortCuts;
    int m_nVerifyT;
    int m_nP_ShowBackupLog;
    int m_nP_OERENAME;
    int m_nP_ShowLog_R;
    int m_nShowO2000Note;
    DWORD m_dwLastUpdateTime;
    int m_nUpgrade;
    int m_nLayout;
    int m_nRunT;
    int m_nShowHiddenFolders;
    int m_nCDWXP_FinalizeDisc;
    int m_nCDWXP_IncludeJoliet;
    int m_nCDWXP_CacheImage;
    int m_nCDWXP_UseBurnProof;
    int m_nCDWXP_ImportSessions;
    int m_nCDWXP_ImportSessionsR;
    int m_nCDWXP_CheckTempSize;
    int m_nQOXWithoutClose;
    int m_nBOLWithoutClose;
    int m_nTempType;
    CString m_strTempAuto;
    CString m_strSMTPServer;
    int m_nSMTPPort;
    CString m_strSMTPFrom;
    CString m_strSMTPTo;
    CString m_strSMTPSubject;
    int m_nSMTPEnable;
    int m_nSMTPAttach;
    CString m_strPSTLocationR;
    int m_nNoCDCheck;
    int m_nEnableCacheLog;
    int m_nHidePrograms;
    CString m_strSound1;
    CString m_strSound2;
    CString m_strSound3;
    CString m_strSound4;
    CString m_strSound5;
    int m_nESound1;
    int m_nESound2;
    int m_nESound3;
    int m_nESound4;
    int m_nESound5;
    int m_nEnableSound;
    CString m_strSmtpAuthName;
    CString m_strSmtpAuthPass;   // plain text
    int m_nSmtpAuthType;
    int m_nEraseCD;
    int m_nShowTip1;
    int m_nAutoExclude;

    CString m_strAppPathsKey;     // under HKEY_LOCAL_MACHINE
    CString m_strMainKey;         // this and the four below under HKEY_CURRENT_USER
    CString m_strPreferencesKey;
    CString m_strFilesKey;
    CString m_strScheduleKey;
    CString m_strWorkFoldersKey;  // the working folders made and not yet removed (CWorkFolderList)

private:
    struct Value;
    static const Value s_values[];

    void ReadModulePaths();
    void LoadMainKey();
    BOOL ReadValues(CRegistry& reg);
    void WriteValues(CRegistry& reg) const;
};
