/*
 * Stores and loads the body of one program definition: 25 plain fields, then five record lists.
 * The stream carries no field names or tags, so position alone tells the reader which value comes
 * next.
 */
#include "engine/DataApplicationObject.h"

#include "engine/DataApp_Files.h"
#include "engine/DataApp_Folders.h"
#include "engine/DataApp_IniFiles.h"
#include "engine/DataApp_Links.h"
#include "engine/DataApp_Registry.h"
#include "engine/OwnedArrayStream.h"
#include "mfc/Archive.h"

IMPLEMENT_SERIAL(CDataApplicationObject, CObject, 0)

CDataApplicationObject::CDataApplicationObject() : m_strFormat("3.0.0")
{
    m_strDataFile = "AppObj.xdat";
}

void CDataApplicationObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This chain and the loading chain below must name the same fields with the same types in
        // the same order. One field added or moved on one side alone shifts every value after it.
        ar << m_strName << m_strHomePageText << m_strHomePageUrl << m_strMaxVersion << m_strMinVersion
           << m_strRestoreNote << m_strRestorePath << m_strCategory << m_strSubCategory << m_strNote
           << m_bPathMustExist << m_bUninstall << m_strAuthor << m_strCompany << m_strDate << m_strHomePage
           << m_strEmail << m_strMainFileName << m_nDetectionKind << m_strDetectionKey << m_bDetectionIncludeSub
           << m_bEnabled << m_strDetectionValue << m_strInstallFolder << m_strMainFilePath;
    } else {
        ar >> m_strName >> m_strHomePageText >> m_strHomePageUrl >> m_strMaxVersion >> m_strMinVersion >>
            m_strRestoreNote >> m_strRestorePath >> m_strCategory >> m_strSubCategory >> m_strNote >>
            m_bPathMustExist >> m_bUninstall >> m_strAuthor >> m_strCompany >> m_strDate >> m_strHomePage >>
            m_strEmail >> m_strMainFileName >> m_nDetectionKind >> m_strDetectionKey >> m_bDetectionIncludeSub >>
            m_bEnabled >> m_strDetectionValue >> m_strInstallFolder >> m_strMainFilePath;
    }
    // These calls stand outside the branch because the helper serves both directions. Their order
    // is part of the format too: registry keys, files, INI values, links, folders.
    SerializeOwnedArray(ar, m_registryKeys, RUNTIME_CLASS(CDataApp_Registry));
    SerializeOwnedArray(ar, m_files, RUNTIME_CLASS(CDataApp_Files));
    SerializeOwnedArray(ar, m_iniValues, RUNTIME_CLASS(CDataApp_IniFiles));
    SerializeOwnedArray(ar, m_links, RUNTIME_CLASS(CDataApp_Links));
    SerializeOwnedArray(ar, m_folders, RUNTIME_CLASS(CDataApp_Folders));
}
