/*
 * Answers the archive engine's requests for another volume by asking the user, and turns the
 * answer into true to go on or false to abort. Callback picks the prompt by code, and codes other
 * than -2, -5 and -6 go to AskForNextVolume. The inherited m_uDiskNeeded and m_szExternalFile give
 * the prompts their disk number and file name. For a volume set on discs or removable disks the
 * catalog is also moved to a new volume here, so that it follows the media.
 */
#include "engine/VolumeChangeHandler.h"

#include "engine/BackupManger.h"
#include "engine/CurrentJob.h"
#include "engine/EngineDialogs.h"
#include "engine/PathChecks.h"
#include "engine/VolumePrompts.h"
#include "mfc/PromptLayer.h"
#include "resources/ResourceIds.h"
#include "zip/ZipException.h"

bool CVolumeChangeHandler::Callback(int iCode)
{
    CString strFormat = LoadText(IDS_INSERT_MEDIUM), strPrompt;
    strPrompt.Format(strFormat, m_uDiskNeeded);
    switch (iCode) {
    // Cancel alone aborts here: No leaves the file in place and still returns true, as does a
    // delete that failed.
    case -2: {
        PlayDiskPromptSound();
        int nAnswer = CPromptLayer::MessageBox(strPrompt, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return false;
        // The attributes are reset first because DeleteFileA refuses a read-only file.
        if (nAnswer == IDYES) {
            ::SetFileAttributesA(m_szExternalFile, FILE_ATTRIBUTE_NORMAL);
            if (!::DeleteFileA(m_szExternalFile)) {
                CString strText;
                AfxFormatString1(strText, IDS_CANNOT_DELETE_FILE, m_szExternalFile);
                CPromptLayer::MessageBox(strText, nullptr, MB_OK | MB_ICONSTOP);
            }
        }
        return true;
    }
    case -5: {
        PlayDiskPromptSound();
        CString strText;
        AfxFormatString1(strText, IDS_VOLUME_FILE_MISSING, m_szExternalFile);
        return CPromptLayer::MessageBox(strText, LoadText(IDS_STOP_CAPTION), MB_RETRYCANCEL | MB_ICONSTOP) == IDRETRY;
    }
    case -6:
        return AskForMissingCopy();
    default:
        PlayDiskPromptSound();
        return AskForNextVolume(strPrompt);
    }
}

bool CVolumeChangeHandler::AskForMissingCopy()
{
    // Testing first means a copy that is already there needs no prompt, and Retry merely loops
    // back to the test. Ignore leaves by returning false, Abort by the exception.
    while (!IsExistingFile(m_szExternalFile)) {
        PlayDiskPromptSound();
        // The volume is counted from 0 here, as the catalog stores it.
        CString strDisk, strText;
        // A stored volume 2 is asked for as disk 3.
        strDisk.Format("%d", m_uDiskNeeded + 1);
        AfxFormatString2(strText, IDS_MISSING_VOLUME, strDisk, GetFileNamePart(m_szExternalFile));
        int nAnswer = CPromptLayer::MessageBox(strText, nullptr, MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON2);
        if (nAnswer == IDRETRY)
            continue;
        if (nAnswer == IDIGNORE) {
            m_engine.m_report.AddLine(strText);
            return false;
        }
        m_engine.GetJobControl().PostStatus(26, 0);
        CZipException::ThrowError(CZipException::volumeNotFound, m_szExternalFile);
    }
    return true;
}

bool CVolumeChangeHandler::AskForNextVolume(const CString& strPrompt)
{
    const CCurrentJob& job = GetCurrentJob();
    BOOL bVolumeSet = job.m_nStorage == CProjectData::storageVolumeSet;
    if (job.m_nMediaKind == CProjectData::mediaDisc && !job.m_bDiscIsFolder) {
        if (bVolumeSet && !BurnFinishedVolume())
            return false;
        return CEngineDialogs::AskInsertMedium(strPrompt, job.GetDestinationFolder()) == IDOK;
    }
    if (job.m_nMediaKind == CProjectData::mediaRemovable) {
        if (CPromptLayer::MessageBox(strPrompt, nullptr, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        // The catalog gets its new volume after OK, so a cancelled prompt leaves it unchanged.
        if (bVolumeSet)
            m_engine.GetCatalog().NewVolume();
        return true;
    }
    CString strDrive = m_szExternalFile.IsEmpty() ? job.GetDestinationFolder() : m_szExternalFile;
    return CEngineDialogs::AskInsertMedium(strPrompt, strDrive) == IDOK;
}

bool CVolumeChangeHandler::BurnFinishedVolume()
{
    // The first volume is asked for before anything was planned into it.
    if (m_uDiskNeeded <= 1)
        return true;
    CCDTOCItemManager& catalog = m_engine.GetCatalog();
    // With disk 2 needed, volume 1 is burned here and the catalog moves on only if that worked. No
    // next disk is requested after the last volume, so CVolumeSetWorker::FinishSet burns that one.
    if (!catalog.BurnCurrentVolume(m_engine.GetDiscFolder(), 0)) {
        m_engine.m_report.AddLine("");
        m_engine.m_report.AddLine(LoadText(IDS_REPORT_BACKUP_FAILED));
        return false;
    }
    catalog.NewVolume();
    return true;
}
