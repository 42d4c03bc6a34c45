/*
 * Stores, loads and copies the settings of a backup job and stamps them with the current time. The
 * stream begins with a tag and a schema number, which LoadFrom uses to choose the reader for the
 * rest; fields that an older form lacks then get defaults. Load works on a second object and takes
 * the result over through CopySettings, so a stored field has to appear in StoreTo, in the
 * matching reader and in CopySettings, or it is lost on the way. The two folder maps own their
 * records, which is why they are emptied through their own methods and copied record by record.
 */
#include "engine/ProjectData.h"

#include "engine/CatalogFiles.h"
#include "engine/ExcludedFolder.h"
#include "engine/WildCardFolder.h"
#include "foundation/OwnedMapValues.h"
#include "foundation/PathParts.h"
#include "foundation/RunLog.h"
#include "mfc/Archive.h"
#include "mfc/ArchiveException.h"
#include "mfc/File.h"
#include "mfc/OwnedObjectReader.h"
#include "mfc/PromptLayer.h"

#include <memory>

// The versionable flag lets the archive hand over objects of another schema number instead of
// refusing them; LoadFrom goes by the number written in the stream itself.
IMPLEMENT_SERIAL(CProjectData, CObject, VERSIONABLE_SCHEMA | CProjectData::currentSchema)

namespace {

// The unversioned form has no tag and starts with the folder text, so the first string of a stream
// tells the two kinds apart.
const char kVersionTag[] = "V1";
const char kOpenFailed[] = "Fail to create or open current playlist file";
const char kUnsupported[] = "Unsupported version, please download the latest version\n"
                            "The newest version of Vaultra is available at http://www.zelvo-soft.com/download";

// The target is emptied before the source is read, so the two must be different lists.
void CopyList(CStringList& to, const CStringList& from)
{
    to.RemoveAll();
    to.AddTail(&from);
}

}  // namespace

CProjectData::PFNNOW CProjectData::s_pfnNow = nullptr;

// These start values are not those of ResetItemOptions: here the item choices are 0 and
// m_nVolumeSize is 0, there the choices are 1 and the size is 0x100000000.
CProjectData::CProjectData()
    : m_strFileName("ProjectData.xdat"),
      m_tCreated(0),
      m_nOption1(0), m_nOption2(0), m_nArchiveOption(0), m_nMediaKind(mediaFolder),
      m_nVolumeSize3(0), m_nOption3(0), m_nBackupType(0), m_bCustomSplit(FALSE),
      m_nOption4(0), m_nDiscDrive(0), m_nOption6(0), m_nOption7(0),
      m_bSelfExtracting(FALSE), m_bNoUniqueName(FALSE),
      m_nFtpPort(21), m_nProxyPort(21), m_nFtpOption1(0), m_bUseProxy(FALSE),
      m_nFtpOption2(0), m_nFtpOption3(0), m_nFtpOption4(0), m_bProxyLogin(FALSE),
      m_bDateStamp(FALSE), m_nDateFormat(0), m_nVolumeSize0(0),
      m_nStorage(storageOneFile), m_nOption10(0), m_nProtection(0),
      m_nOption11(0), m_nOption12(0), m_nOption13(0),
      m_nItemOption0(0), m_nItemOptions{},
      m_bDiscIsFolder(FALSE), m_nOption14(0), m_nOption15(0), m_nVolumeSize(0), m_nOption16(0),
      m_nPurgeMode(purgeOff), m_nPurgeDays(7), m_nPurgeKeep(5),
      m_bStampMade(FALSE), m_nStampFormat(0)
{
}

// The maps hold plain pointers and do not delete them on their own, so the records have to be
// freed here.
CProjectData::~CProjectData()
{
    ClearWildCardFolders();
    ClearExcludedFolders();
}

void CProjectData::ClearWildCardFolders()
{
    DeleteMapValues(m_mapWildCardFolders);
}

void CProjectData::ClearExcludedFolders()
{
    DeleteMapValues(m_mapExcludedFolders);
}

void CProjectData::ResetItemOptions()
{
    // This is 4,294,967,296, one more than 32 bits can hold; hence the 64-bit field and its
    // storage as two halves.
    m_nVolumeSize = 0x100000000ULL;
    m_nItemOption0 = 0;
    for (int& nOption : m_nItemOptions)
        nOption = 1;
    m_bDiscIsFolder = FALSE;
    m_nOption14 = 0;
    m_nOption15 = 0;
    m_nOption16 = 0;
    m_nPurgeMode = purgeOff;
    m_nPurgeDays = 7;
    m_nPurgeKeep = 5;
    ClearWildCardFolders();
}

// The steps add up: schema 0 runs both blocks and the item reset, schema 1 the second block and
// the item reset, schema 2 the item reset alone. It overwrites fields, so the readers call it
// after they have read theirs.
void CProjectData::ResetFieldsNewerThan(int nSchema)
{
    if (nSchema < 1) {
        m_bSelfExtracting = FALSE;
        m_bNoUniqueName = FALSE;
        m_strFtpHost.Empty();
        m_strFtpUser.Empty();
        m_strFtpPassword.Empty();
        m_strFtpFolder.Empty();
        m_strProxyHost.Empty();
        m_nFtpPort = m_nProxyPort = 21;
        m_nFtpOption1 = m_bUseProxy = m_nFtpOption2 = m_nFtpOption3 = m_nFtpOption4 = m_bProxyLogin = 0;
        m_strProxyPassword.Empty();
        m_strProxyUser.Empty();
        m_bDateStamp = FALSE;
        m_strDateStamp.Empty();
        m_nDateFormat = 0;
    }
    if (nSchema < 2) {
        m_strMediaSize3 = "2 GB";
        m_nStorage = storageOneFile;
        m_nOption10 = m_nProtection = m_nOption11 = m_nOption12 = m_nOption13 = 0;
    }
    // This has no condition, so a call for schema 3 would wipe the item choices, purge rule and
    // folder map just read; ReadSchema3Tail therefore does not call this method.
    ResetItemOptions();
}

void CProjectData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

// The order of these writes is the file format and differs from the declaration order:
// m_nBackupType, for one, goes before m_nOption3. LoadFrom and the schema 3 readers must follow it
// step by step, and a change of layout needs a new schema number with a reader of its own. The two
// old lists are not written.
void CProjectData::StoreTo(CArchive& ar) const
{
    ar << CString(kVersionTag) << (int)currentSchema;
    ar << m_strFolder << m_strName << m_strDescription << m_strBackupFileName << m_strBackupPath
       << m_strExtension << m_strDate << m_strTime;
    ar << m_tCreated << m_nOption1 << m_nOption2 << m_nArchiveOption << m_nMediaKind;
    ar << m_strMediaSize1 << m_nVolumeSize3 << m_strPassword << m_nBackupType << m_nOption3
       << m_strMediaSize2 << m_bCustomSplit;
    ar << m_strFolder1 << m_strFolder2 << m_nOption4 << m_nDiscDrive << m_nOption6 << m_nOption7
       << m_strOption8 << m_strOption9 << m_bSelfExtracting << m_bNoUniqueName;
    ar << m_strFtpHost << m_strFtpUser << m_strFtpPassword << m_strFtpFolder << m_strProxyHost;
    ar << m_nFtpPort << m_nProxyPort << m_nFtpOption1 << m_bUseProxy << m_nFtpOption2 << m_nFtpOption3
       << m_nFtpOption4 << m_bProxyLogin;
    ar << m_strProxyPassword << m_strProxyUser;
    ar << m_bDateStamp << m_strDateStamp << m_nDateFormat << m_strMediaSize3 << m_nVolumeSize0
       << m_strDiscName;
    ar << m_nStorage << m_nOption10 << m_nProtection << m_nOption11 << m_nOption12 << m_nOption13;
    ar << m_nItemOption0;
    for (int nOption : m_nItemOptions)
        ar << nOption;
    ar << m_bDiscIsFolder << m_nOption14 << m_nOption15;
    ar << m_nOption16 << m_nPurgeMode << m_nPurgeDays << m_nPurgeKeep;
    // Low half first: 0x100000000 is stored as 0 and then 1.
    ar << (DWORD)(m_nVolumeSize & 0xFFFFFFFFu) << (DWORD)(m_nVolumeSize >> 32);
    // The collections store themselves without changing; their Serialize is not const.
    const_cast<CStringList&>(m_listStrings).Serialize(ar);
    // Writes a count and then pairs of key and object, the layout that ReadSchema3Tail takes apart
    // by hand.
    const_cast<CMapStringToOb&>(m_mapWildCardFolders).Serialize(ar);
}

BOOL CProjectData::LoadFrom(CArchive& ar)
{
    CString strFirst;
    ar >> strFirst;
    int nSchema = 0;
    if (strFirst == kVersionTag) {
        ar >> nSchema;
        // A tagged stream must name schema 1 to 3; 0 stands for the unversioned form and is
        // refused here, as is 4. The check comes before the first change to a member, so a refused
        // stream leaves the object as it was.
        if (nSchema < 1 || nSchema > currentSchema) {
            CPromptLayer::MessageBox(kUnsupported, nullptr, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
    }
    // What the stream does not hold must not carry over from a job loaded before.
    m_listOld1.RemoveAll();
    m_listOld2.RemoveAll();
    m_listStrings.RemoveAll();
    ClearWildCardFolders();

    // Without a tag the string already read is the folder itself and must not be read a second
    // time.
    if (nSchema == 0) {
        m_strFolder = strFirst;
    } else {
        ar >> m_strFolder;
    }
    ar >> m_strName >> m_strDescription >> m_strBackupFileName >> m_strBackupPath >> m_strExtension
       >> m_strDate >> m_strTime;
    ar >> m_tCreated >> m_nOption1 >> m_nOption2 >> m_nArchiveOption >> m_nMediaKind;
    ar >> m_strMediaSize1 >> m_nVolumeSize3 >> m_strPassword >> m_nBackupType >> m_nOption3
       >> m_strMediaSize2 >> m_bCustomSplit;
    ar >> m_strFolder1 >> m_strFolder2 >> m_nOption4 >> m_nDiscDrive >> m_nOption6 >> m_nOption7
       >> m_strOption8 >> m_strOption9;

    // The unversioned form ends here with the two old lists. Schema 1 has them after the date
    // format, schema 2 after the storage fields, and schema 3 no longer has them.
    if (nSchema == 0) {
        ReadOldLists(ar);
        ResetFieldsNewerThan(0);
        return TRUE;
    }

    ar >> m_bSelfExtracting >> m_bNoUniqueName;
    ar >> m_strFtpHost >> m_strFtpUser >> m_strFtpPassword >> m_strFtpFolder >> m_strProxyHost;
    ar >> m_nFtpPort >> m_nProxyPort >> m_nFtpOption1 >> m_bUseProxy >> m_nFtpOption2 >> m_nFtpOption3
       >> m_nFtpOption4 >> m_bProxyLogin;
    ar >> m_strProxyPassword >> m_strProxyUser;
    ar >> m_bDateStamp >> m_strDateStamp >> m_nDateFormat;
    if (nSchema == 1)
        ReadSchema1Tail(ar);
    else if (nSchema == 2)
        ReadSchema2Tail(ar);
    else
        ReadSchema3Tail(ar);
    return TRUE;
}

void CProjectData::ReadOldLists(CArchive& ar)
{
    m_listOld1.Serialize(ar);
    m_listOld2.Serialize(ar);
}

void CProjectData::ReadSchema1Tail(CArchive& ar)
{
    ReadOldLists(ar);
    // ResetFieldsNewerThan does not touch this field, which schema 1 lacks, so it is set here.
    m_nVolumeSize0 = 0;
    ResetFieldsNewerThan(1);
}

void CProjectData::ReadSchema2Tail(CArchive& ar)
{
    ReadStorageFields(ar);
    ReadOldLists(ar);
    ResetFieldsNewerThan(2);
}

// Shared by schemas 2 and 3, which have these fields at the same place; a change here would alter
// how both are read.
void CProjectData::ReadStorageFields(CArchive& ar)
{
    ar >> m_strMediaSize3 >> m_nVolumeSize0 >> m_strDiscName;
    ar >> m_nStorage >> m_nOption10 >> m_nProtection >> m_nOption11 >> m_nOption12 >> m_nOption13;
}

void CProjectData::ReadSchema3Tail(CArchive& ar)
{
    ReadStorageFields(ar);
    ar >> m_nItemOption0;
    for (int& nOption : m_nItemOptions)
        ar >> nOption;
    ar >> m_bDiscIsFolder >> m_nOption14 >> m_nOption15;
    ar >> m_nOption16 >> m_nPurgeMode >> m_nPurgeDays >> m_nPurgeKeep;
    DWORD nLow = 0, nHigh = 0;
    ar >> nLow >> nHigh;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. Halves 0 and 1 give 0x100000000 again.
    m_nVolumeSize = ((ULONGLONG)nHigh << 32) | nLow;
    m_listStrings.Serialize(ar);

    // The folder map is read pair by pair so that every value is a folder record the map owns.
    DWORD nCount = ar.ReadCount();
    for (DWORD i = 0; i < nCount; ++i) {
        CString strKey;
        ar >> strKey;
        std::unique_ptr<CObject> pFolder(COwnedObjectReader::ReadOne(ar, RUNTIME_CLASS(CWildCardFolder)));
        // A key stored twice: the later record holds.
        CObject* pOld = nullptr;
        // The old record has to be looked up before SetAt overwrites its pointer, or it would
        // leak.
        BOOL bStoredBefore = m_mapWildCardFolders.Lookup(strKey, pOld);
        m_mapWildCardFolders.SetAt(strKey, pFolder.get());
        // Ownership passes to the map only after SetAt has returned; if SetAt throws, the smart
        // pointer still frees the record.
        pFolder.release();
        if (bStoredBefore)
            delete pOld;
    }
}

// Load passes its result through here, so a stored field missing from this list would be read and
// then dropped. The file name, the built-in exclusions and the memory of the date stamp stay as
// they are. The other project must be a different object, since the lists and the folder map are
// emptied before they are filled.
void CProjectData::CopySettings(const CProjectData& other)
{
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_strBackupFileName = other.m_strBackupFileName;
    m_strBackupPath = other.m_strBackupPath;
    m_strExtension = other.m_strExtension;
    m_strDate = other.m_strDate;
    m_strTime = other.m_strTime;
    m_tCreated = other.m_tCreated;
    m_strFolder = other.m_strFolder;
    m_nOption1 = other.m_nOption1;
    m_nOption2 = other.m_nOption2;
    m_nArchiveOption = other.m_nArchiveOption;
    m_nMediaKind = other.m_nMediaKind;
    m_strMediaSize1 = other.m_strMediaSize1;
    m_nVolumeSize3 = other.m_nVolumeSize3;
    m_nOption3 = other.m_nOption3;
    m_strMediaSize2 = other.m_strMediaSize2;
    m_strPassword = other.m_strPassword;
    m_nBackupType = other.m_nBackupType;
    m_bCustomSplit = other.m_bCustomSplit;
    m_strFolder1 = other.m_strFolder1;
    m_strFolder2 = other.m_strFolder2;
    m_nOption4 = other.m_nOption4;
    m_nDiscDrive = other.m_nDiscDrive;
    CopyList(m_listOld1, other.m_listOld1);
    CopyList(m_listOld2, other.m_listOld2);
    m_nOption6 = other.m_nOption6;
    m_nOption7 = other.m_nOption7;
    m_strOption8 = other.m_strOption8;
    m_strOption9 = other.m_strOption9;
    m_bSelfExtracting = other.m_bSelfExtracting;
    m_bNoUniqueName = other.m_bNoUniqueName;
    m_strFtpHost = other.m_strFtpHost;
    m_strFtpUser = other.m_strFtpUser;
    m_strFtpPassword = other.m_strFtpPassword;
    m_strFtpFolder = other.m_strFtpFolder;
    m_strProxyHost = other.m_strProxyHost;
    m_nFtpPort = other.m_nFtpPort;
    m_nProxyPort = other.m_nProxyPort;
    m_nFtpOption1 = other.m_nFtpOption1;
    m_bUseProxy = other.m_bUseProxy;
    m_nFtpOption2 = other.m_nFtpOption2;
    m_nFtpOption3 = other.m_nFtpOption3;
    m_nFtpOption4 = other.m_nFtpOption4;
    m_bProxyLogin = other.m_bProxyLogin;
    m_strProxyPassword = other.m_strProxyPassword;
    m_strProxyUser = other.m_strProxyUser;
    m_bDateStamp = other.m_bDateStamp;
    m_strDateStamp = other.m_strDateStamp;
    m_nDateFormat = other.m_nDateFormat;
    m_strMediaSize3 = other.m_strMediaSize3;
    m_nVolumeSize0 = other.m_nVolumeSize0;
    m_strDiscName = other.m_strDiscName;
    m_nStorage = other.m_nStorage;
    m_nOption10 = other.m_nOption10;
    m_nProtection = other.m_nProtection;
    m_nOption11 = other.m_nOption11;
    m_nOption12 = other.m_nOption12;
    m_nOption13 = other.m_nOption13;
    CopyList(m_listStrings, other.m_listStrings);
    m_nItemOption0 = other.m_nItemOption0;
    for (int i = 0; i < itemOptionCount; i++)
        m_nItemOptions[i] = other.m_nItemOptions[i];
    ClearWildCardFolders();
    POSITION pos = other.m_mapWildCardFolders.GetStartPosition();
    while (pos != nullptr) {
        CString strKey;
        CObject* pValue = nullptr;
        other.m_mapWildCardFolders.GetNextAssoc(pos, strKey, pValue);
        // Each project deletes the records in its own map, so sharing the pointer would free a
        // record twice. The cast relies on the map holding nothing but CWildCardFolder records.
        m_mapWildCardFolders.SetAt(strKey, new CWildCardFolder(*static_cast<CWildCardFolder*>(pValue)));
    }
    m_bDiscIsFolder = other.m_bDiscIsFolder;
    m_nOption14 = other.m_nOption14;
    m_nOption15 = other.m_nOption15;
    m_nVolumeSize = other.m_nVolumeSize;
    m_nOption16 = other.m_nOption16;
    m_nPurgeMode = other.m_nPurgeMode;
    m_nPurgeDays = other.m_nPurgeDays;
    m_nPurgeKeep = other.m_nPurgeKeep;
}

BOOL CProjectData::Load(LPCSTR pszFolder)
{
    CString strPath = JoinPath(pszFolder, m_strFileName);
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite)) {
        LogPrintf("%s", kOpenFailed);
        return FALSE;
    }
    // Read into a copy, so that a damaged file leaves this job as it was.
    CProjectData loaded;
    // Starting from the current settings means that a field which the reader neither reads nor
    // resets keeps this job's value instead of the constructor's.
    loaded.CopySettings(*this);
    {
        CArchive ar(&file, CArchive::load, 4096);
        if (!loaded.LoadFrom(ar))
            return FALSE;
        ar.Close();
    }
    CopySettings(loaded);
    // Has to follow CopySettings, which brings in the date and time stored in the file.
    StampDateTime();
    return TRUE;
}

BOOL CProjectData::Save(LPCSTR pszFolder) const
{
    // The file is written beside the old one and then takes its place, so that a failed write
    // leaves the job's last settings.
    return SaveDataFile(JoinPath(pszFolder, m_strFileName), kOpenFailed, [this](CArchive& ar) { StoreTo(ar); });
}

// The clock is static, so one that is set serves all projects of the process until it is set back
// to null.
void CProjectData::SetClock(PFNNOW pfnNow)
{
    s_pfnNow = pfnNow;
}

time_t CProjectData::Now()
{
    return s_pfnNow != nullptr ? s_pfnNow() : ::time(nullptr);
}

void CProjectData::StampDateTime()
{
    // The time is taken once, so that the number and both texts describe the same moment.
    time_t tNow = Now();
    m_tCreated = (LONG)tNow;
    char szText[64];
    struct tm* pTm = ::localtime(&tNow);
    // localtime gives null for a time it cannot convert; both texts are then empty, while
    // m_tCreated keeps the number.
    if (pTm == nullptr) {
        m_strDate.Empty();
        m_strTime.Empty();
        return;
    }
    ::strftime(szText, sizeof(szText), "%m/%d/%Y", pTm);
    m_strDate = szText;
    ::strftime(szText, sizeof(szText), "%I:%M %p", pTm);
    // Twelve-hour form: five past three in the afternoon reads "03:05 PM" in the C locale.
    m_strTime = szText;
}
